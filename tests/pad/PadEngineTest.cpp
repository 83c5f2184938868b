/*
 * Checks how the pad engine reads its settings from the PAD node, resolves parameter ids to target
 * indices, records edits for undo and reacts when the whole state tree is replaced. The rig builds
 * a fake host and an engine, and a test writes properties or parameters and reads the engine's
 * fields back. An axis change only raises a flag, which the engine's timer handles; the timer runs
 * while the message loop is pumped, so ticks() comes before checks on carried-over results. The
 * last two tests use no rig and cover the name tables and value texts.
 */
#include "PadFixture.h"

using padtest::PadRig;
using padtest::pump;

// SetUp has only constructed the engine by now, so the template was written during construction;
// it goes in unrecorded, so undo cannot lead back to an empty pad.
TEST_F (PadRig, FreshStateGetsTheFirstFactoryTemplateWithoutUndo)
{
    auto n = proc.state.getChildWithName ("PAD");
    ASSERT_TRUE (n.isValid());
    EXPECT_EQ (n["template"].toString(), "THE WINDOW");
    EXPECT_FALSE ((bool) n["corners"]);
    EXPECT_EQ (n["t0"].toString(), "tint");
    EXPECT_EQ (n["t1"].toString(), "depth");
    EXPECT_EQ (n["t2"].toString(), "light");
    EXPECT_EQ (n["t3"].toString(), "spaceMix");
    EXPECT_FALSE (proc.undoManager.canUndo());

    EXPECT_TRUE (pad->isOn());
    EXPECT_EQ (pad->driveRate(), 2);
    EXPECT_FLOAT_EQ (pad->driveSize(), 0.7f);
    EXPECT_FALSE (pad->isCorners());
    EXPECT_FALSE (pad->isHold());
    EXPECT_FALSE (pad->isDriveOn());
    EXPECT_EQ (pad->driveShape(), 0);
    EXPECT_EQ ((int) pad->setup.targets.size(), 69);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE (pad->axes[(size_t) i], nullptr);
    EXPECT_FLOAT_EQ (pad->last[0], 0.5f);
    EXPECT_FLOAT_EQ (pad->last[2], 0.0f);
}

// An id resolves to its index in setup.targets, or to -1 when it is empty, not in that list or
// spelled in another case, as "Tint" is.
TEST_F (PadRig, TargetIdsResolveOnlyToSteerableParametersAndKeepTheirText)
{
    struct Case
    {
        const char* key;
        const char* id;
        int expected;
    };
    const Case cases[] = {
        { "t0", "lfo1Depth", 30 },
        { "t0", "lfo1Rate", -1 },
        { "t1", "vozTune", -1 },
        { "t1", "Tint", -1 },
        { "t2", "", -1 },
        { "t3", "celosiaKey", 68 },
        { "t3", "form", 0 },
        { "t2", "hold", -1 },
    };
    for (const auto& c : cases)
    {
        prop (c.key, juce::String (c.id));
        const int axis = juce::String (c.key).getLastCharacters (1).getIntValue();
        EXPECT_EQ (pad->axisTarget (axis), c.expected) << c.id;
        // The text survives even when it resolves to -1, so an id that cannot be steered is
        // ignored rather than erased.
        EXPECT_EQ (pad->node()[c.key].toString(), c.id);
    }

    prop ("c2", "spaceMix");
    EXPECT_EQ (pad->cornerTarget (2), target ("spaceMix"));
    // c2 is already set, but corners is still false, so target (2) follows t2, which the loop left
    // at "hold" and therefore -1. Setting the flag switches it to c2.
    EXPECT_EQ (pad->target (2), pad->axisTarget (2));
    prop ("corners", true);
    EXPECT_EQ (pad->target (2), target ("spaceMix"));
    EXPECT_EQ (pad->cornerTarget (-1), -1);
}

