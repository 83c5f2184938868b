#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace oruk::quarin
{

/** Larger than any text file the instrument writes by far. */
constexpr std::size_t kLargestTextFile = std::size_t (1) << 24;

/** The bytes of a regular file of at most maxBytes, or nothing. Anything else (a FIFO, a
    device, a directory, a link to one) is never read: a FIFO would wait for a writer and a
    device like /dev/zero never ends. */
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, std::size_t maxBytes = kLargestTextFile);

/** Text of bytes from outside: UTF-16 with its byte-order mark as JUCE decodes it, anything
    else as UTF-8 (a leading mark skipped), made well formed, each ill-formed sequence read
    as U+FFFD, ending at the first zero byte. JUCE's XML parser and string functions take
    malformed UTF-8 as it comes and can then loop or read past the text's end. */
juce::String textOfBytes (const void* data, std::size_t size);

/** The text of a regular file through textOfBytes; empty when it cannot be read. */
juce::String textOfFile (const juce::File& file);

/** The document element of XML text, or null when it is not XML of the plain kind the
    instrument writes. JUCE's parser is recursive, expands entities recursively, reads
    DTDs (even from files they name) and loops or reads past the text on some malformed
    input, so the text is checked first: elements nest at most 256 levels deep (counted
    from real tags only, not from quoted values, text, comments or CDATA), tags and
    attributes are well formed, every "&" starts a complete reference, and a DOCTYPE or
    any other "<!" declaration is refused. Processing instructions ("<?...?>") are left
    out: none of the instrument's files carries one beyond the declaration, and JUCE's
    parser never ends on one inside an element followed by text. */
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

/** The document element of a file's XML text (through textOfFile and parseXmlText), or null
    when it is missing or not XML. */
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);

/** Makes a settings file in JUCE's PropertiesFile XML form safe for JUCE's own reader, which
    parses it (and later each value that looks like XML) with JUCE's parser alone: a file
    that is not a regular file of well-formed settings through parseXmlText is renamed
    aside ("<name>.unreadable", a link itself and not its target), so the caller starts
    from defaults. False when such a file could not be moved: it must not be read. */
bool setAsideUnreadableSettings (const juce::File& file);

} // namespace oruk::quarin
