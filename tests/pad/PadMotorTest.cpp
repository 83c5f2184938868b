/*
 * Checks how the pad moves parameters: from an axis to its target, from the dot to blended corner
 * targets, and from the drive to the axes. A parameter change raises a dirty flag in the listener,
 * and the next timer tick opens a touch, which stores start values and opens host gestures, and
 * then writes the targets. The drive writes the axes themselves, so its effect reaches the targets
 * through that same path. Tests either pump the message loop with ticks(), or stop the timer and
 * call timerCallback() by hand when the clock or the song position must be exact.
 */
#include "PadFixture.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

using padtest::PadRig;
using padtest::pump;

namespace
{
// The targets of axes X, Y, Z and W, in that order, in the template a fresh rig starts with.
const char* const kWindowTargets[] = { "tint", "depth", "light", "spaceMix" };
}

TEST_F (PadRig, AxisMoveSteersItsTargetInsideATouchThatEndsAfterTheTimeOut)
{
    const float depthBefore = norm ("depth");
    moveAndTick ("padX", 0.8f);
    EXPECT_NEAR (norm ("tint"), 0.8f, 1.0e-6f);
    EXPECT_FLOAT_EQ (norm ("depth"), depthBefore);
    EXPECT_FLOAT_EQ (pad->last[0], 0.8f);
    ASSERT_TRUE (pad->touching);
    // Only padX moved, yet the touch covers the targets of all four axes; each entry pairs a
    // target index with its value when the touch began.
    ASSERT_EQ (pad->touched.size(), 4u);
    EXPECT_EQ (pad->touched[0].first, target ("tint"));
    EXPECT_NEAR (pad->touched[0].second, 0.5f, 1.0e-5f); // tint's default sits at mid-travel
    EXPECT_FLOAT_EQ (pad->rest.x, 0.8f) << "a touch the tick opens rests where the axis already is";
    for (auto id : kWindowTargets)
        EXPECT_EQ (gestures.open (hostIndex (id)), 1) << id;

    pump (200);
    EXPECT_TRUE (pad->touching) << "the touch must outlive 200 ms without movement";

    EXPECT_TRUE (pumpUntil ([this] { return ! pad->touching; }, 3000));
    // Measured from touchedAt rather than from the start of the pump, so a touch that closes less
    // than 400 ms after that stamp fails here.
    EXPECT_GE (juce::Time::getMillisecondCounter() - pad->touchedAt, 400u);
    EXPECT_TRUE (pad->touched.empty());
    for (auto id : kWindowTargets)
        EXPECT_EQ (gestures.open (hostIndex (id)), 0) << id;
    EXPECT_NEAR (norm ("tint"), 0.8f, 1.0e-6f) << "ending a touch writes no value";
}

TEST_F (PadRig, EveryAxisSteersItsOwnTargetAndSharedTargetsAreTouchedOnce)
{
    // X and Y now share tint and W has an unresolvable id, so the touch holds two entries and tint
    // gets one open gesture, not two.
    prop ("t1", "tint");
    prop ("t3", "nonsense");
    moveAndTick ("padZ", 0.3f);
    EXPECT_NEAR (norm ("light"), 0.3f, 1.0e-6f);
    ASSERT_TRUE (pad->touching);
    EXPECT_EQ (pad->touched.size(), 2u); // tint once, light; no target for W
    EXPECT_EQ (gestures.open (hostIndex ("tint")), 1);

    const float others[] = { norm ("tint"), norm ("light") };
    moveAndTick ("padW", 0.9f);
    EXPECT_FLOAT_EQ (norm ("tint"), others[0]);
    EXPECT_FLOAT_EQ (norm ("light"), others[1]);
    EXPECT_EQ (pad->node()["t3"].toString(), "nonsense");
}

