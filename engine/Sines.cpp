/*
 * Builds a sine table, its slopes and an interleaved copy together on first use, and hands out
 * references to that one shared object.
 */
#include "engine/Sines.h"
#include "engine/dsp/Math.h"

namespace oruk::quarin
{

namespace
{
struct Tables
{
    // The extra entry closes the cycle, so the last slope, at 4095, still has a right-hand
    // neighbour to subtract from.
    std::array<float, 4097> sines {};
    std::array<float, 4096> slopes {};
    alignas (64) std::array<float, 8192> pairs {};

    Tables()
    {
        for (int i = 0; i <= 4096; ++i)
            sines[(size_t) i] = (float) std::sin (dsp::kTwoPi * (double) i / 4096.0);
        for (int i = 0; i < 4096; ++i)
        {
            slopes[(size_t) i] = sines[(size_t) i + 1] - sines[(size_t) i];
            pairs[2 * (size_t) i] = sines[(size_t) i];
            pairs[2 * (size_t) i + 1] = slopes[(size_t) i];
        }
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}
} // namespace

const std::array<float, 4097>& sines() { return tables().sines; }
const std::array<float, 4096>& sineSlopes() { return tables().slopes; }
const std::array<float, 8192>& sinePairs() { return tables().pairs; }

} // namespace oruk::quarin
