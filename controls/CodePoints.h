#pragma once
// Reads a text as Unicode code points, the unit the lettering and the captions count in.
#include <juce_core/juce_core.h>

#include <vector>

namespace oruk::utf8
{
/** The code points of the text's UTF-8 bytes; a malformed sequence reads as U+FFFD. */
std::vector<int> codePoints (const juce::String& text);

/** A text made of the given code points. */
juce::String fromCodePoints (const std::vector<int>& points);
} // namespace oruk::utf8
