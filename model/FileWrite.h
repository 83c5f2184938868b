#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace oruk::quarin
{

/** The one way the instrument replaces a file of its own: the bytes go into a new file
    beside it, which is written, checked to hold exactly those bytes, synced to the disk
    and only then renamed over the old one. On any failure (a full disk, a quota, a size
    limit, a folder that cannot be written) the new file is deleted, the old one stays
    as it was, and the result says why, in capitals for the status line. A symbolic link
    stays a link: the file it points to is the one replaced. JUCE's own writer reports a
    last write that fell short as success and then renames the cut file into place. */
juce::Result writeWholeFile (const juce::File& file, const void* data, std::size_t size);

/** The text as UTF-8, through writeWholeFile. */
juce::Result writeWholeFile (const juce::File& file, const juce::String& text);

/** The element as an XML document (as XmlElement::writeTo writes it), through writeWholeFile. */
juce::Result writeWholeFile (const juce::File& file, const juce::XmlElement& xml);

} // namespace oruk::quarin
