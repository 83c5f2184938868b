/*
 * Reduces a sample to 256 peak bins, each the largest absolute value over all channels; empty or
 * cleared audio leaves every bin at 0.
 */
#include "engine/Sample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace oruk::quarin
{

void Sample::makeOverview()
{
    overview.assign (256, 0.0f);
    const int frames = audio.getNumSamples();
    const int channels = audio.getNumChannels();
    if (frames <= 0 || channels <= 0 || audio.hasBeenCleared())
        return;

    const uint64_t len = (uint64_t) frames;
    for (uint64_t i = 0; i < 256; ++i)
    {
        const uint64_t start = len * i / 256;
        // A bin covers at least one frame: with 100 frames, bin 3 starts at 1 and 400 / 256 also
        // gives 1, so end becomes 2.
        const uint64_t end = std::min (len, std::max (start + 1, len * (i + 1) / 256));
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c)
        {
            const float* data = audio.getReadPointer (c);
            for (uint64_t s = start; s < end; ++s)
                peak = std::max (peak, std::abs (data[s]));
        }
        overview[(size_t) i] = peak;
    }
}

} // namespace oruk::quarin
