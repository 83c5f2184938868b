// The voice stages after the sources for several voices side by side in SIMD lanes: per lane each
// stage ticks exactly as the scalar filter does, with that lane's coefficients of the moment.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again for each extra SIMD target, so the path must
// stay this file's own; what must exist once only belongs under HWY_ONCE at the end.
#define HWY_TARGET_INCLUDE "engine/VoiceShaping.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/VoiceLanes.h"
#include "engine/VoiceShaping.h"

#include <algorithm>

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::voice::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** A stage's tick from the lanes at b: the band-pass and low-pass outputs, the states stepped on. */
template <class D, class V>
HWY_INLINE void Tick (D d, StageLanes& s, size_t b, V x, V& bp, V& lp)
{
    // The states go back to memory after each tick instead of staying in registers, which lets
    // ClearLanes reset single lanes between two samples. Load and Store are the aligned forms, so
    // b must be a multiple of the vector width.
    auto s1 = hn::Load (d, s.s1 + b), s2 = hn::Load (d, s.s2 + b);
    svfTick (d, hn::Load (d, s.a1 + b), hn::Load (d, s.a2 + b), hn::Load (d, s.a3 + b), x, s1, s2, bp, lp);
    hn::Store (s1, d, s.s1 + b);
    hn::Store (s2, d, s.s2 + b);
}

template <class D, class V>
HWY_INLINE V LowPass (D d, StageLanes& s, size_t b, V x)
{
    V bp, lp;
    Tick (d, s, b, x, bp, lp);
    return lp;
}

/** The band-pass with unity gain at the centre: k times the band-pass. */
template <class D, class V>
HWY_INLINE V NormBandPass (D d, StageLanes& s, size_t b, V x)
{
    V bp, lp;
    Tick (d, s, b, x, bp, lp);
    return hn::Mul (hn::Load (d, s.k + b), bp);
}

/** One channel's stages for one sample of the lanes at b. */
template <class D, class V>
HWY_INLINE V Shape (D d, StageLanes* st, size_t b, const Shaping& s, V x)
{
    // The three bands filter the same x in parallel, and their weighted sum joins the dry signal.
    // With depth 1 the first band adds 1.5 * 0.7 = 1.05 times its unity-gain output.
    if (s.glass)
    {
        const auto wet = hn::Mul (hn::Set (d, s.depth),
                                  hn::Add (hn::Add (hn::Mul (hn::Set (d, 0.7f), NormBandPass (d, st[0], b, x)),
                                                    hn::Mul (hn::Set (d, 0.5f), NormBandPass (d, st[1], b, x))),
                                           hn::Mul (hn::Set (d, 0.35f), NormBandPass (d, st[2], b, x))));
        auto y = hn::Add (hn::Mul (x, hn::Set (d, s.dry)), hn::Mul (hn::Set (d, 1.5f), wet));
        y = LowPass (d, st[3], b, y);
        V bp, lp;
        Tick (d, st[4], b, y, bp, lp);
        // What remains of y after k times the band-pass and the low-pass are taken away is the
        // high-pass: this is the low cut.
        x = hn::Sub (hn::Sub (y, hn::Mul (hn::Load (d, st[4].k + b), bp)), lp);
    }
    if (s.celosia)
    {
        V bp, lp;
        // Type 0 runs stages 5 and 6 in series; the others tick stage 5 alone and leave the states
        // of stage 6 as they were. 3 is a high-pass, and any value outside 0..3 gives the notch, x
        // minus k times the band-pass.
        switch (s.celosiaType)
        {
            case 0: x = LowPass (d, st[6], b, LowPass (d, st[5], b, x)); break;
            case 1: x = LowPass (d, st[5], b, x); break;
            case 2: x = hn::Mul (hn::Set (d, 1.4f), NormBandPass (d, st[5], b, x)); break;
            case 3:
                Tick (d, st[5], b, x, bp, lp);
                x = hn::Sub (hn::Sub (x, hn::Mul (hn::Load (d, st[5].k + b), bp)), lp);
                break;
            default:
                Tick (d, st[5], b, x, bp, lp);
                x = hn::Sub (x, hn::Mul (hn::Load (d, st[5].k + b), bp));
                break;
        }
    }
    return x;
}

/** Lane l's states, both channels, every stage, set to 0 for the lanes of `lanes` (a bit mask). */
void ClearLanes (VoiceGroup& g, unsigned lanes)
{
    // Only the integrators are zeroed; the lane keeps its coefficients and carries on with them
    // from the next sample.
    for (int l = 0; l < kGroupLanes; ++l)
        if ((lanes >> l) & 1u)
            for (auto& channel : g.stage)
                for (auto& st : channel)
                    st.s1[l] = st.s2[l] = 0.0f;
}

