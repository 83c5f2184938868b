#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/Skins.h"
#include "scene/Ink.h"

using oruk::anima::Ink;
using oruk::quarin::getPalette;
using oruk::quarin::Palette;
using oruk::quarin::Skin;

TEST (Ink, StartsWithTheColoursOfABuiltPicture)
{
    const Ink ink;
    EXPECT_EQ (ink.dark.getARGB(), 0xff07090cu);
    EXPECT_EQ (ink.text.getARGB(), 0xffdfe4e8u);
    EXPECT_EQ (ink.gold.getARGB(), 0xffdcc58eu);
    EXPECT_EQ (ink.accent.getARGB(), 0xffff5a4eu);
    EXPECT_EQ (ink.warm.getARGB(), 0xffff3a4au);
    EXPECT_EQ (ink.cool.getARGB(), 0xff3ae6ffu);
    EXPECT_FALSE (ink.light);
    EXPECT_EQ (ink.amber.getARGB(), 0xffe8a456u);
}

TEST (Ink, TakesEachSkinsPaletteEntries)
{
    for (auto skin : { Skin::oruk, Skin::space, Skin::jet })
    {
        const auto& palette = getPalette (skin);
        const auto ink = Ink::fromPalette (palette);
        SCOPED_TRACE ((int) skin);
        EXPECT_EQ (ink.dark.getARGB(), palette.colours[3] | 0xff000000u);
        EXPECT_EQ (ink.text.getARGB(), palette.colours[8] | 0xff000000u);
        EXPECT_EQ (ink.gold.getARGB(), palette.colours[10] | 0xff000000u);
        EXPECT_EQ (ink.accent.getARGB(), palette.colours[9] | 0xff000000u);
        // All three skins have a dark picture background.
        EXPECT_FALSE (ink.light);
        EXPECT_EQ (ink.warm.getARGB(), 0xffff3a4au);
        EXPECT_EQ (ink.cool.getARGB(), 0xff3ae6ffu);
        EXPECT_EQ (ink.amber.getARGB(), 0xffe8a456u);
    }
}

TEST (Ink, MakesEntriesOpaqueAndDeepensWarmAndCoolOverABrightBackground)
{
    Palette bright = getPalette (Skin::space);
    bright.colours[3] = 0x80f0f0f0u; // light grey, half transparent
    bright.colours[8] = 0x40202020u;
    const auto ink = Ink::fromPalette (bright);
    EXPECT_TRUE (ink.light);
    EXPECT_EQ (ink.dark.getARGB(), 0xfff0f0f0u);
    EXPECT_EQ (ink.text.getARGB(), 0xff202020u);
    EXPECT_EQ (ink.warm.getARGB(), 0xffc42e26u);
    EXPECT_EQ (ink.cool.getARGB(), 0xff147896u);
}

TEST (Ink, BrightnessThresholdIsStrictlyAboveOneHalf)
{
    // The weights add up to one, so a grey's brightness is its level.
    EXPECT_TRUE (Ink::isBright (juce::Colour (0xff808080u)));  // 128 / 255 > 0.5
    EXPECT_FALSE (Ink::isBright (juce::Colour (0xff7f7f7fu))); // 127 / 255 < 0.5
    // Green weighs most: a pure green is bright, a pure blue is not.
    EXPECT_TRUE (Ink::isBright (juce::Colour (0xff00ff00u)));
    EXPECT_FALSE (Ink::isBright (juce::Colour (0xff0000ffu)));
    EXPECT_FALSE (Ink::isBright (juce::Colour (0xffff0000u)));
}

namespace
{
juce::Image blank (juce::Colour fill)
{
    juce::Image image (juce::Image::ARGB, 200, 60, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), fill);
    return image;
}
} // namespace

TEST (Plates, EmptyTextDrawsNothing)
{
    auto image = blank (juce::Colours::white);
    {
        juce::Graphics g (image);
        oruk::anima::plates::plate (g, {}, 50.0f, 30.0f, juce::Font (12.0f), Ink(), false, false, false);
    }
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xffffffffu);
}

TEST (Plates, BoxRunsFromTheFontHeightAboveTheFootToFourBelowIt)
{
    const Ink ink;
    const auto box = juce::Colours::white.overlaidWith (ink.dark.withAlpha ((juce::uint8) 0xbf));
    const auto isBox = [&] (const juce::Image& image, int x, int y) {
        const auto p = image.getPixelAt (x, y);
        return std::abs (p.getRed() - box.getRed()) <= 2 && std::abs (p.getGreen() - box.getGreen()) <= 2
               && std::abs (p.getBlue() - box.getBlue()) <= 2;
    };

    // A right-aligned plate: its box ends 4 px right of x. Small lets the font stay at 10 px:
    // the box then spans rows y - 9 .. y + 3.
    auto right = blank (juce::Colours::white);
    {
        juce::Graphics g (right);
        oruk::anima::plates::plate (g, "W", 150.0f, 40.0f, juce::Font (10.0f), ink, true, true, true);
    }
    EXPECT_TRUE (isBox (right, 153, 31));
    EXPECT_TRUE (isBox (right, 153, 43));
    EXPECT_FALSE (isBox (right, 154, 36));
    EXPECT_FALSE (isBox (right, 153, 30));
    EXPECT_FALSE (isBox (right, 153, 44));

    // Left-aligned without small: the font is raised to 14 px, the box starts 4 px left of x.
    auto left = blank (juce::Colours::white);
    {
        juce::Graphics g (left);
        oruk::anima::plates::plate (g, "W", 20.0f, 40.0f, juce::Font (10.0f), ink, false, false, false);
    }
    EXPECT_TRUE (isBox (left, 16, 27));
    EXPECT_FALSE (isBox (left, 15, 36));
    EXPECT_FALSE (isBox (left, 16, 26));
    EXPECT_TRUE (isBox (left, 16, 43));
}

TEST (Plates, TextStaysReadableOnEverySkin)
{
    for (auto skin : { Skin::oruk, Skin::space, Skin::jet })
    {
        const auto ink = Ink::fromPalette (getPalette (skin));
        EXPECT_GE (oruk::legible::contrast (oruk::anima::plates::textColour (ink, false), ink.dark), 5.0f - 1e-3f);
        const auto dim = oruk::anima::plates::textColour (ink, true);
        EXPECT_GE (oruk::legible::contrast (dim, ink.dark), 3.0f - 1e-3f);
        // Dimmed text is darker than plain text on these dark skins.
        EXPECT_LT (oruk::legible::luminance (dim), oruk::legible::luminance (oruk::anima::plates::textColour (ink, false)));
    }
    // A text colour too close to the dark ink is pushed away until it reads.
    Ink murky;
    murky.text = juce::Colour (0xff202428u);
    EXPECT_GE (oruk::legible::contrast (oruk::anima::plates::textColour (murky, true), murky.dark), 3.0f - 1e-3f);
    EXPECT_GE (oruk::legible::contrast (oruk::anima::plates::textColour (murky, false), murky.dark), 5.0f - 1e-3f);
}