TEST_F (PadRig, AMoveBelowAMillionthIsIgnored)
{
    pad->stopTimer();
    // This tick settles anything left from construction, so the count taken next can only grow
    // through the small move.
    pad->timerCallback();
    const int count = pad->changeCount;
    // The step is 5e-7, under the limit of 1e-6, but still about eight float steps above 0.5.
    // EXPECT_FLOAT_EQ allows four, so it would notice if last had taken the new value.
    param ("padX").setValueNotifyingHost (0.5000005f);
    EXPECT_TRUE (pad->dirty[0].load());
    pad->timerCallback();
    EXPECT_FALSE (pad->touching);
    EXPECT_FLOAT_EQ (pad->last[0], 0.5f);
    EXPECT_EQ (pad->changeCount, count);
    EXPECT_NEAR (norm ("tint"), 0.5f, 1.0e-5f);
}

// The tick still follows the axis into last and counts the change while the pad is off, but opens
// no touch and writes no target.
TEST_F (PadRig, WithThePadOffMovesOnlyCount)
{
    prop ("on", false);
    const float tint = norm ("tint");
    const int count = pad->changeCount;
    moveAndTick ("padX", 0.1f);
    EXPECT_FLOAT_EQ (norm ("tint"), tint);
    EXPECT_FALSE (pad->touching);
    EXPECT_GT (pad->changeCount, count);
    EXPECT_FLOAT_EQ (pad->last[0], 0.1f);
}

TEST_F (PadRig, AnAxisMovedFromAnotherThreadIsCarriedOverByTheTick)
{
    // The listener runs on this thread and only raises a flag; tint is written later by the timer
    // on the message thread. Joining first ensures that the flag is up before the ticks are
    // awaited.
    std::thread audio ([this] { param ("padX").setValueNotifyingHost (0.25f); });
    audio.join();
    ticks (3);
    EXPECT_NEAR (norm ("tint"), 0.25f, 1.0e-6f);
}

//==============================================================================
TEST_F (PadRig, TheParameterListenerAllocatesNothing)
{
    // The strings are built before the counter exists, because creating them may allocate and
    // would be counted.
    const juce::String ids[] = { "padX", "padY", "padZ", "padW", "tint" };
    pad->stopTimer();
    std::size_t total = 0;
    {
        oruk::test::AllocationCounter counter;
        for (const auto& id : ids)
            pad->parameterChanged (id, 0.3f);
        total = counter.total();
    }
    EXPECT_EQ (total, 0u);
    // Raised flags for all four axes show that the calls did their work and did not reach zero
    // allocations by returning early.
    for (auto& d : pad->dirty)
        EXPECT_TRUE (d.load());
}

//==============================================================================
namespace
{
// Builds a corner template with ids for corners 0 to 3. A corner pulls its target towards 1, or
// towards 0 where down is set.
oruk::pad::Template corners (const char* a, const char* b, const char* c, const char* d,
                             std::array<bool, 4> down = { { false, false, false, false } })
{
    oruk::pad::Template t;
    t.name = "TEST";
    t.corners = true;
    t.corner = { { a, b, c, d } };
    t.down = down;
    return t;
}
} // namespace

// The four corner weights add up to 1 wherever the dot is, so a target shared by all corners
// reaches its goal in full, and the touch lists it once.
TEST_F (PadRig, CornersSharingOneTargetPullItAllTheWay)
{
    pad->applyTemplate (corners ("depth", "depth", "depth", "depth"), false);
    moveAndTick ("padX", 0.3f);
    EXPECT_NEAR (norm ("depth"), 1.0f, 1.0e-6f);
    moveAndTick ("padY", 0.9f);
    EXPECT_NEAR (norm ("depth"), 1.0f, 1.0e-6f);
    EXPECT_EQ (pad->touched.size(), 1u);

    pad->applyTemplate (corners ("depth", "depth", "depth", "depth", { { true, true, true, true } }), false);
    moveAndTick ("padX", 0.6f);
    EXPECT_NEAR (norm ("depth"), 0.0f, 1.0e-6f);
}

