// The four overlays: one open at a time, closing through their own callbacks, RANDOM
// with its ORIGINAL toggle, RESET, and the docks' choices kept in the view settings.

#include "tests/editor/OpenEditor.h"

#include "model/ParamIndex.h"

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::OpenEditor;

// Decodes the accented letters explicitly; a juce::String made straight from a char pointer
// expects plain ASCII.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

class EditorOverlays : public OpenEditor
{
protected:
    // One flag for each overlay. open() and lit() both fill it in the order random, reset,
    // history, pad, so one expected row can check the panels and their keys; the brace lists below
    // depend on that order.
    struct Open
    {
        bool random, reset, history, pad;
        bool operator== (const Open& o) const
        {
            return random == o.random && reset == o.reset && history == o.history && pad == o.pad;
        }
    };

    // An overlay counts as open while the editor holds its object; closing destroys the object and
    // leaves a null pointer.
    Open open() const
    {
        return { editor->randomDock != nullptr, editor->resetPanel != nullptr, editor->historyPanel != nullptr,
                 editor->padPanel != nullptr };
    }

    // Reads the header keys instead of the panels, to catch a key left lit after its overlay was
    // closed by another one.
    Open lit() const
    {
        return { editor->randomKey.getToggleState(), editor->resetKey.getToggleState(),
                 editor->historyKey.getToggleState(), editor->padKey.getToggleState() };
    }

    // The names come in the order of the chips, not in the order they were picked: picking SHORES
    // and then LUZ gives LUZ, SHORES.
    juce::StringArray ticked (const oruk::quarin::ui::RandomDock& dock) const
    {
        juce::StringArray names;
        for (auto& chip : dock.chipKeys)
            if (chip->getToggleState())
                names.add (chip->name);
        return names;
    }

    // Opens the settings file anew on each call, so the tests see what was really written to disk
    // and not what the editor holds in memory.
    std::unique_ptr<juce::PropertiesFile> stored() const
    {
        return std::make_unique<juce::PropertiesFile> (OrukQuarinEditor::settingsOptions());
    }
};

TEST_F (EditorOverlays, OnlyOneOverlayIsOpenAtATime)
{
    using Toggle = void (OrukQuarinEditor::*)();
    // All but the last step open an overlay, from the second on with another one already open,
    // which has to close. The last step toggles the open history again and leaves nothing open.
    const std::vector<std::pair<Toggle, Open>> steps {
        { &OrukQuarinEditor::toggleRandomDock, { true, false, false, false } },
        { &OrukQuarinEditor::toggleHistory, { false, false, true, false } },
        { &OrukQuarinEditor::toggleOrukPad, { false, false, false, true } },
        { &OrukQuarinEditor::toggleResetPanel, { false, true, false, false } },
        { &OrukQuarinEditor::toggleOrukPad, { false, false, false, true } },
        { &OrukQuarinEditor::toggleRandomDock, { true, false, false, false } },
        { &OrukQuarinEditor::toggleResetPanel, { false, true, false, false } },
        { &OrukQuarinEditor::toggleHistory, { false, false, true, false } },
        { &OrukQuarinEditor::toggleHistory, { false, false, false, false } },
    };
    // Only names the failing step, counted from 0.
    int n = 0;
    for (auto& [toggle, expected] : steps)
    {
        (editor.get()->*toggle)();
        EXPECT_TRUE (open() == expected) << "step " << n;
        EXPECT_TRUE (lit() == expected) << "step " << n;
        ++n;
    }
}

TEST_F (EditorOverlays, TheHeaderKeysAndEscapeOpenAndCloseThem)
{
    // triggerClick() posts the click instead of running it, so settle() has to come before each
    // check.
    editor->randomKey.triggerClick();
    settle();
    ASSERT_NE (editor->randomDock, nullptr);
    EXPECT_TRUE (editor->randomKey.getToggleState());
    editor->randomKey.triggerClick();
    settle();
    EXPECT_EQ (editor->randomDock, nullptr);
    EXPECT_FALSE (editor->randomKey.getToggleState());

    editor->historyKey.triggerClick();
    settle();
    ASSERT_NE (editor->historyPanel, nullptr);
    // Hands the key straight to the panel, so the test does not depend on keyboard focus. The
    // panel is destroyed only later, hence the settle() before the check.
    editor->historyPanel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    settle();
    EXPECT_EQ (editor->historyPanel, nullptr);
    EXPECT_FALSE (editor->historyKey.getToggleState());

    editor->resetKey.triggerClick();
    settle();
    ASSERT_NE (editor->resetPanel, nullptr);
    editor->resetPanel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    settle();
    EXPECT_EQ (editor->resetPanel, nullptr);
}

