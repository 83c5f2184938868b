#pragma once

// Small helpers shared by the CLAUSTRO module sources.
#include <algorithm>
#include <cmath>

namespace oruk::quarin::claustro
{
constexpr double kPi = 3.14159265358979323846;
constexpr float kHalfPi = 1.57079632679489661923f;

inline float clampf (float x, float lo, float hi) noexcept { return std::min (hi, std::max (lo, x)); }
inline bool isOn (float v) noexcept { return v >= 0.5f; }
inline float finiteOr0 (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }
/** tanh to within 1e-7: a short series near 0, else through exp, which costs far less than
    the library's tanh (the chain calls it a dozen times per sample). */
inline float tanhOf (float x) noexcept
{
    const float a = std::abs (x);
    if (a < 0.0625f)
    {
        const float x2 = x * x;
        return x * (1.0f + x2 * (-1.0f / 3.0f + x2 * (2.0f / 15.0f + x2 * (-17.0f / 315.0f))));
    }
    if (a >= 9.0f)
        return std::copysign (1.0f, x);
    return std::copysign (1.0f - 2.0f / (std::exp (2.0f * a) + 1.0f), x);
}

inline float tanhOr0 (float x) noexcept { return std::isfinite (x) ? tanhOf (x) : 0.0f; }

inline int powerOfTwoAtLeast (int n) noexcept
{
    int size = 1;
    while (size < n)
        size <<= 1;
    return size;
}
} // namespace oruk::quarin::claustro
