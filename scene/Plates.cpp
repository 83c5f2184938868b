/*
 * Draws captions on translucent dark backings and breaks long ones into lines. plate sets one
 * line, and textColour gives it a colour that stands out from the backing. fittedPlate asks wrap
 * for lines, first with the given letters and then with narrower ones, and passes the result to
 * plate, stacked upwards from the given row. An empty array from wrap means that the text does not
 * fit, and fittedPlate then tries its next setting.
 */
#include "scene/Ink.h"

#include "controls/Descifre.h"

#include <algorithm>

namespace oruk::anima::plates
{
juce::Colour textColour (const Ink& ink, bool dim)
{
    const auto dark = ink.dark.withAlpha ((juce::uint8) 255);
    const auto text = ink.text.withAlpha ((juce::uint8) 255);
    if (! dim)
        return oruk::legible::reach (text, dark, 5.0f);

    // Dimming goes 35% of the way to the dark. If that leaves a contrast under 3 the colour is
    // brought back to 3, against 5 for undimmed text.
    const auto dimmed = text.interpolatedWith (dark, 0.35f);
    return oruk::legible::contrast (dimmed, dark) < 3.0f ? oruk::legible::reach (dimmed, dark, 3.0f) : dimmed;
}

void plate (juce::Graphics& g, const juce::String& text, float x, float y, juce::Font font, const Ink& ink,
            bool rightAligned, bool dim, bool small)
{
    if (text.isEmpty())
        return;

    font = font.withHeight (std::max (font.getHeight(), small ? 10.0f : 14.0f));
    g.setFont (font);
    const float tw = oruk::descifre::widthOf (text, font);
    const float fh = font.getHeight();

    const float left = x - (rightAligned ? tw : 0.0f) - 4.0f;
    // y is close to the baseline: with a height of 14 and y = 100 the backing runs from 87 to 104.
    // It also reaches 4 pixels past the text on both sides.
    const float top = y - fh + 1.0f;
    g.setColour (ink.dark.withAlpha ((juce::uint8) 0xbf));
    g.fillRect (juce::Rectangle<float> (left, top, tw + 8.0f, fh + 3.0f));

    g.setColour (textColour (ink, dim));
    const juce::Rectangle<float> area (left + 4.0f, top - 1.0f, std::max (tw, 0.0f), std::max (fh + 3.0f, 0.0f));
    const auto justification = rightAligned ? juce::Justification::centredRight : juce::Justification::centredLeft;
    // A single kana character sends the whole string to descifre's drawing.
    bool kana = false;
    for (auto c : text)
        kana = kana || oruk::descifre::isKana ((int) c);
    if (kana)
        oruk::descifre::draw (g, text, font, area, justification);
    else
        g.drawText (text, area, justification, false);
}

juce::StringArray wrap (const juce::String& text, const juce::Font& font, float maxWidth, int maxLines)
{
    // Where a line may end: every run of spaces, a run holding a dot between two parts
    // (" · ") counting as one break that the dot does not outlive.
    struct Break
    {
        int end, next;
        bool part;
    };
    const auto dot = (juce::juce_wchar) 0xB7;
    const auto body = text.trim();
    std::vector<Break> breaks;
    for (int i = 0; i < body.length();)
    {
        if (body[i] != ' ')
        {
            ++i;
            continue;
        }
        int j = i;
        bool part = false;
        // A dot joins the run if a space comes before it and a space or the end after it: "A · B"
        // gives the break { 1, 4, true }, so its lines are "A" and "B".
        while (j < body.length() && (body[j] == ' ' || (body[j] == dot && body[j - 1] == ' ' && (j + 1 >= body.length() || body[j + 1] == ' '))))
        {
            part = part || body[j] == dot;
            ++j;
        }
        breaks.push_back ({ i, j, part });
        i = j;
    }
    const auto line = [&body, &breaks] (int fromBreak, int toBreak) // break indices; -1 = the start, size = the end
    {
        const int from = fromBreak < 0 ? 0 : breaks[(size_t) fromBreak].next;
        const int to = toBreak >= (int) breaks.size() ? body.length() : breaks[(size_t) toBreak].end;
        return body.substring (from, to);
    };
    const auto width = [&font] (const juce::String& s) { return font.getStringWidthFloat (s); };
    const int n = (int) breaks.size();
    if (body.isEmpty() || maxLines < 1)
        return {};
    if (width (body) <= maxWidth)
        return { body };
    if (maxLines == 1)
        return {};

    if (maxLines == 2)
    {
        // The fitting split whose wider line is the narrowest, between parts if any fits.
        int best = -1;
        float bestWidth = 0.0f;
        bool bestPart = false;
        for (int k = 0; k < n; ++k)
        {
            const float w = std::max (width (line (-1, k)), width (line (k, n)));
            if (w > maxWidth)
                continue;
            const bool part = breaks[(size_t) k].part;
            if (best < 0 || (part && ! bestPart) || (part == bestPart && w < bestWidth))
                best = k, bestWidth = w, bestPart = part;
        }
        if (best < 0)
            return {};
        return { line (-1, best), line (best, n) };
    }

    // Greedy: as much on each line as fits; a word wider than the room keeps a line to itself.
    juce::StringArray lines;
    int start = -1;
    while (start < n)
    {
        // A line takes at least one word, so the loop moves on even when nothing fits.
        int end = start + 1;
        while (end < n && width (line (start, end + 1)) <= maxWidth)
            ++end;
        lines.add (line (start, end));
        start = end;
    }
    return lines.size() <= maxLines ? lines : juce::StringArray();
}

void fittedPlate (juce::Graphics& g, const juce::String& text, float left, float right, float y, juce::Font font,
                  const Ink& ink)
{
    if (text.isEmpty())
        return;
    // The same minimum as plate's for small text, so lines are measured at the height they are
    // drawn at.
    font = font.withHeight (std::max (font.getHeight(), 10.0f));
    const float room = std::max (1.0f, right - left - 8.0f);

    auto lines = wrap (text, font, room, 2);
    if (lines.isEmpty())
    {
        // Letters at 80% width get a second try at two lines; failing that, the greedy branch runs
        // with a limit of 1000 lines.
        const auto squeezed = font.withHorizontalScale (font.getHorizontalScale() * 0.8f);
        lines = wrap (text, squeezed, room, 2);
        if (! lines.isEmpty())
            font = squeezed;
        else
            lines = wrap (text, font = squeezed, room, 1000);
    }

    // Equal to the backing's height, so stacked plates meet without overlapping. With a height of
    // 10, three lines sit at y - 26, y - 13 and y.
    const float step = font.getHeight() + 3.0f;
    for (int i = 0; i < lines.size(); ++i)
        plate (g, lines[i], right, y - step * (float) (lines.size() - 1 - i), font, ink, true, true, true);
}
} // namespace oruk::anima::plates