TEST_F (EditorOverlays, EachOverlaySitsInItsPlaceOnTheCanvas)
{
    editor->toggleRandomDock();
    ASSERT_NE (editor->randomDock, nullptr);
    EXPECT_EQ (editor->randomDock->getParentComponent(), &editor->content);
    EXPECT_TRUE (editor->randomDock->isVisible());
    // The random dock and the reset panel share this rectangle, which works because one closes
    // before the other opens. The bottom edge is 664 + 176 = 840.
    EXPECT_EQ (editor->randomDock->getBounds(), juce::Rectangle<int> (24, 664, 600, 176));

    editor->toggleResetPanel();
    EXPECT_EQ (editor->resetPanel->getBounds(), juce::Rectangle<int> (24, 664, 600, 176));
    editor->toggleHistory();
    EXPECT_EQ (editor->historyPanel->getBounds(), juce::Rectangle<int> (1056, 64, 320, 400));
    EXPECT_EQ (editor->historyPanel->getParentComponent(), &editor->content);
    editor->toggleOrukPad();
    // Its bottom edge is 540 + 300 = 840 too, level with the docks.
    EXPECT_EQ (editor->padPanel->getBounds(), juce::Rectangle<int> (350, 540, 700, 300));
}

TEST_F (EditorOverlays, ThePanelsCloseThroughTheirCallbacksAfterTheKeyReturns)
{
    editor->toggleRandomDock();
    // A copy, because the callback is used again below, after the dock that held it has been
    // destroyed.
    auto close = editor->randomDock->onClose;
    ASSERT_TRUE (close);
    close();
    EXPECT_NE (editor->randomDock, nullptr); // not from inside its own key
    settle();
    EXPECT_EQ (editor->randomDock, nullptr);
    EXPECT_FALSE (editor->randomKey.getToggleState());

    // A late close of a panel that is gone leaves the one open now alone.
    editor->toggleRandomDock();
    // The copied callback belongs to the first dock. The one open now is of the same kind, so
    // checking merely that some random dock is open would close the wrong one.
    close();
    settle();
    EXPECT_NE (editor->randomDock, nullptr);

    editor->toggleResetPanel();
    // Here the function that runs is a member of the panel itself; closing at once would destroy
    // it in the middle of its own call.
    editor->resetPanel->onClose();
    settle();
    EXPECT_EQ (editor->resetPanel, nullptr);

    editor->toggleHistory();
    editor->historyPanel->onClose();
    settle();
    EXPECT_EQ (editor->historyPanel, nullptr);

    editor->toggleOrukPad();
    editor->padPanel->onClose();
    settle();
    EXPECT_EQ (editor->padPanel, nullptr);
    EXPECT_FALSE (editor->padKey.getToggleState());

    // A close posted just before the editor went does nothing.
    editor->toggleHistory();
    editor->historyPanel->onClose();
    // The close is still waiting when the editor is destroyed, and settle() then delivers it.
    // There is nothing left to compare: the test passes if the late call touches no dead editor.
    editor.reset();
    settle();
}

