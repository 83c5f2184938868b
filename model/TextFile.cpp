#include "model/TextFile.h"

#include "model/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oruk::quarin
{

std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, std::size_t maxBytes)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return {};
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info
    {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size < 0
        || (std::uint64_t) info.st_size > (std::uint64_t) maxBytes)
    {
        ::close (fd);
        return {};
    }

    juce::MemoryBlock block ((size_t) info.st_size);
    size_t done = 0;
    while (done < block.getSize())
    {
        const auto got = ::read (fd, static_cast<char*> (block.getData()) + done, block.getSize() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += (size_t) got;
    }
    ::close (fd);
    block.setSize (done);
    return block;
}

namespace
{
/** The bytes as well-formed UTF-8, ending at the first zero byte. */
std::string wellFormedUtf8 (const std::uint8_t* bytes, std::size_t size)
{
    std::size_t i = 0;
    std::string out;
    out.reserve (size);
    while (i < size && bytes[i] != 0)
    {
        const auto sequence = utf8::readSequence (bytes, size, i);
        if (sequence.good)
        {
            out.append (reinterpret_cast<const char*> (bytes + i), sequence.length);
            i += sequence.length;
        }
        else
        {
            out.append ("\xef\xbf\xbd");
            ++i;
        }
    }
    return out;
}
} // namespace

juce::String textOfBytes (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    if (bytes == nullptr || size == 0)
        return {};

    std::string utf8;
    if (size >= 2 && ((bytes[0] == 0xff && bytes[1] == 0xfe) || (bytes[0] == 0xfe && bytes[1] == 0xff)))
    {
        // JUCE passes lone surrogates of UTF-16 on into its UTF-8: made well formed as well.
        const auto decoded = juce::String::createStringFromData (data, (int) std::min<std::size_t> (size, 1u << 30));
        utf8 = wellFormedUtf8 (reinterpret_cast<const std::uint8_t*> (decoded.toRawUTF8()), decoded.getNumBytesAsUTF8());
    }
    else
    {
        const std::size_t skip = size >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf ? 3 : 0;
        utf8 = wellFormedUtf8 (bytes + skip, size - skip);
    }
    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
}

juce::String textOfFile (const juce::File& file)
{
    const auto block = readRegularFile (file);
    if (! block.has_value())
        return {};
    return textOfBytes (block->getData(), block->getSize());
}

namespace
{
/** Deeper than anything the instrument writes; JUCE reads and frees XML recursively, so a
    document nested thousands of levels deep would overflow the stack. */
constexpr int kDeepest = 256;

bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == ':' || c == '.';
}

int digitValue (char c, bool hex) noexcept
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/** The length of the reference starting with the "&" at s[at], or 0 when it is not one of
    those JUCE reads exactly as written: one of the five named ones, or a character number
    of a real character, ended by ";". JUCE's reader steps past the end of the text on an
    unfinished one and would expand any other name from a DTD. */
