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
inline float tanhOr0 (float x) noexcept { return std::isfinite (x) ? std::tanh (x) : 0.0f; }

inline int powerOfTwoAtLeast (int n) noexcept
{
    int size = 1;
    while (size < n)
        size <<= 1;
    return size;
}
} // namespace oruk::quarin::claustro
