#include <gtest/gtest.h>

#include <cmath>

#include "processor/OrukQuarinProcessor.h"
#include "scene/AnimaPane.h"
#include "support/ProcessorKnobs.h"

using oruk::anima::Meters;
using oruk::quarin::ui::AnimaPane;
using oruk::test::setPlain;

namespace
{
constexpr double kStart = 100000.0;  // ms
constexpr double kTick = 1000.0 / 30.0;

struct Ticker
{
    AnimaPane pane;
    double now = kStart;

    Ticker() { pane.bounds = { 0.0f, 0.0f, 800.0f, 500.0f }; }

    bool tick (const Meters& meters = {}, bool showing = true, double step = kTick)
    {
        now += step;
        return pane.stepAt (meters, now, showing);
    }

    // Runs until the picture settles (or gives up); returns the ticks taken.
    int settle (const Meters& meters = {})
    {
        for (int i = 0; i < 400; ++i)
            if (! tick (meters))
                return i;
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
    EXPECT_NEAR (t.pane.levels[0], before + 0.3f * (1.0f - before), 1e-5f);
    EXPECT_NEAR (t.pane.frameClock, 1.0 / 30.0 + 0.05, 1e-9);
}

TEST (AnimaTick, AStallAdvancesByAtMostATenthAndTheClockByAFifth)
{
    Ticker t;
    t.tick();
    const double frameClock = t.pane.frameClock;
    const float clock = t.pane.clock;
    t.tick (loud (1.0f), true, 5000.0);
    EXPECT_NEAR (t.pane.levels[0], 0.6f, 1e-6f);
    EXPECT_NEAR (t.pane.clock - clock, 0.1f, 1e-5f);
    EXPECT_NEAR (t.pane.frameClock - frameClock, 0.2, 1e-9);
    EXPECT_NEAR (t.pane.scene.time, 1.0f / 30.0f + 0.1f, 1e-5f);

    // A clock that runs backwards steps nothing.
    const float level = t.pane.levels[0];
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
    EXPECT_NEAR (t.pane.levels[3], 0.1f - 0.1f * 0.1f, 1e-6f);  // falling at 3 per second
    EXPECT_NEAR (t.pane.levels[4], 0.1f + 0.2f * 0.9f, 1e-6f);  // 7 counts as 1
}

TEST (AnimaTick, VoiceEnergyHoldGlowAndPetalGlowsFollowTheMeters)
{
    Ticker t;
    t.pane.glows[5] = 1.0f;
    Meters m;
    m.energy[1] = 0.2f;  // times 3, capped at 1
    m.holdLatched = true;
    t.tick (m);
    EXPECT_NEAR (t.pane.vozEnergy, (5.0f / 30.0f) * 0.6f, 1e-6f);
    EXPECT_NEAR (t.pane.holdGlow, 5.0f / 30.0f, 1e-6f);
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
    EXPECT_TRUE (t.tick());
    const int ticks = t.settle();
    ASSERT_GT (ticks, 0);
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE (t.tick());
    // The picture clock and frame count still run while shown.
    EXPECT_GT (t.pane.frameCount, ticks + 20);
}

TEST (AnimaTick, HalfRateRepaintsEverySecondTickOfAStillPicture)
{
    Ticker t;
    t.pane.animaRate = 1;
    std::vector<bool> painted;
    for (int i = 0; i < 10; ++i)
        painted.push_back (t.tick());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (painted[(size_t) i], (i + 1) % 2 == 0) << i;
    // While something moves every tick repaints.
    t.pane.held[4] = 64;
    EXPECT_TRUE (t.tick());
    EXPECT_TRUE (t.tick());
    t.pane.held[4] = -1;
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
    EXPECT_GT (t.pane.levels[0], 0.5f);
    EXPECT_EQ (t.pane.scene.frame, 11);
    // The frame step is measured from the last tick, hidden or not: no jump when shown again.
    t.tick (loud (1.0f), true);
    EXPECT_NEAR (t.pane.frameClock - frameClock, 1.0 / 30.0, 1e-9);
}

TEST (AnimaTick, EachSignOfMovementKeepsAStillPictureRepainting)
{
    oruk::anima::Zone zone;
    struct Case
    {
        const char* what;
        std::function<void (AnimaPane&, Meters&)> set;
    };
    const Case cases[] = {
        { "a harp string", [] (AnimaPane&, Meters& m) { m.claustro[7] = 0.01f; } },
        { "the echoes", [] (AnimaPane&, Meters& m) { m.claustro[12] = 0.01f; } },
        { "the bell", [] (AnimaPane&, Meters& m) { m.claustro[16] = 0.01f; } },
        { "a held petal", [] (AnimaPane& p, Meters&) { p.held[11] = 71; } },
        { "a glowing petal", [] (AnimaPane& p, Meters&) { p.glows[3] = 0.01f; } },
        { "a pressed zone", [&zone] (AnimaPane& p, Meters&) { p.touch.active = &zone; } },
        { "a caption still deciphering",
          [] (AnimaPane& p, Meters&)
          {
              p.knobCaption.cells.resize (3);
              p.knobCaption.end = kStart + 1.0e9;
          } },
    };
    for (const auto& c : cases)
    {
        Ticker t;
        t.pane.animaRate = 2;
        t.settle();
        ASSERT_FALSE (t.tick()) << c.what;
        Meters m;
        c.set (t.pane, m);
        EXPECT_TRUE (t.tick (m)) << c.what;
        t.pane.held[11] = -1;
        t.pane.touch.active = nullptr;
    }

    // Below the thresholds, or a caption whose time is over, nothing moves.
    Ticker t;
    t.pane.animaRate = 2;
    t.settle();
    Meters quiet;
    quiet.claustro[7] = 0.002f;
    quiet.claustro[12] = 0.002f;
    quiet.claustro[13] = 0.9f;  // meters the step does not watch
    t.pane.knobCaption.cells.resize (3);
    t.pane.knobCaption.end = t.now;
    EXPECT_FALSE (t.tick (quiet));
}

TEST (AnimaTick, ModulesThatMoveInSilenceKeepTheStillPictureRepainting)
{
    OrukQuarinProcessor processor;
    for (int index : { 73, 77, 86, 90, 98, 102, 106 })
    {
        Ticker t;
        t.pane.processor = &processor;
        t.pane.animaRate = 2;
        for (int other : { 73, 77, 86, 90, 98, 102, 106 })
            setPlain (processor, other, 0.0f);
        t.settle();
        ASSERT_FALSE (t.tick()) << index;
        setPlain (processor, index, 1.0f);
        EXPECT_TRUE (t.tick()) << index;
        EXPECT_TRUE (t.tick()) << index;
        setPlain (processor, index, 0.0f);
        EXPECT_FALSE (t.tick()) << index;
    }
    // Other switches do not count: EÓLICA's strings move only with their meters.
    Ticker t;
    t.pane.processor = &processor;
    t.pane.animaRate = 2;
    setPlain (processor, 69, 1.0f);
    t.settle();
    EXPECT_FALSE (t.tick());
}

TEST (AnimaTick, SunFollowsTheHeardLightWhileFreshElseTheKnob)
{
    OrukQuarinProcessor processor;
    setPlain (processor, 22, 300.0f);
    processor.heardValues[22] = 18000.0f;
    Ticker t;
    t.pane.processor = &processor;

    processor.heardAt = juce::Time::getMillisecondCounter();
    t.tick();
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
    EXPECT_EQ (t.pane.scene.puffLevel[13], t.pane.scene.puffLevel[1]);
    EXPECT_LT (t.pane.scene.puffLevel[2], 0.05f);
    EXPECT_FALSE (t.pane.scene.strands.empty());
}
