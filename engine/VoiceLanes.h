// Highway helpers for the voice path's SIMD lanes, each the exact lane-wise form of its scalar
// twin in Sines.h and VoiceParts.h, so a lane gives the very float a scalar loop gives. Included
// once per target from inside a HWY_NAMESPACE block's file (no include guard, by Highway's rule).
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

} // namespace oruk::quarin::voice::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
