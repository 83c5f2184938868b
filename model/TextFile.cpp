#include "model/TextFile.h"

#include <cstdint>
#include <string>

namespace oruk::quarin
{

juce::String textOfBytes (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    if (bytes == nullptr || size == 0)
        return {};

    if (size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff)))
        return juce::String::createStringFromData (data, (int) std::min<std::size_t> (size, 1u << 30));

    std::size_t i = size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf ? 3 : 0;
    std::string out;
    out.reserve (size);
    while (i < size && bytes[i] != 0)
    {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80)
        {
            out.push_back ((char) lead);
            ++i;
            continue;
        }

        // Length and smallest code point of the sequence, so overlong forms are refused.
        int trail = 0;
        std::uint32_t code = 0, smallest = 0;
        if (lead >= 0xc2 && lead <= 0xdf) { trail = 1; code = lead & 0x1fu; smallest = 0x80; }
        else if (lead >= 0xe0 && lead <= 0xef) { trail = 2; code = lead & 0x0fu; smallest = 0x800; }
        else if (lead >= 0xf0 && lead <= 0xf4) { trail = 3; code = lead & 0x07u; smallest = 0x10000; }

        bool good = trail > 0;
        for (int k = 1; good && k <= trail; ++k)
        {
            const std::size_t at = i + (std::size_t) k;
            if (at >= size || (bytes[at] & 0xc0u) != 0x80u)
                good = false;
            else
                code = (code << 6) | (bytes[at] & 0x3fu);
        }
        good = good && code >= smallest && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);

        if (good)
        {
            out.append (reinterpret_cast<const char*> (bytes + i), (std::size_t) trail + 1);
            i += (std::size_t) trail + 1;
        }
        else
        {
            out.append ("\xef\xbf\xbd");
            ++i;
        }
    }
    return juce::String::fromUTF8 (out.data(), (int) out.size());
}

juce::String textOfFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};
    juce::MemoryBlock block;
    if (! file.loadFileAsData (block))
        return {};
    return textOfBytes (block.getData(), block.getSize());
}

namespace
{
/** Deeper than anything the instrument writes; JUCE reads and frees XML recursively, so a
    document nested thousands of levels deep would overflow the stack. */
constexpr int kDeepest = 256;

/** True when the tags of text may nest deeper than kDeepest (an upper bound of the depth). */
bool nestsTooDeep (const juce::String& text)
{
    int depth = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const auto next = p[1];
        if (c == '<' && next == '/')
            --depth;
        else if (c == '<' && next != '?' && next != '!' && ++depth > kDeepest)
            return true;
        else if (c == '/' && next == '>')
            --depth;
    }
    return false;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    if (nestsTooDeep (text))
        return {};

    juce::String kept;
    int from = 0;
    for (;;)
    {
        const int open = text.indexOf (from, "<?");
        const int close = open < 0 ? -1 : text.indexOf (open + 2, "?>");
        if (close < 0)
        {
            kept += text.substring (from);
            break;
        }
        kept += text.substring (from, open);
        from = close + 2;
    }
    if (kept.isEmpty())
        return {};
    return juce::parseXML (kept);
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
{
    return parseXmlText (textOfFile (file));
}

} // namespace oruk::quarin
