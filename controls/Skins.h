#pragma once
// The three skins: twelve colours with fixed roles each, and which one is in force.
#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace oruk::quarin
{
enum class Skin : int
{
    oruk = 0,  // plain headings
    space = 1, // the initial skin
    jet = 2
};

/** Entries: 0 window, 1 panel, 2 outline, 3 dark fill, 4 field, 5 spare, 6 line,
    7 dim text, 8 text, 9 cool accent, 10 gold accent, 11 deep gold. ARGB, opaque. */
struct Palette
{
    std::uint32_t colours[12];
    bool displayHeadings;

    juce::Colour operator[] (int entry) const { return juce::Colour (colours[entry]); }
    /** The entry with its alpha byte replaced. */
    juce::Colour withAlpha (int entry, std::uint8_t alpha) const
    {
        return juce::Colour ((colours[entry] & 0x00ffffffu) | ((std::uint32_t) alpha << 24));
    }
};

/** The skin in force. Message thread only: painters read it when they paint. */
Skin& currentSkin();

/** 1 gives NOCHE, 2 AZABACHE, anything else ORUK. Lives as long as the program. */
const Palette& getPalette (Skin skin);
} // namespace oruk::quarin

namespace oruk::legible
{
/** A colour of the foreground's hue that reaches `ratio` (WCAG contrast) against the
    background: lighter over dark backgrounds, darker over light ones; always opaque. */
juce::Colour reach (juce::Colour foreground, juce::Colour background, float ratio);

/** WCAG 2.0 relative luminance of an 8-bit colour (alpha ignored). */
float luminance (juce::Colour c);
/** (lighter + 0.05) / (darker + 0.05). */
float contrast (juce::Colour a, juce::Colour b);
} // namespace oruk::legible
