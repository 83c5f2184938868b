// Every press, drag and wheel gesture becomes one undo step named after what it changed.

#include "EditorFixture.h"
#include "model/ParamIndex.h"

namespace pid = oruk::quarin::pid;

namespace
{
class EditorGestures : public oruk::test::EditorFixture
{
protected:
    juce::MouseWheelDetails notch (float dy)
    {
        juce::MouseWheelDetails w;
        w.deltaX = 0.0f;
        w.deltaY = dy;
        w.isReversed = false;
        w.isSmooth = false;
        w.isInertial = false;
        return w;
    }

    void wheel (juce::Component& c, float dy)
    {
        c.mouseWheelMove (oruk::test::mouseOn (c, middleOf (c), 0), notch (dy));
    }
};
} // namespace

TEST_F (EditorGestures, DraggingAKnobIsOneStepNamedByItsOldAndNewValue)
{
    auto& knob = editor->vidrioPanel.depthKnob; // DEPTH, 0..1, shown as a percentage
    setPlain (pid::depth, 0.3f);
    record();
    processor.undoManager.clearUndoHistory();

    press (knob);
    drag (knob, { 0.0f, -25.0f }); // 0.004 of the travel per pixel up
    drag (knob, { 0.0f, -50.0f });
    record();
    release (knob);

    EXPECT_NEAR (plain (pid::depth), 0.5f, 1e-4);
    EXPECT_EQ (stepLabel(), "DEPTH  30% > 50%");
    EXPECT_EQ (steps(), 1);

    // It undoes as one.
    processor.undoManager.undo();
    EXPECT_NEAR (plain (pid::depth), 0.3f, 1e-4);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (EditorGestures, OneValueTextPerUnitAndChoice)
{
    struct Row
    {
        int index;
        float from, to;
        const char* label;
    };
    const Row rows[] = {
        { 49, 80.0f, 120.0f, "TEMPO  80.0 BPM > 120.0 BPM" },
        { 40, 0.0f, -6.0f, "OUT  0.0 dB > -6.0 dB" },
        { 1, 0.0f, 4.0f, "MODEL  CORO > HALO" },
        { 7, 0.0f, -1.0f, "OCTAVE  0 OCT > -1 OCT" },
        { 17, 60.0f, 62.0f, "ROOT  C4 > D4" },
        { 110, 0.0f, 1.0f, "CELOSÍA  Off > On" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        setPlain (row.index, row.from);
        record();
        // A press on the bare canvas, then the change, as a panel steering the knobs would.
        press (editor->content, { 5.0f, 860.0f });
        setPlain (row.index, row.to);
        record();
        release (editor->content);
        auto expected = juce::String::fromUTF8 (row.label);
        if (row.index == 110)
        {
            // A switch's texts are the toolkit's own for a bool parameter.
            auto& asParameter = static_cast<juce::AudioProcessorParameter&> (*processor.params[pid::celosiaOn]);
            expected = juce::String::fromUTF8 ("CELOSÍA  ") + asParameter.getText (0.0f, 24) + " > "
                       + asParameter.getText (1.0f, 24);
        }
        EXPECT_EQ (stepLabel(), expected);
    }
}

TEST_F (EditorGestures, SeveralChangesNameTheLowestIndexAndCountTheOthers)
{
    press (editor->content, { 5.0f, 860.0f });
    setPlain (pid::susurroOn, 1.0f);
    setPlain (pid::drift, 0.9f);
    setPlain (pid::breath, 0.8f);
    record();
    release (editor->content);
    EXPECT_EQ (stepLabel(), "BREATH + 2 MORE");
}

TEST_F (EditorGestures, AKnobBroughtBackToWhereItStartedIsACHANGE)
{
    auto& knob = editor->alientoPanel.sustainKnob;
    const float start = plain (pid::sustain);
    press (knob);
    drag (knob, { 0.0f, -30.0f });
    record();
    drag (knob, { 0.0f, 0.0f });
    record();
    release (knob);
    EXPECT_FLOAT_EQ (plain (pid::sustain), start);
    EXPECT_EQ (stepLabel(), "CHANGE");
    EXPECT_EQ (steps(), 1);
}

TEST_F (EditorGestures, AClickThatMovesNothingAddsNoStep)
{
    press (editor->alientoPanel.attackKnob);
    release (editor->alientoPanel.attackKnob);
    record();
    oruk::test::pump (400);
    EXPECT_EQ (steps(), 0);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (EditorGestures, AReleaseBeforeTheChangeIsRecordedIsNamed300msLater)
{
    auto& knob = editor->vidrioPanel.tintKnob;
    press (knob);
    drag (knob, { 40.0f, 0.0f });
    const float moved = plain (pid::tint);
    release (knob);
    // Nothing recorded yet, so nothing named yet.
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 0);
    EXPECT_EQ (steps(), 0);

    record();
    EXPECT_EQ (stepLabel(), "");
    oruk::test::pump (450);
    auto& asParameter = static_cast<juce::AudioProcessorParameter&> (*processor.params[pid::tint]);
    EXPECT_EQ (stepLabel(), "TINT  " + asParameter.getText (processor.params[pid::tint]->convertTo0to1 (900.0f), 24).trim()
                                + " > " + asParameter.getText (processor.params[pid::tint]->convertTo0to1 (moved), 24).trim());
    EXPECT_EQ (steps(), 1);
}

TEST_F (EditorGestures, APressWithin300msOfAReleaseCancelsItsLateNaming)
{
    auto& first = editor->alientoPanel.decayKnob;
    press (first);
    drag (first, { 0.0f, -20.0f });
    release (first); // nothing recorded: its naming waits

    auto& second = editor->alientoPanel.releaseKnob;
    const float before = plain (pid::release);
    press (second);
    drag (second, { 0.0f, -20.0f });
    record();
    oruk::test::pump (450); // the first release's late naming runs now and must leave this step alone
    EXPECT_EQ (stepLabel(), "");

    drag (second, { 0.0f, -60.0f });
    release (second);
    auto& asParameter = static_cast<juce::AudioProcessorParameter&> (*processor.params[pid::release]);
    auto text = [&] (float v) { return asParameter.getText (processor.params[pid::release]->convertTo0to1 (v), 24).trim(); };
    EXPECT_EQ (stepLabel(), "RELEASE  " + text (before) + " > " + text (plain (pid::release)));
}

TEST_F (EditorGestures, AStepThatAlreadyHasANameKeepsIt)
{
    // The processor's own operations open their steps with a name.
    press (editor->content, { 5.0f, 860.0f });
    processor.toggleHold();
    record();
    release (editor->content);
    oruk::test::pump (400);
    EXPECT_EQ (stepLabel(), "HOLD  ON");
}

TEST_F (EditorGestures, AWheelGestureIsOneStepNamedWhenTheWheelRests)
{
    auto& knob = editor->espacioPanel.spaceMixKnob; // SPACE MIX 0..1
    setPlain (pid::spaceMix, 0.4f);
    record();
    processor.undoManager.clearUndoHistory();

    const int before = editor->gestureCount;
    wheel (knob, 1.0f);
    wheel (knob, 1.0f);
    wheel (knob, 1.0f);
    EXPECT_EQ (editor->gestureCount, before + 1); // one gesture for the burst
    record();
    EXPECT_EQ (stepLabel(), "");
    oruk::test::pump (700); // rests more than 400 ms: the knob ends the gesture
    EXPECT_EQ (stepLabel(), "SPACE MIX  40% > 46%");
    EXPECT_EQ (steps(), 1);
}

TEST_F (EditorGestures, PressingAKnobEndsItsWheelGestureAndNamesIt)
{
    auto& knob = editor->espacioPanel.spaceMixKnob;
    setPlain (pid::spaceMix, 0.4f);
    record();
    processor.undoManager.clearUndoHistory();

    wheel (knob, -1.0f);
    record();
    press (knob); // the knob closes the wheel gesture first, then the press begins a new one
    EXPECT_EQ (steps(), 1);
    EXPECT_EQ (stepLabel(), "SPACE MIX  40% > 38%");
    release (knob);
    record();
    oruk::test::pump (400);
    EXPECT_EQ (steps(), 1);
}

TEST_F (EditorGestures, PressesInsideTheDockAndOnTheVaivenStripTakeNoSnapshot)
{
    oruk::quarin::ui::RandomDock dock ({ { "LUZ", "tip" } }, {}, {}, {});
    editor->content.addAndMakeVisible (dock);
    ASSERT_GT (dock.getNumChildComponents(), 0);
    auto& inside = *dock.getChildComponent (0);

    const int count = editor->gestureCount;
    processor.undoManager.beginNewTransaction ("PENDING");
    editor->mouseDown (oruk::test::mouseOn (inside, {}, kLeft));
    editor->mouseUp (oruk::test::mouseOn (inside, {}, kLeft));
    editor->mouseDown (oruk::test::mouseOn (editor->vaivenPanel.vaivenStrip, {}, kLeft));
    editor->mouseUp (oruk::test::mouseOn (editor->vaivenPanel.vaivenStrip, {}, kLeft));
    EXPECT_EQ (editor->gestureCount, count);
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "PENDING");
    editor->content.removeChildComponent (&dock);

    // The dock's own surface is no child of a dock: a press there counts.
    editor->mouseDown (oruk::test::mouseOn (editor->content, { 5.0f, 860.0f }, kLeft));
    EXPECT_EQ (editor->gestureCount, count + 1);
}

TEST_F (EditorGestures, ARightClickOnAControlOpensItsMenuAndChangesNothing)
{
    const oruk::test::LentDisplay screen;

    auto& knob = editor->celosiaPanel.cutoffKnob;
    const float value = plain (pid::celosiaCutoff);
    const int count = editor->gestureCount;
    processor.undoManager.beginNewTransaction ("PENDING");

    press (knob, kRight);
    drag (knob, { 0.0f, -40.0f }, kRight);
    release (knob, kRight);
    EXPECT_FLOAT_EQ (plain (pid::celosiaCutoff), value);
    EXPECT_EQ (editor->gestureCount, count);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()); // the knob's MIDI menu was open
    oruk::test::pump (20);

    // A ctrl-click is the same pop-up click.
    press (editor->luzPanel.luzToggle, kLeft | juce::ModifierKeys::ctrlModifier);
    release (editor->luzPanel.luzToggle, kLeft | juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (editor->gestureCount, count);
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "PENDING");
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "PENDING");
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (EditorGestures, ARightClickOnTheBareCanvasInAModuleOpensItsMenu)
{
    const oruk::test::LentDisplay screen;
    const auto zones = editor->moduleZones();
    ASSERT_FALSE (zones.empty());
    const int count = editor->gestureCount;
    for (const auto& zone : zones)
    {
        SCOPED_TRACE (zone.name.toStdString());
        editor->mouseDown (oruk::test::mouseOn (editor->content, zone.bounds.getTopLeft().toFloat(), kRight));
        EXPECT_EQ (editor->gestureCount, count);
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        oruk::test::pump (10);
    }
    // A left press there is a plain gesture.
    editor->mouseDown (oruk::test::mouseOn (editor->content, zones.front().bounds.getCentre().toFloat(), kLeft));
    EXPECT_EQ (editor->gestureCount, count + 1);
}