// Neither setter opens a transaction of its own: both writes join PRESS, so a single undo() takes
// back rate and hold together.
TEST_F (PadRig, SetRecordsIntoTheOpenTransactionAndCounts)
{
    proc.undoManager.clearUndoHistory();
    proc.undoManager.beginNewTransaction ("PRESS");
    const int before = pad->changeCount;
    pad->set ("rate", 4);
    pad->setHold (true);
    EXPECT_GT (pad->changeCount, before);
    EXPECT_EQ (pad->driveRate(), 4);
    EXPECT_TRUE (pad->isHold());
    EXPECT_EQ (proc.undoManager.getNumActionsInCurrentTransaction(), 2);
    proc.undoManager.undo();
    EXPECT_EQ (pad->driveRate(), 2);
    EXPECT_FALSE (pad->isHold());
}

TEST_F (PadRig, SettingsOfOddTypesAreReadThroughVarConversions)
{
    prop ("rate", "3");
    prop ("size", 2);
    prop ("on", 0);
    EXPECT_EQ (pad->driveRate(), 3);
    EXPECT_FLOAT_EQ (pad->driveSize(), 2.0f);
    EXPECT_FALSE (pad->isOn());
}

TEST_F (PadRig, SetDriveOnTakesTheDotAsCentreOnceAndOffEndsTheTouchFirst)
{
    move ("padX", 0.2f);
    move ("padY", 0.7f);
    ticks (3);
    ASSERT_TRUE (pad->touching);
    // Marker values away from 0 and -1, so the checks below pass only if setDrive (true) resets
    // both.
    pad->phase = 3.0;
    pad->driftQuarter = 5;

    pad->setDrive (true);
    EXPECT_TRUE (pad->isDriveOn());
    EXPECT_FLOAT_EQ (pad->centre.x, 0.2f);
    EXPECT_FLOAT_EQ (pad->centre.y, 0.7f);
    EXPECT_EQ (pad->phase, 0.0);
    EXPECT_EQ (pad->driftQuarter, -1);

    // A second "on" writes nothing and keeps the centre.
    pad->centre = { 0.1f, 0.1f };
    const int count = pad->changeCount;
    pad->setDrive (true);
    EXPECT_EQ (pad->changeCount, count);
    EXPECT_FLOAT_EQ (pad->centre.x, 0.1f);

    // Turning off: every touched gesture has ended by the time "drive" changes.
    struct Watch : juce::ValueTree::Listener
    {
        padtest::GestureLog* log;
        std::vector<int> ids;
        // -1 means the write of "drive" was never seen. The handler restarts from 0, so the
        // expected 0 proves both that the write happened and that no gesture was open at that
        // moment.
        int openAtWrite = -1;
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& p) override
        {
            if (p.toString() != "drive")
                return;
            openAtWrite = 0;
            for (int i : ids)
                openAtWrite += log->open (i);
        }
    } watch;
    watch.log = &gestures;
    for (auto id : { "tint", "depth", "light", "spaceMix" })
        watch.ids.push_back (hostIndex (id));
    pad->touching = true; // keep the touch open even if the time-out passed meanwhile
    // Listeners belong to this ValueTree handle, not to the shared data behind it, so n has to
    // stay alive until setDrive() has returned.
    auto n = pad->node();
    n.addListener (&watch);
    pad->setDrive (false);
    n.removeListener (&watch);
    EXPECT_EQ (watch.openAtWrite, 0);
    EXPECT_FALSE (pad->touching);
    EXPECT_TRUE (pad->touched.empty());
}

TEST_F (PadRig, QuietAxisChangesRaiseNoFlag)
{
    pad->stopTimer();
    pad->quiet = true;
    param ("padX").setValueNotifyingHost (0.9f);
    EXPECT_FALSE (pad->dirty[0].load());
    pad->quiet = false;
    param ("padY").setValueNotifyingHost (0.9f);
    EXPECT_TRUE (pad->dirty[1].load());
    // A change made while quiet is dropped, not postponed: padX gets no flag once quiet ends.
    EXPECT_FALSE (pad->dirty[0].load());
}

TEST_F (PadRig, ReplacingTheStateAsksForAResyncAtOnce)
{
    pad->stopTimer();
    const int before = pad->changeCount;
    // The copy holds equal values, so the swap of the tree alone has to raise resync, before any
    // tick.
    proc.replaceState (proc.copyState());
    EXPECT_TRUE (pad->resync.load());
    EXPECT_GT (pad->changeCount, before);
}

