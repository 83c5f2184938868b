#pragma once
// The window picture's colour set and its engraved text plates.
#include <juce_graphics/juce_graphics.h>

namespace oruk::anima
{
/** Rebuilt from the current skin's palette at every paint. */
struct Ink
{
    juce::Colour dark { 0xff07090c };
    juce::Colour text { 0xffdfe4e8 };
    juce::Colour gold { 0xffdcc58e };
    juce::Colour accent { 0xffff5a4e };
    juce::Colour warm { 0xffff3a4a };
    juce::Colour cool { 0xff3ae6ff };
    bool light = false; // the background is bright
    juce::Colour amber { 0xffe8a456 };
};

namespace plates
{
/** One text plate with its foot at y; x is the text's left end, or its right end when
    rightAligned. */
void plate (juce::Graphics& g, const juce::String& text, float x, float y, juce::Font font,
            const Ink& ink, bool rightAligned, bool dim, bool small);
} // namespace plates
} // namespace oruk::anima
