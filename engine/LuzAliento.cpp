// LA LUZ model ALIENTO: noise through up to eight harmonic band-passes, with a low-passed breath
// beneath.
#include "engine/VoiceParts.h"

namespace oruk::quarin::voice
{

void aliento (Engine::Voice& v, const Call& c, int m, float* outL, float* outR) noexcept
{
    for (int i = 0; i < m; ++i)
    {
        const float nL = noiseStep (v.noise);
        const float nR = noiseStep (v.noise);
        float accL = 0.0f, accR = 0.0f;
        for (int b = 0; b < c.count; ++b)
        {
            accL += c.bandWeight[b] * v.bandLeft[b].normBandPass (nL);
            accR += c.bandWeight[b] * v.bandRight[b].normBandPass (nR);
        }
        const float mL = noiseStep (v.noise);
        const float mR = noiseStep (v.noise);
        const float lpL = v.breathLeft.lowPass (mL);
        const float lpR = v.breathRight.lowPass (mR);
        float l = c.alientoScale * (accL + 0.35f * c.B * lpL);
        float r = c.alientoScale * (accR + 0.35f * c.B * lpR);
        if (c.W < 1.0f)
        {
            const float mid = (l + r) / 2.0f;
            l = mid + c.W * (l - mid);
            r = mid + c.W * (r - mid);
        }
        outL[i] = l;
        outR[i] = r;
    }
}

} // namespace oruk::quarin::voice
