/*
 * Paints the state left by Scene::advance into a frame image and copies that to the screen. Sky,
 * ridge and their combination are kept between paints and made again when their keys change; the
 * sun, floor, light and scanlines are done afresh. Two per-column arrays do the hiding:
 * coverBelowFloor fills floorSkyline, which masks the strands, and lightFloorLines builds up
 * floorFront from the nearest line to the furthest. Geometry is in picture units, whereas masks
 * and light work in frame pixels, hence the many factors of c.s.
 */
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
    // The octave weights add up to 0.9375, so noise of at most 1 gives n at most 1. The ridge then
    // rises at most 0.384 h at the edges and 0.096 h in the middle.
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
        // Vertical segments and NaN coordinates are left out here, before the slope divides by x1
        // - x0.
        if (! (x0 < x1))
            continue;
        // Columns are the whole x values inside the segment: from 2.3 to 5.8 these are 3, 4 and 5.
        // The limits keep the index within the array.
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
    // Rows are written through raw pointers below, so the area must lie inside the bitmap.
    area = area.getIntersection ({ 0, 0, bitmap.width, bitmap.height });
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        // The frame row [y, y + 1) in picture units, and the lit rows [2k, 2k + 1) over it.
        const float y0 = (float) y / s, y1 = (float) (y + 1) / s;
        float covered = 0.0f;
        for (float k = 2.0f * std::floor (0.5f * y0); k < y1 && k < h; k += 2.0f)
            covered += std::max (0.0f, std::min (y1, std::min (k + 1.0f, h)) - std::max (y0, k));
        // covered is in picture units, and s turns it into a share of the frame row. At s = 1.5
        // row 1 spans 0.667 to 1.333, of which 0.333 is lit, so it gets half strength. At s = 1
        // even rows get full strength and odd ones none.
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
    // Rounding the edges, rather than the width and height, keeps the origin and clip on whole
    // units. The saved state above undoes both on return.
    const int left = juce::roundToInt (bounds.getX()), top = juce::roundToInt (bounds.getY());
    const int right = juce::roundToInt (bounds.getRight()), bottom = juce::roundToInt (bounds.getBottom());
    g.reduceClipRegion (left, top, right - left, bottom - top);
    g.setOrigin (left, top);

    Canvas c;
    c.w = bounds.getWidth();
    c.h = bounds.getHeight();

    // Colours: the text warms towards gold with brightness; a flash swaps fore- and background.
    const auto text = ink.text.interpolatedWith (ink.gold, 0.35f * bright);
    c.flashing = flash > 0.5f;
    c.fg = c.flashing ? ink.dark : text;
    c.bg = c.flashing ? text : ink.dark;

    // The frame has at most two pixels per unit; on denser screens the final copy enlarges it.
    c.s = juce::jlimit (1.0f, 2.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    c.W = std::max (1, juce::roundToInt (c.w * c.s));
    c.H = std::max (1, juce::roundToInt (c.h * c.s));
    c.bq = std::round (12.0f * bright) / 12.0f;
    // W and H are rounded, so this is not exactly 1 / s. With w = 300.5 and s = 1.5 the frame is
    // 451 pixels wide, and this scale maps it back to 300.5.
    c.toPicture = juce::AffineTransform::scale (c.w / (float) c.W, c.h / (float) c.H);

    // The picture is painted at its own resolution into a frame of its own, where what
    // does not move is copied in whole and the light is added pixel by pixel, then shown
    // in one copy. Only the part of the frame the paint asks for is painted.
    if (frameImage.getWidth() != c.W || frameImage.getHeight() != c.H)
        frameImage = juce::Image (juce::Image::RGB, c.W, c.H, false, juce::SoftwareImageType());
    // The clip is already relative to the picture's corner, so scaling it gives frame pixels. The
    // extra pixel on each side covers rounding at the edges. Outside this area the frame keeps
    // what earlier paints left, which the clip keeps off the screen.
    const auto wanted = (g.getClipBounds().toFloat() * c.s).getSmallestIntegerContainer().expanded (1).getIntersection ({ 0, 0, c.W, c.H });
    if (wanted.isEmpty())
        return;
    // The frame is a software image, so what f draws, what the light adds and what scanlines
    // blends build up in the order of the calls.
    juce::Graphics f (frameImage);
    f.reduceClipRegion (wanted);
    f.addTransform (juce::AffineTransform::scale (c.s));

    updateStillLayers (c);
    f.drawImageTransformed (stillImage, c.toPicture);
    paintSun (f, c, ink);

    // The line work as light.
    light.begin (c.W, c.H);
    light.area = { 0.0f, 0.0f, c.w, c.h };
    // This has to come before lightStrands, because it fills the skyline that masks the strands.
    const bool hasFloor = coverBelowFloor (f, c);
    lightStrands (c, ink, hasFloor);
    lightFloorLines (c);
    // Strands and floor lines gather in light and reach the frame here, so whatever must lie over
    // them is drawn afterwards.
    light.composite (frameImage, wanted, ink.light, c.flashing, c.bg);

    f.setColour (c.fg.withAlpha ((juce::uint8) 0x59));
    f.fillRect (juce::Rectangle<float> (0.0f, horizon, c.w, 0.6f));

    if (backdrop)
        backdrop (f, { 0.0f, 0.0f, c.w, c.h });

    // Coming last, the stripes also run over the horizon line and the backdrop.
    scanlines (frameImage, wanted, c.s, c.h, juce::Colour (ink.light ? 0x1cffffffu : 0x38000000u));

    // The frame on screen: snapped to whole pixels, never resampled for a fraction of one.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (frameImage, c.toPicture);
}

