// LA VOZ's grains in SIMD lanes: for each busy grain the Hann window, the Catmull-Rom read of both
// channels at its position and its weighted share, lane by lane exactly as a grain alone computes
// them; the caller sums the shares in grain order.
#undef HWY_TARGET_INCLUDE
// Computes the stereo share of each grain of a voice for one output sample and moves the busy
// grains on by one step. The body is compiled once per SIMD target, as foreach_target.h includes
// the file named here again, and grainShares picks the target at run time. State travels in
// GrainLanes: load fills the arrays from a voice, each grainShares call reads and advances them,
// and store writes them back, so calls belong between load and store.
#define HWY_TARGET_INCLUDE "engine/VozGrains.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include <cstring>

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
    // Positions are doubles, so the double vector sets the lane count; the float and int32 tags
    // keep that count in narrower vectors, and lane k means the same grain in all three.
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype (dd)> df;
    const hn::Rebind<int32_t, decltype (dd)> di;
    const size_t N = hn::Lanes (dd);
    const auto lastD = hn::Set (dd, (double) (len - 1));
    const auto zeroI = hn::Zero (di), oneI = hn::Set (di, 1), twoI = hn::Set (di, 2), lastI = hn::Set (di, len - 1);
    const auto half = hn::Set (df, 0.5f), oneHalf = hn::Set (df, 1.5f), two = hn::Set (df, 2.0f),
               twoHalf = hn::Set (df, 2.5f);
    // Whole vectors are loaded and stored, so the arrays in g need room up to a multiple of N.
    for (size_t b = 0; b < (size_t) kGrains; b += N)
    {
        const auto activeFlag = hn::LoadU (di, g.active + b);
        const auto busy = hn::Ne (activeFlag, zeroI);
        const auto busyD = hn::Ne (hn::PromoteTo (dd, activeFlag), hn::Zero (dd));
        const auto age = hn::LoadU (di, g.age + b);
        const auto length = hn::LoadU (di, g.length + b);
        // The phase age / (2 * length) covers half a sine, and its square is the window: with
        // length 100, age 25 gives 0.125, a sine of about 0.707 and a weight of 0.5.
        const auto h = tableSine (df, hn::Div (hn::ConvertTo (df, age), hn::ConvertTo (df, hn::Add (length, length))), tab, slopes);
        const auto w = hn::Mul (h, h);

        const auto x = hn::LoadU (dd, g.position + b);
        // Both ends count as inside, and a position that is not a number fails the comparisons.
        // Masking before the conversion keeps out values that do not fit an int32.
        const auto insideD = hn::And (hn::And (hn::Ge (x, hn::Zero (dd)), hn::Le (x, lastD)), busyD);
        // Outside the sound (or idle) a lane reads entry 0 and is zeroed afterwards.
        const auto i = hn::DemoteTo (di, hn::IfThenElseZero (insideD, x));
        const auto inside = hn::Ne (hn::DemoteTo (di, hn::IfThenElseZero (insideD, hn::Set (dd, 1.0))), zeroI);
        // Positions inside are not negative, so truncation is a floor: x = 10.25 gives i = 10 and
        // t = 0.25.
        const auto t = hn::DemoteTo (df, hn::Sub (x, hn::PromoteTo (dd, i)));
        // Clamping repeats the end samples: with len 100 and i = 98 the four points are 97, 98, 99
        // and 99.
        const auto im1 = hn::Max (hn::Sub (i, oneI), zeroI);
        const auto i1 = hn::Min (hn::Add (i, oneI), lastI);
        const auto i2 = hn::Min (hn::Add (i, twoI), lastI);
        const auto keep = hn::RebindMask (df, inside);
        // The curve passes through p1 at t = 0 and p2 at t = 1. Fusing the multiplies and adds
        // would change the rounding.
        auto spline = [&] (hn::Vec<decltype (df)> p0, hn::Vec<decltype (df)> p1, hn::Vec<decltype (df)> p2,
                           hn::Vec<decltype (df)> p3) {
            const auto c3 = hn::Add (hn::Mul (hn::Sub (p3, p0), half), hn::Mul (hn::Sub (p1, p2), oneHalf));
            const auto c2 = hn::Sub (hn::Sub (hn::Add (p0, hn::Mul (two, p2)), hn::Mul (twoHalf, p1)), hn::Mul (half, p3));
            const auto c1 = hn::Mul (hn::Sub (p2, p0), half);
            return hn::IfThenElseZero (keep, hn::Add (hn::Mul (hn::Add (hn::Mul (hn::Add (hn::Mul (c3, t), c2), t), c1), t), p1));
        };
        hn::Vec<decltype (df)> left, right;
#if HWY_TARGET != HWY_SCALAR
        // Away from the ends the four points are two neighbouring pairs: two 64-bit reads per
        // channel instead of four single ones.
        if (hn::AllTrue (di, hn::Or (hn::Not (inside), hn::And (hn::Gt (i, zeroI), hn::Lt (i2, lastI)))))
        {
            const hn::Twice<decltype (df)> df2;
            const hn::RebindToUnsigned<decltype (dd)> du;
            const hn::RebindToSigned<decltype (dd)> d64;
            // Byte offset of the first point, four bytes per float: i = 10 starts at sample 9,
            // byte 36. Lanes not inside have i = 0 and still load samples 0 to 3, so both channels
            // need four readable samples here.
            const auto from = hn::ShiftLeft<2> (hn::PromoteTo (d64, hn::Max (hn::Sub (i, oneI), zeroI)));
            auto points = [&] (const float* s, hn::Vec<decltype (df)>& p0, hn::Vec<decltype (df)>& p1,
                               hn::Vec<decltype (df)>& p2, hn::Vec<decltype (df)>& p3) {
                // Plain 64-bit loads: cheaper than a hardware gather on some processors.
                HWY_ALIGN int64_t at[hn::MaxLanes (d64)];
                HWY_ALIGN uint64_t lowBits[hn::MaxLanes (d64)], highBits[hn::MaxLanes (d64)];
                hn::Store (from, d64, at);
                const auto* bytes = reinterpret_cast<const unsigned char*> (s);
                for (size_t k = 0; k < hn::Lanes (d64); ++k)
                {
                    // A float's address need not be 8-byte aligned, which memcpy allows.
                    std::memcpy (&lowBits[k], bytes + at[k], 8);
                    std::memcpy (&highBits[k], bytes + at[k] + 8, 8);
                }
                const auto lowPair = hn::BitCast (df2, hn::Load (du, lowBits));
                const auto highPair = hn::BitCast (df2, hn::Load (du, highBits));
                // The low pairs hold p0, p1 and the high pairs p2, p3, so the even floats are all
                // p0 then all p2, and the odd ones all p1 then all p3.
                const auto evens = hn::ConcatEven (df2, highPair, lowPair);
                const auto odds = hn::ConcatOdd (df2, highPair, lowPair);
                p0 = hn::LowerHalf (df, evens);
                p1 = hn::LowerHalf (df, odds);
                p2 = hn::UpperHalf (df, evens);
                p3 = hn::UpperHalf (df, odds);
            };
            hn::Vec<decltype (df)> p0, p1, p2, p3;
            points (s0, p0, p1, p2, p3);
            left = spline (p0, p1, p2, p3);
            points (s1, p0, p1, p2, p3);
            right = spline (p0, p1, p2, p3);
        }
        else
#endif
        {
            // One lane near an end sends the whole block here, where each point has its own
            // clamped index.
            left = spline (hn::GatherIndex (df, s0, im1), hn::GatherIndex (df, s0, i), hn::GatherIndex (df, s0, i1),
                           hn::GatherIndex (df, s0, i2));
            right = spline (hn::GatherIndex (df, s1, im1), hn::GatherIndex (df, s1, i), hn::GatherIndex (df, s1, i1),
                            hn::GatherIndex (df, s1, i2));
        }
        hn::StoreU (hn::Mul (hn::Mul (left, w), hn::LoadU (df, g.gainLeft + b)), df, g.shareLeft + b);
        hn::StoreU (hn::Mul (hn::Mul (right, w), hn::LoadU (df, g.gainRight + b)), df, g.shareRight + b);

        // Busy grains move on and end with their length.
        hn::StoreU (hn::IfThenElse (busyD, hn::Add (x, hn::LoadU (dd, g.step + b)), x), dd, g.position + b);
        // The share above used the old age, so a grain of length 3 starting at age 0 sounds at
        // ages 0, 1 and 2, then goes idle as its age reaches 3.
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
// The table of compiled targets must exist only once, hence the HWY_ONCE guard around this part.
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
        // The flag becomes a 32-bit integer so that it loads as a lane like age and length.
        active[k] = grain.active ? 1 : 0;
        // GrainShares takes direction from the sign of step alone; this flag is only carried
        // through to store.
        reverse[k] = grain.reverse;
        position[k] = grain.position;
        step[k] = grain.step;
        age[k] = grain.age;
        length[k] = grain.length;
        gainLeft[k] = grain.gainLeft;
        gainRight[k] = grain.gainRight;
    }
}

// Overwrites these fields in every grain, idle ones included, so a change made to them in the
// voice since load is lost.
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
