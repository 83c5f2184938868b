/*
 * Turns a skin palette into opaque drawing colours, with one entry, the dark fill, also deciding
 * whether the picture counts as bright. That flag must be set before the warm and cool tones,
 * which are chosen by it.
 */
#include "scene/Ink.h"

#include <cmath>

namespace oruk::anima
{
bool Ink::isBright (juce::Colour background)
{
    // The weights add up to 1, so a grey scores its own level: 128 of 255 gives 0.502 and is
    // bright, 127 gives 0.498 and is not.
    const float r = background.getFloatRed(), g = background.getFloatGreen(), b = background.getFloatBlue();
    return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * b * b) > 0.5f;
}

Ink Ink::fromPalette (const oruk::quarin::Palette& palette)
{
    Ink ink;
    ink.dark = palette[3].withAlpha ((juce::uint8) 255);
    ink.text = palette[8].withAlpha ((juce::uint8) 255);
    ink.gold = palette[10].withAlpha ((juce::uint8) 255);
    ink.accent = palette[9].withAlpha ((juce::uint8) 255);
    ink.light = isBright (palette[3]);
    ink.warm = juce::Colour (ink.light ? 0xffc42e26u : 0xffff3a4au);
    ink.cool = juce::Colour (ink.light ? 0xff147896u : 0xff3ae6ffu);
    ink.amber = juce::Colour (0xffe8a456u);
    return ink;
}
} // namespace oruk::anima
