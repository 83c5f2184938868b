// The TEMPLATES menu and the save dialog's result, with the template file in the test HOME.
#include "PanelRig.h"
#include "support/Scratch.h"

#include "pad/PadTemplateFile.h"

using namespace padpaneltest;

namespace
{
// Fills axis slots 0 and 1 and leaves every corner blank, even with corners set, so two templates
// made here differ only in name and mode.
oruk::pad::Template userTemplate (const juce::String& name, bool corners = false)
{
    oruk::pad::Template t;
    t.name = name;
    t.corners = corners;
    t.axis = { "form", "spread", "", "" };
    t.corner = { "", "", "", "" };
    return t;
}

// Keeps the list's order and any duplicates, so a joined string checks content and order at once.
juce::StringArray names (const std::vector<oruk::pad::Template>& list)
{
    juce::StringArray out;
    for (const auto& t : list)
        out.add (t.name);
    return out;
}
} // namespace

struct TemplatesPanel : PanelRig
{
    juce::File file() const { return pad.setup.userFile; }
    void SetUp() override
    {
        // The rig comes up first because the path is taken from its setup. The deletion then
        // clears what an interrupted run may have left, so each test starts without user
        // templates.
        PanelRig::SetUp();
        file().deleteFile();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the file goes while the rig that names it is still up.
        file().deleteFile();
        PanelRig::TearDown();
    }
};

TEST_F (TemplatesPanel, MenuWithoutUserFile)
{
    ASSERT_FALSE (file().exists());
    // Stored before the menu is built, because the tick follows the pad's current template name.
    store ("template", "DUSK TO DAWN");
    const auto menu = panel->templatesMenu (pad.userTemplates());

    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (it.getItem());
    // One header, ten factory templates, a separator and the save item: 1 + 10 + 1 + 1 = 13.
    ASSERT_EQ (items.size(), 13u);
    EXPECT_TRUE (items[0].isSectionHeader);
    EXPECT_EQ (items[0].text, "PAD TEMPLATES");
    int ticked = 0;
    for (int i = 0; i < 10; ++i)
    {
        const auto& t = pad.setup.templates[(size_t) i];
        // The header takes position 0, so template i sits at position i + 1. Its id is i + 1 as
        // well, which leaves 0 for a dismissed menu.
        const auto& item = items[(size_t) i + 1];
        EXPECT_EQ (item.itemID, i + 1);
        EXPECT_EQ (item.text, t.corners ? t.name + "   (CORNERS)" : t.name);
        EXPECT_EQ (item.isTicked, t.name == "DUSK TO DAWN");
        ticked += item.isTicked ? 1 : 0;
    }
    // The comparison in the loop would also hold if no template had that name and nothing were
    // ticked; the count rules that out.
    EXPECT_EQ (ticked, 1);
    EXPECT_EQ (items[7].text, "DUSK TO DAWN   (CORNERS)");
    EXPECT_TRUE (items[11].isSeparator);
    EXPECT_EQ (items[12].itemID, 3000);
    EXPECT_EQ (items[12].text, "SAVE THIS PAD AS A TEMPLATE...");
}

TEST_F (TemplatesPanel, MenuWithUserTemplates)
{
    ASSERT_TRUE (oruk::pad::writeTemplateFile (file(), { userTemplate ("MINE"), userTemplate ("OURS", true) }).wasOk());
    store ("template", "OURS");
    // This one list is what the ids count into: 1000 + index applies an entry, 2000 + index
    // deletes it.
    const auto yours = pad.userTemplates();
    const auto menu = panel->templatesMenu (yours);

    std::vector<juce::PopupMenu::Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (it.getItem());
    // The 13 items of the plain menu plus the YOURS header, two templates and the delete submenu.
    // The separator and the save item move from 11 and 12 to 15 and 16.
    ASSERT_EQ (items.size(), 17u);
    EXPECT_TRUE (items[11].isSectionHeader);
    EXPECT_EQ (items[11].text, "YOURS");
    EXPECT_EQ (items[12].itemID, 1000);
    EXPECT_EQ (items[12].text, "MINE");
    EXPECT_FALSE (items[12].isTicked);
    EXPECT_EQ (items[13].itemID, 1001);
    EXPECT_TRUE (items[13].isTicked);
    EXPECT_EQ (items[14].text, "DELETE ONE OF YOURS");
    ASSERT_NE (items[14].subMenu, nullptr);
    std::vector<int> doomed;
    for (juce::PopupMenu::MenuItemIterator it (*items[14].subMenu); it.next();)
    {
        doomed.push_back (it.getItem().itemID);
        // OURS is the current template, yet it is ticked only in the list that applies templates,
        // not in the one that deletes them.
        EXPECT_FALSE (it.getItem().isTicked);
    }
    EXPECT_EQ (doomed, (std::vector<int> { 2000, 2001 }));
    EXPECT_TRUE (items[15].isSeparator);
    EXPECT_EQ (items[16].itemID, 3000);
}

