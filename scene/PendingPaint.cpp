// Minimal forms of the picture's painting, so the picture links; the real painters replace
// this file.
#include "scene/AnimaPane.h"

namespace oruk::quarin::ui
{
void AnimaPane::paint (juce::Graphics& g)
{
    if (! (bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f))
        return;
    scene.paint (g, bounds, ink, 0.0f, {});
}

juce::Colour AnimaPane::glass (int, float) const { return ink.amber; }

void AnimaPane::paintBatch (juce::Graphics&) const {}
} // namespace oruk::quarin::ui
