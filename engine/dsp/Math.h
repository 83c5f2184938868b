#pragma once

// Constants and integer helpers the engine's DSP code shares.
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
} // namespace oruk::quarin::dsp