TEST_F (EditorGestures, ARightClickWithNoMenuCountsAsAPress)
{
    const int count = editor->gestureCount;
    // The bare canvas outside every module zone.
    editor->mouseDown (oruk::test::mouseOn (editor->content, { 1399.0f, 863.0f }, kRight));
    EXPECT_EQ (editor->gestureCount, count + 1);

    // A negative target stops the search for a menu.
    juce::Component child;
    editor->luzPanel.modelBox.addChildComponent (child);
    child.getProperties().set ("midiTarget", -1);
    editor->mouseDown (oruk::test::mouseOn (child, {}, kRight));
    EXPECT_EQ (editor->gestureCount, count + 2);
    editor->luzPanel.modelBox.removeChildComponent (&child);
}

TEST_F (EditorGestures, ADeletedEditorIsNeverNamedLate)
{
    press (editor->alientoPanel.widthKnob);
    drag (editor->alientoPanel.widthKnob, { 0.0f, -20.0f });
    release (editor->alientoPanel.widthKnob);
    editor.reset();
    record();
    oruk::test::pump (450);
    EXPECT_EQ (stepLabel(), "");
    editor = std::make_unique<OrukQuarinEditor> (processor);
}

TEST_F (EditorGestures, TwoQuickClicksAreTwoStepsEachNamedForItsOwnChange)
{
    // The parameter state records on its own timer, often after the second click began.
    setPlain (pid::luzOn, 1.0f);
    setPlain (pid::vozOn, 0.0f);
    record();
    processor.undoManager.clearUndoHistory();

    press (editor->luzPanel.luzToggle);
    release (editor->luzPanel.luzToggle);
    press (editor->vozPanel.vozToggle);
    release (editor->vozPanel.vozToggle);
    record();
    oruk::test::pump (400);

    EXPECT_EQ (plain (pid::luzOn), 0.0f);
    EXPECT_EQ (plain (pid::vozOn), 1.0f);
    ASSERT_EQ (steps(), 2);
    auto& luz = static_cast<juce::AudioProcessorParameter&> (*processor.params[pid::luzOn]);
    auto& voz = static_cast<juce::AudioProcessorParameter&> (*processor.params[pid::vozOn]);
    EXPECT_EQ (stepLabel(), "VOZ  " + voz.getText (0.0f, 24) + " > " + voz.getText (1.0f, 24));

    // Undo takes back the second click alone.
    processor.undoManager.undo();
    EXPECT_EQ (plain (pid::vozOn), 0.0f);
    EXPECT_EQ (plain (pid::luzOn), 0.0f);
    EXPECT_EQ (oruk::quarin::ui::HistoryPanel::labelOf (processor.undoManager.getUndoDescription()),
               "LUZ  " + luz.getText (1.0f, 24) + " > " + luz.getText (0.0f, 24));
}