TEST_F (EditorOverlays, TheDocksOfferTheirPartsWithTipsAndNothingTicked)
{
    editor->toggleRandomDock();
    auto& dock = *editor->randomDock;
    const juce::StringArray randomChips { "LUZ", "VOZ", "VIDRIO", "ALIENTO", "ESPACIO",
                                          "CLAUSTRO", "CELOSIA", "MIXER", "LFO", "VAIVEN" };
    // The size is asserted before the loops and fixed indices below use it.
    ASSERT_EQ ((int) dock.chipKeys.size(), randomChips.size());
    // Chip names are written without accents, CELOSIA and VAIVEN, while the tooltips carry them.
    // These plain names are also what pick() takes.
    for (int i = 0; i < randomChips.size(); ++i)
        EXPECT_EQ (dock.chipKeys[(size_t) i]->name, randomChips[i]);
    EXPECT_TRUE (ticked (dock).isEmpty());
    // With no chip ticked there is nothing to roll, so the action key is off.
    EXPECT_FALSE (dock.actionKey.isEnabled());
    EXPECT_EQ (dock.words.title, "RANDOM");
    EXPECT_TRUE (dock.words.amountRow);
    EXPECT_EQ (dock.chipKeys[0]->getTooltip(), "LUZ: MODEL, FORM, VOICES, SPREAD, BREATH, MOTION, OCTAVE (now and then)");
    EXPECT_EQ (dock.chipKeys[6]->getTooltip(),
               utf8 ("CELOS\xc3\x8d"
                     "A: the filter's TYPE now and then, CUTOFF, RES, ENV, ATTACK, RELEASE, KEY (a pad "
                     "stays a pad: never shut, never screaming); it may come on or go off"));
    EXPECT_EQ (dock.chipKeys[9]->getTooltip(),
               utf8 ("VAIVEN: new shores from the factory presets and a route (wilder: the tide too); VAIV\xc3\x89N turns on"));

    // The quick picks tick exactly their chips.
    ASSERT_GE (dock.quickKeys.size(), 2u);
    // Each quick key is a button paired with the names of the chips it ticks; EVERYTHING is the
    // last of them.
    auto& everything = dock.quickKeys.back();
    EXPECT_EQ (everything.first->getButtonText(), "EVERYTHING");
    everything.first->triggerClick();
    settle();
    EXPECT_EQ (ticked (dock), randomChips);
    auto& all = dock.quickKeys[dock.quickKeys.size() - 2];
    EXPECT_EQ (all.first->getButtonText(), "ALL");
    EXPECT_FALSE (all.second.contains ("VAIVEN"));
    // Ten chips less VAIVEN leaves nine.
    EXPECT_EQ (all.second.size(), 9);

    // Opening the reset panel destroys the random dock, so the reference dock must not be used
    // from here on.
    editor->toggleResetPanel();
    auto& reset = *editor->resetPanel;
    EXPECT_EQ (reset.chipKeys.back()->name, "SHORES");
    EXPECT_EQ (reset.chipKeys.back()->getTooltip(), utf8 ("SHORES: VAIV\xc3\x89N's shores B .. H, emptied (A is always the knobs)"));
    EXPECT_EQ (reset.words.title, "RESET");
    EXPECT_EQ (reset.words.action, "RESET");
    EXPECT_EQ (reset.words.close, "CANCEL");
    EXPECT_EQ (reset.words.hint, "EVERYTHING ELSE STAYS. UNDO TAKES IT BACK.");
    EXPECT_FALSE (reset.words.amountRow);
    // Only the random dock can go back to an original, so this callback is left empty.
    EXPECT_FALSE (reset.onOriginal);
    EXPECT_EQ (reset.quickKeys[reset.quickKeys.size() - 2].first->getButtonText(), "ALL BUT THE SHORES");
}

