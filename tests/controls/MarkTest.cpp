#include "controls/Mark.h"

#include <gtest/gtest.h>

#include <set>

namespace mark = oruk::mark;

namespace
{
const juce::Colour kInk (0xFFFF0000u), kAccent (0xFF0000FFu), kHand (0xFF00FF00u);

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// A transparent canvas with letters drawn at size 48 (one pixel per letter unit), the
// baseline at y = 80, starting at x = 10.
struct Canvas
{
    juce::Image image { juce::Image::ARGB, 600, 120, true };

    float draw (const juce::String& text, bool markLast, std::set<int> lit, bool flourishE, float size = 48)
    {
        juce::Graphics g (image);
        return mark::word (g, text, 10, 80, size, { kInk, kAccent }, kHand, markLast, std::move (lit), flourishE);
    }

    // Pixels in letter-unit box [x0, x1) x [y0, y1) of the word that match a test.
    template <typename Test>
    int count (float x0, float x1, float y0, float y1, Test test) const
    {
        int n = 0;
        for (int y = juce::jmax (0, (int) (80 + y0 - 54)); y < juce::jmin (image.getHeight(), (int) (80 + y1 - 54)); ++y)
            for (int x = juce::jmax (0, (int) (10 + x0)); x < juce::jmin (image.getWidth(), (int) (10 + x1)); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++n;
        return n;
    }
};

bool isAccent (juce::Colour c) { return c.getAlpha() > 128 && c.getBlue() > 128 && c.getRed() < 100; }
bool isInk (juce::Colour c) { return c.getAlpha() > 128 && c.getRed() > 128 && c.getBlue() < 100; }
bool isHand (juce::Colour c) { return c.getAlpha() > 60 && c.getGreen() > 128 && c.getRed() < 100; }
} // namespace

TEST (Lettering, WidthsInLetterUnits)
{
    const struct
    {
        const char* text;
        float units;
    } cases[] = {
        { "", 0 },
        { "I", 11 },
        { "IT", 24 + 63 },
        { "A", 61 },
        { "A ", 74 + 61 },
        { "A B", 74 + 34 + 61 },
        { "AB", 74 + 61 },
        { "Q", 63 },
        { "W", 65 },
        { "luz", 74 + 74 + 61 }, // a..z count as capitals
        { "\xc3\xa9"
          "A",
          34 + 61 }, // a lower-case accented letter is a blank
        { "7", 61 }, // so is anything without a letter
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (mark::wordUnits (utf8 (c.text)), c.units) << c.text;

    EXPECT_FLOAT_EQ (mark::wordUnits (utf8 ("\xc3\x89TER")), mark::wordUnits ("ETER"));
    EXPECT_FLOAT_EQ (mark::wordUnits (utf8 ("A\xc3\x91O")), mark::wordUnits ("ANO"));
    EXPECT_FLOAT_EQ (mark::wordUnits (utf8 ("\xc3\x98")), mark::wordUnits ("O"));
}

TEST (Lettering, GlyphsAndMarks)
{
    for (wchar_t c = L'A'; c <= L'Z'; ++c)
    {
        const auto g = mark::glyph (c);
        ASSERT_FALSE (g.path.isEmpty()) << (char) c;
        const auto box = g.path.getBounds();
        EXPECT_GE (box.getX(), 2.0f) << (char) c;
        EXPECT_LE (box.getRight(), 60.0f) << (char) c;
        EXPECT_GE (box.getY(), 6.0f) << (char) c;
        EXPECT_LE (box.getBottom(), c == L'Q' ? 60.0f : 54.0f) << (char) c;
        EXPECT_GT (g.advance, box.getRight() - 1) << (char) c;
    }
    for (wchar_t c : { L' ', L'a', L'7', (wchar_t) 0xC9, (wchar_t) 0x30A2 })
    {
        const auto g = mark::glyph (c);
        EXPECT_TRUE (g.path.isEmpty());
        EXPECT_FLOAT_EQ (g.advance, 34);
        EXPECT_FLOAT_EQ (g.extent, 61);
    }

    for (int c : { 0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xD1, 0xD8 })
        EXPECT_FALSE (mark::markOf ((wchar_t) c).isEmpty()) << c;
    for (int c : { (int) 'E', (int) 'e', 0xE9, 0xF1, 0xF8, 0xC0 })
        EXPECT_TRUE (mark::markOf ((wchar_t) c).isEmpty()) << c;

    // Acute marks sit above the cap line; the slash crosses the letter.
    EXPECT_LT (mark::markOf ((wchar_t) 0xC9).getBounds().getBottom(), 6.0f);
    EXPECT_LT (mark::markOf ((wchar_t) 0xCD).getBounds().getRight(), mark::markOf ((wchar_t) 0xC1).getBounds().getX());
    EXPECT_GT (mark::markOf ((wchar_t) 0xD8).getBounds().getBottom(), 54.0f);
}

TEST (Lettering, MarkLastHighlightsTheLastLetterOfAWordWithoutAccents)
{
    Canvas luz;
    luz.draw ("LUZ", true, {}, false);
    EXPECT_GT (luz.count (148, 148 + 61, 6, 54, isAccent), 100) << "the Z is in the accent colour";
    EXPECT_EQ (luz.count (148, 148 + 61, 6, 54, isInk), 0);
    EXPECT_EQ (luz.count (0, 140, 0, 60, isAccent), 0);
    EXPECT_GT (luz.count (0, 61, 6, 54, isInk), 100);

    // Ñ carries a mark, so nothing is highlighted: only the tilde, above the cap line, is accent.
    Canvas year;
    year.draw (utf8 ("A\xc3\x91O"), true, {}, false);
    EXPECT_EQ (year.count (0, 300, 10, 54, isAccent), 0);
    EXPECT_GT (year.count (74, 74 + 61, -16, 4, isAccent), 20) << "the tilde";
    EXPECT_GT (year.count (148, 148 + 61, 6, 54, isInk), 100);

    // An explicit set lights the letters it names.
    Canvas lit;
    lit.draw ("ORUK", false, { 1, 3 }, false);
    EXPECT_EQ (lit.count (0, 61, 6, 54, isAccent), 0);
    EXPECT_GT (lit.count (74, 74 + 61, 6, 54, isAccent), 100);
    EXPECT_EQ (lit.count (148, 148 + 61, 6, 54, isAccent), 0);
    EXPECT_GT (lit.count (222, 222 + 61, 6, 54, isAccent), 100);
}

TEST (Lettering, FlourishMarksTheFirstPlainE)
{
    // SERENE: letters at 0, 74, 148, 222, 296, 370; the flourish hangs 14 units below the
    // baseline of the second letter only.
    Canvas serene;
    serene.draw ("SERENE", false, {}, true);
    EXPECT_GT (serene.count (74, 74 + 20, 56, 68, isHand), 5);
    EXPECT_EQ (serene.count (222, 600, 55, 70, isHand), 0);
    EXPECT_EQ (serene.count (0, 74, 55, 70, isHand), 0);

    // É is not a plain E: the flourish goes to the later E.
    Canvas eter;
    eter.draw (utf8 ("\xc3\x89TER"), false, {}, true);
    EXPECT_EQ (eter.count (0, 74, 55, 70, isHand), 0);
    EXPECT_GT (eter.count (146, 146 + 20, 56, 68, isHand), 5);

    Canvas none;
    none.draw ("LUZ", false, {}, true);
    EXPECT_EQ (none.count (0, 600, -60, 70, isHand), 0);

    Canvas off;
    off.draw ("SERENE", false, {}, false);
    EXPECT_EQ (off.count (0, 600, -60, 70, isHand), 0);
}

TEST (Lettering, StrokeWidthFollowsTheSizeWithAFloor)
{
    // Coverage summed across one row of an I's stem is the stroke width in pixels.
    auto stemWidth = [] (float size) {
        juce::Image image (juce::Image::ARGB, 60, 120, true);
        juce::Graphics g (image);
        mark::word (g, "I", 20, 100, size, { kInk, kAccent }, kHand, false, {}, false);
        const int row = 100 - juce::roundToInt (24 * size / 48);
        float sum = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, row).getFloatAlpha();
        return sum;
    };
    EXPECT_NEAR (stemWidth (48), 6.4f, 0.15f);
    EXPECT_NEAR (stemWidth (96), 12.8f, 0.2f);
    EXPECT_NEAR (stemWidth (4), 1.0f, 0.1f);
}

TEST (Lettering, ReturnedWidthIsTheMeasuredWidthWhateverTheHighlights)
{
    for (float size : { 12.0f, 48.0f, 30.5f })
        for (bool markLast : { false, true })
        {
            Canvas c;
            EXPECT_FLOAT_EQ (c.draw (utf8 ("ORUK QUARIN \xc3\x89"), markLast, { 0, 2 }, true, size),
                             mark::wordUnits (utf8 ("ORUK QUARIN \xc3\x89")) * size / 48);
        }
    Canvas empty;
    EXPECT_FLOAT_EQ (empty.draw ({}, true, {}, true), 0.0f);
}

namespace
{
// The emblem in an image of its own side, ink red and accent blue.
juce::Image emblem (int side)
{
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    mark::symbol (g, juce::Rectangle<float> ((float) side, (float) side), { kInk, kAccent }, kHand, false);
    return image;
}

float alphaIn (const juce::Image& image, juce::Rectangle<int> area)
{
    float sum = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getFloatAlpha();
    return sum;
}

// Share of points along the outer arch (away from the central gap) that carry ink.
float outerArchCover (const juce::Image& image, float u)
{
    int covered = 0, total = 0;
    for (float a = -1.4f; a <= 1.4f; a += 0.005f)
    {
        if (std::abs (a) < 0.15f)
            continue;
        const float x = u * (50 + 30 * std::sin (a)), y = u * (53 - 30 * std::cos (a));
        ++total;
        if (image.getPixelAt ((int) x, (int) y).getAlpha() > 40)
            ++covered;
    }
    return (float) covered / (float) total;
}
} // namespace

TEST (Lettering, EmblemDetailFollowsItsSize)
{
    // u = 0.5: frame, the two outer arches and the heart; no inner arch, no spine.
    {
        const auto image = emblem (50);
        const float u = 0.5f;
        EXPECT_GT (image.getPixelAt (juce::roundToInt (15 * u), juce::roundToInt (50 * u)).getAlpha(), 100) << "frame";
        EXPECT_GT (image.getPixelAt (juce::roundToInt (50 * u), juce::roundToInt (50 * u)).getBlue(), 100) << "heart";
        EXPECT_GT (outerArchCover (image, u), 0.7f) << "solid outer arch";
        EXPECT_GT (alphaIn (image, { 8, 11, 2, 2 }) + alphaIn (image, { 9, 13, 2, 2 }), 0.1f) << "radius 23 arch";
        // The inner arch would pass (39.4, 42.4) in emblem units.
        EXPECT_LT (alphaIn (image, { 19, 20, 2, 2 }), 0.05f) << "no inner arch";
        // Below the arches' centre, the central gap holds nothing but the spine.
        EXPECT_LT (alphaIn (image, { 24, 29, 2, 9 }), 0.05f) << "no spine";
    }
    // u = 1: the inner arch and the spine appear; the outer arch is still solid.
    {
        const auto image = emblem (100);
        EXPECT_GT (alphaIn (image, { 38, 41, 3, 3 }), 0.2f) << "inner arch";
        EXPECT_GT (alphaIn (image, { 48, 58, 4, 16 }), 3.0f) << "spine";
        // In the gap (pixels 49 and 50), each row above the centre holds no more than a
        // row of the spine below it: the arches and the heart stop at the gap.
        const float spineRow = alphaIn (image, { 49, 66, 2, 1 });
        for (int y = 20; y < 53; ++y)
            EXPECT_LT (alphaIn (image, { 49, y, 2, 1 }), spineRow + 0.05f) << y;
        EXPECT_GT (outerArchCover (image, 1.0f), 0.9f);
    }
    // From u = 1.2 the outer arch is dashed.
    {
        const auto image = emblem (150);
        const float cover = outerArchCover (image, 1.5f);
        EXPECT_GT (cover, 0.1f);
        EXPECT_LT (cover, 0.7f);
    }
}