TEST_F (EditorGestures, TheLateNamingNeverWaitsForTheStatesTimer)
{
    // A click whose change the parameter state has not recorded when the late naming runs.
    setPlain (pid::glassOn, 0.0f);
    record();
    processor.undoManager.clearUndoHistory();

    press (editor->vidrioPanel.vidrioToggle);
    release (editor->vidrioPanel.vidrioToggle);
    EXPECT_EQ (steps(), 0);
    editor->nameLate (editor->gestureCount);

    auto& vidrio = static_cast<juce::AudioProcessorParameter&> (*processor.params[pid::glassOn]);
    EXPECT_EQ (steps(), 1);
    EXPECT_EQ (stepLabel(), "VIDRIO  " + vidrio.getText (0.0f, 24) + " > " + vidrio.getText (1.0f, 24));

    // A gesture begun since then keeps the late naming away.
    press (editor->content, { 5.0f, 860.0f });
    setPlain (pid::tint, 1000.0f);
    editor->nameLate (editor->gestureCount - 1);
    EXPECT_EQ (steps(), 1);
}

TEST_F (EditorGestures, AChoicePickedFromItsListIsNamedWhenItIsPicked)
{
    // The list is a window of its own: the editor sees the press that opened it, not the
    // pick, which comes later through the box.
    auto& box = editor->luzPanel.modelBox;
    setPlain (pid::model, 0.0f);
    record();
    processor.undoManager.clearUndoHistory();

    editor->mouseDown (oruk::test::mouseOn (box, middleOf (box), kLeft));
    editor->mouseUp (oruk::test::mouseOn (box, middleOf (box), kLeft));
    oruk::test::pump (400); // the user reads the list
    // The pick, as the list's answer gives it (at once here, so the editor tick, which
    // rewrites the box's caption, cannot come in between).
    box.setSelectedId (5, juce::sendNotificationSync); // HALO

    EXPECT_EQ (plain (pid::model), 4.0f);
    EXPECT_EQ (steps(), 1);
    EXPECT_EQ (stepLabel(), juce::String::fromUTF8 ("MODEL  CORO > HALO"));

    // The same box moved from elsewhere later (MIDI, a host) is no pick of the user's.
    press (editor->content, { 5.0f, 860.0f });
    release (editor->content);
    setPlain (pid::model, 2.0f);
    oruk::test::pump (50);
    EXPECT_EQ (box.getSelectedId(), 3);
    EXPECT_EQ (steps(), 1);
}

