// Real-time factors of the whole processor at 48 kHz, 512-sample blocks: the costliest
// factory preset under a twelve-note chord, the worst case of every part at once (per
// LA LUZ model), and a silent block long after a tail has died away, against a silent
// block of a fresh processor (a slower one would mean subnormal numbers in the tail).
#include "processor/OrukQuarinProcessor.h"
#include "tests/robust/Rig.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using namespace oruk::test::robust;

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

void prepare (OrukQuarinProcessor& p)
{
    p.setPlayConfigDetails (2, 2, kRate, kBlock);
    p.prepareToPlay (kRate, kBlock);
}

juce::MidiBuffer chord (int notes)
{
    juce::MidiBuffer midi;
    for (int k = 0; k < notes; ++k)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + 3 * k, 0.9f), 0);
    return midi;
}

void setRealtimeFactor (benchmark::State& state)
{
    const double seconds = double (state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}

/** The factory preset whose chord costs most, timed over a few blocks each. */
int costliestPreset()
{
    const auto& presets = oruk::quarin::getFactoryPresets();
    int worst = 0;
    double worstTime = 0.0;
    juce::AudioBuffer<float> buffer (2, kBlock);
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        OrukQuarinProcessor p;
        prepare (p);
        p.loadFactoryPreset (i);
        auto midi = chord (12);
        juce::MidiBuffer none;
        for (int b = 0; b < 8; ++b)
        {
            buffer.clear();
            p.processBlock (buffer, b == 0 ? midi : none);
        }
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < 24; ++b)
        {
            buffer.clear();
            p.processBlock (buffer, none);
        }
        const double t = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        if (t > worstTime)
        {
            worstTime = t;
            worst = i;
        }
    }
    return worst;
}

void processorCostliestFactoryPreset (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    static const int preset = costliestPreset();
    OrukQuarinProcessor p;
    prepare (p);
    p.loadFactoryPreset (preset);
    state.SetLabel (p.held.presetName.toStdString());

    juce::AudioBuffer<float> buffer (2, kBlock);
    auto midi = chord (12);
    p.processBlock (buffer, midi);
    juce::MidiBuffer none;
    for (auto _ : state)
    {
        buffer.clear();
        p.processBlock (buffer, none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    setRealtimeFactor (state);
}
BENCHMARK (processorCostliestFactoryPreset)->Unit (benchmark::kMicrosecond);

/** The costliest factory preset with everything at its costliest on top: twelve voices of eight unison members, LA VOZ at
    full density, glass and filter, all ten CLAUSTRO modules, the space, three LFOs, the
    tide over seven shores, and MIDI-mapped controllers, NRPNs and notes every block. */
void processorWorstCase (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OrukQuarinProcessor p;
    PlayHead head;
    p.setPlayHead (&head);
    prepare (p);
    static const int preset = costliestPreset();
    p.loadFactoryPreset (preset);
    p.midiMap->fromTree (mapTree(), false);
    p.swapSample (makeSample (kRate, 220.0f, "bench"), "SAMPLE");
    const int model = (int) state.range (0);
    switchEverythingOn (p, model, 3, model == 4 ? 5 : 3);
    std::array<std::optional<OrukQuarinProcessor::Shore>, 8> shores;
    const auto& presets = oruk::quarin::getFactoryPresets();
    for (int s = 1; s < 8; ++s)
        shores[(size_t) s] = OrukQuarinProcessor::Shore { presets[(size_t) (s * 19)].name, presets[(size_t) (s * 19)].values };
    p.putShores (shores);
    switchEverythingOn (p, model, 3, model == 4 ? 5 : 3);

    juce::AudioBuffer<float> buffer (2, kBlock);
    auto midi = chord (12);
    p.processBlock (buffer, midi);

    Traffic traffic (7);
    juce::MidiBuffer events;
    events.ensureSize (8192);
    for (auto _ : state)
    {
        traffic.fill (events, kBlock, 12);
        buffer.clear();
        p.processBlock (buffer, events);
        head.advance (kBlock, kRate);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["voices"] = (double) p.engine.activeVoices.load();
    setRealtimeFactor (state);
}
BENCHMARK (processorWorstCase)->DenseRange (0, 4)->ArgName ("model")->Unit (benchmark::kMicrosecond);

/** Silent blocks: arg 0 a fresh processor, arg 1 one minute after a loud chord with the
    longest release and decay ended, with every effect still switched on. */
void processorSilentBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OrukQuarinProcessor p;
    prepare (p);
    switchEverythingOn (p, 2, 2, 0);
    setPlain (p, pid::vaivenOn, 0.0f);
    for (int lfo : { pid::lfo1On, pid::lfo2On, pid::lfo3On })
        setPlain (p, lfo, 0.0f);
    setPlain (p, pid::release, 30.0f);
    setPlain (p, pid::spaceDecay, p.params[pid::spaceDecay]->convertFrom0to1 (1.0f));
    setPlain (p, pid::spaceSize, p.params[pid::spaceSize]->convertFrom0to1 (1.0f));

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer none;
    if (state.range (0) == 1)
    {
        auto midi = chord (12);
        p.processBlock (buffer, midi);
        for (int b = 0; b < (int) (2 * kRate / kBlock); ++b)
            p.processBlock (buffer, none);
        juce::MidiBuffer off;
        for (int k = 0; k < 12; ++k)
            off.addEvent (juce::MidiMessage::noteOff (1, 40 + 3 * k), 0);
        p.processBlock (buffer, off);
        for (int b = 0; b < (int) (60 * kRate / kBlock); ++b)
            p.processBlock (buffer, none);
    }
    for (auto _ : state)
    {
        buffer.clear();
        p.processBlock (buffer, none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetLabel (state.range (0) == 1 ? "after a long tail" : "fresh");
    setRealtimeFactor (state);
}
BENCHMARK (processorSilentBlock)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
} // namespace
