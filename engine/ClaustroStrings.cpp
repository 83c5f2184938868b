// EÓLICA: twelve strings, one per pitch class, excited while their pitch class sounds.
//
// The strings run side by side in SIMD lanes: one ring of frames holds every string's sample at a
// position, so each lane reads its own string at its own delay; per lane the gate, the read, the
// tone and the excitation are computed exactly as one string alone would be. The saturation and
// the sums over the strings stay in string order, so the samples are the same as a string-by-string
// loop gives.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/ClaustroStrings.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/ClaustroModules.h"

#include <algorithm>
#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::claustro::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void EolicaStrings (Eolica::Lanes& s, const Eolica::Chunk& k, Shared& chain, Gate& mix, float* l, float* r, int n)
{
    constexpr int L = Eolica::kLanes;
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype (d)> di;
    const int N = (int) hn::Lanes (d);
    const auto a = hn::Set (d, k.a), c = hn::Set (d, k.c);
    const auto noise = hn::Set (d, 0.004f), keep = hn::Set (d, 0.9995f);
    const auto mask = hn::Set (di, s.mask);
    float* HWY_RESTRICT rows = s.rows.data();
    alignas (64) float in[L], y[L];
    // A block's draws go first, in the same order (string after string, sample after sample), so
    // that each sample's lanes load them long after they were written.
    constexpr int kBlock = 32;
    alignas (64) float draws[kBlock][L] = {};

    for (int i = 0; i < n; ++i)
    {
        if (i % kBlock == 0)
            for (int j = 0; j < std::min (kBlock, n - i); ++j)
                for (int q = 0; q < Eolica::kStrings; ++q)
                    draws[j][q] = chain.draw();
        const float* u = draws[i % kBlock];
        const Blend& blend = mix.glideBlend (chain.mixRate);
        const float x = (l[i] + r[i]) * 0.5f;
        const auto at = hn::Set (di, s.index);
        const auto xs = hn::Set (d, x);
        for (int b = 0; b < L; b += N)
        {
            const auto gate = hn::Add (hn::Load (d, s.gate + b), hn::Mul (hn::Sub (hn::Load (d, k.open + b), hn::Load (d, s.gate + b)), a));
            const auto lane = hn::Iota (di, b);
            const auto back = hn::Sub (at, hn::Load (di, k.whole + b));
            const auto i0 = hn::Add (hn::ShiftLeft<4> (hn::And (back, mask)), lane);
            const auto i1 = hn::Add (hn::ShiftLeft<4> (hn::And (hn::Sub (back, hn::Set (di, 1)), mask)), lane);
            const auto y0 = hn::GatherIndex (d, rows, i0);
            const auto yv = hn::Add (y0, hn::Mul (hn::Sub (hn::GatherIndex (d, rows, i1), y0), hn::Load (d, k.delay + b)));
            const auto tone = hn::Add (hn::Load (d, s.tone + b), hn::Mul (hn::Sub (yv, hn::Load (d, s.tone + b)), c));
            const auto excite = hn::Mul (hn::Mul (hn::Add (hn::Mul (hn::Load (d, u + b), noise), xs), gate), hn::Load (d, k.drive + b));
            hn::Store (gate, d, s.gate + b);
            hn::Store (tone, d, s.tone + b);
            hn::Store (hn::Add (excite, hn::Mul (tone, hn::Load (d, k.fb + b))), d, in + b);
            hn::Store (yv, d, y + b);
            hn::Store (hn::Max (hn::Mul (hn::Load (d, s.level + b), keep), hn::Abs (yv)), d, s.level + b);
        }
        float* row = rows + (size_t) s.index * L;
        float wetL = 0.0f, wetR = 0.0f;
        for (int j = 0; j < Eolica::kStrings; ++j)
        {
            row[j] = tanhOr0 (in[j]);
            wetL += k.gainL[j] * y[j];
            wetR += k.gainR[j] * y[j];
        }
        s.index = (s.index + 1) & s.mask;
        const float wet = blend.wet * 0.9f;
        l[i] = l[i] * blend.dry + wetL * wet;
        r[i] = r[i] * blend.dry + wetR * wet;
    }
}

} // namespace oruk::quarin::claustro::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::claustro
{
HWY_EXPORT (EolicaStrings);

void Eolica::prepare (const Shared& chain)
{
    const int size = dsp::powerOfTwoAtLeast ((int) (chain.sampleRate / 150.0) + 8);
    strings.rows.assign ((size_t) size * kLanes, 0.0f);
    strings.mask = size - 1;
    strings.index = 0;
}

void Eolica::reset (const Shared& chain) noexcept
{
    const double R = chain.sampleRate;
    silence();
    for (int i = 0; i < kStrings; ++i)
    {
        const double f = 440.0 * std::pow (2.0, (i + (i < 7 ? 12 : 0) - 21) / 12.0);
        period[i] = R / f;
        pan[i] = (float) std::cos (((7 * i) % 12) * 2.0 * kPi / 12.0 - kPi / 2.0);
    }
    gate.settle();
}

void Eolica::silence() noexcept
{
    std::fill (strings.rows.begin(), strings.rows.end(), 0.0f);
    strings.index = 0;
    std::fill (std::begin (strings.tone), std::end (strings.tone), 0.0f);
    std::fill (std::begin (strings.gate), std::end (strings.gate), 0.0f);
    std::fill (std::begin (strings.level), std::end (strings.level), 0.0f);
}

Gate::Step Eolica::open (Shared& chain, const Values& v) noexcept
{
    const auto step = gate.open (v[pid::eolicaOn], v[pid::eolicaMix]);
    if (step == Gate::Step::stopped)
    {
        silence();
        for (int i = 0; i < kStrings; ++i)
            chain.meters[(size_t) i] = 0.0f;
    }
    return step;
}

bool Eolica::quietBelow (float floor) const noexcept
{
    return dsp::allWithin (strings.tone, kLanes, floor) && dsp::allWithin (strings.gate, kLanes, floor)
           && dsp::allWithin (strings.level, kLanes, floor) && dsp::allWithin (strings.rows.data(), strings.rows.size(), floor);
}

void Eolica::flush() noexcept
{
    const int index = strings.index;
    silence();
    strings.index = index;
}

// With every string silent and closed, a sample is the strings' twelve draws and their moves.
void Eolica::skip (Shared& chain, const Values& v, int n)
{
    if (! Gate::runs (open (chain, v)) || n <= 0)
        return;
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        for (int k = 0; k < kStrings; ++k)
            chain.draw();
    }
    strings.index = (strings.index + n) & strings.mask;
    for (int k = 0; k < kStrings; ++k)
        chain.meters[(size_t) k] = std::min (3.0f * strings.level[k], 1.0f);
}