TEST_F (TemplatesPanel, ApplyingAFactoryTemplateIsOneUndoStep)
{
    // A deep copy, since applying a template changes the node in place and would change a mere
    // reference too.
    const auto before = pad.node().createCopy();
    // Closes whatever the rig recorded before, so the undo below takes back the template and
    // nothing earlier.
    proc.undoManager.beginNewTransaction();
    // Id 8 is factory template 7, as ids start at 1. The user list may be empty because a factory
    // id does not look into it.
    panel->templateChosen (8, {});
    const auto& t = pad.setup.templates[7];
    EXPECT_EQ (pad.templateName(), t.name);
    EXPECT_EQ (pad.isCorners(), t.corners);
    EXPECT_EQ (prop ("c1").toString(), t.corner[1]);
    ASSERT_FALSE (said.empty());
    EXPECT_EQ (said.back(), "PAD  |  " + t.name);
    EXPECT_EQ (panel->modeKey.getButtonText(), t.corners ? "CORNERS" : "AXES");

    // Ends the transaction the choice was recorded in. A single undo must then restore the whole
    // node; had the choice been split over several transactions, part of it would remain and the
    // comparison would fail.
    proc.undoManager.beginNewTransaction();
    proc.undoManager.undo();
    EXPECT_TRUE (pad.node().isEquivalentTo (before));

    // Dismissed: nothing.
    said.clear();
    panel->templateChosen (0, {});
    EXPECT_TRUE (said.empty());
    EXPECT_TRUE (pad.node().isEquivalentTo (before));
}

TEST_F (TemplatesPanel, ApplyingAUserTemplateUsesTheCopyTheMenuShowed)
{
    const std::vector<oruk::pad::Template> shown { userTemplate ("MINE") };
    // The file's entry 0 now differs from the shown one in both name and mode. Looking up id 1000
    // in the file again would apply SOMETHING ELSE with corners on.
    ASSERT_TRUE (oruk::pad::writeTemplateFile (file(), { userTemplate ("SOMETHING ELSE", true) }).wasOk());
    panel->templateChosen (1000, shown);
    EXPECT_EQ (pad.templateName(), "MINE");
    EXPECT_FALSE (pad.isCorners());
    EXPECT_EQ (prop ("t0").toString(), "form");
    EXPECT_EQ (said.back(), "PAD  |  MINE");
}

TEST_F (TemplatesPanel, DeletingRemovesEveryTemplateOfThatName)
{
    ASSERT_TRUE (oruk::pad::writeTemplateFile (file(), { userTemplate ("A"), userTemplate ("B"), userTemplate ("A"),
                                                         userTemplate ("a"), userTemplate ("C") })
                     .wasOk());
    const auto yours = pad.userTemplates();
    // Id 2000 is entry 0, named A. The second A at index 2 goes with it, while the lower-case a
    // stays: names are compared with case.
    panel->templateChosen (2000, yours);
    EXPECT_EQ (names (pad.userTemplates()).joinIntoString ("|"), "B|a|C");
    EXPECT_EQ (said.back(), "PAD  |  TEMPLATE DELETED");
}

