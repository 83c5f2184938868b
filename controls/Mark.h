#pragma once
// The hand-drawn capitals: letters stroked from centre-lines on a 48-unit cap height,
// the Spanish accent marks and the slashed O, and the emblem beside the word mark.
#include <juce_graphics/juce_graphics.h>

#include <set>

namespace oruk::mark
{
/** One letter in letter units: cap line y = 6, baseline y = 54, y downward. */
struct Glyph
{
    juce::Path path;    // centre-lines, stroked, never filled
    float advance = 34; // origin to the next letter's origin
    float extent = 61;  // origin to the right edge of the ink (for a word's last letter)
};

/** `ink` for plain letters and the emblem's lines; `accent` for highlighted letters,
    accent marks and the emblem's half disc. */
struct Colours
{
    juce::Colour ink;
    juce::Colour accent;
};

/** The colour of the flourish at the first E, drawn at 85 % alpha whatever its own. */
struct Hand
{
    Hand (juce::Colour c = {}) : colour (c) {}
    juce::Colour colour;
};

/** The letter a code point is measured and drawn as: an accented capital (Á É Í Ñ Ó Ø Ú)
    as its base letter, a to z as capitals, anything else (lower-case accented letters
    among them) as it is. */
int baseLetter (int c);

/** The letter for a capital A..Z; anything else is a blank 34 units wide. */
Glyph glyph (wchar_t c);

/** The accent stroke of Á, É, Í, Ó, Ú, Ñ or Ø in its base letter's units; empty otherwise. */
juce::Path markOf (wchar_t c);

/** The width of the text in letter units (pixels = units × size / 48). */
float wordUnits (const juce::String& text);

/** Draws the text with its left edge at x and its baseline at y, cap height `size`
    pixels. `highlighted` holds code point indices drawn in the accent colour;
    `markLast` adds the last letter when the word carries no accent mark; `flourishE`
    draws the hand's flourish at the first plain E. Returns the width in pixels. */
float word (juce::Graphics& g, const juce::String& text, float x, float y, float size, Colours colours, Hand hand,
            bool markLast, std::set<int> highlighted, bool flourishE);

/** The emblem (concentric arches in a rounded frame) in the largest square centred
    in `bounds`. */
void symbol (juce::Graphics& g, juce::Rectangle<float> bounds, Colours colours, Hand hand, bool);
} // namespace oruk::mark