TEST_F (EditorGestures, AnAltClickBackToTheDefaultIsNamedFromWhereTheKnobWas)
{
    // The knob goes back to its default inside its own press handler, before the editor's.
    auto& knob = editor->mixerPanel.outKnob; // OUT, default 0 dB
    setPlain (pid::output, -12.0f);
    record();
    processor.undoManager.clearUndoHistory();

    const int alt = kLeft | juce::ModifierKeys::altModifier;
    press (knob, alt);
    release (knob, alt);
    oruk::test::pump (400);

    EXPECT_NEAR (plain (pid::output), 0.0f, 1e-4);
    EXPECT_EQ (steps(), 1);
    EXPECT_EQ (stepLabel(), "OUT  -12.0 dB > 0.0 dB");
    processor.undoManager.undo();
    EXPECT_NEAR (plain (pid::output), -12.0f, 1e-4);
}

TEST_F (EditorGestures, ACtrlClickOnAChoiceBoxOpensItsMidiMenuAndNotItsList)
{
    const oruk::test::LentDisplay screen;
    auto& box = editor->espacioPanel.spaceTypeBox;
    const int count = editor->gestureCount;

    // The box marks its list as opening at the press (it shows it a moment later).
    press (box, kLeft | juce::ModifierKeys::ctrlModifier);
    EXPECT_FALSE (box.isPopupActive());
    release (box, kLeft | juce::ModifierKeys::ctrlModifier);
    EXPECT_FALSE (box.isPopupActive());
    EXPECT_EQ (editor->gestureCount, count);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()); // the MIDI menu
    oruk::test::pump (20);

    // A plain click still opens the list.
    press (box);
    EXPECT_TRUE (box.isPopupActive());
    release (box);
    oruk::test::pump (20);
    box.hidePopup();
}

