// LA LUZ model CORO: a band-limited pulse per unison slot, its period jittered at each cycle,
// breath noise, then five formant low-passes and a breath high-pass.
//
// The pulses of a stretch run in SIMD lanes, sample after sample side by side, one slot after the
// other: per lane the two table sines, the divide and the breath are exactly those of one sample
// alone, and the slots are summed in slot order, so the samples are the same as a slot-by-slot loop
// gives.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/LuzCoro.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/LuzCoro.h"
#include "engine/Sines.h"
#include "engine/VoiceLanes.h"

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::voice::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** For the first m samples of rows (rounded up to whole vectors, never past kSegment), the sums
    over the first `count` slots of each slot's tone (pulse plus breath) and breath, weighted by its
    left and right gains. */
void CoroPulses (const CoroRows& rows, int count, int m, const float* HWY_RESTRICT left,
                 const float* HWY_RESTRICT right, float breathLevel, const float* HWY_RESTRICT pairs,
                 float* HWY_RESTRICT toneL, float* HWY_RESTRICT toneR, float* HWY_RESTRICT airL,
                 float* HWY_RESTRICT airR)
{
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype (d)> di;
    const hn::RebindToUnsigned<decltype (d)> du;
    const size_t N = hn::Lanes (d);
    const auto one = hn::Set (d, 1.0f), half = hn::Set (d, 0.5f), flat = hn::Set (d, 0.0001f);
    const auto unit = hn::Set (d, 1.0f / 8388608.0f), open = hn::Set (d, 0.6f), closed = hn::Set (d, 0.25f);
    const auto level = hn::Set (d, breathLevel), six = hn::Set (d, 6.0f);
    for (size_t b = 0; b < (size_t) m; b += N)
    {
        auto tL = hn::Zero (d), tR = hn::Zero (d), bL = hn::Zero (d), bR = hn::Zero (d);
        for (int k = 0; k < count; ++k)
        {
            const auto ph = hn::Load (d, rows.phase[k] + b);
            const auto harmonics = hn::Load (d, rows.harmonics[k] + b);
            // The Dirichlet kernel: sin ((2 G + 1) x) / sin x, with x half the phase.
            const auto below = tableSinePairs (d, hn::Mul (ph, half), pairs);
            const auto x = hn::Mul (hn::Mul (harmonics, ph), half);
            const auto above = tableSinePairs (d, hn::Sub (x, hn::ConvertTo (d, hn::ConvertTo (di, x))), pairs);
            const auto D = hn::IfThenElse (hn::Lt (hn::Abs (below), flat), harmonics, hn::Div (above, below));
            const auto pulse = hn::Mul (hn::Mul (hn::Sub (D, one), half), hn::Load (d, rows.gain[k] + b));
            const auto bits = hn::BitCast (di, hn::ShiftRight<8> (hn::Load (du, rows.noise[k] + b)));
            const auto noise = hn::Sub (hn::Mul (hn::ConvertTo (d, bits), unit), one);
            const auto shape = hn::IfThenElse (hn::Lt (ph, open), one, closed);
            const auto breath = hn::Mul (hn::Mul (hn::Mul (noise, shape), level), six);
            const auto tone = hn::Add (pulse, breath);
            const auto l = hn::Set (d, left[k]), r = hn::Set (d, right[k]);
            tL = hn::Add (tL, hn::Mul (tone, l));
            tR = hn::Add (tR, hn::Mul (tone, r));
            bL = hn::Add (bL, hn::Mul (breath, l));
            bR = hn::Add (bR, hn::Mul (breath, r));
        }
        hn::Store (tL, d, toneL + b);
        hn::Store (tR, d, toneR + b);
        hn::Store (bL, d, airL + b);
        hn::Store (bR, d, airR + b);
    }
}

} // namespace oruk::quarin::voice::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::voice
{
HWY_EXPORT (CoroPulses);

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

void coroStep (Engine::Voice& v, const Call& c, Tick& t, uint32_t& rng, CoroRows& rows, int j) noexcept
{
    dsp::Xorshift32 noise { v.noise };
    for (int k = 0; k < c.count; ++k)
    {
        auto& u = v.unison[k];
        u.phase += t.coroNow[k];
        rows.harmonics[k][j] = (float) (2 * t.coroG[k] + 1); // from this sample's increment, before a new period is drawn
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
        rows.phase[k][j] = u.phase;
        rows.gain[k][j] = u.periodGain;
        rows.noise[k][j] = noise.next();
    }
    v.noise = noise.state;
}

void coro (Engine::Voice& v, const Call& c, const Tick& t, const CoroRows& rows, int m, float* outL, float* outR) noexcept
{
    alignas (64) float toneL[kSegment], toneR[kSegment], airL[kSegment], airR[kSegment];
    HWY_DYNAMIC_DISPATCH (CoroPulses) (rows, c.count, m, t.slotLeft, t.slotRight, c.B, sinePairs().data(),
                                       toneL, toneR, airL, airR);
    for (int i = 0; i < m; ++i)
    {
        v.sourceLp[0] += v.sourceCoef * (toneL[i] - v.sourceLp[0]);
        v.sourceLp[1] += v.sourceCoef * (toneR[i] - v.sourceLp[1]);
        float yL = v.sourceLp[0], yR = v.sourceLp[1];
        for (int j = 0; j < 5; ++j)
        {
            yL = v.formantLeft[j].lowPass (yL);
            yR = v.formantRight[j].lowPass (yR);
        }
        const float hL = v.breathLeft.highPass (airL[i]);
        const float hR = v.breathRight.highPass (airR[i]);
        outL[i] = c.coroScale * (v.vowelGain * yL + 0.05f * hL);
        outR[i] = c.coroScale * (v.vowelGain * yR + 0.05f * hR);
    }
}

} // namespace oruk::quarin::voice
#endif