TEST_F (PadRig, CornerBlendIsMeasuredFromTheValuesAtTouchStart)
{
    pad->applyTemplate (oruk::pad::factoryTemplates()[6], false); // light, tint, spaceMix down, breath
    const char* ids[] = { "light", "tint", "spaceMix", "breath" };
    float start[4];
    for (int i = 0; i < 4; ++i)
        start[i] = norm (ids[i]);

    // Both axes move before the loop is pumped, so one tick sees the dot at (0, 1), where corner 0
    // has all the weight and the other three have none.
    move ("padX", 0.0f);
    moveAndTick ("padY", 1.0f);
    EXPECT_NEAR (norm ("light"), 1.0f, 1.0e-6f);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR (norm (ids[i]), start[i], 1.0e-6f) << ids[i];

    move ("padX", 0.5f);
    moveAndTick ("padY", 0.5f);
    // In the middle each corner weighs 0.25, measured from the start value and not from the
    // current one: a target starting at 0.5 with goal 1 lands on 0.5 + 0.5 * 0.25 = 0.625. light
    // therefore comes back down from 1.
    const float goals[] = { 1.0f, 1.0f, 0.0f, 1.0f };
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (norm (ids[i]), start[i] + (goals[i] - start[i]) * 0.25f, 1.0e-5f) << ids[i];
}

// The corner weights depend on X and Y alone. A Z move still counts as touching the pad, so
// gestures open although no value changes.
TEST_F (PadRig, InCornerModeZAloneOpensTheTouchButMovesNothing)
{
    pad->applyTemplate (oruk::pad::factoryTemplates()[7], false);
    const float before = norm ("form");
    moveAndTick ("padZ", 0.7f);
    EXPECT_TRUE (pad->touching);
    EXPECT_EQ (pad->touched.size(), 4u);
    EXPECT_EQ (gestures.open (hostIndex ("form")), 1);
    EXPECT_FLOAT_EQ (norm ("form"), before);
}

//==============================================================================
TEST (PadDrivePoint, ShapesAtKnownPhases)
{
    struct Case
    {
        int shape;
        double h;
        float size;
        double x, y;
    };
    // With the centre at 0.5, the reach is half the size: 0.7 gives 0.35, hence the extremes 0.15
    // and 0.85. The square works in quarter turns: 0.275 is 1.1 quarters, where the dot is halfway
    // to corner 1, and at 0.35, or 1.4 quarters, it rests there. Negative turns wrap, so -0.3 acts
    // as 0.7, which is 2.8 quarters and corner 2.
    const Case cases[] = {
        { 0, 0.0, 0.7f, 0.85, 0.5 }, // circle starts on the right
        { 0, 0.25, 0.7f, 0.5, 0.85 },
        { 9, 0.5, 0.7f, 0.15, 0.5 }, // unknown shapes draw the circle
        { -1, 0.0, 0.7f, 0.85, 0.5 },
        { 1, 0.25, 0.7f, 0.85, 0.5 }, // figure 8
        { 1, 0.125, 0.7f, 0.5 + 0.35 * std::sqrt (0.5), 0.675 },
        { 2, 0.75, 0.7f, 0.15, 0.5 }, // sweep
        { 3, 0.0, 0.7f, 0.15, 0.5 },  // bounce offset (-1, 0)
        { 3, 0.5, 0.7f, 0.85, 0.15 },
        { 3, 0.375, 0.7f, 0.675, 0.4125 },
        { 4, 0.35, 0.7f, 0.85, 0.85 }, // square resting at corner 1
        { 4, 0.275, 0.7f, 0.5, 0.85 }, // halfway from corner 0 to corner 1
        { 4, 0.0, 0.7f, 0.15, 0.15 },  // arriving: still at corner 3
        { 4, -0.1, 0.7f, 0.15, 0.15 }, // negative turns stay on the corners
        { 4, -0.3, 0.7f, 0.85, 0.15 },
        { 0, 0.0, 1.0f, 1.0, 0.5 },
        { 0, 0.5, 3.0f, 0.0, 0.5 },   // clamped to the square
        { 0, 0.5, -0.7f, 0.85, 0.5 }, // negative size mirrors
    };
    for (const auto& c : cases)
    {
        const auto p = oruk::pad::drivePoint (c.shape, c.h, c.size, 0.5f, 0.5f);
        EXPECT_NEAR (p.x, c.x, 1.0e-6) << "shape " << c.shape << " at " << c.h;
        EXPECT_NEAR (p.y, c.y, 1.0e-6) << "shape " << c.shape << " at " << c.h;
    }
}

