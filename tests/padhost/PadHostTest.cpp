/*
 * Runs the pad engine on a real parameter state and checks what a host would notice: gestures,
 * undo steps and state loads. The HostedPadRig cases move an axis, let the engine tick and read
 * the targets; the last case compares the PadParameters view with the instrument's own parameters.
 * The state hands parameter values to its tree with a delay, so the undo case calls copyState to
 * flush them before it clears or reads the history.
 */
#include "PadHostRig.h"
#include "processor/OrukQuarinProcessor.h"
#include "support/AllocationCounter.h"

using padtest::HostedPadRig;

namespace
{
// The targets of the starting template, in the order X, Y, Z, W.
const char* const kWindowTargets[] = { "tint", "depth", "light", "spaceMix" };
}

TEST_F (HostedPadRig, AnAxisMoveSteersItsTargetsInsideHostGesturesAndIsOneUndoStep)
{
    const float tint = norm ("tint");
    (void) proc.copyState();
    proc.undoManager.clearUndoHistory();
    proc.undoManager.beginNewTransaction ("PAD");
    moveAndTick ("padX", 0.8f);
    EXPECT_NEAR (norm ("tint"), 0.8f, 1.0e-6f);
    // Just padX moved, yet the targets of all four axes are held: the gestures follow the touch,
    // not the moved axis.
    for (auto id : kWindowTargets)
        EXPECT_EQ (gestures.open (hostIndex (id)), 1) << id;

    pad->endTouch();
    for (auto id : kWindowTargets)
        EXPECT_EQ (gestures.open (hostIndex (id)), 0) << id;

    (void) proc.copyState();
    ASSERT_TRUE (proc.undoManager.canUndo());
    proc.undoManager.undo();
    EXPECT_FLOAT_EQ (norm ("tint"), tint);
    EXPECT_FLOAT_EQ (norm ("padX"), 0.5f);
}

TEST_F (HostedPadRig, TheStateHandsAxisMovesOnWithoutAllocating)
{
    // Without the timer no tick can take the dirty flags before they are read below.
    pad->stopTimer();
    std::size_t total = 0;
    {
        oruk::test::AllocationCounter counter;
        proc.apvts.getParameter ("padX")->setValueNotifyingHost (0.3f);
        proc.apvts.getParameter ("padW")->setValueNotifyingHost (0.6f);
        // Read before the checks, which may allocate memory themselves.
        total = counter.total();
    }
    EXPECT_EQ (total, 0u);
    EXPECT_TRUE (pad->dirty[0].load());
    EXPECT_FALSE (pad->dirty[1].load());
    EXPECT_TRUE (pad->dirty[3].load());
}

TEST_F (HostedPadRig, AStateLoadDuringATouchEndsItWithoutMovingTargets)
{
    moveAndTick ("padX", 0.8f);
    ASSERT_TRUE (pad->touching);
    auto state = proc.copyState();
    // child is a handle to the node inside state, so setting the property on this copy changes the
    // tree that is loaded below.
    for (auto child : state)
        if (child["id"].toString() == "padX")
            child.setProperty ("value", 0.2f, nullptr);
    // The move left tint at 0.8. A load taken for an axis move would pull it to 0.2.
    const float tint = norm ("tint");

    proc.replaceState (state);
    EXPECT_TRUE (pad->resync.load()) << "the engine hears the load at once";
    ticks (3);
    EXPECT_FALSE (pad->touching);
    for (auto id : kWindowTargets)
        EXPECT_EQ (gestures.open (hostIndex (id)), 0) << id;
    EXPECT_FLOAT_EQ (norm ("padX"), 0.2f);
    EXPECT_FLOAT_EQ (norm ("tint"), tint);
    EXPECT_FLOAT_EQ (pad->last[0], 0.2f);
    EXPECT_FLOAT_EQ (pad->centre.x, 0.2f);
}

TEST (PadParameters, EachParameterOfTheStateAnswersAsItself)
{
    OrukQuarinProcessor p;
    auto& view = *p.padParameters;
    std::vector<juce::RangedAudioParameter*> all (p.params.begin(), p.params.end());
    for (const auto letter : { "X", "Y", "Z", "W" })
        all.push_back (p.apvts.getParameter (juce::String ("pad") + letter));

    for (auto* real : all)
    {
        ASSERT_NE (real, nullptr);
        auto* seen = view.getParameter (real->paramID);
        ASSERT_NE (seen, nullptr) << real->paramID;
        EXPECT_EQ (seen, view.of (real)) << "one view per parameter";
        const auto& plain = static_cast<const juce::AudioProcessorParameter&> (*real);
        EXPECT_EQ (seen->getParameterID(), real->paramID);
        EXPECT_EQ (seen->getName (40), real->getName (40));
        EXPECT_EQ (seen->getLabel(), real->getLabel());
        EXPECT_EQ (seen->getText (0.3f, 12), plain.getText (0.3f, 12)) << real->paramID;
        EXPECT_EQ (seen->getNumSteps(), plain.getNumSteps()) << real->paramID;
        EXPECT_EQ (seen->getDefaultValue(), real->getDefaultValue());
        seen->setValueNotifyingHost (0.75f);
        EXPECT_EQ (seen->getValue(), real->getValue());
        EXPECT_EQ (p.apvts.getParameter (real->paramID)->getValue(), real->getValue());
    }
    EXPECT_EQ (view.getParameter ("nonsense"), nullptr);
    EXPECT_EQ (view.of (nullptr), nullptr);
    EXPECT_EQ (&view.getState(), &p.apvts.state);
    EXPECT_EQ (view.getUndoManager(), p.apvts.undoManager);

    padtest::TestProcessor other;
    // The other state has a tint as well, so the lookup has to go by the object and not by its id.
    EXPECT_EQ (view.of (other.apvts.getParameter ("tint")), nullptr) << "a parameter of another state";
}
