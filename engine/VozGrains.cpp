// LA VOZ's grains in SIMD lanes: for each busy grain the Hann window, the Catmull-Rom read of both
// channels at its position and its weighted share, lane by lane exactly as a grain alone computes
// them; the caller sums the shares in grain order.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/VozGrains.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/Sines.h"
#include "engine/VoiceLanes.h"
#include "engine/VoiceParts.h"

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::voice::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void GrainShares (GrainLanes& g, const float* HWY_RESTRICT s0, const float* HWY_RESTRICT s1, int len,
                  const float* HWY_RESTRICT tab, const float* HWY_RESTRICT slopes)
{
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype (dd)> df;
    const hn::Rebind<int32_t, decltype (dd)> di;
    const size_t N = hn::Lanes (dd);
    const auto lastD = hn::Set (dd, (double) (len - 1));
    const auto zeroI = hn::Zero (di), oneI = hn::Set (di, 1), twoI = hn::Set (di, 2), lastI = hn::Set (di, len - 1);
    const auto half = hn::Set (df, 0.5f), oneHalf = hn::Set (df, 1.5f), two = hn::Set (df, 2.0f),
               twoHalf = hn::Set (df, 2.5f);
    for (size_t b = 0; b < (size_t) kGrains; b += N)
    {
        const auto activeFlag = hn::LoadU (di, g.active + b);
        const auto busy = hn::Ne (activeFlag, zeroI);
        const auto busyD = hn::Ne (hn::PromoteTo (dd, activeFlag), hn::Zero (dd));
        const auto age = hn::LoadU (di, g.age + b);
        const auto length = hn::LoadU (di, g.length + b);
        const auto h = tableSine (df, hn::Div (hn::ConvertTo (df, age), hn::ConvertTo (df, hn::Add (length, length))), tab, slopes);
        const auto w = hn::Mul (h, h);

        const auto x = hn::LoadU (dd, g.position + b);
        const auto insideD = hn::And (hn::And (hn::Ge (x, hn::Zero (dd)), hn::Le (x, lastD)), busyD);
        // Outside the sound (or idle) a lane reads entry 0 and is zeroed afterwards.
        const auto i = hn::DemoteTo (di, hn::IfThenElseZero (insideD, x));
        const auto inside = hn::Ne (hn::DemoteTo (di, hn::IfThenElseZero (insideD, hn::Set (dd, 1.0))), zeroI);
        const auto t = hn::DemoteTo (df, hn::Sub (x, hn::PromoteTo (dd, i)));
        const auto im1 = hn::Max (hn::Sub (i, oneI), zeroI);
        const auto i1 = hn::Min (hn::Add (i, oneI), lastI);
        const auto i2 = hn::Min (hn::Add (i, twoI), lastI);
        const auto keep = hn::RebindMask (df, inside);
        auto spline = [&] (const float* s)
        {
            const auto p0 = hn::GatherIndex (df, s, im1);
            const auto p1 = hn::GatherIndex (df, s, i);
            const auto p2 = hn::GatherIndex (df, s, i1);
            const auto p3 = hn::GatherIndex (df, s, i2);
            const auto c3 = hn::Add (hn::Mul (hn::Sub (p3, p0), half), hn::Mul (hn::Sub (p1, p2), oneHalf));
            const auto c2 = hn::Sub (hn::Sub (hn::Add (p0, hn::Mul (two, p2)), hn::Mul (twoHalf, p1)), hn::Mul (half, p3));
            const auto c1 = hn::Mul (hn::Sub (p2, p0), half);
            return hn::IfThenElseZero (keep, hn::Add (hn::Mul (hn::Add (hn::Mul (hn::Add (hn::Mul (c3, t), c2), t), c1), t), p1));
        };
        const auto left = spline (s0);
        const auto right = spline (s1);
        hn::StoreU (hn::Mul (hn::Mul (left, w), hn::LoadU (df, g.gainLeft + b)), df, g.shareLeft + b);
        hn::StoreU (hn::Mul (hn::Mul (right, w), hn::LoadU (df, g.gainRight + b)), df, g.shareRight + b);

        // Busy grains move on and end with their length.
        hn::StoreU (hn::IfThenElse (busyD, hn::Add (x, hn::LoadU (dd, g.step + b)), x), dd, g.position + b);
        const auto older = hn::IfThenElse (busy, hn::Add (age, oneI), age);
        hn::StoreU (older, di, g.age + b);
        hn::StoreU (hn::IfThenElseZero (hn::And (busy, hn::Lt (older, length)), oneI), di, g.active + b);
    }
}

} // namespace oruk::quarin::voice::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::voice
{
HWY_EXPORT (GrainShares);

void grainShares (GrainLanes& g, const float* s0, const float* s1, int len) noexcept
{
    HWY_DYNAMIC_DISPATCH (GrainShares) (g, s0, s1, len, sines().data(), sineSlopes().data());
}

void GrainLanes::load (const Engine::Voice& v) noexcept
{
    for (int k = 0; k < kGrains; ++k)
    {
        const auto& grain = v.grains[k];
        active[k] = grain.active ? 1 : 0;
        reverse[k] = grain.reverse;
        position[k] = grain.position;
        step[k] = grain.step;
        age[k] = grain.age;
        length[k] = grain.length;
        gainLeft[k] = grain.gainLeft;
        gainRight[k] = grain.gainRight;
    }
}

void GrainLanes::store (Engine::Voice& v) const noexcept
{
    for (int k = 0; k < kGrains; ++k)
    {
        auto& grain = v.grains[k];
        grain.active = active[k] != 0;
        grain.reverse = reverse[k];
        grain.position = position[k];
        grain.step = step[k];
        grain.age = age[k];
        grain.length = length[k];
        grain.gainLeft = gainLeft[k];
        grain.gainRight = gainRight[k];
    }
}

} // namespace oruk::quarin::voice
#endif
