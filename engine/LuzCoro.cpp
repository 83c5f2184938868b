// LA LUZ model CORO: a band-limited pulse per unison slot, its period jittered at each cycle,
// breath noise, then five formant low-passes and a breath high-pass.
//
// The pulses of a stretch run in SIMD lanes, sample after sample side by side, one slot after the
// other: per lane the two table sines, the divide and the breath are exactly those of one sample
// alone, and the slots are summed in slot order, so the samples are the same as a slot-by-slot loop
// gives. The filters then run with left and right side by side and their stages skewed in time.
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
    left and right gains, as pairs (left, right) per sample. */
void CoroPulses (const CoroRows& rows, int count, int m, const float* HWY_RESTRICT left,
                 const float* HWY_RESTRICT right, float breathLevel, const float* HWY_RESTRICT pairs,
                 float* HWY_RESTRICT tone, float* HWY_RESTRICT air)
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
        hn::StoreInterleaved2 (tL, tR, d, tone + 2 * b);
        hn::StoreInterleaved2 (bL, bR, d, air + 2 * b);
    }
}

/** CORO's filters over m samples, both channels, from and to pairs (left, right) per sample: the
    tone through the source low-pass and the five formant low-passes, the breath through its
    high-pass, mixed as scale * (vowel * formant + 0.05 * breath). `link` holds per channel the
    source's state, then s1 and s2 of each formant stage and of the breath filter; `coefs` their a1,
    a2 and a3, then the breath filter's damping; the states are put back after the stretch.

    Each channel's links form a chain, each link bound by its own recursion. They run skewed, link g
    on sample i - g at step i (the breath with the last), so the links of a step hear only what the
    step before left and can all run at once; each link still sees its samples in order, so every
    value is what a sample-by-sample pass gives. */