TEST_F (EditorOverlays, ARollNotesItsPartsAndOriginalMovesBetweenBeforeAndAfter)
{
    // Gives the sound a known name and factory number before the roll, so that their return can be
    // recognised.
    processor.held.presetName = "CALMA";
    processor.held.factory = 7;
    const auto before = oruk::test::plainValues (processor);

    editor->toggleRandomDock();
    auto& dock = *editor->randomDock;
    EXPECT_FALSE (dock.originalKey.isVisible());
    // pick() ticks the chips and roll() acts on them, just as the user would with the keys.
    dock.pick ({ "LUZ", "VOZ" });
    dock.roll();
    EXPECT_EQ (dock.note, "RANDOM  LUZ VOZ");
    EXPECT_TRUE (dock.originalKey.isVisible());
    EXPECT_FALSE (dock.originalKey.getToggleState());
    EXPECT_TRUE (lastStep().startsWith ("RANDOM  LUZ VOZ"));
    const auto rolled = oruk::test::plainValues (processor);
    // If the roll had changed nothing, before and after would be the same and the checks of
    // ORIGINAL could not fail.
    ASSERT_NE (rolled, before);
    // A copy of the name data after the roll, needed because ORIGINAL overwrites the processor's
    // own.
    const auto rolledHeld = processor.held;

    // ORIGINAL: the sound and the name from before the roll, as one step.
    dock.onOriginal();
    EXPECT_EQ (lastStep(), "ORIGINAL");
    EXPECT_TRUE (processor.atOriginal);
    EXPECT_EQ (processor.held.presetName, "CALMA");
    EXPECT_EQ (processor.held.factory, 7);
    // Compared with a tolerance and not bit by bit, since the values are written back through the
    // parameters.
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        EXPECT_TRUE (oruk::test::close (plain (i), before[(size_t) i])) << i;
    EXPECT_EQ (dock.note, "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED");
    EXPECT_TRUE (dock.originalKey.getToggleState());

    // Pressed again: the roll comes back.
    dock.onOriginal();
    EXPECT_EQ (lastStep(), "BACK TO RANDOM");
    EXPECT_FALSE (processor.atOriginal);
    EXPECT_EQ (processor.held.presetName, rolledHeld.presetName);
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        EXPECT_TRUE (oruk::test::close (plain (i), rolled[(size_t) i])) << i;
    EXPECT_EQ (dock.note, "BACK TO THE ROLL");
    EXPECT_FALSE (dock.originalKey.getToggleState());

    // One UNDO takes the values and the name back together.
    processor.undoManager.undo();
    EXPECT_EQ (processor.held.presetName, "CALMA");
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        EXPECT_TRUE (oruk::test::close (plain (i), before[(size_t) i])) << i;
}

// After a roll AMOUNT is live: a drag fades the roll out to what you had and in again, as
// one undo step; before any roll it changes nothing.
TEST_F (EditorOverlays, AmountFadesTheRollAsOneStepPerDrag)
{
    editor->toggleRandomDock();
    auto& dock = *editor->randomDock;
    const auto untouched = oruk::test::plainValues (processor);
    // A whole drag with start, change and end, so that none of the three acts without a roll to
    // fade.
    dock.onAmountStart();
    dock.onAmountChange (1.0f);
    dock.onAmountEnd (1.0f);
    EXPECT_EQ (oruk::test::plainValues (processor), untouched) << "no roll yet";

    const auto before = oruk::test::plainValues (processor);
    dock.pick ({ "LUZ", "VOZ" });
    dock.roll();
    const auto rolled = oruk::test::plainValues (processor);
    ASSERT_NE (rolled, before);
    // Counted after the roll, so the roll's own step is already included and the drag may add just
    // one.
    const int steps = processor.undoManager.getUndoDescriptions().size();

    dock.onAmountStart();
    dock.onAmountChange (0.0f);
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        EXPECT_TRUE (oruk::test::close (plain (i), before[(size_t) i])) << "AMOUNT 0 is what you had: " << i;
    dock.onAmountChange (1.0f);
    // Measured again at AMOUNT 1 rather than taken from the roll, so both ends of the range come
    // from the same fade.
    const auto full = oruk::test::plainValues (processor);
    dock.onAmountChange (0.5f);
    // Counts the parameters that really lie between the ends. Those the roll did not move cannot,
    // so one is enough.
    int between = 0;
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        // The limits are sorted because a roll can move a value either way. The slack grows with
        // the size of the value: 0.001 around 0, and about 1 around 1000.
        const float lo = std::min (before[(size_t) i], full[(size_t) i]), hi = std::max (before[(size_t) i], full[(size_t) i]);
        EXPECT_GE (plain (i), lo - 1.0e-3f * (1.0f + std::abs (lo))) << i;
        EXPECT_LE (plain (i), hi + 1.0e-3f * (1.0f + std::abs (hi))) << i;
        between += (std::abs (plain (i) - lo) > 1.0e-4f && std::abs (plain (i) - hi) > 1.0e-4f) ? 1 : 0;
    }
    EXPECT_GT (between, 0) << "halfway lies between the two";
    dock.onAmountEnd (0.5f);
    // Flushed before the steps are counted, so that changes still pending from the drag are part
    // of the count.
    processor.flushParameterTree();

    // Three changes between one start and one end still make a single step.
    EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), steps + 1) << "one step for the drag";
    EXPECT_EQ (lastStep(), "RANDOM  AMOUNT");
    // Goes back to the sound as rolled, not to the one before the roll, which is a step of its
    // own.
    processor.undoManager.undo();
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        EXPECT_TRUE (oruk::test::close (plain (i), rolled[(size_t) i])) << "undo brings the roll back: " << i;
}

