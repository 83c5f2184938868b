#pragma once
// Where the window picture's objects lie, in local coordinates (top-left of the picture at
// (0, 0), y down) for a picture of width W and height H with the horizon at hz x H. The hit
// tests, the hot spots and the painters share these.
#include <juce_graphics/juce_graphics.h>

namespace oruk::anima::shapes
{
/** The rose unit, 0.31 H. */
inline float roseUnit (float H) { return 0.31f * H; }
inline juce::Point<float> roseCentre (float W, float H) { return { 0.4f * W, 0.38f * H }; }
/** The heart's radius, 0.36 R. */
inline float heartRadius (float H) { return (H * 0.31f) * 0.36f; }
/** The petal ring's outer radius, 0.93 R. */
inline float ringRadius (float H) { return 0.93f * roseUnit (H); }
inline float roseDistance (juce::Point<float> p, float W, float H) { return p.getDistanceFrom (roseCentre (W, H)); }

bool heart (juce::Point<float> p, float W, float H);
bool petals (juce::Point<float> p, float W, float H);

/** A point on the petal ring: its pitch class (clockwise round the circle of fifths from C
    at the top) and its note (48, 60 or 72 from the heart out, plus the pitch class). */
struct Petal
{
    int pitchClass = 0;
    int note = 0;
};
Petal petalAt (juce::Point<float> p, float W, float H);

/** The sun's centre for a LIGHT of lightHz: 4 px above the horizon at 300 Hz or less, up
    to 0.62 of the horizon's height at 18000 Hz. */
juce::Point<float> sunCentre (float W, float H, float hz, float lightHz);
bool sun (juce::Point<float> p, float W, float H, float hz, float lightHz);

bool lips (juce::Point<float> p, float W, float H, float hz);
bool candle (juce::Point<float> p, float W, float H, float hz);
bool tower (juce::Point<float> p, float W, float H, float hz);
bool arch (juce::Point<float> p, float W, float H, float hz);
bool dome (juce::Point<float> p, float W, float H, float hz);
bool mist (juce::Point<float> p, float W, float H, float hz);
bool lattice (juce::Point<float> p, float W, float H, float hz);
bool frame (juce::Point<float> p, float W, float H, float hz);
bool motes (juce::Point<float> p, float W, float H, float hz);
bool echoes (juce::Point<float> p, float W, float H, float hz);
bool harp (juce::Point<float> p, float W, float H, float hz);
bool shafts (juce::Point<float> p, float W, float H, float hz);
} // namespace oruk::anima::shapes