std::size_t referenceLength (const std::string& s, std::size_t at)
{
    std::size_t j = at + 1;
    if (j < s.size() && s[j] == '#')
    {
        ++j;
        const bool hex = j < s.size() && (s[j] == 'x' || s[j] == 'X');
        if (hex)
            ++j;
        std::uint32_t code = 0;
        int digits = 0;
        for (; j < s.size() && digits <= 7; ++j, ++digits)
        {
            const int value = digitValue (s[j], hex);
            if (value < 0)
                break;
            code = code * (hex ? 16u : 10u) + (std::uint32_t) value;
        }
        if (digits == 0 || digits > 7 || j >= s.size() || s[j] != ';')
            return 0;
        if (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return 0;
        return j + 1 - at;
    }
    for (const char* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (s.compare (j, std::strlen (name), name) == 0)
            return 1 + std::strlen (name);
    return 0;
}

/** The text JUCE's parser is given, processing instructions left out; nothing when the text
    is not of the plain kind described with parseXmlText. Every element JUCE would open is
    counted here, so its recursion stays within kDeepest. */
std::optional<std::string> checkedXml (const std::string& s)
{
    const std::size_t n = s.size();
    std::string out;
    out.reserve (n);
    int depth = 0;
    std::size_t i = 0;
    auto startsAt = [&s] (std::size_t k, const char* what) { return s.compare (k, std::strlen (what), what) == 0; };
    auto keepUpTo = [&] (const char* end, std::size_t from, bool keep) {
        const auto found = s.find (end, from);
        if (found == std::string::npos)
            return false;
        const auto next = found + std::strlen (end);
        if (keep)
            out.append (s, i, next - i);
        i = next;
        return true;
    };

    while (i < n)
    {
        const char c = s[i];
        if (c == '&')
        {
            const auto length = referenceLength (s, i);
            if (length == 0)
                return {};
            out.append (s, i, length);
            i += length;
            continue;
        }
        if (c != '<')
        {
            out.push_back (c);
            ++i;
            continue;
        }

        if (startsAt (i, "<?"))
        {
            if (! keepUpTo ("?>", i + 2, false))
                return {};
            continue;
        }
        if (startsAt (i, "<!--"))
        {
            if (! keepUpTo ("-->", i + 4, true))
                return {};
            continue;
        }
        if (startsAt (i, "<![CDATA["))
        {
            if (! keepUpTo ("]]>", i + 9, true))
                return {};
            continue;
        }
        if (startsAt (i, "<!"))
            return {}; // a DOCTYPE, an entity or any other declaration
        if (startsAt (i, "</"))
        {
            if (! keepUpTo (">", i + 2, true))
                return {};
            depth = std::max (depth - 1, 0);
            continue;
        }

        // A start tag: a name, attributes name="value" or name='value', then "/>" or ">".
        std::size_t j = i + 1;
        auto name = [&] {
            const auto from = j;
            while (j < n && isNameChar (s[j]))
                ++j;
            return j > from;
        };
        auto spaces = [&] {
            const auto from = j;
            while (j < n && isSpace (s[j]))
                ++j;
            return j > from;
        };
        if (! name())
            return {};
        for (;;)
        {
            const bool spaced = spaces();
            if (j >= n)
                return {};
            if (s[j] == '>')
            {
                ++j;
                if (++depth > kDeepest)
                    return {};
                break;
            }
            if (s[j] == '/')
            {
                if (j + 1 >= n || s[j + 1] != '>')
                    return {};
                j += 2;
                break;
            }
            if (! spaced || ! name())
                return {};
            spaces();
            if (j >= n || s[j] != '=')
                return {};
            ++j;
            spaces();
            if (j >= n || (s[j] != '"' && s[j] != '\''))
                return {};
            const char quote = s[j++];
            while (j < n && s[j] != quote)
            {
                if (s[j] != '&')
                {
                    ++j;
                    continue;
                }
                const auto length = referenceLength (s, j);
                if (length == 0)
                    return {};
                j += length;
            }
            if (j >= n)
                return {};
            ++j;
        }
        out.append (s, i, j - i);
        i = j;
    }
    return out;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    const auto checked = checkedXml (text.toStdString());
    if (! checked.has_value() || checked->empty())
        return {};
    return juce::parseXML (juce::String::fromUTF8 (checked->data(), (int) checked->size()));
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file)
{
    return parseXmlText (textOfFile (file));
}

namespace
{
/** Text JUCE's own parser may be given as it is: it reads through the shared step, and
    holds no processing instruction beyond a leading declaration (the shared step leaves
    those out; JUCE's parser may never end on one). */
bool juceReadsAsIs (const juce::String& text)
{
    const int first = text.indexOf ("<?");
    if (first >= 0 && (text.substring (0, first).trim().isNotEmpty() || text.indexOf (first + 2, "<?") >= 0))
        return false;
    return parseXmlText (text) != nullptr;
}

/** A stored settings document JUCE's reader may see: exactly the well-formed UTF-8 the
    shared step reads (JUCE decodes the raw bytes itself), its tag, and every value that
    JUCE parses as XML when it is read or saved again checked as well. */
bool settingsReadable (const juce::File& file)
{
    const auto bytes = readRegularFile (file);
    if (! bytes.has_value())
        return false;
    const auto text = textOfBytes (bytes->getData(), bytes->getSize());
    if (text.getNumBytesAsUTF8() != bytes->getSize() || std::memcmp (text.toRawUTF8(), bytes->getData(), bytes->getSize()) != 0
        || ! juceReadsAsIs (text))
        return false;
    const auto xml = parseXmlText (text);
    if (xml == nullptr || ! xml->hasTagName ("PROPERTIES"))
        return false;
    for (const auto* value : xml->getChildWithTagNameIterator ("VALUE"))
    {
        const auto stored = value->getStringAttribute ("val");
        if (stored.trimStart().startsWithChar ('<') && ! juceReadsAsIs (stored))
            return false;
    }
    return true;
}
} // namespace

bool setAsideUnreadableSettings (const juce::File& file)
{
    if (! file.exists() || settingsReadable (file))
        return true;
    auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
    if (aside.exists())
        aside = aside.getNonexistentSibling (false);
    return std::rename (file.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) == 0;
}

} // namespace oruk::quarin