TEST (PadDrivePoint, SquareStaysOnItsPathForAnyPhase)
{
    // The step does not divide a quarter turn evenly, so the samples fall on rests and on travel
    // alike, on both sides of zero.
    for (double h = -7.3; h < 7.3; h += 0.0137)
    {
        const auto p = oruk::pad::drivePoint (4, h, 0.7f, 0.5f, 0.5f);
        // On the outline at least one coordinate is exactly 0.35 from the centre; at a corner both
        // are.
        const bool onEdge = std::abs (std::abs (p.x - 0.5) - 0.35) < 1.0e-6 || std::abs (std::abs (p.y - 0.5) - 0.35) < 1.0e-6;
        EXPECT_TRUE (onEdge) << h;
    }
}

TEST_F (PadRig, DriveFollowsTheHostPositionAndSteersOneTickLater)
{
    pad->setDrive (true);
    pad->playing = true;
    pad->ppq = 6.0; // 1 BAR a turn: 1.5 turns, the far left of the circle
    ticks (3);
    EXPECT_NEAR (norm ("padX"), 0.15f, 1.0e-5f);
    EXPECT_NEAR (norm ("padY"), 0.5f, 1.0e-5f);
    EXPECT_NEAR (norm ("tint"), 0.15f, 1.0e-5f);
    EXPECT_EQ (pad->phase, 0.0) << "the free-running phase rests while the host plays";
    EXPECT_TRUE (pad->touching) << "no time-out while the drive runs";

    prop ("rate", 7); // treated as 8 BARS: 8 quarters are a quarter turn
    pad->ppq = 8.0;
    ticks (3);
    EXPECT_NEAR (norm ("padX"), 0.5f, 1.0e-5f);
    EXPECT_NEAR (norm ("padY"), 0.85f, 1.0e-5f);

    prop ("rate", 0);
    prop ("shape", 4);
    // Rate 0 is one quarter note a turn, so -0.1 is a tenth of a turn before zero and wraps to
    // 0.9, which is corner 3 of the square.
    pad->ppq = -0.1;
    ticks (3);
    EXPECT_NEAR (norm ("padX"), 0.15f, 1.0e-5f);
    EXPECT_NEAR (norm ("padY"), 0.15f, 1.0e-5f);
}

TEST_F (PadRig, FreeRunningDriveAdvancesWithTheTempo)
{
    pad->stopTimer();
    pad->setDrive (true);
    pad->bpm = 120.0;
    prop ("rate", 0); // one turn per quarter note: two turns a second
    prop ("shape", 2);

    // Backdating lastTick fakes 125 ms of elapsed time: at 120 bpm that is 0.25 quarter notes, or
    // 0.25 turns at rate 0. The tolerance covers the real time that passes before the callback.
    pad->lastTick = juce::Time::getMillisecondCounterHiRes() - 125.0;
    pad->timerCallback();
    EXPECT_NEAR (pad->phase, 0.25, 0.01);
    EXPECT_NEAR (norm ("padX"), 0.5f + 0.35f * (float) std::sin (juce::MathConstants<double>::twoPi * pad->phase), 1.0e-5f);

    // A stalled message thread costs at most a quarter second of phase.
    const double before = pad->phase;
    pad->lastTick = juce::Time::getMillisecondCounterHiRes() - 5000.0;
    pad->timerCallback();
    // The elapsed time is cut to 0.25 s, which at two turns a second is 0.5 turns. The cap hides
    // the real clock, so the tolerance can be tiny.
    EXPECT_NEAR (pad->phase - before, 0.5, 1.0e-9);

    pad->bpm = 60.0;
    prop ("rate", 2);
    const double again = pad->phase;
    pad->lastTick = juce::Time::getMillisecondCounterHiRes() - 5000.0;
    pad->timerCallback();
    // At 60 bpm the capped 0.25 s is 0.25 quarter notes, and one turn at rate 2 takes 4 of them,
    // giving 0.0625 turns.
    EXPECT_NEAR (pad->phase - again, 0.25 / 4.0, 1.0e-9);
}

