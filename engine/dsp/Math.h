#pragma once

// Constants and small helpers the engine's DSP code shares.
#include <cmath>
#include <cstddef>

namespace oruk::quarin::dsp
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr float kHalfPiF = 1.57079632679489661923f;

/** The smallest power of two that is at least n (1 for n below 2). */
constexpr int powerOfTwoAtLeast (int n) noexcept
{
    int size = 1;
    while (size < n)
        size <<= 1;
    return size;
}

/** True when |x| is at most floor (never for a value that is not a number). */
inline bool within (float x, float floor) noexcept { return std::abs (x) <= floor; }

/** True when every one of n values is within floor. */
inline bool allWithin (const float* x, std::size_t n, float floor) noexcept
{
    float loudest = 0.0f;
    bool finite = true;
    for (std::size_t i = 0; i < n; ++i)
    {
        const float a = std::abs (x[i]);
        loudest = a > loudest ? a : loudest;
        finite = finite && a == a;
    }
    return finite && loudest <= floor;
}
} // namespace oruk::quarin::dsp
