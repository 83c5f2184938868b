#include "scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace oruk::anima
{
namespace
{
constexpr float kPi = 3.14159265358979f;

juce::String keyOf (juce::Colour c) { return juce::String::toHexString ((int) c.getARGB()); }

// Ridge height: four octaves of noise, the mountains rising towards both edges.
float ridgeY (float x, float w, float h, float horizon)
{
    const float u = w > 0.0f ? x / w : 0.0f;
    const float e = std::abs (2.0f * u - 1.0f);
    float nx = 6.0f * u, ny = 9.0f, nz = 1.0f, amp = 0.5f, F = 0.0f;
    for (int octave = 0; octave < 4; ++octave)
    {
        F += amp * noise3 (nx, ny, nz);
        nx = 2.03f * nx + 17.1f;
        ny = 2.03f * ny + 3.7f;
        nz = 1.7f * nz;
        amp *= 0.5f;
    }
    const float n = std::pow (F / 0.9375f, 1.4f);
    return horizon - 0.32f * h * (0.9f * e + 0.3f) * n;
}

// Lowers each column's value to the highest (smallest) y of the line's segments over it.
void lowerAlong (std::vector<float>& columns, const std::vector<juce::Point<float>>& line, float s)
{
    const int W = (int) columns.size();
    for (size_t p = 1; p < line.size(); ++p)
    {
        float x0 = line[p - 1].x * s, y0 = line[p - 1].y * s;
        float x1 = line[p].x * s, y1 = line[p].y * s;
        if (x1 < x0)
        {
            std::swap (x0, x1);
            std::swap (y0, y1);
        }
        if (! (x0 < x1))
            continue;
        const float first = std::max (0.0f, std::ceil (x0));
        const float lastF = std::min (std::trunc (x1), (float) (W - 1));
        if (! (first <= lastF))
            continue;
        const float slope = (y1 - y0) / (x1 - x0);
        for (int c = (int) first; c <= (int) lastF; ++c)
            columns[(size_t) c] = std::min (columns[(size_t) c], y0 + ((float) c - x0) * slope);
    }
}
// Rows of one picture pixel every two (0 to 1, 2 to 3, ...) blended over the frame's pixels
// with the share of each frame row they cover, as filling them as rectangles would.
void scanlines (juce::Image& frame, juce::Rectangle<int> area, float s, float h, juce::Colour colour)
{
    juce::Image::BitmapData bitmap (frame, juce::Image::BitmapData::readWrite);
    const auto pixel = colour.getPixelARGB();
    const bool rgb = bitmap.pixelFormat == juce::Image::RGB;
    area = area.getIntersection ({ 0, 0, bitmap.width, bitmap.height });
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        // The frame row [y, y + 1) in picture units, and the lit rows [2k, 2k + 1) over it.
        const float y0 = (float) y / s, y1 = (float) (y + 1) / s;
        float covered = 0.0f;
        for (float k = 2.0f * std::floor (0.5f * y0); k < y1 && k < h; k += 2.0f)
            covered += std::max (0.0f, std::min (y1, std::min (k + 1.0f, h)) - std::max (y0, k));
        const int level = juce::roundToInt (juce::jlimit (0.0f, 1.0f, covered * s) * 255.0f);
        if (level == 0)
            continue;
        auto* row = bitmap.getLinePointer (y) + (size_t) area.getX() * (size_t) bitmap.pixelStride;
        for (int x = area.getX(); x < area.getRight(); ++x, row += bitmap.pixelStride)
        {
            if (rgb)
                level >= 255 ? reinterpret_cast<juce::PixelRGB*> (row)->blend (pixel)
                             : reinterpret_cast<juce::PixelRGB*> (row)->blend (pixel, (juce::uint32) level);
            else
                level >= 255 ? reinterpret_cast<juce::PixelARGB*> (row)->blend (pixel)
                             : reinterpret_cast<juce::PixelARGB*> (row)->blend (pixel, (juce::uint32) level);
        }
    }
}
} // namespace

