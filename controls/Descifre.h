#pragma once
// Captions that decipher into place: each letter runs through signs, two digits and its
// katakana before it settles, the letters starting one after another from the left.
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace oruk::descifre
{
/** The program-wide switch; when off, a caption shows its text at once. */
bool& enabled();

/** The scramble signs: Ø · : / + × = # % ° * < > */
const juce::Array<int>& marks();
/** 0 to 9. */
const juce::Array<int>& digits();

/** The katakana a letter shows before it settles (a..z count as capitals), 0 for none. */
int kanaOf (int codePoint);

/** The embedded katakana subset; null when it cannot be made (tried once per run). */
juce::Typeface::Ptr kanaTypeface();

/** True for the katakana block, the code points the letters' own typefaces lack. */
bool isKana (int codePoint);

/** A caption's shown text on one line from x = 0 on the baseline y = 0: the katakana in
    `kanaTypeface()` and everything else in `font`, both at the font's height, scale and
    kerning. */
juce::GlyphArrangement arrange (const juce::String& shown, const juce::Font& font);

/** The width `arrange` gives the text. */
float widthOf (const juce::String& shown, const juce::Font& font);

/** Draws a caption's shown text on one line in the current colour, placed in `area` by
    `justification` (vertically by the letters' font), squeezed down to
    `minimumHorizontalScale` when it is wider. Text without katakana goes through
    `Graphics::drawFittedText` as before. */
void draw (juce::Graphics& g, const juce::String& shown, const juce::Font& font, juce::Rectangle<float> area,
           juce::Justification justification, float minimumHorizontalScale = 1.0f);

namespace kana
{
/** The embedded TrueType subset holding the katakana of `kanaOf`. */
extern const char* const data;
extern const int size;

/** A typeface from TrueType bytes; null when they are no font or draw no ア. */
juce::Typeface::Ptr load (const void* bytes, size_t numBytes);
} // namespace kana

/** A caption. The caller passes the time (the high-resolution millisecond counter) to
    both operations; the object keeps no clock of its own. */
class Text
{
public:
    struct Cell
    {
        int letter = 0;          // the code point the cell settles on
        double start = 0;        // when it begins to step through its frames
        juce::Array<int> frames; // shown in turn, 95 ms each; the last is `letter`
    };

    /** Stores the text and, when deciphering is on and the text is not empty, starts a
        new animation at `nowMs`. */
    void set (const juce::String& newText, double nowMs);

    /** What to draw at `nowMs`. */
    juce::String shown (double nowMs) const;

    juce::String text;
    std::vector<Cell> cells;
    double end = 0;
};
} // namespace oruk::descifre
