// Real-time factor of the engine alone in its worst case: 12 voices at the largest unison of one
// LA LUZ model, LA VOZ smearing with eight grains busy, glass and CELOSIA on, 64-sample sub-blocks
// at 48 kHz, with denormals flushed as in the processor. The reported realtime_x is audio seconds
// rendered per CPU second.
#include "engine/Engine.h"
#include "model/ParamTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kSubBlock = 64;

std::unique_ptr<oruk::quarin::Sample> benchSample()
{
    auto s = std::make_unique<oruk::quarin::Sample>();
    s->rate = 44100.0;
    s->audio.setSize (2, 44100 * 4);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < s->audio.getNumSamples(); ++i)
            s->audio.setSample (c, i, 0.3f * (float) std::sin (0.05 * i * (c + 1)) + 0.1f * (random.nextFloat() - 0.5f));
    s->makeOverview();
    return s;
}

void engineWorstCase (benchmark::State& state)
{
    const int model = (int) state.range (0);
    const juce::ScopedNoDenormals noDenormals; // as the processor runs it
    auto values = oruk::quarin::defaultValues();
    values[1] = (float) model;
    values[3] = 8.0f;    // largest unison
    values[8] = 1.0f;    // LA VOZ on
    values[9] = 3.0f;    // SMEAR
    values[13] = 1000.0f; // long grains...
    values[15] = 1.0f;   // ...started densely: all eight grains stay busy
    values[19] = 1.0f;   // glass
    values[110] = 1.0f;  // CELOSIA
    values[111] = 0.0f;  // LOW 24, the costlier type
    if (const char* off = std::getenv ("ENGINE_BENCH_OFF"))
        for (auto index : juce::StringArray::fromTokens (off, ",", ""))
            values[(size_t) index.getIntValue()] = 0.0f;

    oruk::quarin::Engine engine;
    engine.prepare (kRate, kSubBlock);
    auto sample = benchSample();
    engine.sample.store (sample.get());

    juce::AudioBuffer<float> out (2, kSubBlock);
    oruk::quarin::Transport transport;
    juce::MidiBuffer chord;
    for (int i = 0; i < 12; ++i)
        chord.addEvent (juce::MidiMessage::noteOn (1, 40 + 3 * i, (juce::uint8) 100), 0);
    engine.process (values, out, nullptr, chord, transport);
    const juce::MidiBuffer none;
    for (int i = 0; i < 200; ++i) // let every grain get going
        engine.process (values, out, nullptr, none, transport);

    for (auto _ : state)
    {
        engine.process (values, out, nullptr, none, transport);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * kSubBlock / kRate,
                                                      benchmark::Counter::kIsRate);
    state.counters["voices"] = (double) engine.activeVoices.load();
}
BENCHMARK (engineWorstCase)->DenseRange (0, 4)->ArgName ("model")->Unit (benchmark::kMicrosecond);
} // namespace
