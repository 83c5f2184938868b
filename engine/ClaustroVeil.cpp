// CORTEJO (a three-voice stereo ensemble) and MANTO (a spectral veil: magnitudes averaged over
// seconds, resynthesised with jittered phases).
//
// MANTO's transform runs the butterflies of its wider stages side by side in SIMD lanes, each as
// the scalar butterfly computes it.
//
// CORTEJO's voices read at least five milliseconds back, so a block's frames are all written
// first; then, in Highway SIMD lanes along time, the voices' sines, each voice's delay and its
// four-point read, and last the sums (in voice order) and the tone sample after sample. The
// vector sines differ from the library's by a few units in the last place of a double, which the
// delays' float fractions round away but for rare ties.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/ClaustroVeil.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include "engine/ClaustroLanes.h"
#include "engine/ClaustroModules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#ifndef ORUK_QUARIN_CLAUSTRO_VEIL_SHARED
#define ORUK_QUARIN_CLAUSTRO_VEIL_SHARED
namespace oruk::quarin::claustro
{
namespace
{
constexpr int kVeilSize = 2048;
constexpr int kVeilBins = kVeilSize / 2;
constexpr int kVeilHop = 512;
constexpr int kVeilAhead = 1536; // a frame is added this many samples ahead of the read
constexpr int kVeilPieces = 6;   // a frame's work, spread one piece per 64 samples of the hop

// One run of radix-2 butterflies: a += w b, b = a - w b, over half pairs.
void butterflies (float* __restrict ar, float* __restrict ai, float* __restrict br, float* __restrict bi,
                  const float* __restrict wr, const float* __restrict wi, float sign, int half) noexcept
{
    for (int j = 0; j < half; ++j)
    {
        const float cr = wr[j], ci = sign * wi[j];
        const float tr = cr * br[j] - ci * bi[j];
        const float ti = cr * bi[j] + ci * br[j];
        const float xr = ar[j], xi = ai[j];
        br[j] = xr - tr;
        bi[j] = xi - ti;
        ar[j] = xr + tr;
        ai[j] = xi + ti;
    }
}
} // namespace

/** One chunk's ensemble settings, in samples. */
struct EnsembleChunk
{
    double slowStep, fastStep, base, slowDepth, fastDepth;
    float tone;
};

/** Moves the ensemble's two phases on by their steps, wrapping into 0 .. 1. */
inline void turnPhases (double* phase, double slowStep, double fastStep) noexcept
{
    phase[0] += slowStep;
    if (phase[0] >= 1.0)
        phase[0] -= 1.0;
    phase[1] += fastStep;
    if (phase[1] >= 1.0)
        phase[1] -= 1.0;
}
} // namespace oruk::quarin::claustro
#endif

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::claustro::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void CortejoVoices (dsp::Ring& left, dsp::Ring& right, double* phase, float* tone, const EnsembleChunk& k, Shared& chain,
                    Gate& mix, float* l, float* r, int n)
{
    constexpr int B = 64;
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype (dd)> df;
    const hn::Rebind<std::int32_t, decltype (dd)> di;
    const int N = (int) hn::Lanes (dd);
    // sin and cos of q/6 of a turn: the voices sit a third of a turn apart, the right side a sixth on.
    static constexpr double kTurnCos[6] = { 1.0, 0.5, -0.5, -1.0, -0.5, 0.5 };
    static constexpr double kTurnSin[6] = { 0.0, 0.86602540378443865, 0.86602540378443865, 0.0,
                                            -0.86602540378443865, -0.86602540378443865 };
    alignas (64) double slow[2][B + 16], fast[2][B + 16]; // sin, cos
    alignas (64) float tap[6][B + 16];
    const auto twoPi = hn::Set (dd, 2.0 * kPi);
    const auto base = hn::Set (dd, k.base), slowDepth = hn::Set (dd, k.slowDepth), fastDepth = hn::Set (dd, k.fastDepth);
    const auto one = hn::Set (di, 1), two = hn::Set (di, 2);

    for (int start = 0; start < n; start += B)
    {
        const int m = std::min (B, n - start), mv = (m + N - 1) / N * N;
        for (int j = 0; j < m; ++j)
        {
            left.push (l[start + j]);
            right.push (r[start + j]);
            turnPhases (phase, k.slowStep, k.fastStep);
            slow[0][j] = phase[0];
            fast[0][j] = phase[1];
        }
        for (int j = 0; j < mv; j += N)
        {
            const auto s = hn::Mul (twoPi, hn::Load (dd, slow[0] + j)), f = hn::Mul (twoPi, hn::Load (dd, fast[0] + j));
            hn::Store (hn::Sin (dd, s), dd, slow[0] + j);
            hn::Store (hn::Cos (dd, s), dd, slow[1] + j);
            hn::Store (hn::Sin (dd, f), dd, fast[0] + j);
            hn::Store (hn::Cos (dd, f), dd, fast[1] + j);
        }
        for (int q = 0; q < 6; ++q)
        {
            const dsp::Ring& ring = q % 2 == 0 ? left : right;
            const float* HWY_RESTRICT data = ring.data.data();
            const auto mask = hn::Set (di, ring.mask);
            const auto kc = hn::Set (dd, kTurnCos[q]), ks = hn::Set (dd, kTurnSin[q]);
            const int first = ring.pos - m + 1; // the write position past the block's first frame
            for (int j = 0; j < mv; j += N)
            {
                const auto slowTurn = hn::Add (hn::Mul (hn::Load (dd, slow[0] + j), kc), hn::Mul (hn::Load (dd, slow[1] + j), ks));
                const auto fastTurn = hn::Add (hn::Mul (hn::Load (dd, fast[0] + j), kc), hn::Mul (hn::Load (dd, fast[1] + j), ks));
                const auto delay = hn::Add (hn::Add (base, hn::Mul (slowDepth, slowTurn)), hn::Mul (fastDepth, fastTurn));
                const auto whole = hn::DemoteTo (di, delay);
                const auto t = hn::DemoteTo (df, hn::Sub (delay, hn::PromoteTo (dd, whole)));
                const auto back = hn::Sub (hn::Iota (di, first + j), whole);
                const auto p0 = hn::GatherIndex (df, data, hn::And (hn::Add (back, one), mask));
                const auto p1 = hn::GatherIndex (df, data, hn::And (back, mask));
                const auto p2 = hn::GatherIndex (df, data, hn::And (hn::Sub (back, one), mask));
                const auto p3 = hn::GatherIndex (df, data, hn::And (hn::Sub (back, two), mask));
                hn::Store (catmullRom (df, p0, p1, p2, p3, t), df, tap[q] + j);
            }
        }
        for (int j = 0; j < m; ++j)
        {
            const int i = start + j;
            const Blend& blend = mix.glideBlend (chain.mixRate);
            float sumL = 0.0f, sumR = 0.0f;
            for (int voice = 0; voice < 3; ++voice)
            {
                sumL += tap[2 * voice][j];
                sumR += tap[2 * voice + 1][j];
            }
            tone[0] += (0.58f * sumL - tone[0]) * k.tone;
            tone[1] += (0.58f * sumR - tone[1]) * k.tone;
            l[i] = l[i] * blend.dry + tone[0] * blend.wet;
            r[i] = r[i] * blend.dry + tone[1] * blend.wet;
        }
    }
}


