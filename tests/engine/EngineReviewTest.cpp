// Voices at the edges of their range, held for a long time.
#include "EngineHarness.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using namespace enginetest;
using namespace testsignals;
using oruk::quarin::Engine;

TEST (EngineReview, CoroAboveTheSampleRateKeepsItsToneWhileHeld)
{
    // Note 127 two octaves up is a pulse of about 50 kHz: every sample steps more than a whole
    // period. Its (folded) tone must be the same after a minute as at the start.
    constexpr double rate = 48000.0;
    Engine e;
    e.prepare (rate, 64);
    auto v = dryValues();
    v[1] = 0.0f;   // CORO
    v[3] = 1.0f;   // one unison slot
    v[4] = 0.0f;   // no spread
    v[5] = 0.0f;   // no breath
    v[6] = 0.0f;   // no motion
    v[7] = 2.0f;   // OCTAVE +2
    v[19] = 0.0f;  // no glass
    v[30] = 0.0f;  // no drift
    v[25] = 0.005f;
    Engine::Voice voice;
    e.startVoice (voice, v, 127, 1.0f);

    auto second = [&]
    {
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
