// The RANDOM dock, the RESET panel, the HISTORY panel and the pad panel over the canvas.
// At most one is open; each is built afresh on opening and deleted on closing, except the
// RANDOM and RESET choices, which live on in the view settings.

#include "editor/OrukQuarinEditor.h"
#include "pad/panel/PadPanelSlot.h"
#include "processor/OrukQuarinProcessor.h"

#include <utility>

namespace
{
using Dock = oruk::quarin::ui::RandomDock;
using oruk::quarin::ui::HistoryPanel;

// The plain juce::String constructor expects ASCII, so literals holding UTF-8 bytes for accented
// letters have to go through here.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

/** The tooltip of a part chip. */
juce::String partTip (const juce::String& name)
{
    if (name == "LUZ")
        return "LUZ: MODEL, FORM, VOICES, SPREAD, BREATH, MOTION, OCTAVE (now and then)";
    if (name == "VOZ")
        return "VOZ: MODE, START, LENGTH, SCAN, GRAIN, SMEAR, DENSITY, XFADE (never ROOT or TUNE: they are your "
               "sample's, nor the sample itself)";
    if (name == "VIDRIO")
        return "VIDRIO: TINT, DEPTH, LIGHT, BLOOM, LOW CUT";
    if (name == "ALIENTO")
        return "ALIENTO: ATTACK, DECAY, SUSTAIN, RELEASE, DRIFT, WIDTH (a pad stays a pad: no snapping attacks, no "
               "cut-short releases; never VELOCITY)";
    if (name == "ESPACIO")
        return "ESPACIO: TYPE, SIZE, DECAY, PRE-DELAY, MIX";
    // The literal is split after \x8d because the A that follows is a hex digit and would be read
    // as part of the escape.
    if (name == "CELOSIA")
        return utf8 ("CELOS\xc3\x8d"
                     "A: the filter's TYPE now and then, CUTOFF, RES, ENV, ATTACK, RELEASE, KEY (a pad "
                     "stays a pad: never shut, never screaming); it may come on or go off");
    if (name == "CLAUSTRO")
        return utf8 ("CLAUSTRO: E\xc3\x93LICA, CORTEJO, ASCENSI\xc3\x93N, PEREGRINO: each may come on or go off, their "
                     "knobs move (never a runaway echo, never all wet)");
    if (name == "MIXER")
        return "MIXER: LUZ and VOZ levels (RESET puts back the whole mixer and lets go of HOLD)";
    if (name == "LFO")
        return "LFO: the three LFOs: their lights, WAVE, RATE, TARGET, DEPTH";
    if (name == "VAIVEN")
        return utf8 ("VAIVEN: new shores from the factory presets and a route (wilder: the tide too); VAIV\xc3\x89N "
                     "turns on");
    if (name == "SHORES")
        return utf8 ("SHORES: VAIV\xc3\x89N's shores B .. H, emptied (A is always the knobs)");
    // A name without a tip of its own serves as its own tooltip.
    return name;
}

const juce::StringArray& soundParts()
{
    // Built once, at the first call, and shared by both docks. These names are handed to roll and
    // applyReset as well as shown on chips, so they are more than labels.
    static const juce::StringArray parts { "LUZ", "VOZ", "VIDRIO", "ALIENTO", "ESPACIO",
                                           "CLAUSTRO", "CELOSIA", "MIXER", "LFO" };
    return parts;
}

// Gives one chip for each sound part and one for the extra name, and fills all with the same names
// for the EVERYTHING key. Nine parts and one extra make ten chips, which dockBounds lays in two
// rows.
std::vector<Dock::Chip> chipsWith (const juce::String& last, juce::StringArray& all)
{
    all = soundParts();
    all.add (last);
    std::vector<Dock::Chip> chips;
    for (const auto& name : all)
        chips.push_back ({ name, partTip (name) });
    return chips;
}

/** An overlay's close request, carried out after the key or key press that asked for it
    has returned, and only while the editor and that very panel are still there. */
template <typename Panel>
std::function<void()> deferredClose (OrukQuarinEditor& editor, std::unique_ptr<Panel> OrukQuarinEditor::*slot,
                                     void (OrukQuarinEditor::*toggle)())
{
    // Both pointers turn null when their component is deleted, so a late request finds out by
    // itself. The panel is read from the slot here, which is why callers ask for this after
    // showOverlay has filled the slot.
    juce::Component::SafePointer<OrukQuarinEditor> safeEditor (&editor);
    juce::Component::SafePointer<juce::Component> safePanel ((editor.*slot).get());
    return [safeEditor, safePanel, slot, toggle] {
        // Closing at once would delete the panel, and with it the very callback that is still
        // running. Posting the work lets that call return first.
        juce::MessageManager::callAsync (
            [safeEditor, safePanel, slot, toggle] {
                auto* e = safeEditor.getComponent();
                if (e == nullptr || safePanel == nullptr || (e->*slot) == nullptr)
                    return;
                // If the panel was closed and another opened in the meantime, the slot holds a
                // different object and the old request is dropped. Without this test the toggle
                // would close the new panel.
                if ((e->*slot).get() == safePanel.getComponent())
                    (e->*toggle)();
            });
    };
}

/** Says through the editor while it exists: menus answer after they were shown. */
std::function<void (const juce::String&)> safeSay (OrukQuarinEditor& editor)
{
    // The returned function may outlive the editor, as a menu can answer late; it then does
    // nothing.
    juce::Component::SafePointer<OrukQuarinEditor> safe (&editor);
    return [safe] (const juce::String& text) {
        if (auto* e = safe.getComponent())
            e->say (text);
    };
}

/** Closes the open panel in slot: the pointer is cleared before the panel goes. */
template <typename Panel>
void closeOverlay (OrukQuarinEditor& e, std::unique_ptr<Panel>& slot, juce::Button& key)
{
    // Moving the panel out first means that code run by its destructor already sees the slot
    // empty, as closed.
    auto gone = std::move (slot);
    gone.reset();
    // The key may still be lit when the close came from the panel itself. No notification is sent,
    // so the key's own handlers don't run in answer.
    if (key.getToggleState())
        key.setToggleState (false, juce::dontSendNotification);
    e.wayBack (false);
}

/** Puts a freshly built panel in its slot over the canvas. */
template <typename Panel>
void showOverlay (OrukQuarinEditor& e, std::unique_ptr<Panel>& slot, std::unique_ptr<Panel> panel, juce::Button& key)
{
    // The slot is filled before layoutContent runs, since that places just the overlays whose
    // slots are not null. Focus comes last, because a JUCE component has to be showing before it
    // can take the keyboard.
    slot = std::move (panel);
    slot->setVisible (true);
    e.content.addAndMakeVisible (*slot);
    if (! key.getToggleState())
        key.setToggleState (true, juce::dontSendNotification);
    e.layoutContent();
    slot->grabKeyboardFocus();
}

/** Before an overlay opens: whatever was under way stops and the one open overlay closes. */
void makeWay (OrukQuarinEditor& e)
{
    // The toggles are called for open panels alone, so here they close. The panel about to open
    // can't be among them: its own toggle has already returned if it was open. Closing through the
    // toggles also stores the choices of the RANDOM and RESET docks.
    e.wayBack (true);
    if (e.historyPanel != nullptr)
        e.toggleHistory();
    if (e.randomDock != nullptr)
        e.toggleRandomDock();
    if (e.resetPanel != nullptr)
        e.toggleResetPanel();
    if (e.padPanel != nullptr)
        e.toggleOrukPad();
}

// Must run while the dock still exists, so the toggles call it before closeOverlay. Without
// settings the choices are simply not kept.
void storeDockState (OrukQuarinEditor& e, const Dock& dock, const juce::String& key)
{
    if (e.settings != nullptr)
    {
        e.settings->setValue (key, dock.getState());
        e.settings->saveIfNeeded();
    }
}

juce::String dockNote (Dock& dock, const juce::String& text)
{
    dock.note = text;
    dock.repaint();
    return text;
}

// Rolls first, then tells the dock, if it is open, that there is an original to go back to and
// that the sound now stands at the roll.
void rollFrom (OrukQuarinEditor& e, const juce::StringArray& parts, float amount)
{
    e.processor.roll (parts, amount);
    if (auto* dock = e.randomDock.get())
    {
        dockNote (*dock, "RANDOM  " + parts.joinIntoString (" "));
        dock->setOriginal (true, false);
    }
}

/** Moves between the sound from before the first roll and the roll, as one undo step
    that takes the preset identity along. */
void flipOriginal (OrukQuarinEditor& e)
{
    auto& p = e.processor;
    // With nothing rolled there is no sound to go back to; the dock's key is set to match and the
    // parameters stay untouched.
    if (! p.beforeRoll.has_value())
    {
        if (auto* dock = e.randomDock.get())
            dock->setOriginal (false, p.atOriginal);
        return;
    }

    // Without a base, onAmountChange returns early, so moving AMOUNT after a flip no longer blends
    // the sound.
    p.rollBase.reset();
    // Copied before the values change, because addHeldStep needs the identity that was current
    // before the flip.
    const auto previous = p.held;

    if (p.atOriginal)
    {
        p.setValues (p.afterRoll.values, HistoryPanel::name ("BACK TO RANDOM"));
        // The identity is set after setValues, on both ways, so the name put back is the one that
        // stands at the end.
        p.held.presetName = p.afterRoll.held.presetName;
        p.held.factory = p.afterRoll.held.factory;
    }
    else
    {
        // The roll is recorded at the moment of leaving it, so knob changes made since rolling are
        // part of what BACK TO RANDOM returns.
        for (size_t i = 0; i < p.params.size(); ++i)
            p.afterRoll.values[i] = p.params[i]->convertFrom0to1 (p.params[i]->getValue());
        p.afterRoll.held = p.held;
        p.setValues (*p.beforeRoll, HistoryPanel::name ("ORIGINAL"));
        if (p.beforeRollHeld.has_value())
        {
            p.held.presetName = p.beforeRollHeld->presetName;
            p.held.factory = p.beforeRollHeld->factory;
        }
    }

    // Follows setValues so that the change of identity joins the step of the values; undoing then
    // brings back the sound and the preset name together.
    p.addHeldStep (previous);
    p.atOriginal = ! p.atOriginal;

    if (auto* dock = e.randomDock.get())
    {
        dock->setOriginal (p.beforeRoll.has_value(), p.atOriginal);
        dockNote (*dock, p.atOriginal ? "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED" : "BACK TO THE ROLL");
    }
}

// An empty choice changes nothing but the note. Otherwise the note names what applyReset reports
// as done, which may be less than what was ticked.
void resetFrom (OrukQuarinEditor& e, const juce::StringArray& names)
{
    auto* panel = e.resetPanel.get();
    juce::String note;
    if (names.isEmpty())
    {
        note = "NOTHING TICKED";
    }
    else
    {
        const auto done = e.processor.applyReset (names);
        note = done.isEmpty() ? juce::String ("NOTHING TO RESET")
                              : "RESET  " + done.joinIntoString (" ") + "  (UNDO takes it back)";
    }
    // The names came from the panel, yet the reset itself doesn't depend on it, so a missing panel
    // costs the note alone.
    if (panel != nullptr)
        dockNote (*panel, note);
    e.vaivenPanel.vaivenStrip.repaint();
}
} // namespace