void Scene::updateStillLayers (const Canvas& c)
{
    // Sky: a gradient from the background towards the foreground at the horizon.
    const auto skyNow = keyOf (c.fg) + keyOf (c.bg) + juce::String (horizon) + "/" + juce::String (c.bq) + "|"
                        + juce::String (c.W) + "x" + juce::String (c.H);
    // The key holds the colours, the horizon, the stepped brightness and the frame's size. As fg
    // itself warms with brightness and swaps in a flash, those changes make the sky again too.
    // Anything new that drawSky depends on must be added to the key.
    if (skyImage.isNull() || skyNow != skyKey)
    {
        drawSky (c);
        skyKey = skyNow;
    }

    // Ridge of mountains with haze.
    const auto ridgeNow = keyOf (c.fg) + keyOf (c.bg) + juce::String (horizon) + "|" + juce::String (c.W) + "x"
                          + juce::String (c.H);
    // The ridge does not use bq, so its key leaves it out.
    if (ridgeImage.isNull() || ridgeNow != ridgeKey)
    {
        drawRidge (c);
        ridgeKey = ridgeNow;
    }

    // Background, sky and ridge in one opaque image, copied in whole.
    if (stillImage.isNull() || stillKey != skyNow + ridgeNow)
    {
        // The separate sky and ridge are kept as well, since paintSun needs to put the sun between
        // them. They have the frame's size, so they are copied without scaling.
        stillImage = juce::Image (juce::Image::RGB, c.W, c.H, false, juce::SoftwareImageType());
        juce::Graphics still (stillImage);
        still.drawImageAt (skyImage, 0, 0);
        still.drawImageAt (ridgeImage, 0, 0);
        stillKey = skyNow + ridgeNow;
    }
}

void Scene::drawSky (const Canvas& c)
{
    skyImage = juce::Image (juce::Image::RGB, c.W, c.H, false, juce::SoftwareImageType());
    juce::Graphics sky (skyImage);
    sky.addTransform (juce::AffineTransform::scale (c.s));
    sky.setColour (c.bg);
    sky.fillRect (juce::Rectangle<float> (0.0f, 0.0f, c.w, c.h));
    // At the horizon the foreground's share is 10% to 20%: bq = 0.5 gives 15%. Below it the plain
    // background stays, which coverBelowFloor counts on.
    sky.setGradientFill (juce::ColourGradient (c.bg, 0.0f, 0.0f, c.bg.interpolatedWith (c.fg, 0.1f * c.bq + 0.1f), 0.0f,
                                               horizon, false));
    sky.fillRect (juce::Rectangle<float> (0.0f, 0.0f, c.w, std::max (horizon, 0.0f)));
}