TEST_F (EditorOverlays, OriginalWithoutARollChangesNothing)
{
    editor->toggleRandomDock();
    const auto before = oruk::test::plainValues (processor);
    const bool couldUndo = processor.undoManager.canUndo();
    editor->randomDock->onOriginal();
    EXPECT_EQ (oruk::test::plainValues (processor), before);
    // An empty step would leave the values alone but still turn UNDO on, so it is checked
    // separately.
    EXPECT_EQ (processor.undoManager.canUndo(), couldUndo);
    EXPECT_FALSE (processor.atOriginal);
    EXPECT_FALSE (editor->randomDock->originalKey.isVisible());
}

TEST_F (EditorOverlays, ResetPutsTickedPartsBackAsOneStepAndSaysWhenThereIsNothing)
{
    editor->toggleResetPanel();
    auto& panel = *editor->resetPanel;

    // Only SHORES and no shores: nothing to do, no step.
    const bool couldUndo = processor.undoManager.canUndo();
    // Calls the panel's callback directly with a list of parts, past the chips. The second
    // argument is the amount, for which the reset panel shows no row.
    panel.onRoll ({ "SHORES" }, 1.0f);
    EXPECT_EQ (panel.note, "NOTHING TO RESET");
    EXPECT_EQ (processor.undoManager.canUndo(), couldUndo);

    // An empty list gets its own message, different from ticked parts that have nothing to reset.
    panel.onRoll ({}, 1.0f);
    EXPECT_EQ (panel.note, "NOTHING TICKED");

    // LUZ and SHORES with a shore present.
    set (pid::form, 0.9f);
    set (pid::hold, 1.0f);
    // The slots follow the letters, A at index 0, so C goes into index 2.
    processor.shores[2] = OrukQuarinProcessor::Shore { "C", oruk::test::plainValues (processor) };
    processor.voyageName = "Marea";
    panel.pick ({ "LUZ", "SHORES" });
    panel.roll();
    EXPECT_EQ (panel.note, "RESET  LUZ SHORES  (UNDO takes it back)");
    EXPECT_EQ (lastStep(), "RESET  LUZ SHORES");
    EXPECT_FLOAT_EQ (plain (pid::form), oruk::quarin::getParamSpec (pid::form).def);
    EXPECT_FLOAT_EQ (plain (pid::hold), 1.0f);
    // Goes through all the slots, so a shore left in any of them is found.
    for (auto& shore : processor.shores)
        EXPECT_FALSE (shore.has_value());
    // The voyage's name goes together with its shores.
    EXPECT_TRUE (processor.voyageName.isEmpty());

    // MIXER lets go of HOLD.
    panel.onRoll ({ "MIXER" }, 1.0f);
    EXPECT_FLOAT_EQ (plain (pid::hold), 0.0f);
    EXPECT_EQ (panel.note, "RESET  MIXER  (UNDO takes it back)");
}

TEST_F (EditorOverlays, TheDocksChoicesAreKeptInTheViewSettings)
{
    editor->toggleRandomDock();
    editor->randomDock->pick ({ "VOZ", "LFO" });
    // Sent synchronously, so the dock has taken the new amount before its state is read on the
    // next line.
    editor->randomDock->amountSlider.setValue (35.0, juce::sendNotificationSync);
    // Read while the dock exists; the toggle that follows destroys it and writes the state to the
    // file.
    const auto state = editor->randomDock->getState();
    editor->toggleRandomDock();
    EXPECT_EQ (stored()->getValue ("random"), state);
    // The state starts with the amount as a whole number, then a bar, then the ticked parts.
    EXPECT_TRUE (state.startsWith ("35|"));

    editor->toggleRandomDock();
    EXPECT_EQ (ticked (*editor->randomDock), juce::StringArray ({ "VOZ", "LFO" }));
    EXPECT_EQ (editor->randomDock->getState(), state);

    // Closing by another overlay's opening stores too.
    editor->randomDock->pick ({ "MIXER" });
    editor->toggleResetPanel();
    // The bars on both sides show that MIXER is the whole list and that the earlier VOZ and LFO
    // are gone.
    EXPECT_TRUE (stored()->getValue ("random").contains ("|MIXER|"));

    editor->resetPanel->pick ({ "SHORES", "LUZ" });
    editor->toggleResetPanel();
    const auto resetState = stored()->getValue ("reset");
    // Picked as SHORES and LUZ, but stored in the order of the chips.
    EXPECT_TRUE (resetState.contains ("LUZ SHORES"));

    // A new editor reads them back.
    editor.reset();
    editor = std::make_unique<OrukQuarinEditor> (processor);
    editor->toggleResetPanel();
    EXPECT_EQ (ticked (*editor->resetPanel), juce::StringArray ({ "LUZ", "SHORES" }));
    editor->toggleRandomDock();
    EXPECT_EQ (ticked (*editor->randomDock), juce::StringArray ({ "MIXER" }));
}

