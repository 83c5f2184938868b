/*
 * Checks the LFO wave function and the tables around it against worked values. lfoValue takes a
 * wave number, a phase counted in cycles and a seed: the shaped waves use just the fraction of the
 * phase, while random and drift also use the whole cycle number and the seed. The beat tables turn
 * a menu choice and a bar length into beats, and the target table links each modulation target to
 * a parameter row. Out-of-range choices are expected to clamp, not fail.
 */
#include "model/Lfo.h"
#include "model/ParamTable.h"

#include <gtest/gtest.h>

namespace oruk::quarin
{
namespace
{

// The order is the wave number passed to lfoValue, and the tests loop from sine to ramp, so
// entries cannot be reordered freely.
enum Wave
{
    sine,
    triangle,
    square,
    saw,
    ramp,
    randomWave,
    drift
};

// Saw falls as 1 - 2p and ramp rises as 2p - 1, so at phase 0.75 they give -0.5 and 0.5. Square is
// already low at exactly 0.5. Triangle peaks at 0.25 and bottoms at 0.75, in step with sine.
TEST (LfoWaves, ValuesAtQuarterPhases)
{
    struct Case
    {
        int wave;
        double phase;
        float value;
    };
    const Case cases[] = {
        { sine, 0.0, 0.0f },
        { triangle, 0.0, 0.0f },
        { square, 0.0, 1.0f },
        { saw, 0.0, 1.0f },
        { ramp, 0.0, -1.0f },
        { triangle, 0.25, 1.0f },
        { sine, 0.25, 1.0f },
        { square, 0.5, -1.0f },
        { saw, 0.5, 0.0f },
        { ramp, 0.5, 0.0f },
        { triangle, 0.75, -1.0f },
        { sine, 0.75, -1.0f },
        { triangle, 0.5, 0.0f },
        { square, 0.49, 1.0f },
        { saw, 0.75, -0.5f },
        { ramp, 0.75, 0.5f },
        { triangle, 0.125, 0.5f },
        { triangle, 0.875, -0.5f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (lfoValue (c.wave, c.phase, 0), c.value, 1e-6f) << c.wave << " at " << c.phase;
}

TEST (LfoWaves, OnlyTheFractionMattersForShapedWaves)
{
    for (int w = sine; w <= ramp; ++w)
        for (double f : { 0.1, 0.25, 0.6, 0.9 })
        {
            EXPECT_NEAR (lfoValue (w, f + 2.0, 3), lfoValue (w, f, 3), 1e-5f) << w;
            EXPECT_NEAR (lfoValue (w, f - 1.0, 3), lfoValue (w, f, 3), 1e-5f) << w;
        }
    // A negative phase wraps upward, not toward zero: -0.75 has the fraction 0.25, where the
    // triangle peaks, and -0.3 has 0.7, where the saw gives 1 - 1.4 = -0.4.
    EXPECT_NEAR (lfoValue (triangle, -0.75, 0), 1.0f, 1e-6f);
    EXPECT_NEAR (lfoValue (saw, -0.3, 0), 1.0f - 2.0f * 0.7f, 1e-5f);
}

TEST (LfoWaves, WaveNumbersAreClamped)
{
    for (double phase : { 0.1, 0.3, 1.7 })
    {
        EXPECT_EQ (lfoValue (-1, phase, 11), lfoValue (sine, phase, 11));
        EXPECT_EQ (lfoValue (7, phase, 11), lfoValue (drift, phase, 11));
        EXPECT_EQ (lfoValue (1000, phase, 11), lfoValue (drift, phase, 11));
    }
}

// The value stays constant through a cycle and is chosen by the floor of the phase. Phases 0.0 and
// 0.99 are both cycle 0, and -0.5 and -1.0 are both cycle -1.
TEST (LfoWaves, RandomCyclesFromTheSeed)
{
    struct Case
    {
        int seed;
        double phase;
        float value;
    };
    const Case cases[] = {
        { 7919, 0.0, 0.23316f },
        { 7919, 0.99, 0.23316f },
        { 7919, 1.0, 0.75011f },
        { 7919, 2.5, 0.45668f },
        { 15838, 0.3, 0.32905f },
        { 23757, 0.7, 0.56735f },
        { 7919, -0.5, 0.18184f },
        { 7919, -1.0, 0.18184f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (lfoValue (randomWave, c.phase, c.seed), c.value, 1e-5f) << c.seed << " at " << c.phase;

    // Seed 0 in cycle 0 lands exactly on the low end of the range, so a result of -1 is a legal
    // value here.
    for (double phase : { 0.0, 0.2, 0.5, 0.999 })
        EXPECT_EQ (lfoValue (randomWave, phase, 0), -1.0f);
}

// Samples the middle of 1000 cycles on both sides of zero. More than 990 must differ from the
// value before, so at most nine repeats are accepted. The top of the range, 1, is never reached.
TEST (LfoWaves, RandomStaysInRangeAndVaries)
{
    int changes = 0;
    float previous = lfoValue (randomWave, 0.0, 5);
    for (int cycle = -500; cycle < 500; ++cycle)
    {
        const float v = lfoValue (randomWave, cycle + 0.5, 5);
        ASSERT_GE (v, -1.0f);
        ASSERT_LT (v, 1.0f);
        changes += v != previous;
        previous = v;
    }
    EXPECT_GT (changes, 990);
}

TEST (LfoWaves, DriftGlidesBetweenCycleValues)
{
    EXPECT_EQ (lfoValue (drift, 0.0, 7919), lfoValue (randomWave, 0.0, 7919));
    EXPECT_EQ (lfoValue (drift, 1.0, 7919), lfoValue (randomWave, 1.0, 7919));
    // Halfway through cycle 0 drift is midway between the two random values: (0.23316 + 0.75011) /
    // 2 is about 0.49163.
    EXPECT_NEAR (lfoValue (drift, 0.5, 7919), 0.49163f, 1e-5f);
    EXPECT_NEAR (lfoValue (drift, 0.5, 7919),
                 0.5f * (lfoValue (randomWave, 0.0, 7919) + lfoValue (randomWave, 1.0, 7919)), 1e-6f);

    // Continuous across the cycle boundary.
    EXPECT_NEAR (lfoValue (drift, 0.99999, 7919), lfoValue (drift, 1.0, 7919), 1e-4f);
    // Monotonic between the two values of a cycle.
    float last = lfoValue (drift, 0.0, 7919);
    // The factor 0.999 keeps the last step inside cycle 0. The values must rise because cycle 1 of
    // this seed is higher than cycle 0.
    for (int i = 1; i <= 20; ++i)
    {
        const float v = lfoValue (drift, i / 20.0 * 0.999, 7919);
        EXPECT_GE (v, last - 1e-6f);
        last = v;
    }
}

// From choice 7 on, the length is in bars: choice 8 in three-beat bars is 2 × 3 = 6 beats. Choices
// -3 and 99 act as 0 and 11.
TEST (LfoTables, RateBeats)
{
    struct Case
    {
        int choice, beatsPerBar;
        double beats;
    };
    const Case cases[] = {
        { -3, 4, 0.125 },
        { 0, 4, 0.125 },
        { 1, 4, 0.25 },
        { 2, 4, 1.0 / 3.0 },
        { 3, 4, 0.5 },
        { 4, 4, 2.0 / 3.0 },
        { 5, 4, 1.0 },
        { 6, 4, 2.0 },
        { 7, 4, 4.0 },
        { 7, 3, 3.0 },
        { 8, 3, 6.0 },
        { 9, 4, 16.0 },
        { 10, 4, 32.0 },
        { 11, 4, 64.0 },
        { 99, 4, 64.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (getLfoRateBeats (c.choice, c.beatsPerBar), c.beats) << c.choice;
}

// A bar length below one counts as one beat, so choice 7 with -5 gives 2 × 1 = 2. Choice 9 clamps
// to 7 and gives 2 × 3 = 6.
TEST (LfoTables, EchoTimeBeats)
{
    struct Case
    {
        int choice, beatsPerBar;
        double beats;
    };
    const Case cases[] = {
        { -1, 4, 0.5 },
        { 0, 4, 0.5 },
        { 1, 4, 0.75 },
        { 2, 4, 1.0 },
        { 3, 4, 1.5 },
        { 4, 4, 2.0 },
        { 5, 4, 3.0 },
        { 6, 4, 4.0 },
        { 7, 4, 8.0 },
        { 6, 0, 1.0 },
        { 7, -5, 2.0 },
        { 9, 3, 6.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (getEchoTimeBeats (c.choice, c.beatsPerBar), c.beats) << c.choice;
}

// A target's name can differ from its parameter's: LUZ moves luzLevel, not the luzOn switch.
// Presets store these positions, so the order matters.
TEST (LfoTables, TargetsNameTheirParameters)
{
    const auto names = getLfoTargetNames();
    ASSERT_EQ (names.size(), kNumLfoTargets);
    EXPECT_EQ (names[30], "CUTOFF");
    EXPECT_EQ (names[31], "RESONANCE");
    EXPECT_EQ (names.indexOf ("CUTOFF"), 30);

    struct Case
    {
        int target;
        const char* name;
        const char* id;
    };
    const Case cases[] = {
        { 0, "FORM", "form" },
        { 1, "SPREAD", "spread" },
        { 4, "START", "start" },
        { 9, "TINT", "tint" },
        { 11, "LIGHT", "light" },
        { 15, "SPACE MIX", "spaceMix" },
        { 16, "LUZ", "luzLevel" },
        { 17, "VOZ", "vozLevel" },
        { 18, "STRINGS MIX", "eolicaMix" },
        { 22, "ECHO WALK", "peregrinoWalk" },
        { 26, "DOME TURN", "susurroTurn" },
        { 27, "BELL MIX", "campanarioMix" },
        { 28, "MOUTH VOWEL", "bocaVowel" },
        { 29, "FLAME", "veladoraFlame" },
        { 30, "CUTOFF", "celosiaCutoff" },
        { 31, "RESONANCE", "celosiaRes" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (juce::String (kLfoTargets[c.target].name), c.name);
        EXPECT_EQ (getParamSpec (kLfoTargets[c.target].index).id, c.id) << c.name;
    }

    // Every target is a continuous parameter, so modulation has a travel to move along.
    for (const auto& t : kLfoTargets)
        EXPECT_EQ (getParamSpec (t.index).kind, 0) << t.name;
}

} // namespace
} // namespace oruk::quarin