TEST_F (PadRig, FreeRunningDriveOverThePumpedLoopKeepsTime)
{
    pad->setDrive (true);
    pad->bpm = 90.0;
    prop ("rate", 1); // 2 quarters a turn
    // Ticks first, so that phase0 and tick0 come from the same callback with the new rate in
    // force.
    ticks (2);
    const double phase0 = pad->phase, tick0 = pad->lastTick;
    pump (600);
    // Time is taken between ticks, not from the pump's 600 ms, so late timer calls do not matter.
    // At 1.5 quarter notes a second and 2 a turn, the phase gains 0.75 turns a second.
    const double seconds = (pad->lastTick - tick0) / 1000.0;
    EXPECT_GT (seconds, 0.3);
    EXPECT_NEAR (pad->phase - phase0, seconds * 90.0 / 60.0 / 2.0, 1.0e-6);
    const auto p = oruk::pad::drivePoint (0, pad->phase, 0.7f, 0.5f, 0.5f);
    EXPECT_NEAR (norm ("padX"), (float) p.x, 1.0e-5f);
    EXPECT_NEAR (norm ("padY"), (float) p.y, 1.0e-5f);
}

TEST_F (PadRig, DrivePausesWhilePressedAndWhileThePadIsOff)
{
    pad->setDrive (true);
    pad->playing = true;
    pad->ppq = 1.0; // quarter turn of 1 BAR: top of the circle
    pad->pressed = true;
    ticks (3);
    EXPECT_FLOAT_EQ (norm ("padY"), 0.5f);
    pad->pressed = false;
    prop ("on", false);
    ticks (3);
    EXPECT_FLOAT_EQ (norm ("padY"), 0.5f);
    // The position is computed from ppq, not accumulated, so the dot goes straight to its place on
    // the circle when the pause ends.
    prop ("on", true);
    ticks (3);
    EXPECT_NEAR (norm ("padY"), 0.85f, 1.0e-5f);
}

TEST_F (PadRig, DriftGlidesBetweenRandomPointsNearTheCentre)
{
    pad->stopTimer();
    move ("padX", 0.3f);
    move ("padY", 0.6f);
    pad->setDrive (true);
    prop ("shape", 5);
    prop ("rate", 0);
    prop ("size", 0.4);
    pad->playing = true;

    // Runs exactly one tick at a chosen song position; the axes can be read at once because the
    // drive writes them within that callback.
    auto at = [this] (double ppq) {
        pad->ppq = ppq;
        pad->timerCallback();
        return oruk::pad::Spot<float> { norm ("padX"), norm ("padY") };
    };

    auto p = at (0.0);
    EXPECT_NEAR (p.x, 0.3f, 1.0e-6f);
    EXPECT_NEAR (p.y, 0.6f, 1.0e-6f);
    EXPECT_EQ (pad->driftQuarter, 0);
    const auto goal = pad->driftTo;
    // Size 0.4 gives a reach of 0.2 to either side of the centre (0.3, 0.6) that setDrive (true)
    // took from the axes.
    EXPECT_LE (std::abs (goal.x - 0.3f), 0.2f + 1.0e-6f);
    EXPECT_LE (std::abs (goal.y - 0.6f), 0.2f + 1.0e-6f);

    p = at (0.125); // halfway through the leg
    EXPECT_NEAR (p.x, 0.3f + (goal.x - 0.3f) * 0.5f, 1.0e-5f);
    p = at (0.25); // the next leg starts where this one ended
    // A leg lasts a quarter turn, which at rate 0 is 0.25 quarter notes, so this position opens
    // leg 1.
    EXPECT_EQ (pad->driftQuarter, 1);
    EXPECT_FLOAT_EQ (pad->driftFrom.x, goal.x);
    EXPECT_NEAR (p.x, goal.x, 1.0e-5f);
    EXPECT_NEAR (p.y, goal.y, 1.0e-5f);

    // Steps of 0.11 are shorter than a leg, so none is skipped. Both ends of a leg lie within
    // reach of the centre, and so must the points between them.
    for (double q = 0.3; q < 20.0; q += 0.11)
    {
        p = at (q);
        EXPECT_LE (std::abs (p.x - 0.3f), 0.2f + 1.0e-5f);
        EXPECT_LE (std::abs (p.y - 0.6f), 0.2f + 1.0e-5f);
    }
}

