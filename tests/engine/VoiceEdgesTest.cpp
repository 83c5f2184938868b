// Voices at the edges of their range, held for a long time.
#include "EngineHarness.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using namespace enginetest;
using namespace testsignals;
using oruk::quarin::Engine;

TEST (VoiceEdges, CoroAboveTheSampleRateKeepsItsToneWhileHeld)
{
    // Note 127 two octaves up is a pulse of about 50 kHz: every sample steps more than a whole
    // period. Its (folded) tone must be the same after a minute as at the start.
    constexpr double rate = 48000.0;
    Engine e;
    e.prepare (rate, 64);
    auto v = dryValues();
    v[pid::model] = 0.0f;   // CORO
    v[pid::voices] = 1.0f;  // one unison slot
    v[pid::spread] = 0.0f;  // no spread
    v[pid::breath] = 0.0f;  // no breath
    v[pid::motion] = 0.0f;  // no motion
    v[pid::octave] = 2.0f;  // OCTAVE +2
    v[pid::glassOn] = 0.0f; // no glass
    v[pid::drift] = 0.0f;   // no drift
    v[pid::attack] = 0.005f;
    Engine::Voice voice;
    e.startVoice (voice, v, 127, 1.0f);

    auto second = [&] {
        std::vector<float> buf;
        float l[64], r[64];
        for (int c = 0; c < (int) rate / 64; ++c)
        {
            std::fill (l, l + 64, 0.0f);
            std::fill (r, r + 64, 0.0f);
            e.renderVoice (voice, v, 64, l, r);
            buf.insert (buf.end(), l, l + 64);
        }
        return buf;
    };
    const auto first = second();
    const double startHz = peakFrequency (first, rate, 200.0, 20000.0, (size_t) (rate / 2));
    const double startRms = rms (first, (size_t) (rate / 2));
    for (int s = 1; s < 60; ++s)
        second();
    const auto later = second();
    const double laterHz = peakFrequency (later, rate, 200.0, 20000.0, (size_t) (rate / 2));
    EXPECT_NEAR (laterHz, startHz, 0.02 * startHz);
    EXPECT_NEAR (rms (later, (size_t) (rate / 2)), startRms, 0.2 * startRms);
    EXPECT_TRUE (allFinite (later));
    for (const auto& u : voice.unison)
    {
        EXPECT_GE (u.phase, 0.0f);
        EXPECT_LT (u.phase, 1.0f);
    }
}
