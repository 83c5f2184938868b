// Minimal forms of the animation step and the scene's layers, so the picture links and
// shows a still dark picture; the real step and layers replace this file.
#include "processor/OrukQuarinProcessor.h"
#include "scene/AnimaPane.h"

namespace oruk::anima
{
float hash3 (int, int, int) { return 0.0f; }
float noise3 (float, float, float) { return 0.0f; }
Scene::Puff Scene::puff (int) { return { 0.0f, 0.0f, 0.4f }; }
std::uint32_t Scene::next() { return 0; }
float Scene::uniform() { return 0.0f; }
void Scene::advance (float, const float*, float, float, float, float) { horizonFraction = 0.86f; }
void Scene::paint (juce::Graphics& g, juce::Rectangle<float> r, const Ink& ink, float,
                   const std::function<void (juce::Graphics&, juce::Rectangle<float>)>&)
{
    g.setColour (ink.dark);
    g.fillRect (r);
}
void Light::line (float, float, float, float, float, float, float, float) {}
namespace plates
{
void plate (juce::Graphics&, const juce::String&, float, float, juce::Font, const Ink&, bool, bool, bool) {}
} // namespace plates
} // namespace oruk::anima

namespace oruk::quarin::ui
{
void AnimaPane::tick (const oruk::anima::Meters& snapshot)
{
    meters = snapshot;
    scene.advance (1.0f / 30.0f, levels, meters.peak, bounds.getWidth(), bounds.getHeight(), heard (22));
}
} // namespace oruk::quarin::ui
