/*
 * Computes LFO samples from a phase, names the parameters an LFO can move, and turns rate and
 * echo-time choices into beats. Nothing is kept between calls: even the random waves are worked
 * out from the cycle number and the seed, so a phase gives the same value in whatever order it is
 * asked for. ParamTable.cpp takes its target choices from the table here, so the choice numbers in
 * both files have to agree.
 */
#include "model/Lfo.h"

#include <cmath>
#include <cstdint>
#include <math.h>

namespace oruk::quarin
{

// The position in this list is the stored choice and the number beside the name is the row in the
// parameter table: choice 9 is TINT, row 20. Reordering would change what a saved choice selects.
const LfoTarget kLfoTargets[kNumLfoTargets] = {
    { "FORM", 2 },
    { "SPREAD", 4 },
    { "BREATH", 5 },
    { "MOTION", 6 },
    { "START", 10 },
    { "SCAN", 12 },
    { "GRAIN", 13 },
    { "SMEAR", 14 },
    { "DENSITY", 15 },
    { "TINT", 20 },
    { "DEPTH", 21 },
    { "LIGHT", 22 },
    { "DRIFT", 30 },
    { "WIDTH", 31 },
    { "SPACE SIZE", 34 },
    { "SPACE MIX", 37 },
    { "LUZ", 38 },
    { "VOZ", 39 },
    { "STRINGS MIX", 72 },
    { "CORTEJO DEPTH", 74 },
    { "RISE", 78 },
    { "RISE MIX", 80 },
    { "ECHO WALK", 84 },
    { "ECHO MIX", 85 },
    { "MANTO BLUR", 87 },
    { "MANTO MIX", 89 },
    { "DOME TURN", 92 },
    { "BELL MIX", 97 },
    { "MOUTH VOWEL", 103 },
    { "FLAME", 107 },
    { "CUTOFF", 112 },
    { "RESONANCE", 113 },
};

namespace
{

// One random value in -1..1 per cycle, the same for a cycle and seed on every call.
float cycleRandom (int64_t cycle, int seed) noexcept
{
    uint64_t x = ((uint64_t) cycle * 0x9E3779B97F4A7C15ull)
                 ^ ((uint64_t) (uint32_t) seed * 0xBF58476D1CE4E5B9ull);
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    // The top 24 bits fit a float exactly, so the result runs from -1 to just under 1; 8388608
    // gives 0.
    const auto v = (uint32_t) (x >> 40);
    return ((float) v * (1.0f / 16777216.0f)) * 2.0f - 1.0f;
}

} // namespace

float lfoValue (int wave, double phase, int seed) noexcept
{
    const int w = wave < 0 ? 0 : (wave > 6 ? 6 : wave);
    // Floor, not truncation, keeps the fraction positive for negative phases: -0.25 is cycle -1 at
    // 0.75.
    const double whole = std::floor (phase);
    const auto k = (int64_t) whole;
    const auto f = (float) (phase - whole);

    switch (w)
    {
        case 0: return sinf (f * 6.2831855f);
        case 1:
            if (f < 0.25f) return 4.0f * f;
            if (f < 0.75f) return 2.0f - 4.0f * f;
            return 4.0f * f - 4.0f;
        case 2: return f < 0.5f ? 1.0f : -1.0f;
        case 3: return 1.0f - 2.0f * f;
        case 4: return 2.0f * f - 1.0f;
        case 5: return cycleRandom (k, seed);
        default:
        {
            // At the end of the cycle the curve has reached b, which is the next cycle's a, so
            // DRIFT has no jumps where RANDOM steps.
            const float a = cycleRandom (k, seed);
            const float b = cycleRandom (k + 1, seed);
            const float t = 0.5f - 0.5f * cosf (f * 3.1415927f);
            return a + (b - a) * t;
        }
    }
}

juce::StringArray getLfoTargetNames()
{
    juce::StringArray names;
    for (const auto& target : kLfoTargets)
        names.add (target.name);
    return names;
}

double getLfoRateBeats (int choice, int beatsPerBar) noexcept
{
    static constexpr double beats[] = { 0.125, 0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 1.0, 2.0 };
    static constexpr double bars[] = { 1.0, 2.0, 4.0, 8.0, 16.0 };
    const int c = choice < 0 ? 0 : (choice > 11 ? 11 : choice);
    if (c <= 6)
        return beats[c];
    // Choices 7 to 11 count bars: choice 9 at four beats per bar is 4 * 4 = 16 beats.
    return bars[c - 7] * beatsPerBar;
}

double getEchoTimeBeats (int choice, int beatsPerBar) noexcept
{
    static constexpr double beats[] = { 0.5, 0.75, 1.0, 1.5, 2.0, 3.0 };
    const int c = choice < 0 ? 0 : (choice > 7 ? 7 : choice);
    if (c <= 5)
        return beats[c];
    // At least one beat per bar, so the bar choices cannot give a zero or negative time.
    const int bar = beatsPerBar < 1 ? 1 : beatsPerBar;
    return bar * (c == 6 ? 1.0 : 2.0);
}

} // namespace oruk::quarin
