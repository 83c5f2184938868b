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
    const float top = y - fh + 1.0f;
    g.setColour (ink.dark.withAlpha ((juce::uint8) 0xbf));
    g.fillRect (juce::Rectangle<float> (left, top, tw + 8.0f, fh + 3.0f));

    g.setColour (textColour (ink, dim));
    const juce::Rectangle<float> area (left + 4.0f, top - 1.0f, std::max (tw, 0.0f), std::max (fh + 3.0f, 0.0f));
    const auto justification = rightAligned ? juce::Justification::centredRight : juce::Justification::centredLeft;
    bool kana = false;
    for (auto c : text)
        kana = kana || oruk::descifre::isKana ((int) c);
    if (kana)
        oruk::descifre::draw (g, text, font, area, justification);
    else
        g.drawText (text, area, justification, false);
}
} // namespace oruk::anima::plates
