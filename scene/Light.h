#pragma once
// The light buffer the picture's line work is drawn into: floats added pixel by pixel,
// shown through one image.
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace oruk::anima
{
struct Light
{
    /** width x height pixels of red, green, blue and alpha, row after row; 0 is dark. */
    std::vector<float> rgba;
    /** Software ARGB image of width x height showing the buffer. */
    juce::Image image;
    /** Where image is drawn, in picture coordinates. */
    juce::Rectangle<float> area;
    int width = 0, height = 0;
    /** Rows written since the last clear; none while dirtyTop > dirtyBottom. */
    int dirtyTop = 0, dirtyBottom = -1;
    /** Rows the image shows lit from the previous paint; none while shownTop > shownBottom. */
    int shownTop = 0, shownBottom = -1;
    /** Optional occlusion per column: a pixel is written only above the column's value. */
    const float* mask = nullptr;
    /** Per row, one flag for each run of kTile columns written since the last clear. */
    static constexpr int kTileShift = 5, kTile = 1 << kTileShift;
    std::vector<juce::uint8> lit;
    int tilesPerRow = 0;

    /** Makes the buffer w x h pixels (at least 1 x 1). A buffer of that size already in
        place only has its written rows zeroed; any other is made afresh. No rows dirty, no mask. */
    void begin (int w, int h);

    /** Adds an anti-aliased line in buffer pixels: each step along the longer axis lights
        the two pixels nearest the line across it, weighted by distance and by the line's slope. */
    void line (float x0, float y0, float x1, float y1, float r, float g, float b, float a) noexcept;

    /** Brings the image up to date with the buffer: rows lit last time and not now are cleared,
        the dirty rows converted. Over a dark background a pixel's brightest component is its
        coverage; over a bright one its alpha is, and its colour is divided by it. While
        flashing the light takes the colour `flashColour`. */
    void show (bool brightBackground, bool flashing, juce::Colour flashColour);

    /** Blends the buffer's lit pixels straight over target (pixel for pixel, within clip),
        as drawing the image show() makes over it would, without making that image. */
    void composite (juce::Image& target, juce::Rectangle<int> clip, bool brightBackground, bool flashing,
                    juce::Colour flashColour) const;

private:
    void add (int x, int y, float r, float g, float b, float a, float weight) noexcept;
};
} // namespace oruk::anima
