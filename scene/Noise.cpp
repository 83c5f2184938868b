/*
 * Mixes integer cell coordinates into repeatable pseudo-random values and blends them into
 * continuous noise. noise3() splits each coordinate into a cell and a smoothed fraction, then
 * blends two layers of four corners along z. Nothing is stored between calls.
 */
#include "scene/Noise.h"

#include <cmath>
#include <cstdint>

namespace oruk::anima
{
float hash3 (int x, int y, int z) noexcept
{
    // Unsigned arithmetic so the products wrap instead of overflowing.
    std::uint32_t n = (std::uint32_t) x * 374761393u + (std::uint32_t) y * 668265263u
                      + (std::uint32_t) z * 2246822519u;
    n ^= n >> 13;
    n *= 1274126177u;
    // The shifted half has at most 16 bits, so the result stays within 24 bits, which a float
    // holds exactly; the factor scales the largest, 16777215, to about 1.
    return (float) ((n & 0xFFFFFFu) ^ (n >> 16)) * 5.96046519e-8f;
}

namespace
{
float smooth (float t) noexcept { return t * t * (3.0f - 2.0f * t); }
float mix (float a, float b, float t) noexcept { return a + (b - a) * t; }

int cell (float v) noexcept
{
    // Far outside the int range the noise no longer matters; keep the conversion defined.
    if (! (v > -2.0e9f))
        return -2000000000;
    if (v > 2.0e9f)
        return 2000000000;
    return (int) std::floor (v);
}

float layer (int x, int y, int z, float sx, float sy) noexcept
{
    const float bottom = mix (hash3 (x, y, z), hash3 (x + 1, y, z), sx);
    const float top = mix (hash3 (x, y + 1, z), hash3 (x + 1, y + 1, z), sx);
    return mix (bottom, top, sy);
}
} // namespace

float noise3 (float x, float y, float z) noexcept
{
    const int X = cell (x), Y = cell (y), Z = cell (z);
    const float sx = smooth (x - std::floor (x));
    const float sy = smooth (y - std::floor (y));
    const float sz = smooth (z - std::floor (z));
    return mix (layer (X, Y, Z, sx, sy), layer (X, Y, Z + 1, sx, sy), sz);
}
} // namespace oruk::anima
