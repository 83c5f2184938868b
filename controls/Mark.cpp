/*
 * Draws words in a stroked capital alphabet, and a separate emblem. Letters are centreline paths
 * in units where capitals stand between y = 6 and y = 54, parsed once into a table from which
 * glyph() hands out copies. word() splits the text into code points, finds each base shape through
 * baseLetter() and glyph(), strokes it, and then adds the accent markOf() gives for the character
 * as written. symbol() uses none of this and draws on a 100-unit grid fitted into its bounds.
 */
#include "controls/Mark.h"

#include "controls/CodePoints.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace oruk::mark
{
namespace
{
// Builds a path from "M x,y L x,y C x1,y1 x2,y2 x,y Z" notation.
juce::Path parse (const char* strokes)
{
    // Coordinates are absolute, and each segment needs its own letter: in "L 1,2 3,4" the 3 and 4
    // match no operation and are skipped. Numbers missing at the end read as 0, because a
    // StringArray index out of range gives an empty string.
    juce::Path path;
    juce::StringArray tokens;
    tokens.addTokens (juce::String (strokes).replaceCharacter (',', ' '), " ", "");
    tokens.removeEmptyStrings();

    int i = 0;
    auto number = [&] { return tokens[i++].getFloatValue(); };
    while (i < tokens.size())
    {
        const auto op = tokens[i++];
        if (op == "M")
        {
            // Separate variables fix the reading order. As arguments of one call, the number()
            // calls could run in any order and mix up the coordinates.
            const float x = number(), y = number();
            path.startNewSubPath (x, y);
        }
        else if (op == "L")
        {
            const float x = number(), y = number();
            path.lineTo (x, y);
        }
        else if (op == "C")
        {
            const float x1 = number(), y1 = number(), x2 = number(), y2 = number(), x = number(), y = number();
            path.cubicTo (x1, y1, x2, y2, x, y);
        }
        else if (op == "Z")
        {
            path.closeSubPath();
        }
    }
    return path;
}

constexpr const char* kO = "M 20,6 L 42,6 C 51,6 56,11 56,20 L 56,40 C 56,49 51,54 42,54 L 20,54 "
                           "C 11,54 6,49 6,40 L 6,20 C 6,11 11,6 20,6 Z";

struct Letter
{
    const char* strokes;
    // advance is the step to the next letter's origin; extent is the width counted when the letter
    // ends a word.
    float advance, extent;
};

const std::array<Glyph, 26>& letters()
{
    static const std::array<Glyph, 26> table = [] {
        // Rows must stay in the order A to Z, because glyph() indexes the built table with c -
        // 'A'.
        const Letter source[26] = {
            { "M 6,54 L 6,20 C 6,11 11,6 20,6 L 42,6 C 51,6 56,11 56,20 L 56,54 M 6,32 L 56,32", 74, 61 },
            { "M 6,54 L 6,6 L 40,6 C 48,6 52,10 52,18 C 52,26 48,30 40,30 L 6,30 M 40,30 L 44,30 "
              "C 52,30 56,34 56,42 C 56,50 52,54 44,54 L 6,54",
              74, 61 },
            { "M 56,6 L 20,6 C 11,6 6,11 6,20 L 6,40 C 6,49 11,54 20,54 L 56,54", 74, 61 },
            { "M 6,6 L 40,6 C 50,6 56,12 56,22 L 56,38 C 56,48 50,54 40,54 L 6,54 Z", 74, 61 },
            { "M 56,6 L 6,6 L 6,54 L 56,54 M 6,30 L 48,30", 74, 61 },
            { "M 56,6 L 6,6 L 6,54 M 6,30 L 48,30", 72, 61 },
            { "M 56,6 L 20,6 C 11,6 6,11 6,20 L 6,40 C 6,49 11,54 20,54 L 56,54 L 56,32 L 34,32", 74, 61 },
            { "M 6,6 L 6,54 M 56,6 L 56,54 M 6,30 L 56,30", 74, 61 },
            { "M 6,6 L 6,54", 24, 11 },
            { "M 56,6 L 56,40 C 56,49 51,54 42,54 L 6,54", 74, 61 },
            { "M 6,6 L 6,54 M 6,30 L 24,30 L 52,6 M 24,30 L 54,54", 72, 61 },
            { "M 6,6 L 6,54 L 56,54", 74, 61 },
            { "M 6,54 L 6,6 L 18,6 L 31,38 L 44,6 L 56,6 L 56,54", 74, 61 },
            { "M 6,54 L 6,6 L 20,6 L 42,54 L 56,54 L 56,6", 74, 61 },
            { kO, 74, 61 },
            { "M 6,54 L 6,6 L 42,6 C 51,6 56,11 56,19 C 56,27 51,32 42,32 L 6,32", 74, 61 },
            { nullptr, 74, 63 }, // Q: the O with a tail
            { "M 6,54 L 6,6 L 42,6 C 51,6 56,11 56,19 C 56,27 51,32 42,32 L 6,32 M 36,32 L 56,54", 74, 61 },
            { "M 56,6 L 18,6 C 10,6 6,10 6,18 C 6,26 10,30 18,30 L 44,30 C 52,30 56,34 56,42 "
              "C 56,50 52,54 44,54 L 4,54",
              74, 61 },
            { "M 2,6 L 58,6 M 30,6 L 30,54", 72, 63 },
            { "M 6,6 L 6,40 C 6,49 11,54 20,54 L 42,54 C 51,54 56,49 56,40 L 56,6", 74, 61 },
            { "M 4,6 L 27,54 L 35,54 L 58,6", 74, 61 },
            { "M 2,6 L 14,54 L 20,54 L 31,20 L 42,54 L 48,54 L 60,6", 76, 65 },
            { "M 4,6 L 58,54 M 58,6 L 4,54", 74, 61 },
            { "M 4,6 L 31,30 L 58,6 M 31,30 L 31,54", 74, 61 },
            { "M 6,6 L 56,6 L 6,54 L 56,54", 74, 61 },
        };

        std::array<Glyph, 26> built;
        for (int i = 0; i < 26; ++i)
        {
            // Only Q has no strokes of its own; it is built from the O plus a tail. The joined
            // string is a temporary that lives until parse() has returned, and parse() keeps no
            // pointer into it.
            built[(size_t) i].path = source[i].strokes != nullptr ? parse (source[i].strokes)
                                                                  : parse ((juce::String (kO) + " M 38,40 L 58,60").toRawUTF8());
            built[(size_t) i].advance = source[i].advance;
            built[(size_t) i].extent = source[i].extent;
        }
        return built;
    }();
    return table;
}

juce::PathStrokeType letterStroke (float width)
{
    return { width, juce::PathStrokeType::mitered, juce::PathStrokeType::square };
}
} // namespace

int baseLetter (int c)
{
    switch (c)
    {
        case 0xC1: return 'A';
        case 0xC9: return 'E';
        case 0xCD: return 'I';
        case 0xD1: return 'N';
        case 0xD3:
        case 0xD8: return 'O';
        case 0xDA: return 'U';
        default: break;
    }
    // Folds only a to z. A lower-case accented letter comes back unchanged and so finds no glyph.
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

Glyph glyph (wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return letters()[(size_t) (c - L'A')];
    // The path is empty, so word() strokes nothing for a space or a digit but still moves on by
    // the default advance.
    return {};
}

juce::Path markOf (wchar_t c)
{
    static const juce::Path acute = parse ("M 26,-2 L 40,-12");
    static const juce::Path acuteI = parse ("M 2,-2 L 14,-12");
    static const juce::Path tilde = parse ("M 12,-5 C 20,-13 28,-1 36,-7 C 42,-11 46,-11 50,-6");
    static const juce::Path slash = parse ("M 5,59 L 57,1");
    switch ((int) c)
    {
        case 0xC1:
        case 0xC9:
        case 0xD3:
        case 0xDA: return acute;
        case 0xCD: return acuteI;
        case 0xD1: return tilde;
        case 0xD8: return slash;
        default: return {};
    }
}

float wordUnits (const juce::String& text)
{
    const auto points = utf8::codePoints (text);
    float units = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto g = glyph ((wchar_t) baseLetter (points[i]));
        // The last letter counts without the spacing after it: "HI" makes 74 + 11 = 85 units,
        // which word() returns as 42.5 pixels at size 24.
        units += i + 1 < points.size() ? g.advance : g.extent;
    }
    return units;
}

float word (juce::Graphics& g, const juce::String& text, float x, float y, float size, Colours colours, Hand hand,
            bool markLast, std::set<int> highlighted, bool flourishE)
{
    const auto points = utf8::codePoints (text);
    const int count = (int) points.size();

    // The last letter is highlighted only when no character has a mark: "QUARIN" gets its N, index
    // 5, while "ROSETÓN" gets nothing extra. highlighted is a copy, so the caller's set stays as
    // it was.
    if (markLast && count > 0
        && std::none_of (points.begin(), points.end(), [] (int c) { return ! markOf ((wchar_t) c).isEmpty(); }))
        highlighted.insert (count - 1);

    int eIndex = -1;
    // Finds the first plain capital E; 'e' and 'É' share its shape but do not match.
    if (flourishE)
        for (int i = 0; i < count; ++i)
            if (points[(size_t) i] == 'E')
            {
                eIndex = i;
                break;
            }

    // 48 is the distance from y = 6 to y = 54, so size is the capital height between stroke
    // centres. Widths are scaled here because strokePath() applies its transform to the path's
    // points, not to the stroke width. Below size 7.5 the letter stroke stays at 1 pixel.
    const float s = size / 48.0f;
    const float letterWidth = std::max (6.4f * s, 1.0f);
    const float flourishWidth = std::max (0.7f * s, 0.6f);

    float advance = 0;
    for (int i = 0; i < count; ++i)
    {
        const int written = points[(size_t) i];
        const auto letter = glyph ((wchar_t) baseLetter (written));
        // The order matters: shift along the word with y = 54 brought to zero, scale, then move to
        // (x, y). With size 24, advance 74 and (x, y) = (10, 100), the point (6, 6) lands on (50,
        // 76).
        const auto place = juce::AffineTransform::translation (advance, -54.0f).scaled (s).translated (x, y);

        if (! letter.path.isEmpty())
        {
            g.setColour (highlighted.count (i) > 0 ? colours.accent : colours.ink);
            g.strokePath (letter.path, letterStroke (letterWidth), place);
        }

        const auto accent = markOf ((wchar_t) written);
        if (! accent.isEmpty())
        {
            const float width = std::max ((written == 0xD8 ? 3.4f : 6.0f) * s, 0.8f);
            g.setColour (colours.accent);
            g.strokePath (accent, { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded }, place);
        }

        if (i == eIndex)
        {
            juce::Path flourish;
            // Both lines grow out of the E's own strokes: one carries the stem 14 units below the
            // baseline, the other carries the middle arm 10 units to the left.
            flourish.startNewSubPath (6, 54);
            flourish.lineTo (6, 68);
            flourish.startNewSubPath (-4, 30);
            flourish.lineTo (6, 30);
            g.setColour (hand.colour.withAlpha ((juce::uint8) 0xD9));
            g.strokePath (flourish, { flourishWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt }, place);
        }

        advance += letter.advance;
    }

    return wordUnits (text) * s;
}

void symbol (juce::Graphics& g, juce::Rectangle<float> bounds, Colours colours, Hand, bool)
{
    const float side = std::min (bounds.getWidth(), bounds.getHeight());
    if (! (side > 0))
        return;
    const auto square = juce::Rectangle<float> (side, side).withCentre (bounds.getCentre());
    const float u = side / 100.0f;
    const float bx = square.getX(), by = square.getY();
    auto at = [&] (float ex, float ey) { return juce::Point<float> (bx + u * ex, by + u * ey); };
    const float thin = std::max (0.6f * u, 0.6f);

    g.setColour (colours.ink);
    g.drawRoundedRectangle (juce::Rectangle<float> (at (15, 14), at (85, 86)), 20 * u, std::max (5 * u, 1.0f));

    {
        // The clip leaves out the strip from 48.8 to 51.2, which splits the arches and the heart
        // down the middle. The saved state has to end with this block, because the centre line
        // drawn afterwards lies inside that strip.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path bands;
        bands.addRectangle (juce::Rectangle<float> (at (0, 0), at (48.8f, 100)));
        bands.addRectangle (juce::Rectangle<float> (at (51.2f, 0), at (100, 100)));
        g.reduceClipRegion (bands);

        const auto centre = at (50, 53);
        auto arch = [&] (float radius) {
            juce::Path p;
            p.addCentredArc (centre.x, centre.y, radius * u, radius * u, 0,
                             -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);
            return p;
        };
        const juce::PathStrokeType flat { 1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt };

        g.setColour (colours.ink);
        // Reached at a side of 120 pixels, where dashes are 0.96 long with gaps of 2.64.
        // createDashedStroke() produces an outline, so the result is filled, not stroked.
        if (u >= 1.2f)
        {
            const float dashes[] = { 0.8f * u, 2.2f * u };
            juce::Path dashed;
            juce::PathStrokeType (thin, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
                .createDashedStroke (dashed, arch (30), dashes, 2);
            g.fillPath (dashed);
        }
        else
        {
            g.strokePath (arch (30), juce::PathStrokeType (std::max (0.6f * u, 0.6f), flat.getJointStyle(), flat.getEndStyle()));
        }
        g.strokePath (arch (23), juce::PathStrokeType (std::max (3.4f * u, 0.6f), flat.getJointStyle(), flat.getEndStyle()));
        if (u >= 0.6f)
            g.strokePath (arch (15), juce::PathStrokeType (std::max (0.6f * u, 0.6f), flat.getJointStyle(), flat.getEndStyle()));

        // The upper half of a disc of radius 9 about (50, 53), the centre the arches share.
        juce::Path heart;
        heart.addPieSegment (juce::Rectangle<float> (at (41, 44), at (59, 62)),
                             -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, 0.0f);
        g.setColour (colours.accent);
        g.fillPath (heart);
    }

    // Below a side of 60 pixels the centre line is left out, like the innermost arch.
    if (u >= 0.6f)
    {
        g.setColour (colours.ink.withMultipliedAlpha (0.7f));
        g.drawLine (juce::Line<float> (at (50, 26), at (50, 76)), thin);
    }
}
} // namespace oruk::mark