//==============================================================================
void OrukQuarinEditor::toggleRandomDock()
{
    // The first press builds the dock, the next stores its choices and closes it. The choices are
    // stored first because closing deletes the dock.
    if (randomDock != nullptr)
    {
        storeDockState (*this, *randomDock, "random");
        closeOverlay (*this, randomDock, randomKey);
        return;
    }

    makeWay (*this);

    juce::StringArray all;
    auto chips = chipsWith ("VAIVEN", all);
    std::vector<Dock::Quick> quicks { { "ALL", soundParts() }, { "EVERYTHING", all } };
    auto dock = std::make_unique<Dock> (std::move (chips), std::move (quicks), juce::StringArray(), Dock::Words());
    // The stored choices go in before the dock is shown, so it opens as it was left.
    if (settings != nullptr)
        dock->setState (settings->getValue ("random"));

    dock->onRoll = [this] (const juce::StringArray& parts, float amount) { rollFrom (*this, parts, amount); };
    dock->onOriginal = [this] { flipOriginal (*this); };
    // After a roll AMOUNT is live: a drag fades the roll in or out from the ORIGINAL, one step.
    dock->onAmountStart = [this] { amountStepDue = true; };
    // Works only while there is a roll to blend. The exchange hands out true at the first change
    // of a drag and false from then on, so a drag with three changes passes true, false, false and
    // makes one step.
    dock->onAmountChange = [this] (float amount) {
        if (! processor.rollBase.has_value())
            return;
        processor.rollAmount (amount, std::exchange (amountStepDue, false));
        if (randomDock != nullptr)
            randomDock->setOriginal (processor.beforeRoll.has_value(), processor.atOriginal);
    };
    // Clears a flag left over from a drag that changed nothing, so it can't start a step later.
    dock->onAmountEnd = [this] (float) { amountStepDue = false; };
    dock->setOriginal (processor.beforeRoll.has_value(), processor.atOriginal);

    // Kept because the move below empties dock, while onClose can be set only once the slot is
    // filled.
    auto* built = dock.get();
    showOverlay (*this, randomDock, std::move (dock), randomKey);
    built->onClose = deferredClose (*this, &OrukQuarinEditor::randomDock, &OrukQuarinEditor::toggleRandomDock);
}

