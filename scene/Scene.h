#pragma once
// The window picture's animation: light levels, glitches, the strands streaming out of
// sixteen puffs above the horizon, the floor lines rolling towards the viewer, the sun;
// and the painting of its layers.
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "scene/Ink.h"
#include "scene/Light.h"
#include "scene/Noise.h"

namespace oruk::anima
{
struct Scene
{
    struct Strand
    {
        int first = 0;      // index of its first point in points
        int count = 0;      // number of points
        float width = 0.0f; // stroke width in pixels
        bool torn = false;  // torn sideways by more than 4 pixels
    };

    struct Puff
    {
        float x, y; // -1..1 across the puff field
        float size; // 0.4..0.95
    };

    // What each step computes.
    float horizonFraction = 0.58f;
    float sunFraction = 0.24f;
    float glitch = 0.5f;
    float jolt = 0.0f;
    float flash = 0.0f;
    float loudness = 0.0f;
    int freeze = 0;
    int frame = 0;
    std::uint64_t seed = 7;
    float puffLevel[16] {};
    float time = 0.0f;
    float bright = 0.0f;
    juce::Rectangle<float> area;
    float horizon = 0.0f;
    juce::Point<float> sun;
    std::vector<Strand> strands;
    std::vector<juce::Point<float>> points;
    std::vector<std::vector<juce::Point<float>>> floorLines;

    // What painting keeps between paints.
    std::vector<float> floorFront;
    std::vector<float> floorSkyline;
    Light light;
    juce::Image skyImage;
    juce::String skyKey;
    juce::Image ridgeImage;
    juce::String ridgeKey;
    /** Background, sky and ridge together, opaque. */
    juce::Image stillImage;
    juce::String stillKey;
    /** The picture at its own resolution, shown by one copy. */
    juce::Image frameImage;

    /** One of the sixteen puffs (index clamped to 0..15). */
    static Puff puff (int i) noexcept;

    /** The step's random generator: a 48-bit linear congruence, upper 32 bits out. */
    std::uint32_t next() noexcept;
    /** next() as a float in [0, 0.9999999]. */
    float uniform() noexcept;

    /** One animation step of dt seconds from the smoothed pitch-class levels, the output
        peak, the picture's size and the LIGHT value (Hz) that places the sun. */
    void advance (float dt, const float* levels12, float peak, float w, float h, float lightHz);

    /** Paints the picture into area: background, sky, half sun, ridge, floor, the line work
        as light, the horizon line, then backdrop (when set), then scanlines. The float is unused. */
    void paint (juce::Graphics& g, juce::Rectangle<float> area, const Ink& ink, float,
                const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& backdrop);

    /** The sideways tear of everything crossing the band of row y at this step (0 for none). */
    float tear (float y, float h) const noexcept;

private:
    void buildStrands (float w);
    void buildFloor (float w, float h);

    /** What one paint draws with: the colours, the picture's size and the frame's. */
    struct Canvas
    {
        juce::Colour fg, bg;
        bool flashing = false;
        float w = 0, h = 0; // the picture
        float s = 1;        // frame pixels per picture unit
        int W = 1, H = 1;   // the frame
        float bq = 0;       // the brightness in twelfths: the sky changes in steps
        juce::AffineTransform toPicture;
    };
    /** The sky, the ridge and the still image of both, each made again only when what it
        shows has changed. */
    void updateStillLayers (const Canvas& c);
    void drawSky (const Canvas& c);
    void drawRidge (const Canvas& c);
    /** The half sun, between the sky and the ridge where it stands. */
    void paintSun (juce::Graphics& f, const Canvas& c, const Ink& ink);
    /** Hides everything above the horizon below the nearest floor line's crest; false when
        there is no floor yet. */
    bool coverBelowFloor (juce::Graphics& f, const Canvas& c);
    /** The strands as light, hidden by the floor, with the torn ones' fringes. */
    void lightStrands (const Canvas& c, const Ink& ink, bool hasFloor);
    /** The floor lines as light, each hiding what lies below it further away. */
    void lightFloorLines (const Canvas& c);
};
} // namespace oruk::anima