/** The transform's stages from pairs of two on, over one block of kVeilSize: the butterflies of a
    stage run side by side in lanes once a stage's half is a whole vector, as the scalar loop does. */
void VeilStages (float* HWY_RESTRICT re, float* HWY_RESTRICT im, const float* HWY_RESTRICT twiddleRe,
                 const float* HWY_RESTRICT twiddleIm, float sign)
{
    const hn::ScalableTag<float> d;
    const int N = (int) hn::Lanes (d);
    const auto signs = hn::Set (d, sign);
    for (int half = 2; half < kVeilSize; half <<= 1)
    {
        const float* wr = twiddleRe + (half - 1);
        const float* wi = twiddleIm + (half - 1);
        for (int start = 0; start < kVeilSize; start += 2 * half)
        {
            float* ar = re + start;
            float* ai = im + start;
            float* br = re + start + half;
            float* bi = im + start + half;
            if (half < N)
            {
                butterflies (ar, ai, br, bi, wr, wi, sign, half);
                continue;
            }
            for (int j = 0; j < half; j += N)
            {
                const auto cr = hn::LoadU (d, wr + j), ci = hn::Mul (signs, hn::LoadU (d, wi + j));
                const auto vbr = hn::LoadU (d, br + j), vbi = hn::LoadU (d, bi + j);
                const auto tr = hn::Sub (hn::Mul (cr, vbr), hn::Mul (ci, vbi));
                const auto ti = hn::Add (hn::Mul (cr, vbi), hn::Mul (ci, vbr));
                const auto xr = hn::LoadU (d, ar + j), xi = hn::LoadU (d, ai + j);
                hn::StoreU (hn::Sub (xr, tr), d, br + j);
                hn::StoreU (hn::Sub (xi, ti), d, bi + j);
                hn::StoreU (hn::Add (xr, tr), d, ar + j);
                hn::StoreU (hn::Add (xi, ti), d, ai + j);
            }
        }
    }
}

