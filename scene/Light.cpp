/*
 * Accumulates lines as unclamped floating-point light and turns the sum into premultiplied pixels,
 * either in the buffer's own image or blended straight into a target. A frame starts with begin(),
 * which empties the buffer and drops the mask, so a mask has to be set after it; lines follow,
 * then show() or composite(). Each write widens the range of dirty rows and flags its run of
 * columns, and the later passes use those records to leave untouched pixels alone.
 */
#include "scene/Light.h"

#include <algorithm>
#include <cmath>

namespace oruk::anima
{
namespace
{
// Pixel indices from float coordinates that may lie far outside the buffer.
int ceilIndex (float v, int lo, int hi) noexcept
{
    // The negated test also catches NaN, which returns lo. The cast is reached only for values
    // strictly between lo and hi, where it is well defined.
    if (! (v > (float) lo))
        return lo;
    if (v >= (float) hi)
        return hi;
    return (int) std::ceil (v);
}

int floorIndex (float v) noexcept
{
    // NaN and far negative values land on -1000000000, well outside a buffer but far enough from
    // the int limits that the caller's K + 1 or X + 1 cannot overflow.
    if (! (v > -1.0e9f))
        return -1000000000;
    if (v > 1.0e9f)
        return 1000000000;
    return (int) std::floor (v);
}

juce::uint8 byteOf (float v) noexcept
{
    return (juce::uint8) juce::jlimit (0, 255, (int) (v * 255.0f));
}

// One lit pixel of the buffer (its alpha above 0.002) as a premultiplied ARGB pixel.
juce::PixelARGB lightPixel (const float* p, bool brightBackground, bool flashing, float fr, float fg, float fb) noexcept
{
    float alpha = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    if (! brightBackground)
    {
        r = std::min (p[0], 1.0f);
        g = std::min (p[1], 1.0f);
        b = std::min (p[2], 1.0f);
        // Taking the brightest component as coverage keeps each component at or below alpha, as
        // premultiplied pixels require: (0.2, 0.5, 0.1) gets alpha 0.5 and still adds its full
        // colour over black.
        alpha = std::max ({ r, g, b });
        if (alpha <= 0.002f)
            alpha = r = g = b = 0.0f;
        else if (flashing)
        {
            r = fr * alpha;
            g = fg * alpha;
            b = fb * alpha;
        }
    }
    else
    {
        alpha = std::min (p[3], 1.0f);
        if (alpha <= 0.002f)
            alpha = 0.0f;
        else if (flashing)
        {
            r = fr * alpha;
            g = fg * alpha;
            b = fb * alpha;
        }
        else
        {
            // Divides by the unclamped alpha sum, so overlapping strokes average their colour
            // instead of bleaching: red 1.5 with alpha 3 gives 0.5 at full coverage.
            const float unmix = p[3] <= 0.0001f ? 10000.0f : 1.0f / p[3];
            r = std::min (p[0] * unmix, 1.0f) * alpha;
            g = std::min (p[1] * unmix, 1.0f) * alpha;
            b = std::min (p[2] * unmix, 1.0f) * alpha;
        }
    }
    return juce::PixelARGB (byteOf (alpha), byteOf (r), byteOf (g), byteOf (b));
}
} // namespace

void Light::begin (int w, int h)
{
    w = std::max (1, w);
    h = std::max (1, h);
    const auto values = (size_t) w * (size_t) h * 4;
    // The size of rgba is checked as well as the image because the vector is public and may have
    // been resized. When all match, the allocations are kept and only old light is erased.
    if (image.isValid() && image.getWidth() == w && image.getHeight() == h && rgba.size() == values)
    {
        if (dirtyTop <= dirtyBottom)
        {
            const int top = std::max (0, dirtyTop), bottom = std::min (h - 1, dirtyBottom);
            // The flags are trusted for clearing only if their layout still fits this width;
            // otherwise each dirty row is zeroed from end to end.
            const bool tiled = tilesPerRow == ((w + kTile - 1) >> kTileShift) && lit.size() == (size_t) tilesPerRow * (size_t) h;
            for (int y = top; y <= bottom; ++y)
            {
                auto* row = rgba.data() + (size_t) y * (size_t) w * 4;
                if (! tiled)
                {
                    std::fill_n (row, (size_t) w * 4, 0.0f);
                    continue;
                }
                // Only the runs of columns written; a row written by hand is cleared whole.
                const auto* tiles = lit.data() + (size_t) y * (size_t) tilesPerRow;
                bool any = false;
                for (int tile = 0; tile < tilesPerRow; ++tile)
                    if (tiles[tile] != 0)
                    {
                        any = true;
                        const int from = tile << kTileShift, to = std::min (w, from + kTile);
                        std::fill (row + (size_t) from * 4, row + (size_t) to * 4, 0.0f);
                    }
                if (! any)
                    std::fill_n (row, (size_t) w * 4, 0.0f);
            }
        }
    }
    else
    {
        image = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        rgba.assign (values, 0.0f);
        // The fresh image is already transparent, so an empty shown range tells show() that it has
        // no old rows to clear.
        shownTop = h;
        shownBottom = -1;
    }
    width = w;
    height = h;
    // An empty range that the min and max in add() can grow from: the first write to row 7 makes
    // both ends 7.
    dirtyTop = h;
    dirtyBottom = -1;
    mask = nullptr;
    // Rounded up so a partial last run has a flag too: 100 columns need 4 flags. The flags are
    // reset only here because the clearing above still reads the previous ones.
    tilesPerRow = (w + kTile - 1) >> kTileShift;
    lit.assign ((size_t) tilesPerRow * (size_t) h, 0);
}

// Does no bounds checks of its own; line() tests the buffer sizes and both coordinates first. The
// flag and the dirty rows must be updated with the pixel, or begin() could leave its light behind
// and composite() could skip it.
void Light::add (int x, int y, float r, float g, float b, float a, float weight) noexcept
{
    auto* p = rgba.data() + ((size_t) y * (size_t) width + (size_t) x) * 4;
    p[0] += r * weight;
    p[1] += g * weight;
    p[2] += b * weight;
    p[3] += a * weight;
    lit[(size_t) y * (size_t) tilesPerRow + (size_t) (x >> kTileShift)] = 1;
    dirtyTop = std::min (dirtyTop, y);
    dirtyBottom = std::max (dirtyBottom, y);
}

void Light::line (float x0, float y0, float x1, float y1, float r, float g, float b, float a) noexcept
{
    if (width <= 0 || height <= 0 || rgba.size() < (size_t) width * (size_t) height * 4
        || lit.size() < (size_t) tilesPerRow * (size_t) height)
        return;

    // Stepping along the longer axis leaves no gaps, and the swaps make the loop run upwards. A
    // point falls in this branch with slope 0 and an empty range, so it lights nothing.
    if (std::abs (x1 - x0) >= std::abs (y1 - y0))
    {
        if (x1 < x0)
        {
            std::swap (x0, x1);
            std::swap (y0, y1);
        }
        const float m = x1 != x0 ? (y1 - y0) / (x1 - x0) : 0.0f;
        // Length of line covered per column, so slanted lines are as bright per unit of length as
        // level ones: 1 when flat, about 1.414 at 45 degrees.
        const float L = std::sqrt (1.0f + m * m);
        // The end column is left out, so two segments continuing in the same direction do not
        // light their joint twice: 2.3 to 5.0 covers columns 3 and 4.
        const int end = ceilIndex (x1, 0, width);
        for (int i = ceilIndex (x0, 0, width); i < end; ++i)
        {
            const float y = y0 + ((float) i - x0) * m;
            const int K = floorIndex (y);
            // Splits the light by distance: y = 10.25 gives row 10 a share of 0.75 and row 11 a
            // share of 0.25, each then multiplied by L.
            const float f = y - (float) K;
            const float limit = mask != nullptr ? mask[i] : 0.0f;
            if (K >= 0 && K < height && (mask == nullptr || limit > (float) K))
                add (i, K, r, g, b, a, (1.0f - f) * L);
            if (K + 1 >= 0 && K + 1 < height && (mask == nullptr || limit > (float) (K + 1)))
                add (i, K + 1, r, g, b, a, f * L);
        }
    }
    else
    {
        if (y1 < y0)
        {
            std::swap (x0, x1);
            std::swap (y0, y1);
        }
        // The height cannot be zero here, since it exceeds the width. The two pixels of a step now
        // lie in neighbouring columns, so each is tested against its own mask entry.
        const float G = (x1 - x0) / (y1 - y0);
        const float L = std::sqrt (1.0f + G * G);
        const int end = ceilIndex (y1, 0, height);
        for (int i = ceilIndex (y0, 0, height); i < end; ++i)
        {
            const float x = x0 + ((float) i - y0) * G;
            const int X = floorIndex (x);
            const float f = x - (float) X;
            if (X >= 0 && X < width && (mask == nullptr || (float) i < mask[X]))
                add (X, i, r, g, b, a, (1.0f - f) * L);
            if (X + 1 >= 0 && X + 1 < width && (mask == nullptr || (float) i < mask[X + 1]))
                add (X + 1, i, r, g, b, a, f * L);
        }
    }
}

void Light::show (bool brightBackground, bool flashing, juce::Colour flashColour)
{
    if (! image.isValid() || rgba.size() < (size_t) width * (size_t) height * 4)
        return;

    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
    const auto clearRow = [&] (int y) {
        std::fill_n (bitmap.getLinePointer (y), (size_t) width * (size_t) bitmap.pixelStride, (juce::uint8) 0);
    };

    // Must run before the shown range is overwritten. If rows 10 to 20 were lit and 15 to 30 are
    // now, rows 10 to 14 are cleared here and the rest are rewritten below, dark pixels included.
    for (int y = std::max (0, shownTop); y <= std::min (height - 1, shownBottom); ++y)
        if (y < dirtyTop || y > dirtyBottom)
            clearRow (y);
    shownTop = dirtyTop;
    shownBottom = dirtyBottom;

    const float fr = flashColour.getFloatRed(), fg = flashColour.getFloatGreen(), fb = flashColour.getFloatBlue();
    for (int y = std::max (0, dirtyTop); y <= std::min (height - 1, dirtyBottom); ++y)
    {
        const float* p = rgba.data() + (size_t) y * (size_t) width * 4;
        for (int x = 0; x < width; ++x, p += 4)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (bitmap.getPixelPointer (x, y));
            *pixel = p[3] > 0.002f ? lightPixel (p, brightBackground, flashing, fr, fg, fb) : juce::PixelARGB (0, 0, 0, 0);
        }
    }
}

