// CAMPANARIO: two struck bells of eight partials each, the new note striking the bell not struck
// last.
//
// The sixteen partials' resonators run side by side in Highway SIMD lanes, each lane computing its
// partial exactly as alone; the strike before them and the sums over the partials after them stay
// sample by sample in partial order, and the saturation of the sums runs in lanes (the library's exp
// computed the library's way), so the samples are the same on every target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/ClaustroBells.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/ClaustroLanes.h"
#include "engine/ClaustroModules.h"

#include <algorithm>
#include <cmath>

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::claustro::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** n samples (at most Campanario::kBlock) of every partial: the struck bell's partials hear
    excite, the other's ring on alone; out[i * kPartials + p] is partial p at sample i. */
void CampanarioPartials (Campanario::Partials& s, const float* excite, int struck, float* out, int n)
{
    constexpr int P = Campanario::kPartials;
    const hn::ScalableTag<float> d;
    constexpr int N = (int) hn::MaxLanes (d);
    static_assert (P % N == 0, "whole vectors of partials");
    constexpr int V = P / N;
    const hn::RebindToSigned<decltype (d)> di;
    using Vec = hn::Vec<decltype (d)>;
    using Mask = hn::Mask<decltype (d)>;
    Vec y1[V], y2[V];
    Mask heard[V];
    for (int v = 0; v < V; ++v)
    {
        y1[v] = hn::LoadU (d, s.y1 + v * N);
        y2[v] = hn::LoadU (d, s.y2 + v * N);
        const auto lane = hn::Iota (di, v * N);
        heard[v] = hn::RebindMask (d, hn::And (hn::Gt (lane, hn::Set (di, 8 * struck - 1)), hn::Lt (lane, hn::Set (di, 8 * struck + 8))));
    }
    for (int i = 0; i < n; ++i)
    {
        const auto e = hn::Set (d, excite[i]);
        for (int v = 0; v < V; ++v)
        {
            const int b = v * N;
            const auto in = hn::IfThenElseZero (heard[v], e);
            const auto y = hn::Sub (hn::Add (hn::Mul (hn::LoadU (d, s.gain + b), in), hn::Mul (hn::LoadU (d, s.coef + b), y1[v])),
                                    hn::Mul (hn::LoadU (d, s.radius2 + b), y2[v]));
            y2[v] = y1[v];
            y1[v] = y;
            hn::StoreU (y, d, out + i * P + b);
        }
    }
    for (int v = 0; v < V; ++v)
    {
        hn::StoreU (y1[v], d, s.y1 + v * N);
        hn::StoreU (y2[v], d, s.y2 + v * N);
    }
}