/** A frame's new spectrum from its analysis in re/im: the magnitudes averaged in (a the share of
    the old), each bin's analysed phase turned by its jitter draw times shimmer, the mirror image
    above the middle bin. */
void VeilSpectrum (float* HWY_RESTRICT re, float* HWY_RESTRICT im, float* HWY_RESTRICT mag, const float* HWY_RESTRICT jitter,
                   const float* HWY_RESTRICT table, float a, float shimmer)
{
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype (d)> di;
    const int N = (int) hn::Lanes (d);
    const auto keep = hn::Set (d, a), take = hn::Set (d, 1.0f - a);
    const auto infinity = hn::Set (d, std::numeric_limits<float>::infinity());
    const auto magnitude = [&] (auto r, auto i) { return hn::Sqrt (hn::Add (hn::Mul (r, r), hn::Mul (i, i))); };
    int j = 0;
    for (; j + N <= kVeilBins + 1; j += N)
    {
        const auto m = hn::Add (hn::Mul (keep, hn::LoadU (d, mag + j)), hn::Mul (take, magnitude (hn::LoadU (d, re + j), hn::LoadU (d, im + j))));
        hn::StoreU (hn::IfThenElseZero (hn::Lt (hn::Abs (m), infinity), m), d, mag + j);
    }
    for (; j <= kVeilBins; ++j)
    {
        const float m = a * mag[j] + (1.0f - a) * std::sqrt (re[j] * re[j] + im[j] * im[j]);
        mag[j] = std::isfinite (m) ? m : 0.0f;
    }

    // The analysed phase turned by a random angle: rotate the unit phasor instead of going
    // through atan2 and back. The jitter angle shimmer x pi x u in turns is shimmer x u / 2,
    // within half a turn each way; the sine table holds one turn in `turn` steps.
    constexpr int turn = kVeilSize * 2;
    const float spread = shimmer * 0.5f * (float) turn;
    const auto spreads = hn::Set (d, spread), turns = hn::Set (d, (float) turn);
    const auto wrap = hn::Set (di, turn - 1), quarter = hn::Set (di, turn / 4), next = hn::Set (di, 1);
    const auto one = hn::Set (d, 1.0f), zero = hn::Zero (d);
    const auto read = [&] (auto at, auto t) {
        const auto y0 = hn::GatherIndex (d, table, at);
        return hn::Add (y0, hn::Mul (hn::Sub (hn::GatherIndex (d, table, hn::Add (at, next)), y0), t));
    };
    j = 1;
    for (; j + N <= kVeilBins; j += N)
    {
        const auto at = hn::Add (hn::Mul (spreads, hn::LoadU (d, jitter + j - 1)), turns); // 0.5 .. 1.5 turns
        const auto whole = hn::ConvertTo (di, at);
        const auto t = hn::Sub (at, hn::ConvertTo (d, whole));
        const auto sd = read (hn::And (whole, wrap), t);
        const auto cd = read (hn::And (hn::Add (whole, quarter), wrap), t);
        const auto r = hn::LoadU (d, re + j), i = hn::LoadU (d, im + j), m = hn::LoadU (d, mag + j);
        const auto length = magnitude (r, i);
        const auto usable = hn::And (hn::Gt (length, zero), hn::Lt (length, infinity));
        const auto pr = hn::IfThenElse (usable, hn::Div (r, length), one);
        const auto pi = hn::IfThenElseZero (usable, hn::Div (i, length));
        const auto outRe = hn::Mul (m, hn::Sub (hn::Mul (pr, cd), hn::Mul (pi, sd)));
        const auto outIm = hn::Mul (m, hn::Add (hn::Mul (pi, cd), hn::Mul (pr, sd)));
        hn::StoreU (outRe, d, re + j);
        hn::StoreU (outIm, d, im + j);
        hn::StoreU (hn::Reverse (d, outRe), d, re + kVeilSize - j - N + 1);
        hn::StoreU (hn::Reverse (d, hn::Neg (outIm)), d, im + kVeilSize - j - N + 1);
    }
    for (; j < kVeilBins; ++j)
    {
        const float at = spread * jitter[j - 1] + (float) turn;
        const int i = (int) at;
        const float t = at - (float) i;
        const int si = i & (turn - 1), ci = (i + turn / 4) & (turn - 1);
        const float sd = table[si] + (table[si + 1] - table[si]) * t;
        const float cd = table[ci] + (table[ci + 1] - table[ci]) * t;
        const float length = std::sqrt (re[j] * re[j] + im[j] * im[j]);
        float pr = 1.0f, pi = 0.0f;
        if (length > 0.0f && std::isfinite (length))
        {
            pr = re[j] / length;
            pi = im[j] / length;
        }
        re[j] = mag[j] * (pr * cd - pi * sd);
        im[j] = mag[j] * (pi * cd + pr * sd);
        re[kVeilSize - j] = re[j];
        im[kVeilSize - j] = -im[j];
    }
    re[0] = mag[0];
    re[kVeilBins] = mag[kVeilBins];
    im[0] = im[kVeilBins] = 0.0f;
}

} // namespace oruk::quarin::claustro::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::claustro
{
HWY_EXPORT (CortejoVoices);
HWY_EXPORT (VeilStages);
HWY_EXPORT (VeilSpectrum);


void Cortejo::prepare (const Shared& chain)
{
    left.size ((int) (chain.sampleRate * 0.05));
    right.size ((int) (chain.sampleRate * 0.05));
}

void Cortejo::reset() noexcept
{
    left.clear();
    right.clear();
    tone[0] = tone[1] = 0.0f;
    gate.settle();
}

Gate::Step Cortejo::open (const Values& v) noexcept
{
    const auto step = gate.open (v[pid::cortejoOn], v[pid::cortejoMix]);
    if (step == Gate::Step::stopped)
        tone[0] = tone[1] = 0.0f;
    return step;
}

bool Cortejo::quietBelow (float floor) const noexcept
{
    return dsp::within (tone[0], floor) && dsp::within (tone[1], floor) && left.quietBelow (floor) && right.quietBelow (floor);
}

void Cortejo::flush() noexcept
{
    left.silence();
    right.silence();
    tone[0] = tone[1] = 0.0f;
}

void Cortejo::skip (Shared& chain, const Values& v, int n)
{
    left.skip (n);
    right.skip (n);
    if (! Gate::runs (open (v)) || n <= 0)
        return;
    const double R = chain.sampleRate;
    const double u = clampf (v[pid::cortejoRate], 0.0f, 1.0f);
    const double slowRate = 0.07 + 0.9 * u, fastRate = 2.5 + 5.5 * u;
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        turn (slowRate / R, fastRate / R);
    }
}

