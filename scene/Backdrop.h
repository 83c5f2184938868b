#pragma once
// The window picture's backdrop: the objects drawn from the parameters and meters on every
// paint, between the scene's light and its scanlines. Shared by the pane's painters.
#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace oruk::quarin::ui
{
class AnimaPane;
}

namespace oruk::anima::backdrop
{
/** The picture's geometry for one paint, in local coordinates (y down). */
struct Frame
{
    float W = 0, H = 0;
    float R = 0;          // the rose unit, 0.31 H
    float cx = 0, cy = 0; // the rose centre
    float h0 = 0;         // the heart's radius
    float r1 = 0;         // the petal ring's outer radius
    float yF = 0;         // the horizon line
    juce::Colour T;       // the current skin's text colour
};

Frame frameOf (const oruk::quarin::ui::AnimaPane& pane);

inline float clamp01 (float x) { return x < 0.0f ? 0.0f : (x < 1.0f ? x : 1.0f); }
inline float frac (float x) { return x - std::floor (x); }

/** Whether the module with this on switch is heard on. */
bool moduleOn (const oruk::quarin::ui::AnimaPane& pane, int onIndex);

/** The glass hue and saturation from TINT and DEPTH, with no pitch-class shift. */
void tintHueSaturation (const oruk::quarin::ui::AnimaPane& pane, float& hue, float& saturation);

/** A straight line of width w with butt ends. */
void line (juce::Graphics& g, float x0, float y0, float x1, float y1, float w);
/** The outline of the circle of radius r at c. */
void ring (juce::Graphics& g, juce::Point<float> c, float r, float w);
/** The filled circle of radius r at c. */
void dot (juce::Graphics& g, juce::Point<float> c, float r);
/** A stroke with mitered joints and butt ends. */
void stroke (juce::Graphics& g, const juce::Path& p, float w);
/** A stroke with curved joints and rounded ends. */
void strokeRound (juce::Graphics& g, const juce::Path& p, float w);

/** The whole backdrop, in the order it is drawn, with the origin at the picture's top-left. */
void paint (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g);
/** Falling light, pool, cord, harp and echoes. */
void paintLight (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g);
/** The faint outlines of the echoes and the motes while PEREGRINO and ASCENSIÓN are off,
    so a click that switches them on lands on something seen. */
void paintSleeping (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g);
/** Panes, held petals, frame, rims, heart, arch and motes. */
void paintRose (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g);
} // namespace oruk::anima::backdrop