void Light::composite (juce::Image& target, juce::Rectangle<int> clip, bool brightBackground, bool flashing,
                       juce::Colour flashColour) const
{
    if (! target.isValid() || rgba.size() < (size_t) width * (size_t) height * 4)
        return;
    clip = clip.getIntersection ({ 0, 0, std::min (width, target.getWidth()), std::min (height, target.getHeight()) });
    const int top = std::max (clip.getY(), dirtyTop), bottom = std::min (clip.getBottom() - 1, dirtyBottom);
    if (clip.isEmpty() || top > bottom)
        return;

    juce::Image::BitmapData bitmap (target, juce::Image::BitmapData::readWrite);
    const bool rgb = bitmap.pixelFormat == juce::Image::RGB;
    const float fr = flashColour.getFloatRed(), fg = flashColour.getFloatGreen(), fb = flashColour.getFloatBlue();
    // Inclusive run indices: a clip over columns 40 to 99 visits runs 1 to 3, and the inner bounds
    // trim the first run to start at 40.
    const int firstTile = clip.getX() >> kTileShift, lastTile = (clip.getRight() - 1) >> kTileShift;
    for (int y = top; y <= bottom; ++y)
    {
        const auto* tiles = lit.data() + (size_t) y * (size_t) tilesPerRow;
        for (int tile = firstTile; tile <= lastTile; ++tile)
        {
            if (tiles[tile] == 0)
                continue;
            const int from = std::max (clip.getX(), tile << kTileShift);
            const int to = std::min (clip.getRight(), (tile + 1) << kTileShift);
            const float* p = rgba.data() + ((size_t) y * (size_t) width + (size_t) from) * 4;
            for (int x = from; x < to; ++x, p += 4)
            {
                if (! (p[3] > 0.002f))
                    continue;
                const auto light = lightPixel (p, brightBackground, flashing, fr, fg, fb);
                // Faint light can still truncate to alpha 0 in eight bits, for example 0.003 *
                // 255, and then has nothing to blend.
                if (light.getAlpha() == 0)
                    continue;
                // As an ARGB image of the light drawn over the target blends it.
                auto* at = bitmap.getPixelPointer (x, y);
                if (rgb)
                    reinterpret_cast<juce::PixelRGB*> (at)->blend (light);
                else
                    reinterpret_cast<juce::PixelARGB*> (at)->blend (light);
            }
        }
    }
}
} // namespace oruk::anima
