/*
 * Converts text to a list of code points and back, putting U+FFFD wherever a sequence or number
 * cannot stand.
 */
#include "controls/CodePoints.h"

#include "model/Utf8.h"

namespace oruk::utf8
{
std::vector<int> codePoints (const juce::String& text)
{
    constexpr int replacement = 0xFFFD;
    std::vector<int> out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (text.toRawUTF8());
    const size_t size = text.getNumBytesAsUTF8();
    // The byte count is an upper bound, as each code point takes at least one byte.
    out.reserve (size);

    for (size_t i = 0; i < size;)
    {
        const auto sequence = readSequence (bytes, size, i);
        out.push_back (sequence.good ? (int) sequence.code : replacement);
        i += sequence.length;
    }
    return out;
}

juce::String fromCodePoints (const std::vector<int>& points)
{
    std::vector<juce::juce_wchar> buffer;
    buffer.reserve (points.size() + 1);
    // Zero is replaced too, since it would end the string early at the terminator added below.
    for (auto c : points)
        buffer.push_back (c > 0 && c <= 0x10FFFF ? (juce::juce_wchar) c : (juce::juce_wchar) 0xFFFD);
    buffer.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (buffer.data()));
}
} // namespace oruk::utf8