TEST_F (TemplatesPanel, SavingTheCurrentPad)
{
    store ("corners", true);
    store ("c2", "spread");
    store ("d2", true);
    // Read from the pad rather than written out here, so the test does not depend on the rig's
    // starting assignment.
    const auto t0 = prop ("t0").toString();

    proc.undoManager.beginNewTransaction();
    // Result 1 means the dialog was confirmed. The name is trimmed at both ends, line break
    // included, and put in capitals: "  my pad \n" is saved as MY PAD.
    panel->nameChosen (1, "  my pad \n");
    auto list = pad.userTemplates();
    ASSERT_EQ (list.size(), 1u);
    EXPECT_EQ (list[0].name, "MY PAD");
    EXPECT_TRUE (list[0].corners);
    EXPECT_EQ (list[0].axis[0], t0);
    EXPECT_EQ (list[0].corner[2], "spread");
    EXPECT_TRUE (list[0].down[2]);
    EXPECT_EQ (pad.templateName(), "MY PAD");
    EXPECT_EQ (said.back(), "PAD  |  SAVED AS MY PAD");
    EXPECT_TRUE (proc.undoManager.canUndo());

    // The same name again replaces it and moves it last.
    panel->nameChosen (1, "OTHER");
    // The list was MY PAD, OTHER. The old entry is removed and the new one appended, so the count
    // stays at two.
    panel->nameChosen (1, "MY PAD");
    list = pad.userTemplates();
    EXPECT_EQ (names (list).joinIntoString ("|"), "OTHER|MY PAD");

    // Cancelled or blank: nothing at all.
    said.clear();
    panel->nameChosen (0, "THIRD");
    // Confirmed, but nothing is left after trimming, so it counts as a cancel.
    panel->nameChosen (1, "   ");
    EXPECT_TRUE (said.empty());
    EXPECT_EQ (pad.userTemplates().size(), 2u);
    EXPECT_EQ (pad.templateName(), "MY PAD");
}

TEST (PadPanelSmall, AFailedSaveIsReportedAndNamesNothing)
{
    // The template file's folder cannot be made: a plain file stands where it should be.
    const auto blocker = oruk::test::scratchFolder ("templates").getChildFile ("pad-panel-blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    SmallPad rig ([&] (oruk::pad::Engine::Setup& s) { s.userFile = blocker.getChildFile ("Pad Templates.xml"); });
    auto panel = rig.makePanel (*rig.pad);
    rig.pad->node().setProperty ("template", "THE WINDOW", nullptr);

    panel->nameChosen (1, "MINE");
    ASSERT_EQ (rig.said.size(), 1u);
    EXPECT_TRUE (rig.said[0].startsWith ("PAD  |  TEMPLATE NOT SAVED: ")) << rig.said[0];
    // The pad takes the new name only once the file is written; after a failure it still shows the
    // old one.
    EXPECT_EQ (rig.pad->templateName(), "THE WINDOW");

    // The list is handed over directly, as no file could be written to read it from. Deleting has
    // to write the file too, so it meets the same obstacle.
    panel->templateChosen (2000, { userTemplate ("MINE") });
    EXPECT_TRUE (rig.said.back().startsWith ("PAD  |  TEMPLATE NOT DELETED: ")) << rig.said.back();
    blocker.deleteFile();
}

// The save dialog's name field takes the typing at once: all of "MY PAD" selected, so the
// first key replaces it (the focus itself needs a window on screen).
TEST (PanelTemplateDialog, TheNameFieldIsReadyForTypingWithItsTextSelected)
{
    // The dialog lays itself out on a display: lend the desktop one while it lives.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    juce::Displays::Display screen;
    screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
    screen.isMain = true;
    screen.scale = 1.0;
    screen.dpi = 96.0;
    displays.displays.add (screen);
    // A destructor rather than a closing call, because a failed ASSERT returns early. Declared
    // before the dialog, it runs after the dialog is gone, so the display outlasts it.
    struct Return
    {
        juce::Displays& d;
        ~Return() { d.displays.clear(); }
    } giveBack { displays };

    juce::AlertWindow dialog ("SAVE THE PAD", "A name for this pad template", juce::MessageBoxIconType::NoIcon);
    dialog.addTextEditor ("name", "MY PAD", {});
    auto* field = dialog.getTextEditor ("name");
    ASSERT_NE (field, nullptr);
    oruk::pad::Panel::focusName (dialog);
    EXPECT_TRUE (field->getWantsKeyboardFocus());
    // The range's end is exclusive: 0 to 6 covers the six characters of MY PAD.
    EXPECT_EQ (field->getHighlightedRegion(), juce::Range<int> (0, 6));
    // Inserting replaces the selection. Without one the field would hold both texts.
    field->insertTextAtCaret ("DAWN");
    EXPECT_EQ (dialog.getTextEditorContents ("name"), "DAWN");
}
