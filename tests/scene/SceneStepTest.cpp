/*
 * Drives a Scene step by step with chosen pitch levels, peak, step length, pane size and light,
 * then reads its public fields against values worked out from its rates and geometry. Levels holds
 * the pitch input and run repeats one set of inputs, while tests that need a special state write
 * jolt, flash, freeze or seed between steps. A scene draws its chance events from its own seed, so
 * results repeat exactly. The first steps set the picture up and take the loudness unsmoothed, so
 * onset tests run a few steps beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/Scene.h"

using oruk::anima::Scene;

namespace
{
constexpr float kW = 800.0f, kH = 500.0f;
// Rates per second become shares of a step through this length: 12 per second moves a level 12 /
// 30 = 0.4 of the way to its target.
constexpr float kFrame = 1.0f / 30.0f;

struct Levels
{
    float v[12] {};
    // Without an argument this is silence; explicit keeps a bare number passed to run from turning
    // into levels unnoticed.
    explicit Levels (float all = 0.0f) { std::fill (std::begin (v), std::end (v), all); }
};

void run (Scene& scene, int steps, const Levels& levels, float peak = 0.0f, float dt = kFrame,
          float w = kW, float h = kH, float light = 5000.0f)
{
    for (int i = 0; i < steps; ++i)
        scene.advance (dt, levels.v, peak, w, h, light);
}
} // namespace

TEST (SceneStep, FirstStepSetsThePictureUp)
{
    Scene scene;
    EXPECT_FLOAT_EQ (scene.horizonFraction, 0.58f);
    EXPECT_FLOAT_EQ (scene.sunFraction, 0.24f);
    EXPECT_FLOAT_EQ (scene.glitch, 0.5f);
    EXPECT_EQ (scene.seed, 7u);

    // One step must be enough to replace the constructor's 0.58 horizon with 0.86, which on a 500
    // px pane puts it at row 430.
    run (scene, 1, Levels());
    EXPECT_FLOAT_EQ (scene.horizonFraction, 0.86f);
    EXPECT_FLOAT_EQ (scene.sunFraction, 0.09f);
    EXPECT_FLOAT_EQ (scene.glitch, 0.03f);
    EXPECT_EQ (scene.frame, 1);
    EXPECT_EQ (scene.area, juce::Rectangle<float> (0.0f, 0.0f, kW, kH));
    EXPECT_FLOAT_EQ (scene.horizon, 430.0f);
    EXPECT_FLOAT_EQ (scene.time, kFrame);
    // Brightness heads for 0.12 in silence at 4 per second.
    EXPECT_NEAR (scene.bright, (4.0f / 30.0f) * 0.12f, 1e-6f);

    Scene odd;
    odd.advance (kFrame, Levels().v, 0.0f, 100.0f, 101.0f, 300.0f);
    EXPECT_FLOAT_EQ (odd.horizon, 87.0f); // 86.86 rounds up
}

TEST (SceneStep, RandomGeneratorIsTheFortyEightBitCongruence)
{
    Scene scene;
    // The order of these calls matters: each draw moves the seed on, and the first one starts from
    // 7.
    EXPECT_EQ (scene.next(), 2693242u);
    EXPECT_EQ (scene.next(), 505774798u);
    EXPECT_EQ (scene.next(), 3671424921u);
    EXPECT_LT (scene.seed, 1ull << 48);

    // Starts from the largest 48-bit state. A 32-bit draw near its maximum rounds to exactly 1
    // when scaled down as a float, so the upper bound checks that uniform stays below 1.
    scene.seed = (1ull << 48) - 1;
    for (int i = 0; i < 1000; ++i)
    {
        const float u = scene.uniform();
        ASSERT_GE (u, 0.0f);
        ASSERT_LE (u, 0.9999999f);
    }
}

TEST (SceneStep, PuffLevelsFollowTheirPitchClassQuicklyUpAndSlowlyDown)
{
    Scene scene;
    Levels levels;
    levels.v[2] = 1.0f;
    run (scene, 1, levels);
    // Up at 12 per second towards 0.28, the others towards 0.03.
    EXPECT_NEAR (scene.puffLevel[2], 0.4f * 0.28f, 1e-6f);
    EXPECT_NEAR (scene.puffLevel[0], 0.4f * 0.03f, 1e-6f);

    // After 61 steps the distance left is 0.28 x 0.6^61, far inside the tolerance.
    run (scene, 60, levels);
    EXPECT_NEAR (scene.puffLevel[2], 0.28f, 1e-4f);
    EXPECT_NEAR (scene.puffLevel[14], 0.28f, 1e-4f); // puff 14 follows pitch class 2

    // Down at 2.5 per second.
    const float before = scene.puffLevel[2];
    // Falling is slower than rising: this step covers 2.5 / 30 = 0.083 of the distance, from 0.28
    // to about 0.259, where a rise would cover 0.4 of it.
    run (scene, 1, Levels());
    EXPECT_NEAR (scene.puffLevel[2], before + (2.5f / 30.0f) * (0.03f - before), 1e-6f);

    // Levels out of range are clamped; the last four puffs mirror the first four.
    Levels wild;
    for (int i = 0; i < 12; ++i)
        wild.v[i] = i % 2 == 0 ? 40.0f : -3.0f;
    run (scene, 20, wild);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_GE (scene.puffLevel[i], 0.0f);
        EXPECT_LE (scene.puffLevel[i], 1.0f);
    }
    for (int i = 12; i < 16; ++i)
        EXPECT_EQ (scene.puffLevel[i], scene.puffLevel[i - 12]);
}

TEST (SceneStep, StepLengthIsClampedAndAnEmptyStepStillDecaysTheGlitches)
{
    Scene scene;
    run (scene, 1, Levels (1.0f), 0.0f, 5.0f);
    EXPECT_FLOAT_EQ (scene.time, 0.2f);
    // Without the cap the factor would be 2.4 and the level would overshoot to 0.672.
    EXPECT_NEAR (scene.puffLevel[0], 0.28f, 1e-6f); // 12 x 0.2 caps at 1

    scene.jolt = 0.5f;
    scene.flash = 1.0f;
    // A negative length counts as zero for the clock, which stays at 0.2, but the glitches fall as
    // if one thirtieth of a second had passed. Otherwise a stalled clock would leave a flash
    // standing.
    run (scene, 1, Levels (1.0f), 0.0f, -1.0f);
    EXPECT_FLOAT_EQ (scene.time, 0.2f);
    EXPECT_NEAR (scene.jolt, 0.5f - 2.5f / 30.0f, 1e-6f);
    EXPECT_NEAR (scene.flash, 1.0f - 12.0f / 30.0f, 1e-6f);
}

TEST (SceneStep, FirstTwoStepsTakeTheLoudnessAsItIsSoOpeningDuringSoundRaisesNoOnset)
{
    Scene scene;
    // In 1 ms a smoothed loudness would hardly move, so reading 1.2 x 0.5 = 0.6 shows that the
    // value was taken whole. Held against a loudness of 0, the same rise would pass the onset
    // threshold of 0.06.
    run (scene, 1, Levels(), 0.5f, 0.001f);
    EXPECT_FLOAT_EQ (scene.loudness, 0.6f);
    run (scene, 1, Levels(), 0.8f, 0.001f);
    EXPECT_FLOAT_EQ (scene.loudness, 0.96f);
    EXPECT_EQ (scene.jolt, 0.0f);
}

TEST (SceneStep, LoudnessOnsetJoltsThePicture)
{
    Scene scene;
    // Gets past the two opening steps, which raise no onset.
    run (scene, 5, Levels(), 0.0f, 0.001f);
    EXPECT_EQ (scene.jolt, 0.0f);
    // Silence to full: a = 1, jolt = 1.6 x 0.03, less this step's fall.
    run (scene, 1, Levels(), 1.0f, 0.001f);
    EXPECT_NEAR (scene.jolt, 0.048f - 0.0025f, 1e-6f);
    // Loudness follows at 3 per second towards the capped value 1, so 1 ms brings 0.003.
    EXPECT_NEAR (scene.loudness, 0.003f, 1e-6f);
    // The jolt falls 2.5 per second.
    run (scene, 1, Levels(), 0.0f, 0.01f);
    EXPECT_NEAR (scene.jolt, 0.0455f - 0.025f, 1e-5f);
    // A rise that is not beyond 1.9 x loudness + 0.06 is no onset.
    Scene calm;
    // These steps settle the loudness at 1.2 x 0.1 = 0.12. The next peak gives 0.144, well under
    // the threshold 1.9 x 0.12 + 0.06 = 0.288.
    run (calm, 5, Levels(), 0.1f, 0.05f);
    run (calm, 1, Levels(), 0.12f, 0.001f);
    EXPECT_EQ (calm.jolt, 0.0f);
}

TEST (SceneStep, RareOnsetFlashesWhenTheDrawIsLowEnough)
{
    // Find a generator state whose next draw falls under the flash chance 0.25 x 0.03 x 1.
    Scene probe;
    // Zero stands for "not found yet"; the scan starts far above it, so no candidate can be
    // mistaken for it.
    std::uint64_t lucky = 0, unlucky = 0;
    for (std::uint64_t seed = 0x9a3c5e7f1b2dull; seed < 0x9a3c5e7f1b2dull + 100000 && (lucky == 0 || unlucky == 0); ++seed)
    {
        // The seed has to be written before the draw, because uniform replaces it with the
        // following state.
        probe.seed = seed;
        (probe.uniform() < 0.0075f ? lucky : unlucky) = seed;
    }
    ASSERT_NE (lucky, 0u);
    ASSERT_NE (unlucky, 0u);

    Scene scene;
    run (scene, 5, Levels());
    // Set after the quiet steps and right before the onset, so that the flash check gets exactly
    // this draw; earlier steps would have used it up.
    scene.seed = lucky;
    run (scene, 1, Levels(), 1.0f);
    EXPECT_NEAR (scene.flash, 1.0f - 12.0f / 30.0f, 1e-6f);
    run (scene, 1, Levels(), 1.0f);
    EXPECT_NEAR (scene.flash, 1.0f - 24.0f / 30.0f, 1e-6f);

    // The same onset with an unlucky draw does not flash.
    Scene plain;
    run (plain, 5, Levels());
    plain.seed = unlucky;
    run (plain, 1, Levels(), 1.0f);
    EXPECT_EQ (plain.flash, 0.0f);
}

TEST (SceneStep, StrandsStreamFromEveryPuffSizedByItsLevel)
{
    Scene scene;
    Levels levels;
    for (int i = 0; i < 12; ++i)
        levels.v[i] = (float) i / 11.0f;
    run (scene, 10, levels);

    size_t expectedStrands = 0, expectedPoints = 0;
    for (int i = 0; i < 16; ++i)
    {
        // At the full target 0.28 this gives n = 9 and m = 3, so 15 strands of 20 points. At the
        // silent target 0.03 it gives n = 1 and m = 0, so 7 strands of 17 points.
        const int n = (int) (34.0f * scene.puffLevel[i]), m = (int) (14.0f * scene.puffLevel[i]);
        expectedStrands += (size_t) (n + 6);
        expectedPoints += (size_t) (n + 6) * (size_t) (m + 17);
    }
    ASSERT_EQ (scene.strands.size(), expectedStrands);
    ASSERT_EQ (scene.points.size(), expectedPoints);

    int next = 0;
    for (const auto& strand : scene.strands)
    {
        // Strands lie back to back in the shared points list: each starts where the one before
        // ended, with no gap or overlap.
        EXPECT_EQ (strand.first, next);
        next += strand.count;
        // Every step along a strand is 4 px; a tear shifts the rest sideways once.
        int jumps = 0;
        for (int k = 1; k < strand.count; ++k)
        {
            const auto a = scene.points[(size_t) (strand.first + k - 1)], b = scene.points[(size_t) (strand.first + k)];
            if (std::abs (a.getDistanceFrom (b) - 4.0f) > 1e-3f)
                ++jumps;
        }
        EXPECT_LE (jumps, 1);
        // The flag promises a visible break, so a torn strand must contain its one jump.
        if (strand.torn)
        {
            EXPECT_EQ (jumps, 1);
        }
        EXPECT_GT (strand.width, 0.0f);
    }

    // At most 16 x 15 strands of at most 20 points, even when every level is full.
    run (scene, 60, Levels (1.0f));
    EXPECT_LE (scene.strands.size(), 16u * 15u);
    for (const auto& strand : scene.strands)
        EXPECT_LE (strand.count, 20);
}

TEST (SceneStep, ContainersKeepTheirStorageFromStepToStep)
{
    Scene scene;
    run (scene, 5, Levels (0.5f));
    // Raw addresses show a reallocation at once. At step five about 8 % of the puffs' rise is
    // still to come, so the lists must have room for growth as well.
    const auto* points = scene.points.data();
    const auto* firstLine = scene.floorLines[0].data();
    run (scene, 3, Levels (0.5f));
    EXPECT_EQ (scene.points.data(), points);
    EXPECT_EQ (scene.floorLines[0].data(), firstLine);
}

TEST (SceneStep, JoltTearsStrandsByTheSameAmountAcrossOneBand)
{
    Scene scene;
    run (scene, 4, Levels (1.0f));
    scene.jolt = 1.5f;
    // A band is 500 / 24 = 20.8 px high, so rows 10 and 20 share one.
    EXPECT_EQ (scene.tear (10.0f, kH), scene.tear (20.0f, kH)); // both in band 0
    // Tear strength is capped at 1.5, which limits a shift to 50 x 1.5 + 6 = 81 px.
    const float g = std::min (1.5f, 0.08f * 0.03f + 1.5f);
    int tornBands = 0;
    for (int band = 0; band < 24; ++band)
    {
        // The half samples the middle of a band, where rounding cannot slip into its neighbour.
        const float t = scene.tear (((float) band + 0.5f) * kH / 24.0f, kH);
        EXPECT_LE (std::abs (t), 50.0f * g + 6.0f);
        tornBands += t != 0.0f ? 1 : 0;
    }
    EXPECT_GT (tornBands, 0);
    // Rows outside the picture belong to its first or last band.
    EXPECT_EQ (scene.tear (-300.0f, kH), scene.tear (1.0f, kH));
    EXPECT_EQ (scene.tear (9000.0f, kH), scene.tear (kH - 1.0f, kH));

    scene.jolt = 3.0f;
    // The tear function reads a new jolt at once, but the torn flags change when a step rebuilds
    // the strands.
    scene.advance (kFrame, Levels (1.0f).v, 0.0f, kW, kH, 5000.0f);
    int torn = 0;
    for (const auto& strand : scene.strands)
        torn += strand.torn ? 1 : 0;
    EXPECT_GT (torn, 0);

    // In calm the tear chance is 2 % per band: most bands stay whole.
    Scene calm;
    run (calm, 3, Levels (0.5f));
    int calmBands = 0;
    for (int band = 0; band < 24; ++band)
        calmBands += calm.tear (((float) band + 0.5f) * kH / 24.0f, kH) != 0.0f ? 1 : 0;
    // 24 bands at 2 % make about 0.5 torn bands on average, so four leaves ample room.
    EXPECT_LE (calmBands, 4);
}

TEST (SceneStep, FloorLinesRollForwardBelowTheHorizon)
{
    Scene scene;
    run (scene, 7, Levels (0.6f));
    ASSERT_EQ (scene.floorLines.size(), 24u);

    // Floor lines roll 0.6 of a spacing per second: after 7 steps q = 0.6 x 7 / 30 = 0.14, and f
    // is the part of a spacing already covered.
    const float q = 0.6f * scene.time, f = q - std::floor (q);
    float previousRow = -1.0f;
    for (int i = 0; i < 24; ++i)
    {
        const auto& line = scene.floorLines[(size_t) i];
        ASSERT_EQ (line.size(), 64u);
        const float t = (f + (float) i) / 24.0f;
        // Squaring t crowds the lines at the horizon and spreads them towards the viewer. With i =
        // 23, t is about 0.964 and the row about 523, past the pane's bottom edge at 500.
        const float y0 = scene.horizon + (kH - scene.horizon + 30.0f) * t * t;
        const float A = (0.55f * t + 0.05f) * (kH - scene.horizon);
        EXPECT_GT (y0, previousRow);
        previousRow = y0;
        // Lines widen towards the viewer; points rise above their row by at most about its height.
        const float S = 1.6f * t + 0.9f;
        // A whole line may be moved sideways. Its first point reveals by how much, and taking that
        // off lets the other points be checked against the unshifted layout.
        const float shift = line[0].x - (0.5f * kW - 0.5f * kW * S);
        EXPECT_NEAR (line[63].x - line[0].x, kW * S, 1e-2f);
        for (size_t p = 0; p < 64; ++p)
        {
            EXPECT_NEAR (line[p].x - shift, 0.5f * kW + ((float) p / 63.0f - 0.5f) * kW * S, 1e-2f);
            EXPECT_LE (line[p].y, y0 + 1e-3f);
            EXPECT_GE (line[p].y, y0 - 2.0f * A);
        }
    }

    // A line keeps its shape while it rolls: after a fifth of a second it has moved on by 0.12 of
    // a step and its identity, which picks its noise row, still holds.
    Scene later = scene;
    // The copy takes over a running freeze too, which would keep the old lines through the next
    // step.
    later.freeze = 0;
    // This moves f from 0.14 to 0.15. Since f does not pass 1, index 5 still means the same line
    // in both scenes.
    run (later, 1, Levels (0.6f), 0.0f, 1.0f / 60.0f);
    ASSERT_EQ (later.floorLines.size(), 24u);
    EXPECT_GT (later.floorLines[5][0].y, scene.floorLines[5][0].y - 1e-3f);
}

TEST (SceneStep, FreezeKeepsTheLineWorkWhileLevelsClocksAndSunMoveOn)
{
    Scene scene;
    run (scene, 5, Levels (0.4f));
    // Real copies, since the step below may write into the scene's own lists.
    const auto points = scene.points;
    const auto floor = scene.floorLines;
    const float time = scene.time;
    scene.freeze = 3;
    // Levels and light both change here, so a rebuild during the freeze would show up in the
    // points.
    scene.advance (kFrame, Levels (1.0f).v, 0.0f, kW, kH, 18000.0f);
    EXPECT_EQ (scene.freeze, 2);
    EXPECT_EQ (scene.points, points);
    EXPECT_EQ (scene.floorLines, floor);
    EXPECT_GT (scene.time, time);
    EXPECT_GT (scene.puffLevel[0], 0.03f);
    EXPECT_NEAR (scene.sun.y, 0.86f * kH - 4.0f - 0.62f * 0.86f * kH, 1e-3f);

    // Before any line work exists a freeze does not hold the first rebuild back.
    Scene fresh;
    fresh.freeze = 4;
    run (fresh, 1, Levels());
    // The count goes down even in the step that builds the first line work.
    EXPECT_EQ (fresh.freeze, 3);
    EXPECT_FALSE (fresh.points.empty());
}

TEST (SceneStep, AFreezeOnceDrawnLastsTwoToSixSteps)
{
    // A big jolt makes a freeze likely within a few steps.
    for (std::uint64_t seed = 1; seed <= 40; ++seed)
    {
        Scene scene;
        run (scene, 3, Levels (0.3f));
        scene.seed = seed;
        // Stops at the first nonzero count, before another step can lower it, so the drawn length
        // itself is checked. The jolt is renewed on every pass because it falls by 0.083 a step.
        for (int i = 0; i < 200 && scene.freeze == 0; ++i)
        {
            scene.jolt = 1.5f;
            run (scene, 1, Levels (0.3f));
        }
        ASSERT_GE (scene.freeze, 2);
        EXPECT_LE (scene.freeze, 6);
    }
}

TEST (SceneStep, TinyPaneSkipsTheLineWorkButNotTheRest)
{
    Scene scene;
    // Three pixels of width are too few for line work, while levels and sun are still computed.
    run (scene, 3, Levels (1.0f), 0.0f, kFrame, 3.0f, 300.0f, 18000.0f);
    EXPECT_TRUE (scene.strands.empty());
    EXPECT_TRUE (scene.points.empty());
    EXPECT_TRUE (scene.floorLines.empty());
    EXPECT_GT (scene.puffLevel[0], 0.1f);
    EXPECT_NEAR (scene.sun.x, 0.88f * 3.0f, 1e-5f);
    EXPECT_NEAR (scene.sun.y, 0.86f * 300.0f - 4.0f - 0.62f * 0.86f * 300.0f, 1e-3f);

    // Shrinking a pane that had line work keeps the last strands.
    Scene shrunk;
    run (shrunk, 3, Levels (0.5f));
    const auto points = shrunk.points;
    run (shrunk, 2, Levels (0.5f), 0.0f, kFrame, kW, 2.0f);
    EXPECT_EQ (shrunk.points, points);
}

TEST (SceneStep, SunRisesWithLight)
{
    // Rise is log (light / 300) / log (60), held within 0 and 1: 300 is the bottom, 300 x 60 =
    // 18000 the top, and a factor of the square root of 60 is halfway. Zero and negative light
    // have no usable logarithm and must end at the bottom.
    struct Case
    {
        float light, rise;
    };
    const Case cases[] = {
        { 300.0f, 0.0f },
        { 100.0f, 0.0f },
        { 0.0f, 0.0f },
        { -5.0f, 0.0f },
        { 18000.0f, 1.0f },
        { 40000.0f, 1.0f },
        { 300.0f * std::sqrt (60.0f), 0.5f },
    };
    for (const auto& c : cases)
    {
        Scene scene;
        scene.advance (kFrame, Levels().v, 0.0f, kW, kH, c.light);
        EXPECT_NEAR (scene.sun.x, 0.88f * kW, 1e-3f);
        // On this pane the sun stands at row 426 for rise 0, 292.7 for 0.5 and 159.4 for 1,
        // reached in a single step.
        EXPECT_NEAR (scene.sun.y, 0.86f * kH - 4.0f - 0.62f * 0.86f * kH * c.rise, 1e-2f) << c.light;
    }
}

TEST (SceneStep, SameInputsGiveTheSameScene)
{
    Scene a, b;
    Levels levels;
    levels.v[0] = 0.8f;
    levels.v[7] = 0.4f;
    for (int i = 0; i < 40; ++i)
    {
        // The loud step after nine quiet ones raises onsets, so the comparison also covers the
        // random glitches.
        const float peak = i % 10 == 0 ? 0.9f : 0.1f;
        a.advance (kFrame, levels.v, peak, kW, kH, 2000.0f);
        b.advance (kFrame, levels.v, peak, kW, kH, 2000.0f);
    }
    EXPECT_EQ (a.points, b.points);
    EXPECT_EQ (a.floorLines, b.floorLines);
    // Equal seeds mean that both scenes are at the same place in the random sequence, which would
    // expose a stray draw before it changes the picture.
    EXPECT_EQ (a.seed, b.seed);
    EXPECT_EQ (a.jolt, b.jolt);
}
