// Highway helpers for the CLAUSTRO modules' SIMD lanes, each the exact lane-wise form of its scalar
// twin, so a lane gives the very float a scalar loop gives. Included once per target from inside a
// HWY_NAMESPACE block's file (no include guard, by Highway's rule).
#if defined(ORUK_QUARIN_CLAUSTRO_LANES_H) == defined(HWY_TARGET_TOGGLE)
#ifdef ORUK_QUARIN_CLAUSTRO_LANES_H
#undef ORUK_QUARIN_CLAUSTRO_LANES_H
#else
#define ORUK_QUARIN_CLAUSTRO_LANES_H
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::claustro::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** dsp::Ring::catmullRom lane by lane, from its four points (p0 the newest) and the fraction t. */
template <class D, class V>
HWY_INLINE V catmullRom (D d, V p0, V p1, V p2, V p3, V t)
{
    const auto half = hn::Set (d, 0.5f);
    const auto c1 = hn::Mul (half, hn::Sub (p2, p0));
    const auto c2 = hn::Sub (hn::Add (hn::Sub (p0, hn::Mul (hn::Set (d, 2.5f), p1)), hn::Mul (hn::Set (d, 2.0f), p2)), hn::Mul (half, p3));
    const auto c3 = hn::Add (hn::Mul (half, hn::Sub (p3, p0)), hn::Mul (hn::Set (d, 1.5f), hn::Sub (p1, p2)));
    return hn::Add (hn::Mul (hn::Add (hn::Mul (hn::Add (hn::Mul (c3, t), c2), t), c1), t), p1);
}

} // namespace oruk::quarin::claustro::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
