#pragma once
// Rendering components into images and reading their colours, for the drawing tests
// of the icon keys, the scopes and the sample view.
#include "controls/Skins.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace oruk::test
{
/** Sets a skin for one scope and puts the previous one back. */
struct SkinScope
{
    explicit SkinScope (oruk::quarin::Skin s) : before (oruk::quarin::currentSkin()) { oruk::quarin::currentSkin() = s; }
    ~SkinScope() { oruk::quarin::currentSkin() = before; }
    oruk::quarin::Skin before;
};

constexpr oruk::quarin::Skin kAllSkins[] = { oruk::quarin::Skin::oruk, oruk::quarin::Skin::space, oruk::quarin::Skin::jet };

inline const oruk::quarin::Palette& palette() { return oruk::quarin::getPalette (oruk::quarin::currentSkin()); }

/** An image of the component's size filled with `ground`, then painted by `draw`. */
template <typename Draw>
juce::Image drawOn (juce::Colour ground, int w, int h, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.fillAll (ground);
    draw (g);
    return image;
}

/** The component painted as a whole (itself and its children) over `ground`. */
inline juce::Image snapshot (juce::Component& c, juce::Colour ground = juce::Colours::transparentBlack)
{
    return drawOn (ground, c.getWidth(), c.getHeight(), [&c] (juce::Graphics& g) { c.paintEntireComponent (g, false); });
}

/** Every channel, alpha included, within tolerance. */
inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
           && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 3)
{
    const auto got = image.getPixelAt (x, y);
    if (near (got, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.toString() << ", expected "
                                         << expected.toString();
}

/** Pixels where the two images differ by more than tolerance on any channel. */
inline int differingPixels (const juce::Image& a, const juce::Image& b, int tolerance = 3)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! near (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance))
                ++count;
    return count;
}

/** Bounds of the pixels differing from `ground` by more than tolerance; empty if none. */
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour ground, int tolerance = 8)
{
    juce::Rectangle<int> box;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! near (image.getPixelAt (x, y), ground, tolerance))
            {
                const juce::Rectangle<int> p (x, y, 1, 1);
                box = any ? box.getUnion (p) : p;
                any = true;
            }
    return box;
}
} // namespace oruk::test
