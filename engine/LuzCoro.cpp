// LA LUZ model CORO: a band-limited pulse per unison slot, its period jittered at each cycle,
// breath noise, then five formant low-passes and a breath high-pass.
#include "engine/Sines.h"
#include "engine/VoiceParts.h"

namespace oruk::quarin::voice
{

void coroTick (Tick& t, const Call& c, const Engine::Voice& v, float f) noexcept
{
    for (int k = 0; k < c.count; ++k)
    {
        const auto& u = v.unison[k];
        slotPan (t, c, v, k);
        t.coroInc[k] = std::exp2 ((u.spreadPos * c.S + u.motionCents) / 1200.0f) * f / c.srF;
        coroPeriod (t, k, u.periodRatio);
    }
}

void coro (Engine::Voice& v, const Call& c, Tick& t, uint32_t& rng, const float* tab, float& outL, float& outR) noexcept
{
    float toneL = 0.0f, toneR = 0.0f, breathL = 0.0f, breathR = 0.0f;
    uint32_t noise = v.noise;
    for (int k = 0; k < c.count; ++k)
    {
        auto& u = v.unison[k];
        u.phase += t.coroNow[k];
        const int G = t.coroG[k]; // from this sample's increment, before a new period is drawn
        if (u.phase >= 1.0f)
        {
            u.phase -= 1.0f;
            // A pulse above the sample rate steps more than a period per sample; keeping the phase
            // inside one cycle stops it growing until float steps flatten the tone.
            if (u.phase >= 1.0f)
                u.phase -= std::floor (u.phase);
            const float r1 = 2.0f * draw (rng) - 1.0f;
            const float r2 = 2.0f * draw (rng) - 1.0f;
            u.periodRatio = 1.0f + 0.0025f * r1;
            u.periodGain = 1.0f + 0.05f * r2;
            coroPeriod (t, k, u.periodRatio);
        }
        const float d = sineOfWrapped (tab, u.phase * 0.5f);
        const float D = std::abs (d) < 0.0001f ? (float) (2 * G + 1)
                                               : sineOf (tab, (float) (2 * G + 1) * u.phase * 0.5f) / d;
        const float pulse = (D - 1.0f) * 0.5f * u.periodGain;
        const float breath = noiseStep (noise) * (u.phase < 0.6f ? 1.0f : 0.25f) * c.B * 6.0f;
        const float tone = pulse + breath;
        toneL += tone * t.slotLeft[k];
        toneR += tone * t.slotRight[k];
        breathL += breath * t.slotLeft[k];
        breathR += breath * t.slotRight[k];
    }
    v.noise = noise;
    v.sourceLp[0] += v.sourceCoef * (toneL - v.sourceLp[0]);
    v.sourceLp[1] += v.sourceCoef * (toneR - v.sourceLp[1]);
    float yL = v.sourceLp[0], yR = v.sourceLp[1];
    for (int j = 0; j < 5; ++j)
    {
        yL = v.formantLeft[j].lowPass (yL);
        yR = v.formantRight[j].lowPass (yR);
    }
    const float airL = v.breathLeft.highPass (breathL);
    const float airR = v.breathRight.highPass (breathR);
    outL = c.coroScale * (v.vowelGain * yL + 0.05f * airL);
    outR = c.coroScale * (v.vowelGain * yR + 0.05f * airR);
}

} // namespace oruk::quarin::voice