TEST_F (EditorOverlays, WithoutASettingsFileTheDocksOpenEmptyAndStoreNothing)
{
    // Without a settings object the docks have nowhere to read from or write to, and opening them
    // must still work.
    editor->settings.reset();
    editor->toggleRandomDock();
    EXPECT_TRUE (ticked (*editor->randomDock).isEmpty());
    editor->randomDock->pick ({ "LUZ" });
    editor->toggleRandomDock();
    // Closed and opened again: the LUZ tick was lost with the first dock, as nothing else
    // remembers it.
    editor->toggleRandomDock();
    EXPECT_TRUE (ticked (*editor->randomDock).isEmpty());
}

TEST_F (EditorOverlays, ThePadPanelTakesTheSkinsColours)
{
    for (auto skin : { oruk::quarin::Skin::oruk, oruk::quarin::Skin::space, oruk::quarin::Skin::jet })
    {
        editor->applySkin (skin);
        editor->toggleOrukPad();
        ASSERT_NE (editor->padPanel, nullptr);
        // Refers into the panel that is open now. The second applySkin() replaces that panel, so
        // the style is fetched again through the editor after it.
        const auto& style = editor->padPanel->style;
        const auto& palette = oruk::quarin::getPalette (skin);
        EXPECT_EQ (style.title, "WXYZ");
        EXPECT_EQ (style.panel, palette[0]);
        EXPECT_EQ (style.well, palette[3]);
        EXPECT_EQ (style.text, palette[8]);
        // The one colour here that is not a plain palette entry: it is worked out from entry 7
        // against entry 1.
        EXPECT_EQ (style.dim, oruk::legible::reach (palette[7], palette[1], 5.0f));
        EXPECT_EQ (style.accent, palette[9]);
        EXPECT_EQ (style.line, palette[6]);
        EXPECT_TRUE (style.font);
        EXPECT_TRUE (style.frame);
        // Compares addresses: the panel has to work on the processor's own pad engine, not on a
        // copy.
        EXPECT_EQ (&editor->padPanel->engine, processor.pad.get());

        // A skin change while open rebuilds it in the new colours.
        const auto other = skin == oruk::quarin::Skin::jet ? oruk::quarin::Skin::oruk : oruk::quarin::Skin::jet;
        editor->applySkin (other);
        ASSERT_NE (editor->padPanel, nullptr);
        EXPECT_EQ (editor->padPanel->style.panel, oruk::quarin::getPalette (other)[0]);
        // Closes the panel again; left open, the toggle at the start of the next pass would close
        // it instead of opening it.
        editor->toggleOrukPad();
    }
}

TEST_F (EditorOverlays, HistorySpeaksOnTheStatusLineAndOpeningCancelsMidiLearn)
{
    // Arms the learn by writing the target directly; -1 is the value for no learn.
    processor.midiMap->learnTarget = 5;
    editor->toggleHistory();
    EXPECT_EQ (processor.midiMap->learnTarget.load(), -1);
    // Asserted before the call, since calling an empty std::function throws.
    ASSERT_TRUE (editor->historyPanel->onSay);
    editor->historyPanel->onSay ("UNDO  |  3 STEPS BACK");
    EXPECT_EQ (editor->getStatus(), "UNDO  |  3 STEPS BACK");
}
} // namespace
