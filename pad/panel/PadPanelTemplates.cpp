// The TEMPLATES key: apply a factory or user template, delete one of the user's, or
// save the pad as a new one through a name dialog.
#include "pad/panel/PadPanel.h"

#include <algorithm>

namespace oruk::pad
{

namespace
{
// The menu's result number tells which action was chosen: 0 is a dismissed menu, 1..999 a factory
// template, 1000..1999 one of the user's, 2000..2999 the deletion of one, and 3000 saving. The
// loops in templatesMenu stop at these limits, so a long list cannot run into the next range.
constexpr int kUserBase = 1000;
constexpr int kDeleteBase = 2000;
constexpr int kSave = 3000;
} // namespace

juce::PopupMenu Panel::templatesMenu (const std::vector<Template>& yours)
{
    const auto current = engine.templateName();
    juce::PopupMenu menu;
    menu.addSectionHeader ("PAD TEMPLATES");

    const auto& factory = engine.setup.templates;
    for (size_t i = 0; i < factory.size() && i < (size_t) kUserBase - 1; ++i)
    {
        const auto& t = factory[i];
        // The number is the index plus one because 0 already means dismissed; the third factory
        // template has number 3.
        menu.addItem ((int) i + 1, t.corners ? t.name + "   (CORNERS)" : t.name, true, t.name == current);
    }

    if (! yours.empty())
    {
        menu.addSectionHeader ("YOURS");
        juce::PopupMenu doomed;
        for (size_t j = 0; j < yours.size() && j < (size_t) (kDeleteBase - kUserBase); ++j)
        {
            menu.addItem (kUserBase + (int) j, yours[j].name, true, yours[j].name == current);
            // Both entries carry the same index j, so 1004 applies the fifth of the user's
            // templates and 2004 deletes it.
            doomed.addItem (kDeleteBase + (int) j, yours[j].name);
        }
        menu.addSubMenu ("DELETE ONE OF YOURS", doomed);
    }

    menu.addSeparator();
    menu.addItem (kSave, "SAVE THIS PAD AS A TEMPLATE...");
    return menu;
}

void Panel::showTemplates()
{
    auto yours = engine.userTemplates();
    // The menu has to be built before yours is moved into the callback below. The callback then
    // looks the result up in the very list that numbered the items.
    auto menu = templatesMenu (yours);
    juce::Component::SafePointer<Panel> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&templatesKey),
                        [safe, yours = std::move (yours)] (int r) {
                            if (safe != nullptr)
                                safe->templateChosen (r, yours);
                        });
}

void Panel::templateChosen (int r, const std::vector<Template>& yours)
{
    if (r < 1)
        return;

    const auto& factory = engine.setup.templates;
    if (r < kUserBase)
    {
        if ((size_t) (r - 1) < factory.size())
        {
            // The undo step opens before the template is applied, so undoing it brings back the
            // pad as it was.
            step ("PAD  TEMPLATE  " + factory[(size_t) (r - 1)].name.toUpperCase());
            engine.applyTemplate (factory[(size_t) (r - 1)], true);
            if (onSay)
                onSay ("PAD  |  " + engine.templateName());
        }
    }
    else if (r < kDeleteBase)
    {
        // The copy read when the menu opened: what the user saw is what is applied.
        if ((size_t) (r - kUserBase) < yours.size())
        {
            step ("PAD  TEMPLATE  " + yours[(size_t) (r - kUserBase)].name.toUpperCase());
            engine.applyTemplate (yours[(size_t) (r - kUserBase)], true);
            if (onSay)
                onSay ("PAD  |  " + engine.templateName());
        }
    }
    else if (r < kSave)
    {
        if ((size_t) (r - kDeleteBase) < yours.size())
        {
            // The menu's copy gives only the name; the entry is removed from a list read afresh,
            // so templates added since the menu opened survive. All entries with that name go. The
            // pad's own settings are not touched here, so no undo step is opened.
            const auto name = yours[(size_t) (r - kDeleteBase)].name;
            auto list = engine.userTemplates();
            list.erase (std::remove_if (list.begin(), list.end(), [&] (const Template& t) { return t.name == name; }),
                        list.end());
            const auto written = engine.writeUserTemplates (list);
            if (onSay)
                onSay (written.wasOk() ? juce::String ("PAD  |  TEMPLATE DELETED")
                                       : "PAD  |  TEMPLATE NOT DELETED: " + written.getErrorMessage());
        }
    }
    else
    {
        // Returns while the dialog is still open, so the refresh below runs before a name is
        // given; nameChosen refreshes again once the template is stored or has failed.
        askTemplateName();
    }
    refresh();
}

