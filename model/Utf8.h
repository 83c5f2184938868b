#pragma once
// Reading UTF-8 one sequence at a time, for the text checks of files and of captions alike.
#include <cstddef>
#include <cstdint>

namespace oruk::utf8
{
/** One sequence of UTF-8 bytes: its code point, whether it is well formed (no overlong form,
    no surrogate, nothing past U+10FFFF), and how many bytes it spans: the whole sequence, or
    up to the byte that breaks it, at least one. */
struct Sequence
{
    std::uint32_t code = 0;
    bool good = false;
    std::size_t length = 1;
};

/** The sequence that starts at bytes[at] (at < size). */
inline Sequence readSequence (const std::uint8_t* bytes, std::size_t size, std::size_t at) noexcept
{
    const std::uint8_t lead = bytes[at];
    if (lead < 0x80)
        return { lead, true, 1 };

    // Length and smallest code point of the sequence, so overlong forms are refused.
    std::size_t length = 0;
    std::uint32_t code = 0, smallest = 0;
    if (lead >= 0xc2 && lead <= 0xdf)
    {
        length = 2;
        code = lead & 0x1fu;
        smallest = 0x80;
    }
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        code = lead & 0x0fu;
        smallest = 0x800;
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        code = lead & 0x07u;
        smallest = 0x10000;
    }
    if (length == 0)
        return { 0, false, 1 };

    for (std::size_t k = 1; k < length; ++k)
    {
        const std::size_t next = at + k;
        if (next >= size || (bytes[next] & 0xc0u) != 0x80u)
            return { 0, false, k };
        code = (code << 6) | (bytes[next] & 0x3fu);
    }
    const bool good = code >= smallest && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return { code, good, length };
}
} // namespace oruk::utf8
