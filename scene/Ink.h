#pragma once
// The window picture's colours, taken from the skin in force at every paint, and its
// engraved text plates.
#include <juce_graphics/juce_graphics.h>

#include "controls/Skins.h"

namespace oruk::anima
{
struct Ink
{
    juce::Colour dark { 0xff07090cu };
    juce::Colour text { 0xffdfe4e8u };
    juce::Colour gold { 0xffdcc58eu };
    juce::Colour accent { 0xffff5a4eu };
    juce::Colour warm { 0xffff3a4au };
    juce::Colour cool { 0xff3ae6ffu };
    /** The picture's background is bright: light is drawn by its colour, not by addition. */
    bool light = false;
    juce::Colour amber { 0xffe8a456u };

    /** The picture's colours for a palette: its dark fill, text and accents made opaque,
        and deeper warm and cool tones over a bright background. */
    static Ink fromPalette (const oruk::quarin::Palette& palette);

    /** Perceived brightness above one half (weights 0.241, 0.691, 0.068 on squared components). */
    static bool isBright (juce::Colour background);
};

namespace plates
{
/** One line of text on a dark box. x is the text's left end (its right end when
    rightAligned) and y its foot: the box runs from y - height + 1 to y + 4. The font is
    raised to at least 14 px (10 px when small); dim draws the text 35 % of the way
    towards the dark ink, kept readable at a contrast of 3, otherwise 5. Empty text draws nothing. */
void plate (juce::Graphics& g, const juce::String& text, float x, float y, juce::Font font, const Ink& ink,
            bool rightAligned, bool dim, bool small);

/** The text split at its spaces into at most maxLines lines no wider than maxWidth in
    font, the two-line split balanced; empty when it does not fit. Words stay whole. */
juce::StringArray wrap (const juce::String& text, const juce::Font& font, float maxWidth, int maxLines);

/** A dimmed small plate fitted into the room between left and right (its right end), its
    last line's foot at y: one line, else two, else two squeezed down to 80 % of their
    width, else as many lines as the words need. No word is cut. */
void fittedPlate (juce::Graphics& g, const juce::String& text, float left, float right, float y, juce::Font font,
                  const Ink& ink);

/** The colour plate() writes its text in. */
juce::Colour textColour (const Ink& ink, bool dim);
} // namespace plates
} // namespace oruk::anima
