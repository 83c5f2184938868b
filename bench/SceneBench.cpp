// The window picture's per-tick step and its layered paint at the editor's picture size.
#include <benchmark/benchmark.h>

#include "controls/Skins.h"
#include "scene/Scene.h"

namespace
{
constexpr float kW = 760.0f, kH = 520.0f;

// Both cases ask for 30 steps, so timing starts from a scene that has already run and not from a
// fresh one. Entries 0, 3, 6 and 9 of levels are 0.9, the other eight 0.2.
void warm (oruk::anima::Scene& scene, int steps)
{
    float levels[12] {};
    for (int i = 0; i < 12; ++i)
        levels[i] = i % 3 == 0 ? 0.9f : 0.2f;
    for (int i = 0; i < steps; ++i)
        scene.advance (1.0f / 30.0f, levels, 0.5f, kW, kH, 4000.0f);
}

void SceneAdvance (benchmark::State& state)
{
    oruk::anima::Scene scene;
    warm (scene, 30);
    float levels[12] {};
    for (int i = 0; i < 12; ++i)
        levels[i] = i % 3 == 0 ? 0.9f : 0.2f;
    for (auto _ : state)
    {
        scene.advance (1.0f / 30.0f, levels, 0.5f, kW, kH, 4000.0f);
        // Put back on each pass, so no value left there by one timed step carries into the next.
        scene.freeze = 0;
        benchmark::DoNotOptimize (scene.points.data());
    }
}
BENCHMARK (SceneAdvance)->Unit (benchmark::kMicrosecond);

void ScenePaint (benchmark::State& state)
{
    oruk::anima::Scene scene;
    warm (scene, 30);
    const auto ink = oruk::anima::Ink::fromPalette (oruk::quarin::getPalette (oruk::quarin::Skin::space));
    // The software image type keeps the drawing in ordinary memory on the CPU, with no window or
    // native renderer in the timing.
    juce::Image image (juce::Image::ARGB, (int) kW, (int) kH, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        scene.paint (g, { 0.0f, 0.0f, kW, kH }, ink, 0.0f, {});
    }
}
BENCHMARK (ScenePaint)->Unit (benchmark::kMillisecond);
} // namespace
