#pragma once
// The window picture's animation state: light levels, glitches, strands, floor lines, sun.
#include "scene/Ink.h"
#include "scene/Light.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace oruk::anima
{
/** Integer hash of a lattice point, in [0, 1). */
float hash3 (int x, int y, int z);
/** Value noise over hash3, in [0, 1). */
float noise3 (float x, float y, float z);

struct Scene
{
    struct Strand
    {
        int first = 0;   // its first point in `points`
        int count = 0;
        float width = 0.0f;
        bool torn = false;
    };

    struct Puff
    {
        float x, y, size;
    };

    static Puff puff (int i);

    /** One animation step. */
    void advance (float dt, const float* levels12, float peak, float w, float h, float lightHz);
    /** Paints the layers, calling backdrop between the light and the scanlines. */
    void paint (juce::Graphics& g, juce::Rectangle<float> area, const Ink& ink, float,
                const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& backdrop);

    std::uint32_t next();
    float uniform();

    // The step's state.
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

    // The painter's caches.
    std::vector<float> floorFront;
    std::vector<float> floorSkyline;
    Light light;
    juce::Image skyImage;
    juce::String skyKey;
    juce::Image ridgeImage;
    juce::String ridgeKey;
};
} // namespace oruk::anima
