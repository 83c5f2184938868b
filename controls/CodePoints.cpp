#include "controls/CodePoints.h"

namespace oruk::utf8
{
std::vector<int> codePoints (const juce::String& text)
{
    constexpr int replacement = 0xFFFD;
    std::vector<int> out;
    const auto* bytes = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
    const size_t size = text.getNumBytesAsUTF8();
    out.reserve (size);

    size_t i = 0;
    while (i < size)
    {
        const unsigned lead = bytes[i];
        if (lead < 0x80)
        {
            out.push_back ((int) lead);
            ++i;
            continue;
        }

        int length = 0;
        unsigned value = 0, lowest = 0;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
            value = lead & 0x1Fu;
            lowest = 0x80;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            value = lead & 0x0Fu;
            lowest = 0x800;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            value = lead & 0x07u;
            lowest = 0x10000;
        }

        if (length == 0)
        {
            out.push_back (replacement);
            ++i;
            continue;
        }

        size_t next = i + 1;
        bool whole = true;
        for (int k = 1; k < length; ++k, ++next)
        {
            if (next >= size || (bytes[next] & 0xC0u) != 0x80u)
            {
                whole = false;
                break;
            }
            value = (value << 6) | (bytes[next] & 0x3Fu);
        }

        const bool valid = whole && value >= lowest && value <= 0x10FFFF && ! (value >= 0xD800 && value <= 0xDFFF);
        out.push_back (valid ? (int) value : replacement);
        i = next;
    }
    return out;
}

juce::String fromCodePoints (const std::vector<int>& points)
{
    std::vector<juce::juce_wchar> buffer;
    buffer.reserve (points.size() + 1);
    for (auto c : points)
        buffer.push_back (c > 0 && c <= 0x10FFFF ? (juce::juce_wchar) c : (juce::juce_wchar) 0xFFFD);
    buffer.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (buffer.data()));
}
} // namespace oruk::utf8