void Cortejo::turn (double slowStep, double fastStep) noexcept { turnPhases (phase, slowStep, fastStep); }

void Cortejo::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! Gate::runs (open (v)))
    {
        listen (left, right, l, r, n); // so the voices have history when it comes back
        return;
    }
    if (! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    const double u = clampf (v[pid::cortejoRate], 0.0f, 1.0f);
    const double d = clampf (v[pid::cortejoDepth], 0.0f, 1.0f);
    const double ms = R / 1000.0;
    const double slowRate = 0.07 + 0.9 * u, fastRate = 2.5 + 5.5 * u;
    EnsembleChunk k;
    k.slowStep = slowRate / R;
    k.fastStep = fastRate / R;
    k.base = 11.0 * ms;
    k.slowDepth = (5.0 - 2.5 * u) * d * ms;
    k.fastDepth = (0.08 + 0.55 * u) * d * ms;
    k.tone = 1.0f - (float) std::exp (-2.0 * kPi * 9000.0 / R);
    HWY_DYNAMIC_DISPATCH (CortejoVoices) (left, right, phase, tone, k, chain, gate, l, r, n);
}

//==============================================================================
void Manto::prepare (const Shared&)
{
    window.resize (kVeilSize);
    order.resize (kVeilSize);
    for (int i = 0; i < kVeilSize; ++i)
    {
        window[(size_t) i] = (float) (0.5 - 0.5 * std::cos (2.0 * kPi * i / kVeilSize));
        int reversed = 0;
        for (int bit = 0; bit < 11; ++bit)
            if ((i >> bit) & 1)
                reversed |= 1 << (10 - bit);
        order[(size_t) i] = reversed;
    }
    cosines.resize (kVeilBins);
    sines.resize (kVeilBins);
    for (int i = 0; i < kVeilBins; ++i)
    {
        cosines[(size_t) i] = (float) std::cos (2.0 * kPi * i / kVeilSize);
        sines[(size_t) i] = (float) std::sin (2.0 * kPi * i / kVeilSize);
    }
    // Twiddles of each stage laid out one after another (stage of half-size h from h - 1), so
    // that every butterfly loop reads them in order.
    twiddleRe.assign (kVeilSize - 1, 0.0f);
    twiddleIm.assign (kVeilSize - 1, 0.0f);
    for (int half = 1; half < kVeilSize; half <<= 1)
        for (int j = 0; j < half; ++j)
        {
            const int index = j * (kVeilSize / (2 * half));
            twiddleRe[(size_t) (half - 1 + j)] = cosines[(size_t) index];
            twiddleIm[(size_t) (half - 1 + j)] = -sines[(size_t) index];
        }

    for (auto& c : veil)
    {
        c.input.assign (kVeilSize, 0.0f);
        c.output.assign (2 * kVeilSize, 0.0f);
        c.real.assign (2 * kVeilSize, 0.0f);
        c.magnitude.assign (kVeilBins + 1, 0.0f);
        c.imaginary.assign (kVeilSize, 0.0f);
        c.inIndex = c.outIndex = 0;
    }
    frameJitter.assign (2 * (kVeilBins - 1), 0.0f);
    // One turn of sine for the phase jitter, read with linear interpolation (within 3e-7).
    jitterSine.resize (kVeilSize * 2 + 1);
    for (int i = 0; i <= kVeilSize * 2; ++i)
        jitterSine[(size_t) i] = (float) std::sin (2.0 * kPi * i / (kVeilSize * 2));
}