void CoroFilters (float* HWY_RESTRICT link, const float* HWY_RESTRICT coefs, float sourceCoef, float vowel,
                  float scale, const float* HWY_RESTRICT tone, const float* HWY_RESTRICT air, int m,
                  float* HWY_RESTRICT out)
{
    const hn::CappedTag<float, 2> d;
    const size_t N = hn::Lanes (d);
    using V = hn::Vec<decltype (d)>;
    const auto two = hn::Set (d, 2.0f), coef = hn::Set (d, sourceCoef), breathShare = hn::Set (d, 0.05f);
    const auto vowelGain = hn::Set (d, vowel), gain = hn::Set (d, scale);
    for (size_t c = 0; c < 2; c += N)
    {
        // Stages 0 to 4 are the formants, 5 the breath.
        V source = hn::LoadU (d, link + c);
        V s1[6], s2[6], a1[6], a2[6], a3[6], y[6];
#pragma GCC unroll 6
        for (int k = 0; k < 6; ++k)
        {
            s1[k] = hn::LoadU (d, link + 2 + 4 * k + c);
            s2[k] = hn::LoadU (d, link + 4 + 4 * k + c);
            a1[k] = hn::LoadU (d, coefs + 6 * k + c);
            a2[k] = hn::LoadU (d, coefs + 6 * k + 2 + c);
            a3[k] = hn::LoadU (d, coefs + 6 * k + 4 + c);
            y[k] = hn::Zero (d); // each stage writes its input before the next reads it
        }
        const V damping = hn::LoadU (d, coefs + 36 + c);
        auto tick = [&] (int k, V x, V& bp) {
            const auto t = hn::Sub (x, s2[k]);
            bp = hn::Add (hn::Mul (a1[k], s1[k]), hn::Mul (a2[k], t));
            const auto lp = hn::Add (hn::Add (s2[k], hn::Mul (a2[k], s1[k])), hn::Mul (a3[k], t));
            s1[k] = hn::Sub (hn::Mul (two, bp), s1[k]);
            s2[k] = hn::Sub (hn::Mul (two, lp), s2[k]);
            return lp;
        };
        auto step = [&] (int i, auto edge) {
            V bp;
#pragma GCC unroll 5
            for (int g = 5; g >= 1; --g)
                if (! edge || (i >= g && i - g < m))
                    y[g] = tick (g - 1, y[g - 1], bp);
            if (! edge || i < m)
            {
                source = hn::Add (source, hn::Mul (coef, hn::Sub (hn::LoadU (d, tone + 2 * i + c), source)));
                y[0] = source;
            }
            if (! edge || (i >= 5 && i - 5 < m))
            {
                const auto x = hn::LoadU (d, air + 2 * (i - 5) + c);
                const auto lp = tick (5, x, bp);
                const auto high = hn::Sub (hn::Sub (x, hn::Mul (damping, bp)), lp);
                const auto mixed = hn::Mul (gain, hn::Add (hn::Mul (vowelGain, y[5]), hn::Mul (breathShare, high)));
                hn::StoreU (mixed, d, out + 2 * (i - 5) + c);
            }
        };
        const std::integral_constant<bool, true> edge;
        const std::integral_constant<bool, false> steady;
        int i = 0;
        for (; i < std::min (5, m); ++i)
            step (i, edge);
        for (; i < m; ++i)
            step (i, steady);
        for (; i < m + 5; ++i)
            step (i, edge);
        hn::StoreU (source, d, link + c);
        for (int k = 0; k < 6; ++k)
        {
            hn::StoreU (s1[k], d, link + 2 + 4 * k + c);
            hn::StoreU (s2[k], d, link + 4 + 4 * k + c);
        }
    }
}

} // namespace oruk::quarin::voice::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::voice
{
HWY_EXPORT (CoroPulses);
HWY_EXPORT (CoroFilters);

namespace
{
struct Formant
{
    float freq[5];
    float bw[5];
};

constexpr Formant kBass[5] = {
    { { 350, 600, 2400, 2675, 2950 }, { 40, 80, 100, 120, 120 } },
    { { 400, 750, 2400, 2600, 2900 }, { 40, 80, 100, 120, 120 } },
    { { 600, 1040, 2250, 2450, 2750 }, { 60, 70, 110, 120, 130 } },
    { { 400, 1620, 2400, 2800, 3100 }, { 40, 80, 100, 120, 120 } },
    { { 250, 1750, 2600, 3050, 3340 }, { 60, 90, 100, 120, 120 } },
};

constexpr Formant kSoprano[5] = {
    { { 325, 700, 2700, 3800, 4950 }, { 50, 60, 170, 180, 200 } },
    { { 450, 800, 2830, 3800, 4950 }, { 70, 80, 100, 130, 135 } },
    { { 800, 1150, 2900, 3900, 4950 }, { 80, 90, 120, 130, 140 } },
    { { 350, 2000, 2800, 3600, 4950 }, { 60, 100, 120, 150, 200 } },
    { { 270, 2140, 2950, 3900, 4950 }, { 60, 90, 100, 120, 120 } },
};

constexpr float kVowelDb[5] = { 7.0f, 0.0f, -3.0f, 8.0f, 6.0f };
} // namespace

void coroControl (Engine::Voice& v, const Values& values, float f, float F, double sr) noexcept
{
    const float top = (float) (0.45 * sr);
    v.sourceCoef = (float) (1.0 - std::exp (-2.0 * kPi * (double) std::max (f, 120.0f) / sr));
    v.breathLeft.set (std::min (top, 3500.0f), 1.0f / 0.7f, sr);
    v.breathRight.set (std::min (top, 3600.0f), 1.0f / 0.7f, sr);

    // The vowel's formants follow FORM and, from bass to soprano, the key: worked out again only
    // when either has moved.
    const float W = std::clamp (((float) v.note + 12.0f * std::trunc (values[pid::octave]) - 48.0f) / 24.0f, 0.0f, 1.0f);
    auto& shape = v.coroShape;
    if (! (shape.form == F && shape.key == W))
    {
        const float vowel = 4.0f * F;
        const int a = std::min ((int) vowel, 3);
        const float X = vowel - (float) a;
        const float dB = kVowelDb[a] + X * (kVowelDb[a + 1] - kVowelDb[a]);
        shape.vowelGain = dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
        for (int j = 0; j < 5; ++j)
        {
            const float fBass = std::exp ((1.0f - X) * std::log (kBass[a].freq[j]) + X * std::log (kBass[a + 1].freq[j]));
            const float bBass = (1.0f - X) * kBass[a].bw[j] + X * kBass[a + 1].bw[j];
            const float fSop = std::exp ((1.0f - X) * std::log (kSoprano[a].freq[j]) + X * std::log (kSoprano[a + 1].freq[j]));
            const float bSop = (1.0f - X) * kSoprano[a].bw[j] + X * kSoprano[a + 1].bw[j];
            shape.freq[j] = std::exp ((1.0f - W) * std::log (fBass) + W * std::log (fSop));
            const float Bj = (1.0f - W) * bBass + W * bSop;
            shape.damping[j] = dampingOf (shape.freq[j] / std::max (Bj, 30.0f));
        }
        shape.form = F;
        shape.key = W;
    }
    v.vowelGain = shape.vowelGain;
    const float d = 1.0f + 0.004f * v.driftCents;
    for (int j = 0; j < 5; ++j)
    {
        v.formantLeft[j].set (audible (shape.freq[j] * d, sr), shape.damping[j], sr);
        v.formantRight[j].set (audible (shape.freq[j] * d * 1.012f, sr), shape.damping[j], sr);
    }
}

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
    // Values are read into locals first: the rows' stores could otherwise alias them.
    dsp::Xorshift32 noise { v.noise };
    const int count = c.count;
    for (int k = 0; k < count; ++k)
    {
        auto& u = v.unison[k];
        const int G = t.coroG[k]; // from this sample's increment, before a new period is drawn
        float phase = u.phase + t.coroNow[k];
        if (phase >= 1.0f)
        {
            phase -= 1.0f;
            // A pulse above the sample rate steps more than a period per sample; keeping the phase
            // inside one cycle stops it growing until float steps flatten the tone.
            if (phase >= 1.0f)
                phase -= std::floor (phase);
            const float r1 = 2.0f * draw (rng) - 1.0f;
            const float r2 = 2.0f * draw (rng) - 1.0f;
            u.periodRatio = 1.0f + 0.0025f * r1;
            u.periodGain = 1.0f + 0.05f * r2;
            coroPeriod (t, k, u.periodRatio);
        }
        u.phase = phase;
        const float gain = u.periodGain;
        const uint32_t n = noise.next();
        rows.harmonics[k][j] = (float) (2 * G + 1);
        rows.phase[k][j] = phase;
        rows.gain[k][j] = gain;
        rows.noise[k][j] = n;
    }
    v.noise = noise.state;
}