// The same dock type as RANDOM with other words, without the AMOUNT row, and with its choices
// under a key of their own. Its action goes through the onRoll callback, whose amount is ignored.
void OrukQuarinEditor::toggleResetPanel()
{
    if (resetPanel != nullptr)
    {
        storeDockState (*this, *resetPanel, "reset");
        closeOverlay (*this, resetPanel, resetKey);
        return;
    }

    makeWay (*this);

    juce::StringArray all;
    auto chips = chipsWith ("SHORES", all);
    std::vector<Dock::Quick> quicks { { "ALL BUT THE SHORES", soundParts() }, { "EVERYTHING", all } };
    Dock::Words words;
    words.title = "RESET";
    words.action = "RESET";
    words.close = "CANCEL";
    words.actionTip = "RESET (RETURN): what is ticked goes back to the start, as one undo step";
    words.closeTip = "CANCEL (ESC): nothing changes. The RESET key opens it again";
    words.hint = "EVERYTHING ELSE STAYS. UNDO TAKES IT BACK.";
    words.amountRow = false;

    auto panel = std::make_unique<Dock> (std::move (chips), std::move (quicks), juce::StringArray(), std::move (words));
    if (settings != nullptr)
        panel->setState (settings->getValue ("reset"));
    panel->onRoll = [this] (const juce::StringArray& names, float) { resetFrom (*this, names); };

    showOverlay (*this, resetPanel, std::move (panel), resetKey);
    resetPanel->onClose = deferredClose (*this, &OrukQuarinEditor::resetPanel, &OrukQuarinEditor::toggleResetPanel);
}

