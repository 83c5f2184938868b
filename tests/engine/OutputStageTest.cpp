// The output stage recomputed from the engine's own work and wet buffers after every sub-block: the
// ESPACIO gate, the equal-power mix, the OUT gain with its smoothing, the DC blocker, the soft clip
// and the peak follower.
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using oruk::quarin::Engine;

namespace
{
// Carries the smoothers, DC blocker and peak from chunk to chunk as the engine does, so it must
// see each sub-block once, in order. Results are compared exactly, so the float types and the
// order of operations matter as much as the formulas.
struct OutputRef
{
    double rate;
    float mixNow = 0.0f, gainNow = 1.0f, dcIn[2] {}, dcOut[2] {}, peak = 0.0f;
    // One entry more than the 4096 steps, so interpolating from the last step can read its upper
    // neighbour.
    std::array<float, 4097> tab {};
    explicit OutputRef (double r) : rate (r)
    {
        for (int i = 0; i <= 4096; ++i)
            tab[(size_t) i] = (float) std::sin (2.0 * 3.14159265358979323846 * (double) i / 4096.0);
    }
    // x is in turns, not radians: 0.25 lands on entry 1024 and gives 1. For a tiny negative x the
    // subtraction can round up to a full turn; the clamp to 4095 then keeps the k + 1 read inside
    // the table.
    float sine (float x) const
    {
        const float t = (x - std::floor (x)) * 4096.0f;
        const int k = std::min ((int) t, 4095);
        return tab[(size_t) k] + (tab[(size_t) k + 1] - tab[(size_t) k]) * (t - (float) k);
    }
    // Call after process with the same values, while the engine's work and wet buffers still hold
    // that sub-block.
    void chunk (const Values& v, const Engine& e, int n, float* outL, float* outR)
    {
        const bool on = v[pid::spaceOn] >= 0.5f;
        const float targetMix = on ? v[pid::spaceMix] : 0.0f;
        // Decided once per chunk from the mix before it moves. With ESPACIO switched off at mix
        // 0.9, the wet signal stays in for about 9.1 time constants, 0.27 s, until mixNow falls to
        // 1e-4.
        const bool runs = (on && v[pid::spaceMix] > 0.0f) || mixNow > 1e-4f;
        // 6 dB becomes a gain of about 2; -100 dB and below becomes exactly 0.
        const float target = v[pid::output] > -100.0f ? std::pow (10.0f, 0.05f * v[pid::output]) : 0.0f;
        const float r = (float) rate;
        // One-pole smoothing with time constants of 30 ms for the mix and 20 ms for the gain.
        const float aMix = std::exp (-1.0f / (0.03f * r)), aGain = std::exp (-1.0f / (0.02f * r));
        // Puts the DC blocker's corner near 4 Hz; at 48 kHz the pole is about 0.99948.
        const float p = 1.0f + (float) (-8.0 * 3.14159265358979323846 / rate);
        for (int i = 0; i < n; ++i)
        {
            mixNow += (targetMix - mixNow) * (1.0f - aMix);
            gainNow += (target - gainNow) * (1.0f - aGain);
            // A quarter turn of offset makes dry the cosine to wet's sine, so their squares sum to
            // about 1: at mix 0.5 both are 0.707.
            const float dry = sine (0.25f * mixNow + 0.25f), wet = sine (0.25f * mixNow);
            float m[2] = { e.workLeft[(size_t) i] * dry, e.workRight[(size_t) i] * dry };
            if (runs)
            {
                m[0] = e.workLeft[(size_t) i] * dry + e.wetLeft[(size_t) i] * wet;
                m[1] = e.workRight[(size_t) i] * dry + e.wetRight[(size_t) i] * wet;
            }
            float res[2], leftY = 0.0f;
            for (int c = 0; c < 2; ++c)
            {
                const float x = gainNow * m[c];
                float y = x - dcIn[c] + p * dcOut[c];
                dcIn[c] = x;
                // The filter remembers its output before the clip, so clipping never feeds back
                // into it.
                dcOut[c] = y;
                if (c == 0) leftY = y;
                const float a = std::abs (y);
                // Up to 0.8 the signal passes unchanged; above, it bends towards 1. An input of
                // 1.0 gives 0.8 + 0.2 tanh (1), about 0.952.
                res[c] = ! std::isfinite (y) ? 0.0f : a <= 0.8f ? y
                                                                : std::copysign (0.8f + 0.2f * std::tanh ((a - 0.8f) / 0.2f), y);
            }
            outL[i] = res[0];
            outR[i] = res[1];
            // Follows the left channel before the clip, so it can exceed 1. The decay is per
            // sample and halves the peak in about 13863 samples.
            peak = std::max (peak * 0.99995f, std::abs (leftY));
        }
    }
};
} // namespace

TEST (OutputStage, OutputStageMatchesItsRulesSampleForSample)
{
    for (double rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        Engine e;
        e.prepare (rate, 64);
        OutputRef ref (rate);
        auto values = defaults();
        values[pid::output] = 6.0f; // loud enough to reach the soft clip
        juce::AudioBuffer<float> out (2, 64);
        const auto transport = oruk::quarin::Transport {};
        int sub = 0;
        // One note per sub-block, each at sample 0, builds up a held chord without splitting a
        // sub-block.
        for (int note : { 48, 55, 60, 64, 67, 72 })
        {
            juce::MidiBuffer midi;
            midi.addEvent (on (note, 127), 0);
            e.process (values, out, nullptr, midi, transport);
            // The voices started at sample 0, so this sub-block is a single chunk too.
            float l[64], r[64];
            ref.chunk (values, e, 64, l, r);
            for (int i = 0; i < 64; ++i)
            {
                ASSERT_EQ (out.getSample (0, i), l[i]);
                ASSERT_EQ (out.getSample (1, i), r[i]);
            }
            ++sub;
        }
        for (; sub < 3000; ++sub)
        {
            if (sub == 600) values[pid::spaceMix] = 0.9f;  // more reverb
            if (sub == 1000) values[pid::spaceOn] = 0.0f;  // ESPACIO off: its tail fades
            if (sub == 1500) values[pid::output] = -24.0f; // OUT down
            if (sub == 1800)
            {
                // The mix has long faded by now, so the gate stays shut although ESPACIO is on.
                values[pid::spaceOn] = 1.0f;
                values[pid::spaceMix] = 0.0f;
            }                                               // on, but mix 0
            if (sub == 2200) values[pid::output] = -100.0f; // silence
            if (sub == 2500) values[pid::output] = 12.0f;
            juce::MidiBuffer midi;
            e.process (values, out, nullptr, midi, transport);
            float l[64], r[64];
            ref.chunk (values, e, 64, l, r);
            for (int i = 0; i < 64; ++i)
            {
                ASSERT_EQ (out.getSample (0, i), l[i]) << "sub-block " << sub << " sample " << i;
                ASSERT_EQ (out.getSample (1, i), r[i]) << "sub-block " << sub << " sample " << i;
            }
            // Comparing the state as well catches a smoother that drifts while the output is too
            // quiet to show it.
            ASSERT_EQ (e.outputPeak.load(), ref.peak) << "sub-block " << sub;
            ASSERT_EQ (e.mixNow, ref.mixNow);
            ASSERT_EQ (e.gainNow, ref.gainNow);
        }
    }
}
