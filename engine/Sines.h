#pragma once

#include <array>
#include <cmath>

namespace oruk::quarin
{

/** The shared sine table: entry i is sin (2 pi i / 4096), i = 0..4096. Built once on the first call
    (thread-safe); the engine's constructor makes that call so the audio thread only reads it. */
const std::array<float, 4097>& sines();

/** Entry i is sines()[i + 1] - sines()[i], the slope the lookups below multiply by; built with it. */
const std::array<float, 4096>& sineSlopes();

/** The two above interleaved, entry and slope side by side (8-byte aligned), so one 64-bit read
    fetches both. */
const std::array<float, 8192>& sinePairs();

/** sin (2 pi x) for a phase x in cycles, by linear interpolation in the table. */
inline float sineOf (const float* table, float x) noexcept
{
    // For a non-negative phase the floor is the truncation, which is cheaper to take.
    const float whole = (x >= 0.0f && x < 8388608.0f) ? (float) (int) x : std::floor (x);
    const float f = (x - whole) * 4096.0f;
    int i = (int) f;
    if (i > 4095) i = 4095; // x just below an integer can round up to 4096
    return table[i] + (table[i + 1] - table[i]) * (f - (float) i);
}

/** The same lookup for a phase the caller keeps in [0, 1), where the floor is 0 and can be skipped;
    any other phase takes the general path, so the result is always that of sineOf. */
inline float sineOfWrapped (const float* table, float x) noexcept
{
    if (! (x >= 0.0f && x < 1.0f))
        return sineOf (table, x);
    const float f = x * 4096.0f; // below 4096 for every float below 1
    const int i = (int) f;
    return table[i] + (table[i + 1] - table[i]) * (f - (float) i);
}

inline float sineOf (float x) noexcept { return sineOf (sines().data(), x); }

} // namespace oruk::quarin
