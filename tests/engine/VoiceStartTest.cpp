// What a voice start seeds and what the first control update derives from the parameters: the
// unison spread and pans, the drifts at DRIFT and MOTION 0, the CORO vowel and voice type, the
// clamps of the filters.
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using oruk::quarin::Engine;

namespace
{
constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

Engine::Voice start (Engine& e, const Values& values, int note)
{
    Engine::Voice v;
    e.startVoice (v, values, note, 1.0f);
    return v;
}

float gOf (double hz) { return (float) std::tan (kPi * hz / kRate); }
} // namespace

TEST (VoiceStart, OneUnisonSlotSitsInTheMiddle)
{
    Engine e;
    e.prepare (kRate, 64);
    auto values = defaults();
    for (float voices : { 1.0f, 0.0f })
    {
        values[pid::voices] = voices;
        const auto v = start (e, values, 60);
        for (const auto& u : v.unison)
        {
            EXPECT_EQ (u.spreadPos, 0.0f);
            EXPECT_EQ (u.pan, 0.0f);
        }
    }
}

TEST (VoiceStart, TwoUnisonSlotsSpreadOutwardAndExtraSlotsLieBeyond)
{
    Engine e;
    e.prepare (kRate, 64);
    auto values = defaults();
    values[pid::voices] = 2.0f;
    for (int trial = 0; trial < 20; ++trial)
    {
        const auto v = start (e, values, 60);
        EXPECT_GE (v.unison[0].spreadPos, -1.0f);
        EXPECT_LE (v.unison[0].spreadPos, -0.55f);
        EXPECT_GE (v.unison[1].spreadPos, 0.55f);
        EXPECT_LE (v.unison[1].spreadPos, 1.0f);
        for (int k = 2; k < 8; ++k)
        {
            const float q = (float) (2 * k - 1);
            EXPECT_GE (std::abs (v.unison[k].spreadPos), 0.55f * q - 1e-4f) << k;
            EXPECT_LE (std::abs (v.unison[k].spreadPos), q + 1e-4f) << k;
            EXPECT_EQ (std::abs (v.unison[k].pan), 1.0f) << k; // clamped
        }
        EXPECT_GT (v.unison[0].pan, 0.0f); // even slots to the right
        EXPECT_LT (v.unison[1].pan, 0.0f);
    }
}

TEST (VoiceStart, DriftAndMotionZeroStayStill)
{
    Engine e;
    e.prepare (kRate, 64);
    auto values = defaults();
    values[pid::drift] = 0.0f;
    values[pid::motion] = 0.0f;
    const auto v = start (e, values, 60);
    EXPECT_EQ (v.driftCents, 0.0f);
    EXPECT_EQ (v.driftPan, 0.0f);
    EXPECT_EQ (v.driftGain, 1.0f);
    for (int k = 0; k < 5; ++k)
    {
        const auto& u = v.unison[k];
        EXPECT_EQ (u.motionCentsTarget, 0.0f);
        EXPECT_LE (std::abs (u.motionCents), 3.0f); // the start detune glides from here
        EXPECT_GT (std::abs (u.motionCents), 0.0f);
        for (float g : u.partialGainTarget)
            EXPECT_EQ (g, 1.0f);
    }
}

TEST (VoiceStart, CoroVowelRowsAndVoiceTypes)
{
    Engine e;
    e.prepare (kRate, 64);
    auto values = defaults();
    values[pid::drift] = 0.0f; // no drift: the formants sit on their table values
    struct Case
    {
        float form;
        int note;
        double first;
        double fifth;
        float gain;
    };
    const Case cases[] = {
        { 0.0f, 48, 350.0, 2950.0, std::pow (10.0f, 7.0f / 20.0f) }, // bass, row 0
        { 1.0f, 48, 250.0, 3340.0, std::pow (10.0f, 6.0f / 20.0f) }, // bass, row 4
        { 0.0f, 72, 325.0, 4950.0, std::pow (10.0f, 7.0f / 20.0f) }, // soprano, row 0
        { 0.25f, 84, 450.0, 4950.0, 1.0f },                          // soprano, row 1 (0 dB)
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.form + c.note);
        values[pid::form] = c.form;
        const auto v = start (e, values, c.note);
        EXPECT_NEAR (v.formantLeft[0].g, gOf (c.first), 1e-5f);
        EXPECT_NEAR (v.formantLeft[4].g, gOf (c.fifth), 1e-5f);
        EXPECT_NEAR (v.formantRight[0].g, gOf (c.first * 1.012), 1e-5f);
        EXPECT_NEAR (v.vowelGain, c.gain, 1e-5f);
    }
}

TEST (VoiceStart, FilterCutoffsAreClampedToTheirRanges)
{
    Engine e;
    e.prepare (kRate, 64);
    auto values = defaults();
    values[pid::model] = 1.0f;     // ORGANO: noise filter at 3 f
    values[pid::celosiaOn] = 1.0f; // CELOSIA on
    values[pid::celosiaCutoff] = 20000.0f;
    values[pid::celosiaEnv] = 1.0f;
    values[pid::light] = 300.0f; // LIGHT low
    values[pid::bloom] = 1.0f;   // BLOOM full: three octaves down at the start, never below 120 Hz
    const auto high = start (e, values, 120);
    EXPECT_NEAR (high.breathLeft.g, gOf (0.45 * kRate), 1e-4f);
    EXPECT_NEAR (high.breathRight.g, gOf (0.45 * kRate), 1e-4f);
    EXPECT_NEAR (high.celosiaLeft[0].g, gOf (0.45 * kRate), 1e-4f);
    EXPECT_NEAR (high.lightLeft.g, gOf (120.0), 1e-6f);

    values[pid::celosiaCutoff] = 20.0f;
    values[pid::celosiaEnv] = -1.0f;
    const auto low = start (e, values, 0);
    EXPECT_NEAR (low.celosiaLeft[0].g, gOf (20.0), 1e-7f);

    // LOW 24 at full resonance: stage one Q 11.5, stage two Q 0.84.
    values[pid::celosiaRes] = 1.0f;
    values[pid::celosiaType] = 0.0f;
    const auto res = start (e, values, 60);
    EXPECT_NEAR (res.celosiaLeft[0].k, 1.0f / 11.5f, 1e-6f);
    EXPECT_NEAR (res.celosiaLeft[1].k, 1.0f / 0.84f, 1e-5f);

    // CELOSIA off: its coefficients keep their defaults.
    values[pid::celosiaOn] = 0.0f;
    const auto off = start (e, values, 60);
    EXPECT_EQ (off.celosiaLeft[0].a1, 0.0f);
    EXPECT_EQ (off.celosiaRight[1].a3, 0.0f);
}

TEST (VoiceStart, NoiseIsRemixedFromTheSlotsLastState)
{
    Engine e;
    e.prepare (kRate, 64);
    Engine::Voice v;
    e.startVoice (v, defaults(), 60, 1.0f);
    EXPECT_EQ (v.noise, 1u * 2654435761u + 60u * 40503u + 1u);
    const uint32_t kept = v.noise;
    e.startVoice (v, defaults(), 61, 1.0f);
    EXPECT_EQ (v.noise, kept * 2654435761u + 61u * 40503u + 1u);
    EXPECT_EQ (v.chiff, 1.0f);
    EXPECT_EQ (v.controlCountdown, 32);
}
