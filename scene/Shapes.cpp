/*
 * Decides by plain geometry whether a point lies on an object of the picture, from W, H and the
 * horizon fraction alone, with no stored state. Many shapes are placed from the rose, by its
 * centre and its unit R, so a change to either moves them together. heart and petals split the
 * disc by distance, and petalAt turns a point on the ring into a note. Some shapes overlap, so the
 * caller's order of tests decides which one wins.
 */
#include "scene/Shapes.h"

#include <algorithm>
#include <cmath>

namespace oruk::anima::shapes
{
bool heart (juce::Point<float> p, float W, float H)
{
    return roseDistance (p, W, H) < heartRadius (H);
}

bool petals (juce::Point<float> p, float W, float H)
{
    // A distance equal to the heart's radius counts as petal, because heart tests with a strict <.
    // The two neither overlap nor leave a gap.
    const float d = roseDistance (p, W, H);
    return d >= heartRadius (H) && d <= ringRadius (H);
}

Petal petalAt (juce::Point<float> p, float W, float H)
{
    const auto c = roseCentre (W, H);
    const float dx = p.x - c.x, dy = p.y - c.y;
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    // 0 straight up, growing clockwise on screen.
    float a = std::atan2 (dy, dx) + juce::MathConstants<float>::halfPi;
    // Wraps the angle into one turn from 0, since it is negative for points in the upper left.
    a -= std::floor (a / twoPi) * twoPi;
    // Rounding centres each 30 degree sector on its petal, and % 12 folds 12 back to 0 just left
    // of the top. Straight right is sector 3, so its pitch class is 21 % 12 = 9.
    const int sector = (int) (std::lrint (a / (juce::MathConstants<float>::pi / 6.0f)) % 12);
    const int pitchClass = (7 * sector) % 12;

    const float h0 = heartRadius (H), r1 = ringRadius (H);
    // 0 at the heart's edge and 1 at the ring's. At H = 100 these lie at 11.16 and 28.83, so a
    // distance of 20 gives t of about 0.5 and base 60.
    const float t = (std::sqrt (dx * dx + dy * dy) - h0) / (r1 - h0);
    const int base = t < 0.34f ? 48 : (t < 0.67f ? 60 : 72);
    return { pitchClass, base + pitchClass };
}

juce::Point<float> sunCentre (float W, float H, float hz, float lightHz)
{
    // The 0 branch also keeps zero and negative values out of the logarithm. The scale is
    // logarithmic: 18000 / 300 = 60 gives s = 1.
    float s = lightHz > 300.0f ? std::log (lightHz / 300.0f) / std::log (60.0f) : 0.0f;
    s = juce::jlimit (0.0f, 1.0f, s);
    return { 0.88f * W, hz * H - 4.0f - 0.62f * hz * H * s };
}

bool sun (juce::Point<float> p, float W, float H, float hz, float lightHz)
{
    return p.getDistanceFrom (sunCentre (W, H, hz, lightHz)) < 0.1f * H + 10.0f;
}

// The unnamed last parameter keeps the signature that the view's hot spot table stores as a
// function pointer.
bool lips (juce::Point<float> p, float W, float H, float)
{
    return p.getDistanceFrom ({ 0.83f * W, 0.13f * H }) < 22.0f;
}

bool candle (juce::Point<float> p, float W, float H, float hz)
{
    return p.getDistanceFrom ({ 0.835f * W, hz * H - 12.0f }) < 18.0f;
}

bool tower (juce::Point<float> p, float W, float H, float hz)
{
    return p.x >= 0.948f * W - 4.0f && p.x < 0.988f * W + 4.0f
           && p.y >= (hz - 0.44f) * H - 4.0f && p.y < hz * H + 4.0f;
}

bool arch (juce::Point<float> p, float W, float H, float)
{
    const float R = roseUnit (H);
    if (! (p.y > 0.38f * H - 0.2f * R && p.y < 0.38f * H + 1.18f * R))
        return false;
    return std::abs (p.x - (0.4f * W - 1.32f * R)) < 6.0f || std::abs (p.x - (0.4f * W + 1.32f * R)) < 6.0f;
}

bool dome (juce::Point<float> p, float W, float H, float hz)
{
    const float cy = 0.66f * hz * H;
    if (! (p.y <= cy))
        return false;
    const float rx = 0.49f * W, ry = 0.63f * hz * H;
    const float ex = (p.x - 0.5f * W) / rx, ey = (p.y - cy) / ry;
    const float e = std::sqrt (ex * ex + ey * ey);
    // Scaling by the shorter radius only approximates the distance in pixels. With radii 490 and
    // 252 the band reaches 7 pixels either side at the top but about 13.6 at the sides.
    return std::min (rx, ry) * std::abs (e - 1.0f) < 7.0f;
}

bool mist (juce::Point<float> p, float W, float H, float hz)
{
    return p.y > hz * H - 14.0f && p.x < 0.4f * W - 0.3f * roseUnit (H);
}

bool lattice (juce::Point<float> p, float W, float H, float hz)
{
    return p.y > hz * H - 6.0f && p.x > 0.4f * W - 0.3f * roseUnit (H) && p.x < 0.8f * W;
}

bool frame (juce::Point<float> p, float W, float H, float)
{
    const float d = roseDistance (p, W, H), R = roseUnit (H);
    return d > 0.95f * R && d < 1.2f * R;
}

bool motes (juce::Point<float> p, float W, float H, float)
{
    const float R = roseUnit (H);
    return p.y < 0.38f * H - 0.55f * R && std::abs (p.x - 0.4f * W) < 1.32f * R
           && roseDistance (p, W, H) > 1.2f * R;
}

bool echoes (juce::Point<float> p, float W, float H, float)
{
    const float R = roseUnit (H);
    return p.x > 0.4f * W + 1.2f * R && p.x < 0.8f * W
           && p.y > 0.38f * H - 0.9f * R && p.y < 0.38f * H + 0.55f * R;
}

bool harp (juce::Point<float> p, float W, float H, float hz)
{
    const float R = roseUnit (H);
    const float left = 0.035f * W;
    // Ends 12 pixels short of the arch's left line, but stays at least 30 pixels wide when the
    // picture is narrow.
    const float width = std::max (30.0f, 0.4f * W - 1.32f * R - 12.0f - left);
    return p.x >= left && p.x < left + width && p.y >= 0.38f * H - 0.95f * R && p.y < hz * H - 10.0f;
}

bool shafts (juce::Point<float> p, float W, float H, float)
{
    const float R = roseUnit (H);
    return p.y > 0.38f * H + 0.6f * R && p.x > 0.4f * W - 0.3f * R && p.x < 0.4f * W + 2.6f * R;
}
} // namespace oruk::anima::shapes
