#pragma once

#include "engine/dsp/Math.h"

#include <algorithm>
#include <vector>

namespace oruk::quarin::dsp
{
/** A delay line in a power-of-two buffer: pos is the next write position, reads reach back from
    it. Sizing allocates; everything else is for the audio thread. */
struct Ring
{
    std::vector<float> data;
    int mask = 0, pos = 0;

    /** Room for at least atLeast samples (one or more), cleared. */
    void size (int atLeast)
    {
        data.assign ((size_t) powerOfTwoAtLeast (std::max (1, atLeast)), 0.0f);
        mask = (int) data.size() - 1;
        pos = 0;
    }

    void clear() noexcept
    {
        std::fill (data.begin(), data.end(), 0.0f);
        pos = 0;
    }

    /** Zeroes the samples; the position stays. */
    void silence() noexcept { std::fill (data.begin(), data.end(), 0.0f); }

    /** Moves the position on by n samples without writing (for a ring that holds only zeros). */
    void skip (int n) noexcept { pos = (pos + n) & mask; }

    /** True when every sample is within floor. */
    bool quietBelow (float floor) const noexcept { return allWithin (data.data(), data.size(), floor); }

    /** Writes x at pos and moves on. */
    void push (float x) noexcept
    {
        data[(size_t) pos] = x;
        pos = (pos + 1) & mask;
    }

    /** The sample written `delay` pushes ago (1 is the latest). */
    float at (int delay) const noexcept { return data[(size_t) ((pos - delay) & mask)]; }

    /** Four-point Catmull-Rom read at a fractional delay (1 is the latest sample). */
    float cubic (double delay) const noexcept { return catmullRom (data.data(), mask, pos, delay); }

    /** The same read of any power-of-two buffer b, `delay` samples behind position w. */
    static float catmullRom (const float* b, int mask, int w, double delay) noexcept
    {
        const int k = (int) delay;
        const float t = (float) (delay - k);
        const float p0 = b[(w - k + 1) & mask];
        const float p1 = b[(w - k) & mask];
        const float p2 = b[(w - k - 1) & mask];
        const float p3 = b[(w - k - 2) & mask];
        const float c1 = 0.5f * (p2 - p0);
        const float c2 = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
        const float c3 = 0.5f * (p3 - p0) + 1.5f * (p1 - p2);
        return ((c3 * t + c2) * t + c1) * t + p1;
    }
};
} // namespace oruk::quarin::dsp