void Scene::drawRidge (const Canvas& c)
{
    // Cleared to transparent, so that the sky and the sun show above the mountains.
    ridgeImage = juce::Image (juce::Image::ARGB, c.W, c.H, true, juce::NativeImageType());
    juce::Graphics rg (ridgeImage);
    rg.addTransform (juce::AffineTransform::scale (c.s));

    juce::Path mountains, ridge;
    mountains.startNewSubPath (0.0f, horizon);
    // Going up to 4 units past the width brings the last sample to the right edge or beyond,
    // whatever the width.
    for (float x = 0.0f; x <= c.w + 4.0f; x += 4.0f)
    {
        const float y = ridgeY (x, c.w, c.h, horizon);
        mountains.lineTo (x, y);
        if (ridge.isEmpty())
            ridge.startNewSubPath (x, y);
        else
            ridge.lineTo (x, y);
    }
    mountains.lineTo (c.w, horizon);
    mountains.closeSubPath();

    // The opaque background comes first, so the sky and the sun do not show through the haze.
    rg.setColour (c.bg);
    rg.fillPath (mountains);
    {
        // The clip to the mountains ends with this block; otherwise it would cut off the outer
        // half of the outline stroked below.
        juce::Graphics::ScopedSaveState haze (rg);
        rg.reduceClipRegion (mountains);
        const float depth = 0.4f * c.h;
        for (float y = horizon - depth; y < horizon; y += 2.0f)
        {
            // The haze thickens downwards: its opacity is 0.16 at the top of the band, 0.31
            // halfway and close to 0.46 at the horizon.
            rg.setColour (c.fg.withAlpha ((1.0f - (horizon - y) / depth) * 0.3f + 0.16f));
            rg.fillRect (juce::Rectangle<float> (0.0f, y, c.w, 0.5f));
        }
    }
    rg.setColour (c.fg.withAlpha ((juce::uint8) 0x99));
    rg.strokePath (ridge, juce::PathStrokeType (0.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void Scene::paintSun (juce::Graphics& f, const Canvas& c, const Ink& ink)
{
    // Half sun with stripes of background sliding down and thickening towards the horizon;
    // it lies behind the ridge, so where it stands the sky, the sun and the ridge are drawn in turn.
    const float r = sunFraction * area.getHeight() * (0.3f * bright + 0.85f);
    // A radius of zero or NaN ends here, which also keeps the divisor of fmod below from being
    // zero. With a height of 500 and bright = 0.5 the radius is 45.
    if (! (r > 0.0f))
        return;
    const float sx = sun.x, sy = sun.y;
    juce::Graphics::ScopedSaveState behind (f);
    f.reduceClipRegion (juce::Rectangle<float> (sx - r, sy - r, 2.0f * r, r).getSmallestIntegerContainer().expanded (1));
    if (f.isClipEmpty())
        return;
    // The still image already shows the ridge here, so the sky is laid over it first. Without that
    // the sun would stand in front of the mountains until the ridge is drawn again.
    f.drawImageTransformed (skyImage, c.toPicture);
    {
        const auto sunColour = ink.gold.interpolatedWith (ink.accent, 0.25f);
        juce::Graphics::ScopedSaveState half (f);
        juce::Path disc;
        // Angles run clockwise from the top, so a quarter turn to either side gives the upper
        // half.
        disc.addPieSegment (sx - r, sy - r, 2.0f * r, 2.0f * r, -0.5f * kPi, 0.5f * kPi, 0.0f);
        f.reduceClipRegion (disc);
        f.setGradientFill (juce::ColourGradient (sunColour.withAlpha ((juce::uint8) (c.flashing ? 128 : 224)), 0.0f,
                                                 sy - r, sunColour.withAlpha ((juce::uint8) 0x40), 0.0f, sy, false));
        f.fillRect (juce::Rectangle<float> (sx - r, sy - r, 2.0f * r, r));
        f.setColour (c.bg);
        // Stripes lie 0.0775 r apart, and the offset wraps at 0.078 r. When it starts again, a
        // stripe is almost where the next one was, so the sliding looks endless.
        const float d = std::fmod (3.0f * time, 0.078f * r);
        for (int k = 0; k <= 8; ++k)
            f.fillRect (juce::Rectangle<float> (sx - r, sy - 0.62f * r + ((float) k / 8.0f) * 0.62f * r + d,
                                                2.0f * r, (float) k * r / 180.0f + 0.8f));
    }
    // The disc's clip has ended, so the ridge covers the whole strip cleared above.
    f.drawImageTransformed (ridgeImage, c.toPicture);
}

bool Scene::coverBelowFloor (juce::Graphics& f, const Canvas& c)
{
    if (floorLines.empty())
        return false;
    // One pixel below the frame means that no floor line crosses the column.
    floorSkyline.assign ((size_t) c.W, (float) c.H + 1.0f);
    for (const auto& line : floorLines)
        if (line.size() >= 2)
            lowerAlong (floorSkyline, line, c.s);

    // The floor hides everything below the nearest floor line's crest.
    juce::Path floor;
    floor.startNewSubPath (0.0f, c.h + 40.0f);
    // A point every second column is enough for the outline. The half unit starts the cover just
    // under the crest, and columns without a line fall back to 40 units below the picture.
    for (int i = 0; i < c.W; i += 2)
        floor.lineTo ((float) i / c.s, std::min (floorSkyline[(size_t) i] / c.s + 0.5f, c.h + 40.0f));
    floor.lineTo (c.w, c.h + 40.0f);
    floor.closeSubPath();
    // Below the horizon the still layer holds nothing but the background already.
    juce::Graphics::ScopedSaveState aboveHorizon (f);
    // One unit below the horizon is kept, so that rounding leaves no gap at the edge.
    f.reduceClipRegion (juce::Rectangle<float> (0.0f, 0.0f, c.w, horizon + 1.0f).getSmallestIntegerContainer());
    f.setColour (c.bg);
    f.fillPath (floor);
    return true;
}

void Scene::lightStrands (const Canvas& c, const Ink& ink, bool hasFloor)
{
    const float fr = c.fg.getFloatRed(), fgG = c.fg.getFloatGreen(), fb = c.fg.getFloatBlue();
    // light holds a pointer into floorSkyline, so the vector must not be resized while the strands
    // are drawn.
    light.mask = hasFloor ? floorSkyline.data() : nullptr;
    // The offset is in frame pixels and grows with c.s, so the fringes look equally far apart on
    // any screen: 2 units at rest, more during a jolt.
    const float offset = c.s * (3.0f * jolt + 2.0f);
    for (const auto& strand : strands)
    {
        // A strand whose range does not lie within points is skipped instead of read past the end.
        if (strand.count < 2 || strand.first < 0 || (size_t) strand.first + (size_t) strand.count > points.size())
            continue;
        // Thin strokes become weaker light: a width of 0.454 gives k of about 0.116. The colours
        // are multiplied by k and k is passed along as well.
        const float k = strand.width * 0.3f * 0.85f;
        for (int p = 1; p < strand.count; ++p)
        {
            const auto a = points[(size_t) (strand.first + p - 1)] * c.s;
            const auto b = points[(size_t) (strand.first + p)] * c.s;
            light.line (a.x, a.y, b.x, b.y, fr * k, fgG * k, fb * k, k);
            if (strand.torn)
            {
                // The two fringes have a fixed strength of 0.165, whatever the strand's width,
                // with the warm one to the left and the cool one to the right.
                light.line (a.x - offset, a.y, b.x - offset, b.y, ink.warm.getFloatRed() * 0.165f,
                            ink.warm.getFloatGreen() * 0.165f, ink.warm.getFloatBlue() * 0.165f, 0.165f);
                light.line (a.x + offset, a.y, b.x + offset, b.y, ink.cool.getFloatRed() * 0.165f,
                            ink.cool.getFloatGreen() * 0.165f, ink.cool.getFloatBlue() * 0.165f, 0.165f);
            }
        }
    }
}

void Scene::lightFloorLines (const Canvas& c)
{
    // From the nearest back: each hides what lies below it further away.
    const float fr = c.fg.getFloatRed(), fgG = c.fg.getFloatGreen(), fb = c.fg.getFloatBlue();
    // Starting below the frame, the mask hides nothing from the nearest line.
    floorFront.assign ((size_t) c.W, (float) c.H + 1.0f);
    light.mask = floorFront.data();
    for (int i = (int) floorLines.size() - 1; i >= 0; --i)
    {
        const auto& line = floorLines[(size_t) i];
        // Lines fade with distance: k is about 0.70 for the nearest and 0.216 for the furthest.
        const float k = (0.7f * (float) i / 24.0f + 0.3f) * 0.72f;
        for (size_t p = 1; p < line.size(); ++p)
        {
            const auto a = line[p - 1] * c.s, b = line[p] * c.s;
            light.line (a.x, a.y, b.x, b.y, fr * k, fgG * k, fb * k, k);
        }
        // The mask takes in this line after it is drawn, so it does not hide itself, but before
        // the cross lines, which must vanish behind its crests.
        lowerAlong (floorFront, line, c.s);
        if (i > 0)
        {
            const auto& behind = floorLines[(size_t) i - 1];
            const float kc = 0.8f * k;
            // Cross lines join every third point to the same point of the line behind. With 64
            // points that makes 22, a little weaker than the line itself.
            for (size_t j = 0; j < line.size() && j < behind.size(); j += 3)
            {
                const auto a = line[j] * c.s, b = behind[j] * c.s;
                light.line (a.x, a.y, b.x, b.y, fr * kc, fgG * kc, fb * kc, kc);
            }
        }
    }
    // Cleared so that light does not keep a pointer into floorFront, whose memory may move when
    // the next paint sizes it again.
    light.mask = nullptr;
}
} // namespace oruk::anima