TEST_F (PadRig, ALoadedStateWithoutPadGetsTheFirstTemplateAndOneWithCornersIsLeftAlone)
{
    auto bare = proc.copyState();
    bare.removeChild (bare.getChildWithName ("PAD"), nullptr);
    proc.replaceState (bare);
    proc.undoManager.clearUndoHistory();
    ticks (3);
    EXPECT_EQ (pad->templateName(), "THE WINDOW");
    EXPECT_EQ (pad->axisTarget (0), target ("tint"));
    EXPECT_FALSE (proc.undoManager.canUndo());

    auto withCorner = proc.copyState();
    withCorner.removeChild (withCorner.getChildWithName ("PAD"), nullptr);
    juce::ValueTree node ("PAD");
    // One corner id is enough to count as an assignment: the node is kept and t0 to t3 are not
    // filled in.
    node.setProperty ("c0", "breath", nullptr);
    node.setProperty ("template", "MINE", nullptr);
    withCorner.appendChild (node, nullptr);
    proc.replaceState (withCorner);
    ticks (3);
    EXPECT_EQ (pad->templateName(), "MINE");
    EXPECT_FALSE (pad->node().hasProperty ("t0"));
    EXPECT_EQ (pad->cornerTarget (0), target ("breath"));
}

TEST (PadTables, NamesAndBeatsClampTheirIndex)
{
    using namespace oruk::pad;
    const int beats[] = { 1, 1, 2, 4, 8, 16, 32, 32 };
    // The table is shifted by one so that r = -1 reads beats[0]; rates below 0 act as 0 and rates
    // above 5 as 5.
    for (int r = -1; r <= 6; ++r)
        EXPECT_EQ (driveBeats (r), beats[r + 1]);
    EXPECT_EQ (driveRateName (2), "1 BAR");
    EXPECT_EQ (driveRateName (9), "8 BARS");
    EXPECT_EQ (driveShapeName (1), "FIGURE 8");
    EXPECT_EQ (driveShapeName (-3), "CIRCLE");
    EXPECT_EQ (driveShapeName (5), "DRIFT");
    EXPECT_EQ (axisLetter (0) + axisLetter (1) + axisLetter (2) + axisLetter (3), "XYZW");
    EXPECT_EQ (axisLetter (7), "W");
}

TEST (PadValueText, AddsTheLabelOnceAndOnlyWhenThereIsOne)
{
    padtest::FakeHost proc ([] (padtest::FakeHost& host) {
        // With the unit on, 5.0 becomes "5.0 hZ", which already ends in the label if case is
        // ignored, so no second one is added.
        auto text = [] (bool addUnitToText) {
            return [addUnitToText] (float v, int) { return juce::String (v, 1) + (addUnitToText ? " hZ" : ""); };
        };
        // Spaces around the label are trimmed: 0.25 of the range 0 to 10 is 2.5, shown as "2.5
        // Hz".
        host.add ("plain", "PLAIN", { 0.0f, 10.0f }, 5.0f, " Hz ", text (false));
        host.add ("already", "ALREADY", { 0.0f, 10.0f }, 5.0f, "Hz", text (true));
        host.add ("bare", "BARE", { 0.0f, 10.0f }, 5.0f, "", text (false));
    });
    oruk::pad::Engine::Setup setup;
    // The targets point into proc, which is declared first and so outlives the engine.
    for (auto id : { "plain", "already", "bare" })
        setup.targets.push_back (proc.getParameter (id));
    oruk::pad::Engine pad (proc, std::move (setup));

    EXPECT_EQ (pad.valueText (0, 0.25f), "2.5 Hz");
    EXPECT_EQ (pad.valueText (1, 0.5f), "5.0 hZ");
    EXPECT_EQ (pad.valueText (2, 1.0f), "10.0");
    EXPECT_EQ (pad.valueText (-1, 0.5f), "");
    EXPECT_EQ (pad.valueText (3, 0.5f), "");
    // No axis parameters and no templates: nothing to steer, nothing applied.
    EXPECT_EQ (pad.axes[0], nullptr);
    EXPECT_FALSE (pad.node().hasProperty ("t0"));
}
