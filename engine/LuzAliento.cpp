// LA LUZ model ALIENTO: noise through up to eight harmonic band-passes, with a low-passed breath
// beneath.
//
// The bands of both sides run side by side in SIMD lanes (the left side's eight, then the right
// side's): per lane the filter ticks and its output is weighted exactly as one band alone would be;
// the sums over each side's bands are then taken in band order, so the samples are the same as a
// band-by-band loop gives.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/LuzAliento.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/VoiceLanes.h"
#include "engine/VoiceParts.h"

#ifndef ORUK_QUARIN_ALIENTO_BAND_LANES
#define ORUK_QUARIN_ALIENTO_BAND_LANES
namespace oruk::quarin::voice
{
/** The sixteen bands, side by side: lane b is the left side's band b, lane 8 + b the right's. */
struct BandLanes : dsp::SvfLanes<16>
{
    static constexpr int kLanes = 16;
    alignas (64) float weight[kLanes];
    alignas (64) float on[kLanes]; // 1 for the bands that sound
};
} // namespace oruk::quarin::voice
#endif

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::voice::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** For m samples, each sounding band's weighted unity-gain band-pass of its side's noise
    (noise[4 i] left, noise[4 i + 1] right) to rows[i * 16 + lane]; the others keep their states. */
void AlientoBands (BandLanes& b, const float* HWY_RESTRICT noise, int m, float* HWY_RESTRICT rows)
{
    const hn::ScalableTag<float> d;
    const hn::RebindToSigned<decltype (d)> di;
    const size_t N = hn::Lanes (d);
    const auto zero = hn::Zero (d);
    for (size_t at = 0; at < (size_t) BandLanes::kLanes; at += N)
    {
        const auto left = hn::RebindMask (d, hn::Lt (hn::Add (hn::Iota (di, 0), hn::Set (di, (int32_t) at)), hn::Set (di, 8)));
        const auto on = hn::Ne (hn::Load (d, b.on + at), zero);
        const auto k = hn::Load (d, b.k + at), a1 = hn::Load (d, b.a1 + at), a2 = hn::Load (d, b.a2 + at),
                   a3 = hn::Load (d, b.a3 + at), weight = hn::Load (d, b.weight + at);
        auto s1 = hn::Load (d, b.s1 + at), s2 = hn::Load (d, b.s2 + at);
        for (int i = 0; i < m; ++i)
        {
            const auto x = hn::IfThenElse (left, hn::Set (d, noise[4 * i]), hn::Set (d, noise[4 * i + 1]));
            auto t1 = s1, t2 = s2;
            hn::Vec<decltype (d)> bp, lp;
            svfTick (d, a1, a2, a3, x, t1, t2, bp, lp);
            s1 = hn::IfThenElse (on, t1, s1);
            s2 = hn::IfThenElse (on, t2, s2);
            hn::Store (hn::Mul (weight, hn::Mul (k, bp)), d, rows + (size_t) i * BandLanes::kLanes + at);
        }
        hn::Store (s1, d, b.s1 + at);
        hn::Store (s2, d, b.s2 + at);
    }
}

} // namespace oruk::quarin::voice::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::voice
{
HWY_EXPORT (AlientoBands);

void aliento (Engine::Voice& v, const Call& c, int m, float* outL, float* outR) noexcept
{
    BandLanes lanes;
    for (int side = 0; side < 2; ++side)
        for (int band = 0; band < 8; ++band)
        {
            const int l = 8 * side + band;
            lanes.take (l, (side == 0 ? v.bandLeft : v.bandRight)[band]);
            lanes.weight[l] = c.bandWeight[band];
            lanes.on[l] = band < c.count ? 1.0f : 0.0f;
        }

    // The noise in the order it is drawn: both sides' band noise, then both sides' breath.
    float noise[4 * kSegment];
    for (int i = 0; i < 4 * m; ++i)
        noise[i] = noiseStep (v.noise);
    float rows[kSegment * BandLanes::kLanes];
    HWY_DYNAMIC_DISPATCH (AlientoBands) (lanes, noise, m, rows);

    for (int side = 0; side < 2; ++side)
        for (int band = 0; band < 8; ++band)
            lanes.giveStates (8 * side + band, (side == 0 ? v.bandLeft : v.bandRight)[band]);

    for (int i = 0; i < m; ++i)
    {
        const float* row = rows + i * BandLanes::kLanes;
        float accL = 0.0f, accR = 0.0f;
        for (int b = 0; b < c.count; ++b)
        {
            accL += row[b];
            accR += row[8 + b];
        }
        const float lpL = v.breathLeft.lowPass (noise[4 * i + 2]);
        const float lpR = v.breathRight.lowPass (noise[4 * i + 3]);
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
#endif
