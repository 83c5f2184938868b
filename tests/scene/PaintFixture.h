#pragma once
// A processor and a window view for painting the picture headless into images, at any
// size, with a skin put on for a scope.
#include "controls/Skins.h"
#include "processor/OrukQuarinProcessor.h"
#include "scene/WindowView.h"
#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

namespace oruk::test
{
/** Wears a skin while it lives and puts the one before back. */
struct SkinScope
{
    explicit SkinScope (int skin) : saved (oruk::quarin::currentSkin()) { oruk::quarin::currentSkin() = (oruk::quarin::Skin) skin; }
    ~SkinScope() { oruk::quarin::currentSkin() = saved; }
    oruk::quarin::Skin saved;
};

class PaintFixture : public ::testing::Test
{
protected:
    static constexpr float kPi = juce::MathConstants<float>::pi;

    void SetUp() override
    {
        view.pane.processor = &processor;
        // Stale heard values: every read falls back to the parameters.
        processor.heardAt = juce::Time::getMillisecondCounter() - 5000u;
        resize (800, 500);
    }

    void resize (int w, int h)
    {
        view.setSize (w, h);
        view.pane.bounds = { 0.0f, 0.0f, (float) w, (float) h };
        view.pane.scene.horizonFraction = 0.86f;
    }

    void set (int index, float plain) { setPlain (processor, index, plain); }

    OrukQuarinProcessor processor;
    WindowView view;
};
} // namespace oruk::test
