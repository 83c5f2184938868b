/*
 * Keeps the choice of skin and works out colours that stay readable. currentSkin() hands out one
 * shared value, and getPalette() maps it to a constant palette that painters index by entry. Apart
 * from that, reach() steps a colour's lightness until contrast(), built on luminance(), meets the
 * wanted ratio.
 */
#include "controls/Skins.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin
{
Skin& currentSkin()
{
    // Handed out by reference, so assigning to the result of currentSkin() is what switches the
    // skin.
    static Skin skin = Skin::space;
    return skin;
}

const Palette& getPalette (Skin skin)
{
    static const Palette orukPalette { { 0xFF1A1917, 0xFF1F1E1B, 0xFF35342F, 0xFF131211, 0xFF242320, 0xFF504F49,
                                         0xFF2E2D29, 0xFF77756B, 0xFFE4E2DA, 0xFF9FB8BF, 0xFFD2B77A, 0xFFC9A35A },
                                       false };
    static const Palette spacePalette { { 0xFF151A21, 0xFF1B2129, 0xFF2F3946, 0xFF10141A, 0xFF222A34, 0xFF4B5868,
                                          0xFF2A3340, 0xFF7D8B99, 0xFFDFE4E8, 0xFF9CC4D0, 0xFFDCC58E, 0xFFC7A25E },
                                        true };
    static const Palette jetPalette { { 0xFF0A0B0B, 0xFF111312, 0xFF272C2A, 0xFF060707, 0xFF171A19, 0xFF3D4441,
                                        0xFF202523, 0xFF7B827E, 0xFFE9E3D5, 0xFF5FB59A, 0xFFD3C9AE, 0xFFC7A25E },
                                      true };
    switch (skin)
    {
        case Skin::space: return spacePalette;
        case Skin::jet: return jetPalette;
        default: return orukPalette;
    }
}
} // namespace oruk::quarin

namespace oruk::legible
{
namespace
{
float linear (std::uint8_t channel)
{
    const float s = (float) channel / 255.0f;
    // Undoes the sRGB curve: channel 10 (0.0392) still takes the straight part near black, channel
    // 11 the power part.
    return s <= 0.03928f ? s / 12.92f : std::pow ((s + 0.055f) / 1.055f, 2.4f);
}
} // namespace

float luminance (juce::Colour c)
{
    return 0.2126f * linear (c.getRed()) + 0.7152f * linear (c.getGreen()) + 0.0722f * linear (c.getBlue());
}

float contrast (juce::Colour a, juce::Colour b)
{
    const float ya = luminance (a), yb = luminance (b);
    return (std::max (ya, yb) + 0.05f) / (std::min (ya, yb) + 0.05f);
}

juce::Colour reach (juce::Colour foreground, juce::Colour background, float ratio)
{
    const auto f = foreground.withAlpha ((juce::uint8) 255);
    if (contrast (f, background) >= ratio)
        return f;

    const float r = f.getRed(), g = f.getGreen(), b = f.getBlue();
    const float hi = std::max ({ r, g, b }), lo = std::min ({ r, g, b });

    // Hue and the brightness-model saturation, handed to the HSL conversion as they are.
    float h = 0.0f;
    // A grey would divide by zero here, so it keeps hue 0.
    if (hi > 0.0f && hi != lo)
    {
        const float d = hi - lo;
        if (hi == r)
            h = (g - b) / d;
        else if (hi == g)
            h = 2.0f + (b - r) / d;
        else
            h = 4.0f + (r - g) / d;
        h *= 1.0f / 6.0f;
        if (h < 0.0f)
            h += 1.0f;
    }
    const float s = hi > 0.0f ? (hi - lo) / hi : 0.0f;
    const float l = (hi + lo) / 2.0f / 255.0f;

    // Around luminance 0.18, white and black contrast about equally (1.05 / 0.23 and 0.23 / 0.05,
    // both near 4.6), so the search heads for the end with more room.
    const bool lighter = luminance (background) < 0.18f;
    for (int i = 1; i <= 100; ++i)
    {
        const float k = (float) i / 100.0f;
        const auto candidate = juce::Colour::fromHSL (h, s, lighter ? l + (1.0f - l) * k : l * (1.0f - k), 1.0f);
        if (contrast (candidate, background) >= ratio)
            return candidate;
    }
    // Even the end of the range missed the ratio, as with one above 21, so the caller gets plain
    // white or black.
    return lighter ? juce::Colour (0xFFFFFFFFu) : juce::Colour (0xFF000000u);
}
} // namespace oruk::legible