//==============================================================================
TEST_F (PadRig, LettingGoSpringsBackXYTargetsButKeepsZAndW)
{
    const float start[] = { norm ("tint"), norm ("depth") };
    // As the panel's press does: hold, open the axis gestures and the touch.
    pad->pressed = true;
    for (auto id : { "padX", "padY", "padZ", "padW" })
        param (id).beginChangeGesture();
    // Has to come before the axes move: it stores the values that letGo() returns the X and Y
    // targets to.
    pad->beginTouch();
    param ("padX").setValueNotifyingHost (0.9f);
    param ("padZ").setValueNotifyingHost (0.6f);
    pump (600); // no time-out while pressed
    ASSERT_TRUE (pad->touching);
    EXPECT_NEAR (norm ("tint"), 0.9f, 1.0e-6f);

    pad->letGo();
    EXPECT_FALSE (pad->pressed);
    EXPECT_FALSE (pad->touching);
    EXPECT_FLOAT_EQ (norm ("tint"), start[0]);
    EXPECT_FLOAT_EQ (norm ("depth"), start[1]);
    EXPECT_NEAR (norm ("light"), 0.6f, 1.0e-6f);
    EXPECT_FLOAT_EQ (norm ("padX"), 0.5f);
    // letGo() moves padX back to its resting place without leaving a flag and brings last into
    // line, so the next tick finds no movement to steer with.
    EXPECT_FALSE (pad->dirty[0].load());
    EXPECT_FLOAT_EQ (pad->last[0], 0.5f);
    for (auto id : { "padX", "padZ", "tint", "light" })
        EXPECT_EQ (gestures.open (hostIndex (id)), 0) << id;

    ticks (3);
    EXPECT_FLOAT_EQ (norm ("tint"), start[0]) << "the tick must not carry the spring-back over";
}

TEST_F (PadRig, LettingGoWithHoldOrDriveKeepsTheValues)
{
    pad->setHold (true);
    pad->pressed = true;
    moveAndTick ("padX", 0.9f);
    pad->letGo();
    EXPECT_FALSE (pad->touching);
    EXPECT_NEAR (norm ("tint"), 0.9f, 1.0e-6f);
    EXPECT_FLOAT_EQ (norm ("padX"), 0.9f);

    pad->setHold (false);
    pad->setDrive (true);
    // Set before the loop is pumped again, so the drive gets no tick in which to move the dot away
    // from where the finger puts it.
    pad->pressed = true;
    moveAndTick ("padY", 0.2f);
    // A marker value: letting go with the drive on has to restart the phase at 0, around the dot's
    // new place (0.9, 0.2).
    pad->phase = 2.0;
    pad->letGo();
    EXPECT_FLOAT_EQ (pad->centre.x, 0.9f);
    EXPECT_FLOAT_EQ (pad->centre.y, 0.2f);
    EXPECT_EQ (pad->phase, 0.0);
    EXPECT_FALSE (pad->touching);
}