void Manto::reset() noexcept
{
    for (auto& c : veil)
    {
        std::fill (c.input.begin(), c.input.end(), 0.0f);
        std::fill (c.output.begin(), c.output.end(), 0.0f);
        std::fill (c.magnitude.begin(), c.magnitude.end(), 0.0f);
        c.inIndex = c.outIndex = 0;
    }
    hop = 0;
    pending = 0;
    gate.settle();
}

//==============================================================================
void Manto::windowIn (int channel)
{
    auto& c = veil[channel];
    for (int i = 0; i < kVeilSize; ++i)
    {
        c.real[(size_t) i] = c.input[(size_t) ((c.inIndex + i) & (kVeilSize - 1))] * window[(size_t) i];
        c.imaginary[(size_t) i] = 0.0f;
    }
}

void Manto::transform (float* re, float* im, bool inverse) const
{
    for (int i = 0; i < kVeilSize; ++i)
    {
        const int j = order[(size_t) i];
        if (i < j)
        {
            std::swap (re[i], re[j]);
            std::swap (im[i], im[j]);
        }
    }
    for (int i = 0; i < kVeilSize; i += 2)
    {
        const float r0 = re[i], i0 = im[i];
        re[i] = r0 + re[i + 1];
        im[i] = i0 + im[i + 1];
        re[i + 1] = r0 - re[i + 1];
        im[i + 1] = i0 - im[i + 1];
    }
    HWY_DYNAMIC_DISPATCH (VeilStages) (re, im, twiddleRe.data(), twiddleIm.data(), inverse ? -1.0f : 1.0f);
}

void Manto::spectrum (Shared& chain, int channel, float a, float shimmer, const float* jitter)
{
    auto& c = veil[channel];
    float drawn[kVeilBins - 1];
    if (jitter == nullptr)
    {
        for (float& u : drawn)
            u = chain.draw();
        jitter = drawn;
    }
    HWY_DYNAMIC_DISPATCH (VeilSpectrum) (c.real.data(), c.imaginary.data(), c.magnitude.data(), jitter, jitterSine.data(), a, shimmer);
}

