// Oscillator banks in SIMD lanes for the additive LA LUZ models: per lane a phase steps, wraps and
// reads the sine table exactly as one partial alone does.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/VoiceSines.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "engine/Sines.h"
#include "engine/VoiceLanes.h"
#include "engine/VoiceParts.h"

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::voice::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void StepSines (float* HWY_RESTRICT phase, const float* HWY_RESTRICT step, const float* HWY_RESTRICT on,
                const float* HWY_RESTRICT pairs, int lanes, int m,
                float* HWY_RESTRICT rows)
{
    const hn::ScalableTag<float> d;
    const size_t N = hn::Lanes (d);
    const auto zero = hn::Zero (d);
    for (size_t b = 0; b < (size_t) lanes; b += N)
    {
        auto ph = hn::LoadU (d, phase + b);
        const auto fs = hn::LoadU (d, step + b);
        const auto sounding = hn::Ne (hn::LoadU (d, on + b), zero);
        for (int j = 0; j < m; ++j)
        {
            ph = hn::IfThenElse (sounding, wrapPhase (d, hn::Add (ph, fs)), ph);
            hn::StoreU (tableSinePairs (d, ph, pairs), d, rows + (size_t) j * kBankLanes + b);
        }
        hn::StoreU (ph, d, phase + b);
    }
}

} // namespace oruk::quarin::voice::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::voice
{
HWY_EXPORT (StepSines);

void stepSines (float* phase, const float* step, const float* on, int lanes, int m, float* rows) noexcept
{
    HWY_DYNAMIC_DISPATCH (StepSines) (phase, step, on, sinePairs().data(), lanes, m, rows);
}

} // namespace oruk::quarin::voice
#endif
