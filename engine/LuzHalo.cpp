// LA LUZ model HALO: up to twelve harmonics per unison slot under a moving spectral bell, odd and
// even harmonics panned apart.
#include "engine/VoiceParts.h"

namespace oruk::quarin::voice
{

// Lays out twelve lanes per slot, harmonic h at 12 * k + h - 1, with the amplitudes and pans that
// halo applies to the same lanes afterwards.
void haloTick (Tick& t, const Call& c, const Engine::Voice& v, float f) noexcept
{
    std::fill (std::begin (t.haloStep), std::end (t.haloStep), 0.0f);
    std::fill (std::begin (t.haloLaneOn), std::end (t.haloLaneOn), 0.0f);
    for (int k = 0; k < c.haloN; ++k)
    {
        const auto& u = v.unison[k];
        const float inc = std::exp2 ((u.spreadPos * c.S + u.motionCents) / 1200.0f) * f / c.srF;
        int count = 0;
        for (int h = 1; h <= 12; ++h)
        {
            // Frequencies rise with h, so the first one too high ends the slot: an inc of 0.1
            // keeps four harmonics, as the fifth would reach 0.5.
            if ((float) h * inc >= 0.45f)
                break;
            count = h;
            t.haloAmp[k][h - 1] = c.haloGauss[h - 1] * u.partialGain[h - 1] / (1.0f + 0.15f * (float) (h - 1));
            // Odd harmonics shift by +0.5 and even ones by -0.5 before c.W scales the spread; at
            // width 0 they all fall together on driftPan.
            const float p = std::clamp ((u.pan + ((h & 1) != 0 ? 0.5f : -0.5f)) * c.W + v.driftPan, -1.0f, 1.0f);
            t.haloLeft[k][h - 1] = leftGain (p);
            t.haloRight[k][h - 1] = rightGain (p);
            t.haloStep[12 * k + h - 1] = (float) h * inc;
            t.haloLaneOn[12 * k + h - 1] = 1.0f;
        }
        // Amplitudes and pans past this count are not rewritten, so halo must stop its sum here.
        t.haloPartials[k] = count;
        t.coroInc[k] = inc;
    }
}

void halo (Engine::Voice& v, const Call& c, const Tick& t, const float*, int m, float* outL, float* outR) noexcept
{
    float rows[kSegment * kBankLanes];
    runBank (v, c.haloN, 12, t.haloStep, t.haloLaneOn, m, rows);

    for (int i = 0; i < m; ++i)
    {
        const float* row = rows + i * kBankLanes;
        float accL = 0.0f, accR = 0.0f;
        for (int k = 0; k < c.haloN; ++k)
            for (int h = 0; h < t.haloPartials[k]; ++h)
            {
                const float x = t.haloAmp[k][h] * row[12 * k + h];
                accL += x * t.haloLeft[k][h];
                accR += x * t.haloRight[k][h];
            }
        outL[i] = c.haloScale * accL;
        outR[i] = c.haloScale * accR;
    }
}

} // namespace oruk::quarin::voice
