#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace oruk::quarin
{

/** Text of bytes from outside: UTF-16 with its byte-order mark as JUCE decodes it, anything
    else as UTF-8 (a leading mark skipped) made well formed, each ill-formed sequence read as
    U+FFFD, ending at the first zero byte. JUCE's XML parser and string functions take
    malformed UTF-8 as it comes and can then loop or read past the text's end. */
juce::String textOfBytes (const void* data, std::size_t size);

/** The text of a file through textOfBytes; empty when it cannot be read. */
juce::String textOfFile (const juce::File& file);

/** The document element of XML text, or null when it is not XML or nests deeper than 256
    levels (JUCE's reader is recursive). Processing instructions ("<?...?>") are left out
    first: none of the instrument's files carries one beyond the declaration, and JUCE's
    parser never ends on one inside an element followed by text. */
std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

/** The document element of a file's XML text (through textOfFile and parseXmlText), or null
    when it is missing or not XML. */
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);

} // namespace oruk::quarin
