/*
 * Exercises a float buffer of additive light from drawing to display. A frame opens with begin,
 * which sizes or clears the buffer; line then adds weighted colour and widens the range of dirty
 * rows. From there, show converts the light to pixels in the image, while composite blends it
 * straight into another image. The row ranges carry state from one frame to the next, and an empty
 * range is one whose top lies below its bottom.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/Light.h"

using oruk::anima::Light;

namespace
{
// Reads one component from a row-major buffer with four floats per pixel. In a buffer 20 wide,
// pixel (4, 3) has its alpha at (3 * 20 + 4) * 4 + 3 = 259. Alpha is the default channel.
float at (const Light& light, int x, int y, int channel = 3)
{
    return light.rgba[((size_t) y * (size_t) light.width + (size_t) x) * 4 + (size_t) channel];
}

// Adds up the alpha of every pixel, starting at index 3 and stepping by 4, so the colour
// components do not count.
float total (const Light& light)
{
    float sum = 0.0f;
    for (size_t i = 3; i < light.rgba.size(); i += 4)
        sum += light.rgba[i];
    return sum;
}
} // namespace

TEST (Light, BeginMakesAClearedBufferOfAtLeastOnePixel)
{
    Light light;
    // Zero and negative sizes are both raised to 1, so there is an image even for an empty view.
    light.begin (0, -3);
    EXPECT_EQ (light.width, 1);
    EXPECT_EQ (light.height, 1);
    EXPECT_EQ (light.image.getWidth(), 1);

    light.begin (20, 10);
    EXPECT_EQ (light.rgba.size(), 20u * 10u * 4u);
    EXPECT_EQ (light.image.getWidth(), 20);
    EXPECT_EQ (light.image.getHeight(), 10);
    // Top above bottom in value means that no row is written or shown yet, so the first write can
    // set both ends by min and max.
    EXPECT_GT (light.dirtyTop, light.dirtyBottom);
    EXPECT_GT (light.shownTop, light.shownBottom);
    EXPECT_EQ (light.mask, nullptr);
}

TEST (Light, HorizontalLineSplitsItsWeightBetweenTheTwoNearestRows)
{
    Light light;
    light.begin (20, 10);
    // The row is 3.25, so row 3 gets weight 0.75 and row 4 gets 0.25. Colour is scaled by the same
    // weight: red 0.5 * 0.75 = 0.375. The end column 12 is left out, so lines that join end to end
    // do not light the shared column twice.
    light.line (2.0f, 3.25f, 12.0f, 3.25f, 0.5f, 0.25f, 0.125f, 1.0f);
    // Columns 2..11: three quarters on row 3, a quarter on row 4.
    for (int x = 2; x < 12; ++x)
    {
        EXPECT_FLOAT_EQ (at (light, x, 3), 0.75f);
        EXPECT_FLOAT_EQ (at (light, x, 4), 0.25f);
        EXPECT_FLOAT_EQ (at (light, x, 3, 0), 0.375f);
    }
    EXPECT_EQ (at (light, 1, 3), 0.0f);
    EXPECT_EQ (at (light, 12, 3), 0.0f);
    EXPECT_EQ (light.dirtyTop, 3);
    EXPECT_EQ (light.dirtyBottom, 4);
}

TEST (Light, SlopedLinesWeighByTheirLengthPerStep)
{
    Light light;
    light.begin (20, 20);
    // The weight is the length covered per column: sqrt(10 * 10 + 10 * 10) / 10 = sqrt 2. Without
    // it a diagonal would look fainter than a level line of the same length.
    light.line (0.0f, 0.0f, 10.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    // A diagonal lights one pixel per column with weight sqrt 2, so its light equals its length.
    EXPECT_NEAR (at (light, 4, 4), std::sqrt (2.0f), 1e-5f);
    EXPECT_NEAR (total (light), 10.0f * std::sqrt (2.0f), 1e-3f);

    // Ends given right to left draw the same.
    Light back;
    back.begin (20, 20);
    back.line (10.0f, 10.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    // The buffers must match exactly, component by component, not just within a tolerance.
    EXPECT_EQ (back.rgba, light.rgba);
}

TEST (Light, VerticalLineAndSinglePoint)
{
    Light light;
    light.begin (10, 20);
    // Here the steps go down the rows and the split is between columns: x = 4.5 gives columns 4
    // and 5 half each. The end row 8 is left out, so the last dirty row is 7.
    light.line (4.5f, 2.0f, 4.5f, 8.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    for (int y = 2; y < 8; ++y)
    {
        EXPECT_FLOAT_EQ (at (light, 4, y), 0.5f);
        EXPECT_FLOAT_EQ (at (light, 5, y), 0.5f);
    }
    EXPECT_EQ (at (light, 4, 8), 0.0f);
    EXPECT_EQ (light.dirtyTop, 2);
    EXPECT_EQ (light.dirtyBottom, 7);

    Light point;
    point.begin (10, 10);
    // A line without length adds no light and must leave the dirty range empty too.
    point.line (3.3f, 3.3f, 3.3f, 3.3f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ (total (point), 0.0f);
    EXPECT_GT (point.dirtyTop, point.dirtyBottom);
}

TEST (Light, LinesAreCutToTheBufferAndToTheMask)
{
    Light light;
    light.begin (16, 8);
    // The ends lie far beyond the 16 columns, yet the cut line keeps its full weight of 1 up to
    // both edges.
    light.line (-1.0e9f, 2.0f, 1.0e9f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    light.line (3.0f, -50.0f, 3.0f, 50.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    // This line misses the buffer altogether, and the next has ends whose squares no longer fit a
    // float. Neither has its pixels checked; they are here to be drawn without upsetting the rest.
    light.line (-30.0f, -30.0f, -10.0f, -20.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    light.line (10.0f, 1.0e30f, 11.0f, -1.0e30f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ (at (light, 0, 2), 1.0f);
    EXPECT_FLOAT_EQ (at (light, 15, 2), 1.0f);
    EXPECT_FLOAT_EQ (at (light, 3, 0), 1.0f);
    EXPECT_FLOAT_EQ (at (light, 3, 7), 1.0f);

    // Only pixels above each column's mask value are written.
    Light masked;
    masked.begin (16, 8);
    float mask[16];
    // There is one entry per column, and rows count downwards. A value of 8 leaves all eight rows
    // open, while 3 leaves only rows 0 to 2. The line on row 4 therefore shows in column 5 but not
    // in column 10, and the upright one in column 12 stops after row 2.
    for (int c = 0; c < 16; ++c)
        mask[c] = c < 8 ? 8.0f : 3.0f;
    masked.mask = mask;
    masked.line (0.0f, 4.0f, 16.0f, 4.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    masked.line (12.0f, 0.0f, 12.0f, 8.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ (at (masked, 5, 4), 1.0f);
    EXPECT_EQ (at (masked, 10, 4), 0.0f);
    EXPECT_GT (at (masked, 12, 2), 0.0f);
    EXPECT_EQ (at (masked, 12, 3), 0.0f);
    EXPECT_EQ (at (masked, 12, 6), 0.0f);
}

TEST (Light, ShowTurnsAdditiveLightIntoPremultipliedPixels)
{
    Light light;
    light.begin (8, 4);
    // Writes a pixel without going through line, so it has to widen the dirty range itself for
    // show to find the row.
    auto put = [&] (int x, int y, float r, float g, float b, float a) {
        auto* p = light.rgba.data() + ((size_t) y * 8 + (size_t) x) * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        light.dirtyTop = std::min (light.dirtyTop, y);
        light.dirtyBottom = std::max (light.dirtyBottom, y);
    };
    put (1, 1, 0.5f, 0.25f, 0.0f, 0.5f);
    put (2, 1, 3.0f, 0.5f, 0.0f, 2.0f);     // over-bright: limited to 1
    put (3, 1, 0.001f, 0.001f, 0.0f, 0.5f); // too faint to show
    put (4, 1, 0.5f, 0.5f, 0.5f, 0.001f);   // no alpha: nothing
    // Reads the stored pixel as it is, because getPixelAt would give back a colour with the
    // premultiplication undone.
    const auto pixel = [&] (int x, int y) { return *reinterpret_cast<const juce::PixelARGB*> (juce::Image::BitmapData (light.image, 0, 0, 8, 4).getPixelPointer (x, y)); };

    // Dark background: the brightest component is the coverage.
    light.show (false, false, juce::Colours::black);
    // 0.5 * 255 = 127.5 is cut to 127, and green 0.25 * 255 = 63.75 to 63.
    EXPECT_EQ (pixel (1, 1).getAlpha(), 127);
    EXPECT_EQ (pixel (1, 1).getRed(), 127);
    EXPECT_EQ (pixel (1, 1).getGreen(), 63);
    EXPECT_EQ (pixel (2, 1).getAlpha(), 255);
    EXPECT_EQ (pixel (2, 1).getGreen(), 127);
    EXPECT_EQ (pixel (3, 1).getAlpha(), 0);
    EXPECT_EQ (pixel (4, 1).getAlpha(), 0);
    EXPECT_EQ (light.shownTop, 1);
    EXPECT_EQ (light.shownBottom, 1);

    // Flashing: the coverage stays, the colour is the flash colour scaled by it.
    light.show (false, true, juce::Colour (0xff0080ffu));
    EXPECT_EQ (pixel (1, 1).getAlpha(), 127);
    EXPECT_EQ (pixel (1, 1).getRed(), 0);
    // The flash colour has blue 255, and half coverage brings it to 127; its red is 0, so the red
    // of the light vanishes.
    EXPECT_EQ (pixel (1, 1).getBlue(), 127);

    // Bright background: alpha is the coverage and the colour is divided by it.
    light.show (true, false, juce::Colours::black);
    EXPECT_EQ (pixel (1, 1).getAlpha(), 127);
    EXPECT_EQ (pixel (1, 1).getRed(), 127); // 0.5 / 0.5 = 1, times 0.5
    EXPECT_EQ (pixel (1, 1).getGreen(), 63);
    EXPECT_EQ (pixel (2, 1).getAlpha(), 255);
    // Red 3 / 2 = 1.5 is limited to 1, and green 0.5 / 2 = 0.25 gives 63. The division uses the
    // alpha of 2 from before limiting; dividing by 1 would give green 127.
    EXPECT_EQ (pixel (2, 1).getRed(), 255);
    EXPECT_EQ (pixel (2, 1).getGreen(), 63);
    EXPECT_EQ (pixel (3, 1).getAlpha(), 127); // faint colour, real coverage
    EXPECT_EQ (pixel (3, 1).getRed(), 0);
    EXPECT_EQ (pixel (4, 1).getAlpha(), 0);
}

TEST (Light, NextFrameClearsOnlyTheRowsItWroteAndTheImageRowsNoLongerLit)
{
    Light light;
    light.begin (8, 6);
    light.line (0.0f, 1.0f, 8.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    light.show (false, false, juce::Colours::black);
    EXPECT_EQ (light.image.getPixelAt (3, 1).getAlpha(), 255);

    // Same size: the buffer is kept, its written rows zeroed; a new line lights another row.
    const auto* before = light.rgba.data();
    light.begin (8, 6);
    // An unchanged pointer shows that the storage was reused, so the old row must have been zeroed
    // by hand.
    EXPECT_EQ (light.rgba.data(), before);
    EXPECT_EQ (light.rgba[(1 * 8 + 3) * 4 + 3], 0.0f);
    light.line (0.0f, 4.0f, 8.0f, 4.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    light.show (false, false, juce::Colours::black);
    // Row 1 holds no light in this frame but was shown in the last one, so show has to wipe it
    // from the image as well as write row 4.
    EXPECT_EQ (light.image.getPixelAt (3, 1).getAlpha(), 0);
    EXPECT_EQ (light.image.getPixelAt (3, 4).getAlpha(), 255);
    EXPECT_EQ (light.shownTop, 4);

    // Another size makes everything afresh.
    light.begin (9, 6);
    EXPECT_EQ (light.image.getWidth(), 9);
    EXPECT_GT (light.shownTop, light.shownBottom);
}

TEST (Light, CompositeBlendsAsDrawingTheShownImageDoesAndOnlyInsideItsClip)
{
    for (const bool bright : { false, true })
        for (const bool flashing : { false, true })
        {
            Light light;
            light.begin (70, 12);
            light.line (0.0f, 2.5f, 70.0f, 9.0f, 0.8f, 0.4f, 0.2f, 0.7f);
            light.line (3.0f, 0.0f, 40.0f, 11.0f, 2.0f, 1.5f, 0.1f, 1.6f); // over-bright where they cross
            juce::Image drawn (juce::Image::RGB, 70, 12, false, juce::SoftwareImageType());
            drawn.clear (drawn.getBounds(), juce::Colour (0xff304050));
            // Copied before anything is drawn, so both ways of blending start from the same
            // background and can be compared for exact equality.
            auto composited = drawn.createCopy();

            light.show (bright, flashing, juce::Colour (0xffc08020));
            {
                juce::Graphics g (drawn);
                g.drawImageAt (light.image, 0, 0);
            }
            light.composite (composited, { 0, 0, 70, 12 }, bright, flashing, juce::Colour (0xffc08020));
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 70; ++x)
                    ASSERT_EQ (drawn.getPixelAt (x, y), composited.getPixelAt (x, y)) << x << "," << y << " " << bright << flashing;

            auto clipped = juce::Image (juce::Image::RGB, 70, 12, true, juce::SoftwareImageType());
            // Starts out black, and the clip covers columns 10 to 29, so any other colour outside
            // them means that composite wrote past its clip.
            light.composite (clipped, { 10, 0, 20, 12 }, bright, flashing, juce::Colour (0xffc08020));
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 70; ++x)
                    if (x < 10 || x >= 30)
                    {
                        ASSERT_EQ (clipped.getPixelAt (x, y), juce::Colour (0xff000000)) << x << "," << y;
                    }
        }
}

TEST (Light, TheNextFrameClearsWhatTheLastOneWroteWhereverItLay)
{
    Light light;
    light.begin (100, 8);
    // One line runs across nearly the full width and the next is steep near column 80, so the rows
    // hold light in separate places. Clearing too narrow a stretch of a row would leave a
    // remainder in the sum.
    light.line (1.0f, 1.0f, 99.0f, 6.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    light.line (80.0f, 0.0f, 81.0f, 7.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    light.begin (100, 8);
    EXPECT_EQ (total (light), 0.0f);
}
