// Real-time factors of the whole processor: 512-sample stereo blocks at 48 kHz
// with a held chord, plain and with LFOs, a channel filter and window-picture notes.
#include "processor/OrukQuarinProcessor.h"

#include <benchmark/benchmark.h>

namespace pid = oruk::quarin::pid;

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

// The same with the block flow's optional work: three LFOs on, a MIDI channel filter
// with events to copy every block, and notes from the window picture.
void processBlock512Busy (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OrukQuarinProcessor processor;
    processor.setPlayConfigDetails (2, 2, kRate, kBlock);
    processor.prepareToPlay (kRate, kBlock);
    for (int k = 0; k < 3; ++k)
    {
        auto* on = processor.params[(size_t) (pid::lfo1On + 5 * k)];
        on->setValueNotifyingHost (1.0f);
    }
    processor.midiSettings.channel = 1;

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer chord;
    for (int note : { 48, 55, 60, 64, 67 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    buffer.clear();
    processor.processBlock (buffer, chord);

    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    int round = 0;
    for (auto _ : state)
    {
        midi.clear();
        for (int pos = 0; pos < kBlock; pos += 32)
            midi.addEvent (juce::MidiMessage::controllerEvent (1 + (pos / 32) % 2, 1, pos / 4), pos);
        processor.postNote (72 + (round % 2), (round & 2) == 0);
        ++round;
        buffer.clear();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double seconds = double (state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}
BENCHMARK (processBlock512Busy)->Unit (benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