void Panel::focusName (juce::AlertWindow& dialog)
{
    // getTextEditor gives null when the dialog has no field of that name, and then nothing
    // happens.
    if (auto* field = dialog.getTextEditor ("name"))
    {
        field->setWantsKeyboardFocus (true);
        field->grabKeyboardFocus();
        field->selectAll();
    }
}

void Panel::askTemplateName()
{
    // Nothing here deletes the window: the last argument of enterModalState makes JUCE do it when
    // the dialog is dismissed.
    auto* window = new juce::AlertWindow ("SAVE THE PAD", "A name for this pad template",
                                          juce::MessageBoxIconType::NoIcon, this);
    window->addTextEditor ("name", "MY PAD", {});
    window->addButton ("SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    window->setAlwaysOnTop (true);

    juce::Component::SafePointer<Panel> safe (this);
    juce::Component::SafePointer<juce::AlertWindow> dialog (window);
    // The dialog is shown and takes the keyboard focus here, so the name field can be focused only
    // after this call.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safe, dialog] (int result) {
                                     // The dialog is deleted only after its callbacks have run.
                                     const auto typed = dialog != nullptr ? dialog->getTextEditorContents ("name") : juce::String();
                                     if (safe != nullptr)
                                         safe->nameChosen (result, typed);
                                 }),
                             true);
    // Typing at once replaces the offered name; Return saves what was typed.
    focusName (*window);
}

void Panel::nameChosen (int result, const juce::String& typed)
{
    // Trimming and capitals make " my pad" and "MY PAD" one name. A name of blanks only is treated
    // like CANCEL.
    const auto name = typed.trim().toUpperCase();
    if (result != 1 || name.isEmpty())
        return;

    auto list = engine.userTemplates();
    // Saving under a name already in use replaces that template, and the new one goes to the end
    // of the list.
    list.erase (std::remove_if (list.begin(), list.end(), [&] (const Template& t) { return t.name == name; }),
                list.end());

    Template t;
    t.name = name;
    t.corners = engine.isCorners();
    auto padNode = engine.node();
    for (int i = 0; i < 4; ++i)
    {
        // The targets of the axes and of the corners are both stored, whichever mode is active, so
        // the template also keeps the side not in use.
        t.axis[(size_t) i] = padNode.getProperty ("t" + juce::String (i)).toString();
        t.corner[(size_t) i] = padNode.getProperty ("c" + juce::String (i)).toString();
        t.down[(size_t) i] = engine.cornerDown (i);
    }
    list.push_back (t);

    // A template that never reached the file is not the pad's name: say so instead.
    if (const auto written = engine.writeUserTemplates (list); written.failed())
    {
        if (onSay)
            onSay ("PAD  |  TEMPLATE NOT SAVED: " + written.getErrorMessage());
        refresh();
        return;
    }
    // Opened only once the file is written, since only then does the pad change, and before the
    // name is set so that undo covers it.
    step ("PAD  TEMPLATE  " + name);
    engine.set ("template", name);
    if (onSay)
        onSay ("PAD  |  SAVED AS " + name);
    refresh();
}

} // namespace oruk::pad