void Manto::add (int channel, int start)
{
    auto& c = veil[channel];
    constexpr float scale = 1.0f / 3072.0f;
    for (int i = 0; i < kVeilSize; ++i)
        c.output[(size_t) ((start + i) & (2 * kVeilSize - 1))] += c.real[(size_t) i] * window[(size_t) i] * scale;
}

void Manto::frame (Shared& chain, int channel, float blur, float shimmer)
{
    channel = std::clamp (channel, 0, 1);
    // A blur of 0 or below would make the averaged magnitudes grow without end.
    const float a = (float) std::exp (-(double) kVeilHop / (chain.sampleRate * std::max ((double) blur, 1.0e-6)));
    auto& c = veil[channel];
    windowIn (channel);
    transform (c.real.data(), c.imaginary.data(), false);
    spectrum (chain, channel, a, shimmer, nullptr);
    transform (c.real.data(), c.imaginary.data(), true);
    add (channel, c.outIndex);
}

// Both channels' frames share one complex transform each way: left in the real part, right in
// the imaginary part (their spectra separate by symmetry, and the two resynthesised frames,
// both real, come back as the real and imaginary parts of one inverse transform).
void Manto::piece (Shared& chain, int which)
{
    float* re = veil[0].real.data();
    float* im = veil[0].imaginary.data();
    float* reR = veil[1].real.data();
    float* imR = veil[1].imaginary.data();
    switch (which)
    {
        case 1:
            transform (re, im, false);
            break;
        case 2:
            for (int k = 0; k <= kVeilBins; ++k)
            {
                const int mirror = (kVeilSize - k) & (kVeilSize - 1);
                const float ar = re[k], ai = im[k], br = re[mirror], bi = im[mirror];
                re[k] = 0.5f * (ar + br);
                im[k] = 0.5f * (ai - bi);
                reR[k] = 0.5f * (ai + bi);
                imR[k] = 0.5f * (br - ar);
            }
            break;
        case 3:
            spectrum (chain, 0, frameA, frameShimmer, frameJitter.data());
            break;
        case 4:
            spectrum (chain, 1, frameA, frameShimmer, frameJitter.data() + (kVeilBins - 1));
            break;
        case 5:
            for (int k = 0; k < kVeilSize; ++k)
            {
                const float lr = re[k], li = im[k];
                re[k] = lr - imR[k];
                im[k] = li + reR[k];
            }
            transform (re, im, true);
            break;
        case 6:
        {
            constexpr float scale = 1.0f / 3072.0f;
            float* outL = veil[0].output.data();
            float* outR = veil[1].output.data();
            for (int i = 0; i < kVeilSize; ++i)
            {
                const float w = window[(size_t) i] * scale;
                outL[(frameStart[0] + i) & (2 * kVeilSize - 1)] += re[i] * w;
                outR[(frameStart[1] + i) & (2 * kVeilSize - 1)] += im[i] * w;
            }
            break;
        }
        default:
            break;
    }
}

Gate::Step Manto::open (Shared& chain, const Values& v) noexcept
{
    const auto step = gate.open (v[pid::mantoOn], v[pid::mantoMix]);
    if (step == Gate::Step::stopped)
    {
        for (auto& c : veil)
        {
            std::fill (c.output.begin(), c.output.end(), 0.0f);
            std::fill (c.magnitude.begin(), c.magnitude.end(), 0.0f);
        }
        pending = 0;
        chain.meters[14] = 0.0f;
    }
    return step;
}

int Manto::hopOn (Shared& chain, float blur, float shimmer)
{
    const int before = hop;
    hop += 1;
    if (before >= kVeilHop - 1)
    {
        // Take the frame now; its transforms follow one piece per 64 samples, all done long
        // before the read reaches the frame's start.
        hop = 0;
        frameA = (float) std::exp (-(double) kVeilHop / (chain.sampleRate * (double) blur));
        frameShimmer = shimmer;
        for (int ch = 0; ch < 2; ++ch)
            frameStart[ch] = (veil[ch].outIndex + kVeilAhead) & (2 * kVeilSize - 1);
        const auto& inL = veil[0].input;
        const auto& inR = veil[1].input;
        for (int k = 0; k < kVeilSize; ++k)
        {
            const float w = window[(size_t) k];
            veil[0].real[(size_t) k] = inL[(size_t) ((veil[0].inIndex + k) & (kVeilSize - 1))] * w;
            veil[0].imaginary[(size_t) k] = inR[(size_t) ((veil[1].inIndex + k) & (kVeilSize - 1))] * w;
        }
        for (auto& u : frameJitter)
            u = chain.draw();
        pending = 1;
        return 0;
    }
    if (pending > 0 && hop == 64 * pending)
    {
        const int due = pending;
        pending = pending < kVeilPieces ? pending + 1 : 0;
        return due;
    }
    return 0;
}

