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

#include "engine/ClaustroShared.h"

#include <limits>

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

/** std::exp of floats in [-87, 88] lane by lane, the way the C library's expf computes it: x / ln 2
    in 32nds split into a whole k and a remainder r, 2^(k/32) from kExpTable and 2^(r/32) from a
    cubic, in double precision, rounded to float once. dd is the tag of the double lanes, x holds
    as many floats. */
template <class DD, class VF>
HWY_INLINE VF expLanes (DD dd, VF x)
{
    const hn::Rebind<float, DD> df;
    const hn::RebindToUnsigned<DD> du;
    constexpr double n = 32.0;
    const auto z = hn::Mul (hn::Set (dd, 0x1.71547652b82fep+0 * n), hn::PromoteTo (dd, x));
    const auto shift = hn::Set (dd, 0x1.8p+52);
    const auto shifted = hn::Add (z, shift);
    const auto k = hn::BitCast (du, shifted);
    const auto r = hn::Sub (z, hn::Sub (shifted, shift));
    const auto entry = hn::GatherIndex (du, kExpTable.bits, hn::BitCast (hn::RebindToSigned<DD>(), hn::And (k, hn::Set (du, 31))));
    const auto s = hn::BitCast (dd, hn::Add (entry, hn::ShiftLeft<47> (k)));
    const auto c = hn::Add (hn::Mul (hn::Set (dd, 0x1.c6af84b912394p-5 / n / n / n), r), hn::Set (dd, 0x1.ebfce50fac4f3p-3 / n / n));
    auto y = hn::Add (hn::Mul (hn::Set (dd, 0x1.62e42ff0c52d6p-1 / n), r), hn::Set (dd, 1.0));
    y = hn::Add (hn::Mul (c, hn::Mul (r, r)), y);
    return hn::DemoteTo (df, hn::Mul (y, s));
}

/** tanhOf lane by lane (dd the tag of as many double lanes): the series near 0, 1 beyond 9, else
    through the library's exp as computed by expLanes; not-a-number stays itself. */
template <class DD, class VF>
HWY_INLINE VF tanhOfLanes (DD dd, VF x)
{
    const hn::Rebind<float, DD> df;
    const auto a = hn::Abs (x);
    const auto one = hn::Set (df, 1.0f);
    const auto x2 = hn::Mul (x, x);
    const auto series = hn::Mul (x, hn::Add (one, hn::Mul (x2, hn::Add (hn::Set (df, -1.0f / 3.0f),
                                                                        hn::Mul (x2, hn::Add (hn::Set (df, 2.0f / 15.0f),
                                                                                              hn::Mul (x2, hn::Set (df, -17.0f / 315.0f))))))));
    const auto held = hn::Min (a, hn::Set (df, 9.0f)); // beyond 9 the result is 1 anyway
    const auto far = hn::Sub (one, hn::Div (hn::Set (df, 2.0f), hn::Add (expLanes (dd, hn::Add (held, held)), one)));
    const auto magnitude = hn::IfThenElse (hn::Lt (a, hn::Set (df, 9.0f)), far, one);
    const auto result = hn::IfThenElse (hn::Lt (a, hn::Set (df, 0.0625f)), series, hn::CopySign (magnitude, x));
    return hn::IfThenElse (hn::IsNaN (x), x, result);
}

/** tanhOr0 lane by lane (dd the tag of as many double lanes). */
template <class DD, class VF>
HWY_INLINE VF tanhLanes (DD dd, VF x)
{
    const hn::Rebind<float, DD> df;
    return hn::IfThenElseZero (hn::Lt (hn::Abs (x), hn::Set (df, std::numeric_limits<float>::infinity())), tanhOfLanes (dd, x));
}

} // namespace oruk::quarin::claustro::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
