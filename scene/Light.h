#pragma once
// An additive float buffer of anti-aliased lines, shown through an image.
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace oruk::anima
{
struct Light
{
    /** Adds an anti-aliased line in buffer pixel coordinates. */
    void line (float x0, float y0, float x1, float y1, float r, float g, float b, float a);

    std::vector<float> rgba;  // width x height x (r, g, b, a), row after row; 0 = dark
    juce::Image image;        // shows the buffer
    juce::Rectangle<float> area;
    int width = 0, height = 0;
    int dirtyTop = 0, dirtyBottom = -1;  // rows written since the last clear
    int shownTop = 0, shownBottom = -1;  // rows the image shows lit
    const float* mask = nullptr;         // per column: write only above this row
};
} // namespace oruk::anima