bool Manto::quietBelow (float floor) const noexcept
{
    for (const auto& c : veil)
        if (! dsp::allWithin (c.input.data(), c.input.size(), floor) || ! dsp::allWithin (c.output.data(), c.output.size(), floor)
            || ! dsp::allWithin (c.magnitude.data(), c.magnitude.size(), floor))
            return false;
    return true;
}

void Manto::flush() noexcept
{
    // The frame on its way too: its pieces then resynthesise zeros, as skip() takes them to.
    for (auto& c : veil)
        for (auto* b : { &c.input, &c.output, &c.magnitude, &c.real, &c.imaginary })
            std::fill (b->begin(), b->end(), 0.0f);
}

// A frame of silence is taken as process() takes it (its window of zeros, its draws); its pieces
// would leave the zeros as they are, so they wait for wake().
void Manto::skip (Shared& chain, const Values& v, int n)
{
    if (! Gate::runs (open (chain, v)))
    {
        for (auto& c : veil)
            c.inIndex = (c.inIndex + n) & (kVeilSize - 1);
        return;
    }
    const float blur = clampf (v[pid::mantoBlur], 0.1f, 12.0f);
    const float shimmer = clampf (v[pid::mantoShimmer], 0.0f, 1.0f);
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        for (auto& c : veil)
        {
            c.inIndex = (c.inIndex + 1) & (kVeilSize - 1);
            c.outIndex = (c.outIndex + 1) & (2 * kVeilSize - 1);
        }
        hopOn (chain, blur, shimmer);
    }
    if (n > 0)
        chain.meters[14] = std::max (chain.meters[14] * 0.95f, 0.0f);
}

void Manto::wake (Shared& chain)
{
    // The pieces before `pending` were due while skipping: their transforms of the frame taken.
    const int next = pending;
    for (int p = 1; p < (next > 0 ? next : 0); ++p)
        piece (chain, p);
}

void Manto::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! Gate::runs (open (chain, v)))
    {
        // The input keeps being heard, so a frame taken on return has history.
        for (int i = 0; i < n; ++i)
        {
            float* io[2] = { l + i, r + i };
            for (int ch = 0; ch < 2; ++ch)
            {
                auto& c = veil[ch];
                c.input[(size_t) c.inIndex] = finiteOr0 (*io[ch]);
                c.inIndex = (c.inIndex + 1) & (kVeilSize - 1);
            }
        }
        return;
    }
    if (! cleanChunk (l, r, n))
        return;

    const float blur = clampf (v[pid::mantoBlur], 0.1f, 12.0f);
    const float shimmer = clampf (v[pid::mantoShimmer], 0.0f, 1.0f);
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const Blend& blend = gate.glideBlend (chain.mixRate);

        float y[2];
        float* io[2] = { l + i, r + i };
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& c = veil[ch];
            c.input[(size_t) c.inIndex] = *io[ch];
            c.inIndex = (c.inIndex + 1) & (kVeilSize - 1);
            y[ch] = c.output[(size_t) c.outIndex];
            c.output[(size_t) c.outIndex] = 0.0f;
            c.outIndex = (c.outIndex + 1) & (2 * kVeilSize - 1);
        }

        if (const int due = hopOn (chain, blur, shimmer))
            piece (chain, due);

        peak = std::max (peak, std::abs (y[0]));
        l[i] = l[i] * blend.dry + tanhOr0 (y[0]) * blend.wet;
        r[i] = r[i] * blend.dry + tanhOr0 (y[1]) * blend.wet;
    }
    chain.meters[14] = std::max (chain.meters[14] * 0.95f, peak);
}

} // namespace oruk::quarin::claustro
#endif