// The history panel works on the processor's undo manager and keeps no choices, so nothing is
// stored when it closes.
void OrukQuarinEditor::toggleHistory()
{
    if (historyPanel != nullptr)
    {
        closeOverlay (*this, historyPanel, historyKey);
        return;
    }

    makeWay (*this);

    auto panel = std::make_unique<oruk::quarin::ui::HistoryPanel> (processor.undoManager);
    panel->onSay = sayer();
    showOverlay (*this, historyPanel, std::move (panel), historyKey);
    historyPanel->onClose = deferredClose (*this, &OrukQuarinEditor::historyPanel, &OrukQuarinEditor::toggleHistory);
}

// By the time the pad is looked for, makeWay has closed the other overlays; without a pad none
// opens in their place.
void OrukQuarinEditor::toggleOrukPad()
{
    if (padPanel != nullptr)
    {
        closeOverlay (*this, padPanel, padKey);
        return;
    }

    makeWay (*this);

    if (processor.pad == nullptr)
        return;

    // The panel takes its colours only when it is built: a skin change reopens it. Its
    // MIDI-learn request turns pad axes into targets 118..121.
    auto panel = std::make_unique<oruk::pad::Panel> (*processor.pad, oruk::pad::skinStyle(),
                                                     oruk::pad::midiRequest (processor, safeSay (*this)), sayer());
    showOverlay (*this, padPanel, std::move (panel), padKey);
    padPanel->onClose = deferredClose (*this, &OrukQuarinEditor::padPanel, &OrukQuarinEditor::toggleOrukPad);
    // The panel names its own steps (the gesture naming leaves its presses alone).
    padPanel->onStep = [this] (const juce::String& label) { processor.beginStep (oruk::quarin::ui::HistoryPanel::name (label)); };
}