/** tanhOr0 of n values in place, lane by lane; the buffer has room for whole vectors past n. */
void SaturateLanes (float* x, int n)
{
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype (dd)> df;
    const int N = (int) hn::Lanes (dd);
    for (int i = 0; i < n; i += N)
        hn::StoreU (tanhLanes (dd, hn::LoadU (df, x + i)), df, x + i);
}

} // namespace oruk::quarin::claustro::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::claustro
{
HWY_EXPORT (CampanarioPartials);
HWY_EXPORT (SaturateLanes);

void saturate (float* x, int n) { HWY_DYNAMIC_DISPATCH (SaturateLanes) (x, n); }

namespace
{
constexpr float kBellRatio[8] = { 0.5f, 1.0f, 1.2f, 1.5f, 2.0f, 2.5f, 2.67f, 3.0f };
constexpr float kBellLevel[8] = { 0.9f, 0.7f, 0.65f, 0.35f, 0.8f, 0.3f, 0.22f, 0.2f };
} // namespace

void Campanario::tune (const Shared& chain, int bell, int bellNote, float toll, float bronze)
{
    const double R = chain.sampleRate;
    const int c = ((bellNote % 12) + 12) % 12;
    const double o = 440.0 * std::pow (2.0, (c - 21) / 12.0);
    // A toll of 0 or below would give a growing resonator.
    const double tollTime = std::max ((double) toll, 1.0e-3);
    const int first = 8 * std::clamp (bell, 0, 1);
    for (int p = 0; p < 8; ++p)
    {
        const double ratio = kBellRatio[p];
        const double Tp = tollTime * std::pow (0.5 / ratio, 0.55);
        const double radius = std::pow (10.0, -3.0 / (Tp * R));
        const double f = std::min (o * ratio * (1.0 + 0.002 * (p % 3)), 0.45 * R);
        const int lane = first + p;
        bells.radius2[lane] = (float) (radius * radius);
        bells.coef[lane] = (float) (2.0 * radius * std::cos (2.0 * kPi * f / R));
        const float level = p < 2 ? kBellLevel[p] : kBellLevel[p] * (0.9f * bronze + 0.35f);
        bells.gain[lane] = (float) (1.0 - radius) * level * 30.0f;
        const float pan = 0.08f * (float) p + 0.15f;
        bells.pan[lane] = (p % 2 == 0) ? -pan : pan;
    }
}

void Campanario::silence() noexcept
{
    std::fill (std::begin (bells.y1), std::end (bells.y1), 0.0f);
    std::fill (std::begin (bells.y2), std::end (bells.y2), 0.0f);
}

void Campanario::reset() noexcept
{
    silence();
    strikeLeft = 0;
    strikeLevel = strikeNoise = 0.0f;
    gate.settle();
}

bool Campanario::open (Shared& chain, const Values& v, const Hearing& h)
{
    const auto step = gate.open (v[pid::campanarioOn], v[pid::campanarioMix]);
    if (step == Gate::Step::stopped)
    {
        silence();
        chain.meters[16] = 0.0f;
    }
    if (! Gate::runs (step))
        return false;

    const float toll = clampf (v[pid::campanarioToll], 1.0f, 20.0f);
    const float b = clampf (v[pid::campanarioBronze], 0.0f, 1.0f);
    if (step == Gate::Step::started)
    {
        tune (chain, 0, note, toll, b);
        tune (chain, 1, note, toll, b);
    }
    if (h.onsets > 0)
    {
        if (h.lowest >= 0)
            note = h.lowest;
        current = 1 - current;
        tune (chain, current, note, toll, b);
        strikeLeft = (int) (0.006f * (float) chain.sampleRate);
        strikeLevel = h.velocity * 0.65f + 0.35f;
    }
    return true;
}

bool Campanario::quietBelow (float floor) const noexcept
{
    return dsp::allWithin (bells.y1, kPartials, floor) && dsp::allWithin (bells.y2, kPartials, floor) && strikeLeft < 1
           && dsp::within (strikeNoise, floor);
}

void Campanario::flush() noexcept
{
    silence();
    strikeNoise = 0.0f;
}

void Campanario::skip (Shared& chain, const Values& v, int n, const Hearing& h)
{
    if (! open (chain, v, h) || n <= 0)
        return;
    for (int i = 0; i < n; ++i)
        gate.glide (chain.mixRate);
    chain.meters[16] = std::max (chain.meters[16] * 0.92f, 0.0f);
}

void Campanario::process (Shared& chain, const Values& v, float* l, float* r, int n, const Hearing& h)
{
    if (! open (chain, v, h))
        return;
    const float R = (float) chain.sampleRate;
    const float b = clampf (v[pid::campanarioBronze], 0.0f, 1.0f);
    const float hf = 1.0f - (float) std::exp (-2.0 * kPi * (1500.0 + 6000.0 * b) / chain.sampleRate);
    if (! cleanChunk (l, r, n))
        return;

    const float strikeSpan = 0.006f * R;
    float toLeft[kPartials], toRight[kPartials];
    for (int p = 0; p < kPartials; ++p)
    {
        toLeft[p] = 0.5f - 0.5f * bells.pan[p];
        toRight[p] = 0.5f + 0.5f * bells.pan[p];
    }
    float excite[kBlock];
    alignas (64) float partial[kBlock * kPartials];
    alignas (64) float wet[2 * kBlock] = {}; // left then right, saturated in lanes
    float peak = 0.0f;
    for (int start = 0; start < n; start += kBlock)
    {
        const int m = std::min (kBlock, n - start);
        // The strike's noise and what the struck bell hears.
        for (int j = 0; j < m; ++j)
        {
            const int i = start + j;
            float s = 0.0f;
            if (strikeLeft >= 1)
            {
                s = ((float) strikeLeft / strikeSpan) * chain.draw() * strikeLevel;
                --strikeLeft;
            }
            strikeNoise += (s - strikeNoise) * hf;
            excite[j] = (l[i] + r[i]) * 0.03f + strikeNoise;
        }

        HWY_DYNAMIC_DISPATCH (CampanarioPartials) (bells, excite, current, partial, m);

        for (int j = 0; j < m; ++j)
        {
            const float* y = partial + j * kPartials;
            float sumL = 0.0f, sumR = 0.0f;
            for (int p = 0; p < kPartials; ++p)
            {
                sumL += toLeft[p] * y[p];
                sumR += toRight[p] * y[p];
            }
            wet[j] = sumL;
            wet[kBlock + j] = sumR;
        }
        saturate (wet, kBlock + m);
        for (int j = 0; j < m; ++j)
        {
            const int i = start + j;
            const Blend& blend = gate.glideBlend (chain.mixRate);
            const float wetL = wet[j], wetR = wet[kBlock + j];
            peak = std::max (peak, std::max (std::abs (wetL), std::abs (wetR)));
            l[i] = l[i] * blend.dry + wetL * blend.wet;
            r[i] = r[i] * blend.dry + wetR * blend.wet;
        }
    }
    chain.meters[16] = std::max (chain.meters[16] * 0.92f, peak);
}

} // namespace oruk::quarin::claustro
#endif
