/*
 * Drives the pane's time step with invented times and meters, then checks its smoothed values, its
 * clocks and whether it asks for a paint. Ticker owns a pane and a clock in milliseconds; tick
 * moves the clock and hands it to stepAt, whose bool result means that this tick paints. Tests
 * change the pane's public fields between ticks, so the order of setting, settling and ticking
 * decides what a check proves. Tests that need parameters or heard values attach a processor,
 * which must outlive the pane pointing at it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "processor/OrukQuarinProcessor.h"
#include "scene/AnimaPane.h"
#include "support/ProcessorKnobs.h"

using oruk::anima::Meters;
using oruk::quarin::ui::AnimaPane;
using oruk::test::setPlain;
namespace pid = oruk::quarin::pid;

namespace
{
// Far from zero on purpose of the arithmetic: a first step measured from time zero would last 100
// s and run into the caps, not give a thirtieth.
constexpr double kStart = 100000.0; // ms
constexpr double kTick = 1000.0 / 30.0;

struct Ticker
{
    AnimaPane pane;
    double now = kStart;

    // With a height of 500 the horizon lies at 0.86 x 500 = 430, the figure the tests below rely
    // on.
    Ticker() { pane.bounds = { 0.0f, 0.0f, 800.0f, 500.0f }; }

    bool tick (const Meters& meters = {}, bool showing = true, double step = kTick)
    {
        // The clock moves before the step, so afterwards now equals the time the pane was last
        // given. A negative step turns the clock back.
        now += step;
        return pane.stepAt (meters, now, showing);
    }

    // Runs until the picture has not painted for sixteen ticks (or gives up); returns the
    // ticks taken.
    int settle (const Meters& meters = {})
    {
        // Counts unpainted ticks in a row; a single paint starts it again from 0. Sixteen ticks
        // span two of still mode's eight-tick paint slots, so a change waiting for its slot cannot
        // pass as quiet.
        int quiet = 0;
        for (int i = 0; i < 400; ++i)
        {
            quiet = tick (meters) ? 0 : quiet + 1;
            if (quiet == 16)
                return i + 1;
        }
        // Callers here drop the result, so a picture that never settles shows up only in their
        // later checks.
        return -1;
    }
};

Meters loud (float level)
{
    Meters m;
    for (auto& l : m.levels)
        l = level;
    return m;
}
} // namespace

TEST (AnimaTick, FirstTickStepsAThirtiethAndLaterTicksTheirRealTime)
{
    Ticker t;
    t.tick (loud (1.0f));
    // Levels close a share of 6 x dt of the gap to the meter: 0 + 0.2 x (1 - 0) = 0.2.
    EXPECT_NEAR (t.pane.levels[0], 6.0f / 30.0f, 1e-6f);
    EXPECT_NEAR (t.pane.clock, 1.0f / 30.0f, 1e-6f);
    EXPECT_NEAR (t.pane.frameClock, 1.0 / 30.0, 1e-9);
    EXPECT_EQ (t.pane.frameCount, 1);
    EXPECT_EQ (t.pane.lastStep, t.now);
    EXPECT_EQ (t.pane.scene.frame, 1);
    EXPECT_FLOAT_EQ (t.pane.scene.horizon, 430.0f);

    // 50 ms later: dt 0.05 for the levels and the frame clock alike.
    const float before = t.pane.levels[0];
    t.tick (loud (1.0f), true, 50.0);
    // 6 x 0.05 = 0.3 of the remaining gap, so 0.2 + 0.3 x 0.8 = 0.44.
    EXPECT_NEAR (t.pane.levels[0], before + 0.3f * (1.0f - before), 1e-5f);
    EXPECT_NEAR (t.pane.frameClock, 1.0 / 30.0 + 0.05, 1e-9);
}

TEST (AnimaTick, AStallAdvancesByAtMostATenthAndTheClockByAFifth)
{
    Ticker t;
    // Gives the pane a last step to measure the stall from. Silent meters leave the levels at 0.
    t.tick();
    const double frameClock = t.pane.frameClock;
    const float clock = t.pane.clock;
    t.tick (loud (1.0f), true, 5000.0);
    // The 5 s gap counts as 0.1 s here: 6 x 0.1 = 0.6. The frame clock has its own, longer cap of
    // 0.2 s.
    EXPECT_NEAR (t.pane.levels[0], 0.6f, 1e-6f);
    EXPECT_NEAR (t.pane.clock - clock, 0.1f, 1e-5f);
    EXPECT_NEAR (t.pane.frameClock - frameClock, 0.2, 1e-9);
    EXPECT_NEAR (t.pane.scene.time, 1.0f / 30.0f + 0.1f, 1e-5f);

    // A clock that runs backwards steps nothing.
    const float level = t.pane.levels[0];
    // Silent meters make a wrong step visible: an unclamped dt of -0.5 s at the fall rate of 3
    // would lift 0.6 to 1.5.
    t.tick (loud (0.0f), true, -500.0);
    EXPECT_EQ (t.pane.levels[0], level);
}

TEST (AnimaTick, LevelsRiseAtSixAndFallAtThreeAndOutOfRangeMetersAreClamped)
{
    Ticker t;
    t.tick (loud (0.5f));
    EXPECT_NEAR (t.pane.levels[3], 0.1f, 1e-6f);
    Meters m = loud (0.0f);
    m.levels[3] = -2.0f;
    m.levels[4] = 7.0f;
    t.tick (m);
    // -2 counts as 0, giving 0.09; unclamped it would pull the level below zero, to -0.11.
    EXPECT_NEAR (t.pane.levels[3], 0.1f - 0.1f * 0.1f, 1e-6f); // falling at 3 per second
    EXPECT_NEAR (t.pane.levels[4], 0.1f + 0.2f * 0.9f, 1e-6f); // 7 counts as 1
}

TEST (AnimaTick, VoiceEnergyHoldGlowAndPetalGlowsFollowTheMeters)
{
    Ticker t;
    t.pane.glows[5] = 1.0f;
    Meters m;
    m.energy[1] = 0.2f; // times 3, capped at 1
    m.holdLatched = true;
    t.tick (m);
    // The target is 0.2 x 3 = 0.6, approached at 5 per second: a sixth of 0.6 is 0.1 after one
    // tick.
    EXPECT_NEAR (t.pane.vozEnergy, (5.0f / 30.0f) * 0.6f, 1e-6f);
    EXPECT_NEAR (t.pane.holdGlow, 5.0f / 30.0f, 1e-6f);
    // Petal glows fall in a straight line, 2.5 per second, so a full glow is gone in 0.4 s or 12
    // ticks. The exact 0 checked after 60 more shows that the fall stops there.
    EXPECT_NEAR (t.pane.glows[5], 1.0f - 2.5f / 30.0f, 1e-6f);
    for (int i = 0; i < 60; ++i)
        t.tick (m);
    EXPECT_EQ (t.pane.glows[5], 0.0f);
    EXPECT_NEAR (t.pane.vozEnergy, 0.6f, 1e-3f);
    EXPECT_NEAR (t.pane.holdGlow, 1.0f, 1e-3f);
    EXPECT_TRUE (t.pane.meters.holdLatched);
}

TEST (AnimaTick, StillModeStopsRepaintingOnceEverythingHasSettled)
{
    Ticker t;
    t.pane.animaRate = 2;
    t.pane.levels[2] = 0.8f;
    t.pane.glows[0] = 0.5f;
    EXPECT_TRUE (t.tick()); // the glow of a press: the user's hand is drawn at once
    for (int i = 0; i < 300; ++i)
        t.tick();
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE (t.tick()) << i;
    // The picture clock and frame count still run while shown.
    EXPECT_EQ (t.pane.frameCount, 341);
}

TEST (AnimaTick, HalfRateRepaintsEverySecondTickMovingOrNot)
{
    oruk::anima::Zone zone;
    const std::function<void (AnimaPane&)> states[] = {
        [] (AnimaPane&) {},
        [] (AnimaPane& p) { p.held[4] = 64; },
        [&zone] (AnimaPane& p) { p.touch.active = &zone; },
        [] (AnimaPane& p) { p.glows[1] = 1.0f; },
    };
    for (size_t k = 0; k < std::size (states); ++k)
    {
        Ticker t;
        t.pane.animaRate = 1;
        states[k](t.pane);
        int painted = 0;
        for (int i = 0; i < 30; ++i)
        {
            // Swinging between loud and soft keeps the levels moving, so the even rhythm cannot
            // come from a picture at rest.
            const bool paints = t.tick (loud (i % 2 == 0 ? 0.9f : 0.1f));
            EXPECT_EQ (paints, (i + 1) % 2 == 0) << k << " tick " << i;
            painted += paints ? 1 : 0;
        }
        EXPECT_EQ (painted, 15) << k;
        t.pane.touch.active = nullptr;
    }
}

TEST (AnimaTick, StillDrawsTheUsersHandAtOnceAndChangedValuesAtMostFourTimesASecond)
{
    // The hand: a press's glow, a pressed zone, a caption deciphering: the next tick paints.
    oruk::anima::Zone zone;
    struct Case
    {
        const char* what;
        std::function<void (AnimaPane&)> set;
    };
    const Case hands[] = {
        { "a glowing petal", [] (AnimaPane& p) { p.glows[3] = 0.01f; } },
        { "a pressed zone", [&zone] (AnimaPane& p) { p.touch.active = &zone; } },
        { "a caption still deciphering",
          [] (AnimaPane& p) {
              // A caption counts as deciphering only with cells to show and an end still ahead;
              // this end lies far beyond the ticks run here.
              p.knobCaption.cells.resize (3);
              p.knobCaption.end = kStart + 1.0e9;
          } },
    };
    for (const auto& c : hands)
    {
        Ticker t;
        t.pane.animaRate = 2;
        t.settle();
        ASSERT_FALSE (t.tick()) << c.what;
        c.set (t.pane);
        // Settling takes 16 ticks and the check above one more, so this is frame 18. It is no
        // multiple of 8, so the paint must come from the hand and not from a regular slot.
        EXPECT_TRUE (t.tick()) << c.what;
        t.pane.touch.active = nullptr;
    }

    // Sound that keeps changing the levels: one frame in each eighth tick, never more.
    Ticker t;
    t.pane.animaRate = 2;
    t.settle();
    int painted = 0;
    for (int i = 0; i < 64; ++i)
    {
        const bool paints = t.tick (loud (i % 2 == 0 ? 0.9f : 0.1f));
        // Settling ended on frame 16, so the loop covers frames 17 to 80, with slots at 24, 32 and
        // so on to 80: eight paints.
        EXPECT_EQ (paints, t.pane.frameCount % AnimaPane::kStillFrames == 0) << i;
        painted += paints ? 1 : 0;
    }
    EXPECT_EQ (painted, 8);

    // The HOLD latch is shown: its change paints within eight ticks, once.
    Meters latched;
    latched.holdLatched = true;
    // Long enough for the levels to die away and the hold glow to fill, so only the coming release
    // can cause a paint.
    for (int i = 0; i < 200; ++i)
        t.tick (latched);
    painted = 0;
    latched.holdLatched = false;
    for (int i = 0; i < 16; ++i)
        painted += t.tick (latched) ? 1 : 0;
    // The sixteen ticks contain two slots; a count of 1 means the second found nothing new to
    // show.
    EXPECT_EQ (painted, 1);

    // A caption whose time is over is no hand.
    t.pane.knobCaption.cells.resize (3);
    // tick advances the clock first, so the next step already lies past this end.
    t.pane.knobCaption.end = t.now;
    for (int i = 0; i < 16; ++i)
        EXPECT_FALSE (t.tick (latched));
}

TEST (AnimaTick, StillIgnoresTheAnimationOfWhatSoundsAndOfModulesThatMoveByThemselves)
{
    OrukQuarinProcessor processor;
    struct Case
    {
        const char* what;
        std::function<void (AnimaPane&, Meters&)> set;
    };
    const Case cases[] = {
        { "a harp string", [] (AnimaPane&, Meters& m) { m.claustro[7] = 0.3f; } },
        { "the echoes", [] (AnimaPane&, Meters& m) { m.claustro[12] = 0.3f; } },
        { "the bell", [] (AnimaPane&, Meters& m) { m.claustro[16] = 0.3f; } },
        { "a held petal", [] (AnimaPane& p, Meters&) { p.held[11] = 71; } },
        { "CORTEJO", [&processor] (AnimaPane&, Meters&) { setPlain (processor, pid::cortejoOn, 1.0f); } },
        { "VELADORA", [&processor] (AnimaPane&, Meters&) { setPlain (processor, pid::veladoraOn, 1.0f); } },
    };
    for (const auto& c : cases)
    {
        // The processor is shared by all the cases, so a module left on by one would still be on
        // while the next settles.
        for (int index : { pid::cortejoOn, pid::veladoraOn })
            setPlain (processor, index, 0.0f);
        Ticker t;
        t.pane.processor = &processor;
        t.pane.animaRate = 2;
        t.settle();
        Meters m;
        c.set (t.pane, m);
        // The switch itself is a shown value: one frame draws the module's object lit.
        int painted = 0;
        for (int i = 0; i < 30; ++i)
            painted += t.tick (m) ? 1 : 0;
        EXPECT_LE (painted, 1) << c.what;
        for (int i = 0; i < 60; ++i)
            EXPECT_FALSE (t.tick (m)) << c.what;
        // The pane does notice the movement; still mode just does not let it cause a paint.
        EXPECT_TRUE (t.pane.moved) << c.what;
        t.pane.held[11] = -1;
    }
    for (int index : { pid::cortejoOn, pid::veladoraOn })
        setPlain (processor, index, 0.0f);
}

TEST (AnimaTick, WithoutSparePaintingTheRatesPaintAsBeforeTheirMending)
{
    // This setting is shared by the whole program and has to be restored at the end. The checks
    // are EXPECTs, which carry on after a failure and so still reach that line; an ASSERT would
    // return before it.
    oruk::quarin::ui::sparePainting() = false;
    Ticker t;
    t.pane.held[4] = 64;
    t.pane.animaRate = 1;
    // With spare painting on, the first half-rate tick stays unpainted even with a note held.
    EXPECT_TRUE (t.tick());
    EXPECT_TRUE (t.tick());
    t.pane.animaRate = 2;
    EXPECT_TRUE (t.tick());
    t.pane.held[4] = -1;
    oruk::quarin::ui::sparePainting() = true;
}

TEST (AnimaTick, FullRateAndUnknownRatesRepaintEveryTick)
{
    for (int rate : { 0, 7, -1 })
    {
        Ticker t;
        t.pane.animaRate = rate;
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE (t.tick()) << rate;
    }
}

TEST (AnimaTick, HiddenViewNeitherPaintsNorCountsFramesButKeepsStepping)
{
    Ticker t;
    t.tick();
    const double frameClock = t.pane.frameClock;
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE (t.tick (loud (1.0f), false));
    EXPECT_EQ (t.pane.frameClock, frameClock);
    EXPECT_EQ (t.pane.frameCount, 1);
    // Ten hidden ticks bring the level to 1 - 0.8^10, about 0.89.
    EXPECT_GT (t.pane.levels[0], 0.5f);
    EXPECT_EQ (t.pane.scene.frame, 11);
    // The frame step is measured from the last tick, hidden or not: no jump when shown again.
    t.tick (loud (1.0f), true);
    EXPECT_NEAR (t.pane.frameClock - frameClock, 1.0 / 30.0, 1e-9);
}

TEST (AnimaTick, SunFollowsTheHeardLightWhileFreshElseTheKnob)
{
    OrukQuarinProcessor processor;
    setPlain (processor, pid::light, 300.0f);
    // Knob and heard value sit far apart, so the sun's height tells which one was used.
    processor.heardValues[pid::light] = 18000.0f;
    Ticker t;
    t.pane.processor = &processor;

    // Freshness is stamped with JUCE's real millisecond counter, not with the Ticker's invented
    // time.
    processor.heardAt = juce::Time::getMillisecondCounter();
    t.tick();
    // 430 - 4 - 0.62 x 430 = 159.4, the high sun of the heard 18000. The stale case below falls
    // back to the knob's 300 and a sun at 426.
    const float top = 0.86f * 500.0f - 4.0f - 0.62f * 0.86f * 500.0f;
    EXPECT_NEAR (t.pane.scene.sun.y, top, 1e-2f);
    EXPECT_NEAR (t.pane.scene.sun.x, 0.88f * 800.0f, 1e-3f);

    processor.heardAt = juce::Time::getMillisecondCounter() - 2000u;
    t.tick();
    EXPECT_NEAR (t.pane.scene.sun.y, 0.86f * 500.0f - 4.0f, 1e-2f);
}

TEST (AnimaTick, ScenePuffsMirrorTheSmoothedLevels)
{
    Ticker t;
    Meters m;
    m.levels[1] = 1.0f;
    for (int i = 0; i < 20; ++i)
        t.tick (m);
    EXPECT_GT (t.pane.scene.puffLevel[1], 0.2f);
    // Puff 13 takes level 13 - 12 = 1, so both must match exactly.
    EXPECT_EQ (t.pane.scene.puffLevel[13], t.pane.scene.puffLevel[1]);
    EXPECT_LT (t.pane.scene.puffLevel[2], 0.05f);
    EXPECT_FALSE (t.pane.scene.strands.empty());
}

TEST (AnimaTick, AtTheSlowerRatesTheSceneStepsOnlyWhenDrawnByTheTimeGoneSince)
{
    struct Case
    {
        int rate;
        bool showing;
        int steps; // of the scene in 16 ticks
    };
    for (const auto& c : { Case { 0, true, 16 }, Case { 1, true, 8 }, Case { 2, true, 0 }, Case { 1, false, 16 },
                           Case { 2, false, 16 } })
    {
        Ticker t;
        t.pane.animaRate = c.rate;
        for (int i = 0; i < 16; ++i)
            t.tick ({}, c.showing);
        EXPECT_EQ (t.pane.scene.frame, c.steps) << c.rate << c.showing;
        if (c.steps > 0)
        {
            // Eight steps of 2/30 s and sixteen of 1/30 s both add up to 0.533 s, so drawing less
            // often does not slow the scene.
            EXPECT_NEAR (t.pane.scene.time, 16.0f / 30.0f, 1e-4f) << c.rate << c.showing;
        }
    }
}