TEST_F (EditorGestures, ADoubleClickBackToTheDefaultIsNamedAfterItsRelease)
{
    // The knob goes back to its default after the second release, so only the late
    // naming sees the change.
    auto& knob = editor->mixerPanel.outKnob;
    setPlain (pid::output, -12.0f);
    record();
    processor.undoManager.clearUndoHistory();

    press (knob);
    release (knob);
    press (knob);
    release (knob);
    knob.mouseDoubleClick (oruk::test::mouseOn (knob, middleOf (knob), kLeft, middleOf (knob), 2));
    oruk::test::pump (400);

    EXPECT_NEAR (plain (pid::output), 0.0f, 1e-4);
    EXPECT_EQ (steps(), 1);
    EXPECT_EQ (stepLabel(), "OUT  -12.0 dB > 0.0 dB");
}

// The pad panel's actions name their own steps in HISTORY: a drag on the square, a bar, a
// wheel burst, RANDOM, DRIVE, a drive shape, a template and a target choice.
TEST_F (EditorGestures, PadPanelActionsAreNamedSteps)
{
    editor->toggleOrukPad();
    ASSERT_NE (editor->padPanel, nullptr);
    auto& panel = *editor->padPanel;
    auto& pad = *processor.pad;
    pad.set ("on", true);
    pad.set ("hold", true); // the dot stays where it is let go: the drag leaves a change
    panel.refresh();
    processor.undoManager.clearUndoHistory();
    const auto squareMiddle = panel.square.toFloat().getCentre();

    const auto label = [this] { return oruk::quarin::ui::HistoryPanel::labelOf (processor.undoManager.getUndoDescription()); };
    const auto done = [this] { record(); processor.undoManager.beginNewTransaction(); };

    // A drag on the square.
    press (panel, squareMiddle);
    drag (panel, { 40.0f, -30.0f });
    release (panel);
    done();
    EXPECT_EQ (label(), "PAD  X / Y");
    const int afterDrag = steps();
    EXPECT_EQ (afterDrag, 1);

    // The Z bar, pressed and dragged.
    press (panel, panel.barZ.toFloat().getCentre());
    drag (panel, { 0.0f, -20.0f });
    release (panel);
    done();
    EXPECT_EQ (label(), "PAD  Z");

    // Five wheel notches on the square in one burst: one step.
    const int beforeWheel = steps();
    for (int i = 0; i < 5; ++i)
        panel.mouseWheelMove (oruk::test::mouseOn (panel, squareMiddle, 0), notch (0.05f));
    // The pad engine's next tick carries Z over to its target: inside the burst's step, as
    // the burst stays open longer than a tick, not in whatever step comes next.
    const double beforeTick = pad.lastTick;
    for (int i = 0; i < 1000 && pad.lastTick == beforeTick; ++i)
        oruk::test::pump (4);
    done();
    EXPECT_EQ (steps(), beforeWheel + 1);
    EXPECT_EQ (label(), "PAD  Z");

    panel.randomKey.triggerClick();
    oruk::test::pump (30);
    done();
    EXPECT_EQ (label(), "PAD  RANDOM");

    panel.driveKey.triggerClick();
    oruk::test::pump (30);
    done();
    EXPECT_EQ (label(), "PAD  DRIVE ON");

    panel.choiceChosen (2, [&panel] (int v) { panel.chooseShape (v); });
    done();
    EXPECT_EQ (label(), "PAD  DRIVE SHAPE  " + oruk::pad::driveShapeName (1));

    ASSERT_FALSE (pad.setup.templates.empty());
    panel.templateChosen (1, {});
    done();
    EXPECT_EQ (label(), "PAD  TEMPLATE  " + pad.setup.templates[0].name.toUpperCase());

    panel.targetChosen (0, 1);
    done();
    EXPECT_EQ (label(), "PAD  X  " + panel.targetName (0));

    // Not one step of them is unnamed.
    for (const auto& name : processor.undoManager.getUndoDescriptions())
        EXPECT_NE (oruk::quarin::ui::HistoryPanel::labelOf (name), "CHANGE");
    // And undo takes back the target choice alone.
    const auto before = pad.axisTarget (0);
    processor.undoManager.undo();
    EXPECT_NE (pad.axisTarget (0), before);
}