void Eolica::process (Shared& chain, const Values& v, float* l, float* r, int n, const Hearing& h)
{
    if (! Gate::runs (open (chain, v)) || ! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    const double T = clampf (v[pid::eolicaRing], 0.5f, 20.0f);
    const float b = clampf (v[pid::eolicaBright], 0.0f, 1.0f);
    Chunk k; // the lanes past the twelfth stay silent: closed, undriven, without feedback
    k.a = 1.0f - (float) std::exp (-16.0 * kPi / R);
    k.c = 0.85f * b * b + 0.12f;
    const float p = (1.0f - k.c) / k.c;
    for (int i = 0; i < kStrings; ++i)
    {
        k.fb[i] = (float) std::pow (10.0, -3.0 * period[i] / (R * T));
        k.drive[i] = (1.0f - k.fb[i]) * 7.0f;
        const double delay = std::max (period[i] - p, 2.0);
        k.whole[i] = (int) delay;
        k.delay[i] = (float) (delay - k.whole[i]);
        k.open[i] = h.levels[i] > 0.05f ? 1.0f : 0.0f;
        k.gainL[i] = 0.5f - 0.45f * pan[i];
        k.gainR[i] = 0.5f + 0.45f * pan[i];
    }

    HWY_DYNAMIC_DISPATCH (EolicaStrings) (strings, k, chain, gate, l, r, n);

    for (int i = 0; i < kStrings; ++i)
        chain.meters[(size_t) i] = std::min (3.0f * strings.level[i], 1.0f);
}

} // namespace oruk::quarin::claustro
#endif
