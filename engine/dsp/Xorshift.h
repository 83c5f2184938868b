#pragma once

#include <cstdint>

namespace oruk::quarin::dsp
{
/** Marsaglia's 32-bit xorshift (13, 17, 5): the engine's one source of noise and random draws.
    The state must not be 0. */
struct Xorshift32
{
    std::uint32_t state = 1;

    std::uint32_t next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    /** One draw in [0, 1) from the top 24 bits. */
    float unit() noexcept { return (float) (next() >> 8) * (1.0f / 16777216.0f); }

    /** One draw in [-1, 1) from the top 24 bits. */
    float bipolar() noexcept { return (float) (next() >> 8) * (1.0f / 8388608.0f) - 1.0f; }
};
} // namespace oruk::quarin::dsp
