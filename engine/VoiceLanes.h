// Highway helpers for the voice path's SIMD lanes, each the exact lane-wise form of its scalar
// twin in Sines.h, VoiceParts.h and dsp/Svf.h, so a lane gives the very float a scalar loop gives.
// Included once per target from inside a HWY_NAMESPACE block's file (no include guard, by
// Highway's rule).
#if defined(ORUK_QUARIN_VOICE_LANES_H) == defined(HWY_TARGET_TOGGLE)
#ifdef ORUK_QUARIN_VOICE_LANES_H
#undef ORUK_QUARIN_VOICE_LANES_H
#else
#define ORUK_QUARIN_VOICE_LANES_H
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::voice::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** wrapPhase lane by lane: minus 1 from 1 up to 2, minus the floor beyond. */
template <class D, class V>
HWY_INLINE V wrapPhase (D d, V p)
{
    const auto one = hn::Set (d, 1.0f);
    return hn::IfThenElse (hn::Lt (p, one), p,
                           hn::IfThenElse (hn::Lt (p, hn::Set (d, 2.0f)), hn::Sub (p, one), hn::Sub (p, hn::Floor (p))));
}

/** sineOfWrapped lane by lane for phases in [0, 1): the table entry plus its slope times the
    fraction. The index is clamped into the table, so a broken phase reads garbage, never past it. */
template <class D, class V>
HWY_INLINE V tableSine (D d, V x, const float* HWY_RESTRICT tab, const float* HWY_RESTRICT slopes)
{
    const hn::RebindToSigned<D> di;
    const auto f = hn::Mul (x, hn::Set (d, 4096.0f));
    const auto i = hn::Min (hn::Max (hn::ConvertTo (di, f), hn::Zero (di)), hn::Set (di, 4095));
    const auto low = hn::GatherIndex (d, tab, i);
    const auto slope = hn::GatherIndex (d, slopes, i);
    return hn::Add (low, hn::Mul (slope, hn::Sub (f, hn::ConvertTo (d, i))));
}

/** tableSine for a whole vector from the interleaved table: each lane's entry and slope come in
    one 64-bit read, half the gathered elements. */
template <class D, class V>
HWY_INLINE V tableSinePairs (D d, V x, const float* HWY_RESTRICT pairs)
{
#if HWY_TARGET == HWY_SCALAR
    const hn::RebindToSigned<D> di;
    const auto f = hn::Mul (x, hn::Set (d, 4096.0f));
    const auto i = hn::Min (hn::Max (hn::ConvertTo (di, f), hn::Zero (di)), hn::Set (di, 4095));
    const auto twice = hn::Add (i, i);
    const auto low = hn::GatherIndex (d, pairs, twice);
    const auto slope = hn::GatherIndex (d, pairs, hn::Add (twice, hn::Set (di, 1)));
    return hn::Add (low, hn::Mul (slope, hn::Sub (f, hn::ConvertTo (d, i))));
#else
    const hn::RebindToSigned<D> di;
    const hn::Half<decltype (di)> dih;
    const hn::Rebind<int64_t, decltype (dih)> d64;
    const hn::RebindToUnsigned<decltype (d64)> du64;
    const auto f = hn::Mul (x, hn::Set (d, 4096.0f));
    const auto i = hn::Min (hn::Max (hn::ConvertTo (di, f), hn::Zero (di)), hn::Set (di, 4095));
    const auto* base = reinterpret_cast<const uint64_t*> (pairs);
    const auto lower = hn::BitCast (d, hn::GatherIndex (du64, base, hn::PromoteTo (d64, hn::LowerHalf (dih, i))));
    const auto upper = hn::BitCast (d, hn::GatherIndex (du64, base, hn::PromoteTo (d64, hn::UpperHalf (dih, i))));
    const auto low = hn::ConcatEven (d, upper, lower);
    const auto slope = hn::ConcatOdd (d, upper, lower);
    return hn::Add (low, hn::Mul (slope, hn::Sub (f, hn::ConvertTo (d, i))));
#endif
}

/** Svf::tick lane by lane: the band-pass and low-pass outputs, the states s1 and s2 stepped on. */
template <class D, class V>
HWY_INLINE void svfTick (D d, V a1, V a2, V a3, V x, V& s1, V& s2, V& bp, V& lp)
{
    const auto t = hn::Sub (x, s2);
    bp = hn::Add (hn::Mul (a1, s1), hn::Mul (a2, t));
    lp = hn::Add (hn::Add (s2, hn::Mul (a2, s1)), hn::Mul (a3, t));
    const auto two = hn::Set (d, 2.0f);
    s1 = hn::Sub (hn::Mul (two, bp), s1);
    s2 = hn::Sub (hn::Mul (two, lp), s2);
}

} // namespace oruk::quarin::voice::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