void coro (Engine::Voice& v, const Call& c, const Tick& t, const CoroRows& rows, int m, float* outL, float* outR) noexcept
{
    alignas (64) float tone[2 * kSegment], air[2 * kSegment], out[2 * kSegment];
    HWY_DYNAMIC_DISPATCH (CoroPulses) (rows, c.count, m, t.slotLeft, t.slotRight, c.B, sinePairs().data(), tone, air);
    // Per channel: the source's state, then s1 and s2 of each formant stage and of the breath
    // filter; their a1, a2 and a3, then the breath filter's damping.
    alignas (16) float link[26], coefs[38];
    auto stage = [&v] (int k, int ch) -> Svf& {
        if (k == 5)
            return ch == 0 ? v.breathLeft : v.breathRight;
        return (ch == 0 ? v.formantLeft : v.formantRight)[k];
    };
    for (int ch = 0; ch < 2; ++ch)
    {
        link[ch] = v.sourceLp[ch];
        for (int k = 0; k < 6; ++k)
        {
            const Svf& f = stage (k, ch);
            link[2 + 4 * k + ch] = f.s1;
            link[4 + 4 * k + ch] = f.s2;
            coefs[6 * k + ch] = f.a1;
            coefs[6 * k + 2 + ch] = f.a2;
            coefs[6 * k + 4 + ch] = f.a3;
        }
        coefs[36 + ch] = stage (5, ch).k;
    }
    HWY_DYNAMIC_DISPATCH (CoroFilters) (link, coefs, v.sourceCoef, v.vowelGain, c.coroScale, tone, air, m, out);
    for (int ch = 0; ch < 2; ++ch)
    {
        v.sourceLp[ch] = link[ch];
        for (int k = 0; k < 6; ++k)
        {
            Svf& f = stage (k, ch);
            f.s1 = link[2 + 4 * k + ch];
            f.s2 = link[4 + 4 * k + ch];
        }
    }
    for (int i = 0; i < m; ++i)
    {
        outL[i] = out[2 * i];
        outR[i] = out[2 * i + 1];
    }
}

} // namespace oruk::quarin::voice
#endif