// A block of N lanes runs through all n samples before the next block starts. With 5 lanes and N =
// 4, the blocks start at 0 and 4, so lanes 5 to 7 are computed too and their memory must be valid.
void ShapeGroup (VoiceGroup& g, const Shaping& s, int lanes, int n)
{
    const hn::ScalableTag<float> d;
    const size_t N = hn::Lanes (d);
    const auto zero = hn::Zero (d);
    const hn::RebindToSigned<decltype (d)> di;
    const auto luzLevel = hn::Set (d, s.luzLevel), vozLevel = hn::Set (d, s.vozLevel), rate = hn::Set (d, 0.001f);
    // Counts the ticks each lane has used up. It needs no reset between blocks, since a lane
    // belongs to one block only.
    int next[kGroupLanes] {};
    for (size_t b = 0; b < (size_t) lanes; b += N)
    {
        // The bits of this block's lanes: N = 4 and b = 8 give 0xF << 8 = 0xF00.
        const unsigned block = ((1u << std::min (N, (size_t) kGroupLanes)) - 1u) << b;
        const auto rendered = hn::Load (di, g.rendered + b);
        auto luzEnergy = hn::Load (d, g.energy[0] + b), vozEnergy = hn::Load (d, g.energy[1] + b);
        for (int j = 0; j < n; ++j)
        {
            // The mask holds back changes of lanes in other blocks: those lanes replay the chunk
            // from sample 0, and an early change would reach samples before its tick.
            if (const unsigned changing = g.change[j] & block)
                for (int l = 0; l < kGroupLanes; ++l)
                    if ((changing >> l) & 1u)
                    {
                        const auto& tick = g.ticks[l][next[l]++];
                        for (int c = 0; c < 2; ++c)
                            for (int k = 0; k < kShapingStages; ++k)
                            {
                                // k moves together with a1 to a3 because the band-pass scaling,
                                // high-pass and notch combine it with their outputs. The states
                                // are kept, so the filter runs on through the change.
                                auto& st = g.stage[c][k];
                                st.k[l] = tick[c][k].k;
                                st.a1[l] = tick[c][k].a1;
                                st.a2[l] = tick[c][k].a2;
                                st.a3[l] = tick[c][k].a3;
                            }
                    }
            const size_t at = (size_t) j * kGroupLanes + b;
            auto xl = Shape (d, g.stage[0], b, s, hn::Load (d, g.x[0] + at));
            auto xr = Shape (d, g.stage[1], b, s, hn::Load (d, g.x[1] + at));
            // A non-finite sample in either channel silences both, and the lane's stages start again.
            const auto bad = hn::Not (hn::And (hn::IsFinite (xl), hn::IsFinite (xr)));
            unsigned clear = g.clearAfter[j] & block;
            if (! hn::AllFalse (d, bad))
            {
                xl = hn::IfThenElse (bad, zero, xl);
                xr = hn::IfThenElse (bad, zero, xr);
                alignas (64) int32_t flags[kGroupLanes];
                // A true mask lane becomes an integer with all bits set, so nonzero marks a bad
                // lane.
                hn::Store (hn::VecFromMask (di, hn::RebindMask (di, bad)), di, flags);
                unsigned hit = 0;
                for (size_t l = 0; l < N; ++l)
                    if (flags[l] != 0)
                        hit |= 1u << (b + l);
                // Bits are only added here, so marks from earlier samples and blocks stay.
                g.faulted = (uint16_t) (g.faulted | hit);
                clear |= hit;
            }
            const auto gain = hn::Load (d, g.gain + at);
            hn::Store (hn::Mul (xl, gain), d, g.x[0] + at);
            hn::Store (hn::Mul (xr, gain), d, g.x[1] + at);
            // Clearing comes after the sample is stored, so the current output is kept and the
            // next sample starts from zero states. A non-finite integrator would otherwise feed
            // back into each later tick.
            if (clear != 0)
                ClearLanes (g, clear);

            // The meters follow each source's loudness under the gain; a broken one starts again.
            auto luz = hn::Add (luzEnergy, hn::Mul (hn::Sub (hn::Mul (hn::Mul (hn::Load (d, g.luzSum + at), gain), luzLevel), luzEnergy), rate));
            // A one-pole follower: from 0 towards a steady 1 it reads 0.001, then 0.001999.
            auto voz = hn::Add (vozEnergy, hn::Mul (hn::Sub (hn::Mul (hn::Mul (hn::Load (d, g.vozSum + at), gain), vozLevel), vozEnergy), rate));
            // The mask joins both sources, so one non-finite meter restarts both for that lane.
            const auto broken = hn::Not (hn::And (hn::IsFinite (luz), hn::IsFinite (voz)));
            luz = hn::IfThenElse (broken, zero, luz);
            voz = hn::IfThenElse (broken, zero, voz);
            // With rendered = 100, samples 0 to 99 move the meters and later ones leave them as
            // they stand, though the stages still run over all n samples.
            const auto playing = hn::RebindMask (d, hn::Lt (hn::Set (di, j), rendered));
            luzEnergy = hn::IfThenElse (playing, luz, luzEnergy);
            vozEnergy = hn::IfThenElse (playing, voz, vozEnergy);
        }
        hn::Store (luzEnergy, d, g.energy[0] + b);
        hn::Store (vozEnergy, d, g.energy[1] + b);
    }
}

// Uses the same tag as ShapeGroup, so the two agree on the width within a target.
int ShapeWidth() { return (int) hn::Lanes (hn::ScalableTag<float>()); }

} // namespace oruk::quarin::voice::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::voice
{
HWY_EXPORT (ShapeGroup);
HWY_EXPORT (ShapeWidth);

// Dispatch picks the target at run time, so the width depends on the processor and is no
// compile-time constant.
int shapeWidth() noexcept { return HWY_DYNAMIC_DISPATCH (ShapeWidth)(); }

void shapeGroup (VoiceGroup& g, const Shaping& s, int lanes, int n) noexcept
{
    HWY_DYNAMIC_DISPATCH (ShapeGroup) (g, s, lanes, n);
}

} // namespace oruk::quarin::voice
#endif