void Scene::paint (juce::Graphics& g, juce::Rectangle<float> bounds, const Ink& ink, float,
                   const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& backdrop)
{
    juce::Graphics::ScopedSaveState outer (g);
    const int left = juce::roundToInt (bounds.getX()), top = juce::roundToInt (bounds.getY());
    const int right = juce::roundToInt (bounds.getRight()), bottom = juce::roundToInt (bounds.getBottom());
    g.reduceClipRegion (left, top, right - left, bottom - top);
    g.setOrigin (left, top);

    const float w = bounds.getWidth(), h = bounds.getHeight();

    // Colours: the text warms towards gold with brightness; a flash swaps fore- and background.
    const auto c = ink.text.interpolatedWith (ink.gold, 0.35f * bright);
    const bool flashing = flash > 0.5f;
    const auto fg = flashing ? ink.dark : c;
    const auto bg = flashing ? c : ink.dark;

    const float s = juce::jlimit (1.0f, 2.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const int W = std::max (1, juce::roundToInt (w * s));
    const int H = std::max (1, juce::roundToInt (h * s));
    const float bq = std::round (12.0f * bright) / 12.0f;
    const auto toPicture = juce::AffineTransform::scale (w / (float) W, h / (float) H);

    // The picture is painted at its own resolution into a frame of its own, where what
    // does not move is copied in whole and the light is added pixel by pixel, then shown
    // in one copy. Only the part of the frame the paint asks for is painted.
    if (frameImage.getWidth() != W || frameImage.getHeight() != H)
        frameImage = juce::Image (juce::Image::RGB, W, H, false, juce::SoftwareImageType());
    const auto wanted = (g.getClipBounds().toFloat() * s).getSmallestIntegerContainer().expanded (1).getIntersection (
        { 0, 0, W, H });
    if (wanted.isEmpty())
        return;
    juce::Graphics f (frameImage);
    f.reduceClipRegion (wanted);
    f.addTransform (juce::AffineTransform::scale (s));

    // Sky: a gradient from the background towards the foreground at the horizon, cached.
    const auto skyNow = keyOf (fg) + keyOf (bg) + juce::String (horizon) + "/" + juce::String (bq) + "|"
                        + juce::String (W) + "x" + juce::String (H);
    if (skyImage.isNull() || skyNow != skyKey)
    {
        skyImage = juce::Image (juce::Image::RGB, W, H, false, juce::SoftwareImageType());
        juce::Graphics sky (skyImage);
        sky.addTransform (juce::AffineTransform::scale (s));
        sky.setColour (bg);
        sky.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, h));
        sky.setGradientFill (juce::ColourGradient (bg, 0.0f, 0.0f, bg.interpolatedWith (fg, 0.1f * bq + 0.1f), 0.0f,
                                                   horizon, false));
        sky.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, std::max (horizon, 0.0f)));
        skyKey = skyNow;
    }

    // Ridge of mountains with haze, cached.
    const auto ridgeNow = keyOf (fg) + keyOf (bg) + juce::String (horizon) + "|" + juce::String (W) + "x"
                          + juce::String (H);
    if (ridgeImage.isNull() || ridgeNow != ridgeKey)
    {
        ridgeImage = juce::Image (juce::Image::ARGB, W, H, true, juce::NativeImageType());
        juce::Graphics rg (ridgeImage);
        rg.addTransform (juce::AffineTransform::scale (s));

        juce::Path mountains, ridge;
        mountains.startNewSubPath (0.0f, horizon);
        for (float x = 0.0f; x <= w + 4.0f; x += 4.0f)
        {
            const float y = ridgeY (x, w, h, horizon);
            mountains.lineTo (x, y);
            if (ridge.isEmpty())
                ridge.startNewSubPath (x, y);
            else
                ridge.lineTo (x, y);
        }
        mountains.lineTo (w, horizon);
        mountains.closeSubPath();

        rg.setColour (bg);
        rg.fillPath (mountains);
        {
            juce::Graphics::ScopedSaveState haze (rg);
            rg.reduceClipRegion (mountains);
            const float depth = 0.4f * h;
            for (float y = horizon - depth; y < horizon; y += 2.0f)
            {
                rg.setColour (fg.withAlpha ((1.0f - (horizon - y) / depth) * 0.3f + 0.16f));
                rg.fillRect (juce::Rectangle<float> (0.0f, y, w, 0.5f));
            }
        }
        rg.setColour (fg.withAlpha ((juce::uint8) 0x99));
        rg.strokePath (ridge, juce::PathStrokeType (0.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        ridgeKey = ridgeNow;
    }

    // Background, sky and ridge in one opaque image, copied in whole.
    if (stillImage.isNull() || stillKey != skyNow + ridgeNow)
    {
        stillImage = juce::Image (juce::Image::RGB, W, H, false, juce::SoftwareImageType());
        juce::Graphics still (stillImage);
        still.drawImageAt (skyImage, 0, 0);
        still.drawImageAt (ridgeImage, 0, 0);
        stillKey = skyNow + ridgeNow;
    }
    f.drawImageTransformed (stillImage, toPicture);

    // Half sun with stripes of background sliding down and thickening towards the horizon;
    // it lies behind the ridge, so where it stands the sky, the sun and the ridge are drawn in turn.
    const float r = sunFraction * area.getHeight() * (0.3f * bright + 0.85f);
    if (r > 0.0f)
    {
        const float sx = sun.x, sy = sun.y;
        juce::Graphics::ScopedSaveState behind (f);
        f.reduceClipRegion (juce::Rectangle<float> (sx - r, sy - r, 2.0f * r, r).getSmallestIntegerContainer().expanded (1));
        if (! f.isClipEmpty())
        {
            f.drawImageTransformed (skyImage, toPicture);
            {
                const auto sunColour = ink.gold.interpolatedWith (ink.accent, 0.25f);
                juce::Graphics::ScopedSaveState half (f);
                juce::Path disc;
                disc.addPieSegment (sx - r, sy - r, 2.0f * r, 2.0f * r, -0.5f * kPi, 0.5f * kPi, 0.0f);
                f.reduceClipRegion (disc);
                f.setGradientFill (juce::ColourGradient (sunColour.withAlpha ((juce::uint8) (flashing ? 128 : 224)), 0.0f,
                                                         sy - r, sunColour.withAlpha ((juce::uint8) 0x40), 0.0f, sy, false));
                f.fillRect (juce::Rectangle<float> (sx - r, sy - r, 2.0f * r, r));
                f.setColour (bg);
                const float d = std::fmod (3.0f * time, 0.078f * r);
                for (int k = 0; k <= 8; ++k)
                    f.fillRect (juce::Rectangle<float> (sx - r, sy - 0.62f * r + ((float) k / 8.0f) * 0.62f * r + d,
                                                        2.0f * r, (float) k * r / 180.0f + 0.8f));
            }
            f.drawImageTransformed (ridgeImage, toPicture);
        }
    }

    // The line work as light.
    light.begin (W, H);
    light.area = { 0.0f, 0.0f, w, h };

    const bool hasFloor = ! floorLines.empty();
    if (hasFloor)
    {
        floorSkyline.assign ((size_t) W, (float) H + 1.0f);
        for (const auto& line : floorLines)
            if (line.size() >= 2)
                lowerAlong (floorSkyline, line, s);

        // The floor hides everything below the nearest floor line's crest.
        juce::Path floor;
        floor.startNewSubPath (0.0f, h + 40.0f);
        for (int i = 0; i < W; i += 2)
            floor.lineTo ((float) i / s, std::min (floorSkyline[(size_t) i] / s + 0.5f, h + 40.0f));
        floor.lineTo (w, h + 40.0f);
        floor.closeSubPath();
        // Below the horizon the still layer holds nothing but the background already.
        juce::Graphics::ScopedSaveState aboveHorizon (f);
        f.reduceClipRegion (juce::Rectangle<float> (0.0f, 0.0f, w, horizon + 1.0f).getSmallestIntegerContainer());
        f.setColour (bg);
        f.fillPath (floor);
    }

    const float fr = fg.getFloatRed(), fgG = fg.getFloatGreen(), fb = fg.getFloatBlue();
    light.mask = hasFloor ? floorSkyline.data() : nullptr;
    const float offset = s * (3.0f * jolt + 2.0f);
    for (const auto& strand : strands)
    {
        if (strand.count < 2 || strand.first < 0 || (size_t) strand.first + (size_t) strand.count > points.size())
            continue;
        const float k = strand.width * 0.3f * 0.85f;
        for (int p = 1; p < strand.count; ++p)
        {
            const auto a = points[(size_t) (strand.first + p - 1)] * s;
            const auto b = points[(size_t) (strand.first + p)] * s;
            light.line (a.x, a.y, b.x, b.y, fr * k, fgG * k, fb * k, k);
            if (strand.torn)
            {
                light.line (a.x - offset, a.y, b.x - offset, b.y, ink.warm.getFloatRed() * 0.165f,
                            ink.warm.getFloatGreen() * 0.165f, ink.warm.getFloatBlue() * 0.165f, 0.165f);
                light.line (a.x + offset, a.y, b.x + offset, b.y, ink.cool.getFloatRed() * 0.165f,
                            ink.cool.getFloatGreen() * 0.165f, ink.cool.getFloatBlue() * 0.165f, 0.165f);
            }
        }
    }

    // Floor lines from the nearest back: each hides what lies below it further away.
    floorFront.assign ((size_t) W, (float) H + 1.0f);
    light.mask = floorFront.data();
    for (int i = (int) floorLines.size() - 1; i >= 0; --i)
    {
        const auto& line = floorLines[(size_t) i];
        const float k = (0.7f * (float) i / 24.0f + 0.3f) * 0.72f;
        for (size_t p = 1; p < line.size(); ++p)
        {
            const auto a = line[p - 1] * s, b = line[p] * s;
            light.line (a.x, a.y, b.x, b.y, fr * k, fgG * k, fb * k, k);
        }
        lowerAlong (floorFront, line, s);
        if (i > 0)
        {
            const auto& behind = floorLines[(size_t) i - 1];
            const float kc = 0.8f * k;
            for (size_t j = 0; j < line.size() && j < behind.size(); j += 3)
            {
                const auto a = line[j] * s, b = behind[j] * s;
                light.line (a.x, a.y, b.x, b.y, fr * kc, fgG * kc, fb * kc, kc);
            }
        }
    }
    light.mask = nullptr;

    light.composite (frameImage, wanted, ink.light, flashing, bg);

    f.setColour (fg.withAlpha ((juce::uint8) 0x59));
    f.fillRect (juce::Rectangle<float> (0.0f, horizon, w, 0.6f));

    if (backdrop)
        backdrop (f, { 0.0f, 0.0f, w, h });

    scanlines (frameImage, wanted, s, h, juce::Colour (ink.light ? 0x1cffffffu : 0x38000000u));

    // The frame on screen: snapped to whole pixels, never resampled for a fraction of one.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (frameImage, toPicture);
}
} // namespace oruk::anima
