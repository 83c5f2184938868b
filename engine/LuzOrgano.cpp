// LA LUZ model ÓRGANO: eight pipe ranks per unison slot, each with an octave above it while that
// stays in band, and a chiff of band-passed noise at the onset.
//
// The partials of all slots run side by side in SIMD lanes: per lane the phase steps and wraps, the
// table sine and its octave are read and weighted exactly as one partial alone would be; the sums
// over each slot's sounding partials are then taken in rank order, so the samples are the same as
// a partial-by-partial loop gives.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/LuzOrgano.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/Sines.h"
#include "engine/VoiceLanes.h"
#include "engine/VoiceParts.h"

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::voice::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

/** For m samples, every lane below `lanes` (rounded up to whole vectors, never past kOrganLanes):
    steps and wraps the phases of the sounding lanes and writes each lane's weighted pipe, the
    fundamental plus, where it stays in band, the octave, to rows[sample * kOrganLanes + lane]. */
void OrganPartials (float* HWY_RESTRICT phase, const float* HWY_RESTRICT step, const float* HWY_RESTRICT on,
                    const float* HWY_RESTRICT octaveOn, const float* HWY_RESTRICT level, float octave,
                    const float* HWY_RESTRICT pairs, int lanes, int m,
                    float* HWY_RESTRICT rows)
{
    const hn::ScalableTag<float> d;
    const size_t N = hn::Lanes (d);
    const auto zero = hn::Zero (d), one = hn::Set (d, 1.0f), two = hn::Set (d, 2.0f);
    const auto octaveGain = hn::Set (d, octave);
    for (size_t b = 0; b < (size_t) lanes; b += N)
    {
        auto ph = hn::LoadU (d, phase + b);
        const auto fs = hn::LoadU (d, step + b);
        const auto sounding = hn::Ne (hn::LoadU (d, on + b), zero);
        const auto withOctave = hn::Ne (hn::LoadU (d, octaveOn + b), zero);
        const auto weight = hn::LoadU (d, level + b);
        for (int j = 0; j < m; ++j)
        {
            ph = hn::IfThenElse (sounding, wrapPhase (d, hn::Add (ph, fs)), ph);
            const auto fundamental = tableSinePairs (d, ph, pairs);
            const auto twice = hn::Mul (two, ph);
            const auto upper = tableSinePairs (d, hn::IfThenElse (hn::Ge (twice, one), hn::Sub (twice, one), twice), pairs);
            const auto pipe = hn::IfThenElse (withOctave, hn::Add (fundamental, hn::Mul (octaveGain, upper)), fundamental);
            hn::StoreU (hn::Mul (weight, pipe), d, rows + (size_t) j * kOrganLanes + b);
        }
        hn::StoreU (ph, d, phase + b);
    }
}

} // namespace oruk::quarin::voice::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::voice
{
HWY_EXPORT (OrganPartials);

void organoTick (Tick& t, const Call& c, const Engine::Voice& v, float f) noexcept
{
    std::fill (std::begin (t.organOn), std::end (t.organOn), 0.0f);
    std::fill (std::begin (t.organOct), std::end (t.organOct), 0.0f);
    for (int k = 0; k < c.organN; ++k)
    {
        const auto& u = v.unison[k];
        slotPan (t, c, v, k);
        const float inc = std::exp2 ((u.spreadPos * c.S * 0.35f + u.motionCents * 0.3f) / 1200.0f) * f / c.srF;
        int sounding = 0;
        for (int s = 0; s < 8; ++s)
        {
            const float fs = kRanks[s] * inc * (1.0f + 0.0009f * u.partialOffset[s]);
            const int lane = 8 * k + s;
            t.organFs[lane] = fs;
            const bool on = c.organLevel[s] > 0.001f && fs < 0.45f;
            t.organOn[lane] = on ? 1.0f : 0.0f;
            t.organOct[lane] = 2.0f * fs < 0.45f ? 1.0f : 0.0f;
            if (on)
                t.organList[k][sounding++] = s;
        }
        t.organSounding[k] = sounding;
    }
}

void organo (Engine::Voice& v, const Call& c, const Tick& t, const float*, int m, float* outL, float* outR) noexcept
{
    float phase[kOrganLanes], level[kOrganLanes];
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < 8; ++s)
        {
            phase[8 * k + s] = v.unison[k].partialPhase[s];
            level[8 * k + s] = c.organLevel[s];
        }
    alignas (64) float rows[kSegment * kOrganLanes];
    HWY_DYNAMIC_DISPATCH (OrganPartials) (phase, t.organFs, t.organOn, t.organOct, level, c.organOctave,
                                          sinePairs().data(), 8 * c.organN, m, rows);
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < 8; ++s)
            v.unison[k].partialPhase[s] = phase[8 * k + s];

    for (int i = 0; i < m; ++i)
    {
        const float* row = rows + i * kOrganLanes;
        float accL = 0.0f, accR = 0.0f;
        for (int k = 0; k < c.organN; ++k)
        {
            float sum = 0.0f;
            for (int n = 0; n < t.organSounding[k]; ++n)
                sum += row[8 * k + t.organList[k][n]];
            accL += sum * t.slotLeft[k];
            accR += sum * t.slotRight[k];
        }
        v.chiff *= c.chiffDecay;
        const float ch = 0.06f * c.B + (c.B + 0.3f) * 0.5f * v.chiff;
        const float nL = noiseStep (v.noise);
        const float nR = noiseStep (v.noise);
        const float bpL = v.breathLeft.normBandPass (nL);
        const float bpR = v.breathRight.normBandPass (nR);
        outL[i] = c.organScale * (accL + ch * bpL);
        outR[i] = c.organScale * (accR + ch * bpR);
    }
}

} // namespace oruk::quarin::voice
#endif
