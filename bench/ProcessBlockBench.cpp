// Real-time factors of the whole processor: 512-sample stereo blocks at 48 kHz
// with a held chord.
#include "processor/OrukQuarinProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void processBlock512 (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OrukQuarinProcessor processor;
    processor.setPlayConfigDetails (2, 2, kRate, kBlock);
    processor.prepareToPlay (kRate, kBlock);

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    for (int note : { 48, 55, 60, 64, 67 })
        midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    buffer.clear();
    processor.processBlock (buffer, midi);

    juce::MidiBuffer empty;
    for (auto _ : state)
    {
        buffer.clear();
        processor.processBlock (buffer, empty);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double seconds = double (state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}
BENCHMARK (processBlock512)->Unit (benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
