// Real-time factors with nothing playing and every module on, once a chord has rung out and its
// tails have fallen below the engine's floor: the silence skipped ("skip") beside the same silence
// rendered in full ("full", the engine as it was), in the same run. The engine alone in 64-sample
// sub-blocks, and the whole processor in 512-sample blocks. quiet_after_s is how long after the
// chord's release the skipping began.
#include "engine/Engine.h"
#include "model/ParamIndex.h"
#include "model/ParamTable.h"
#include "processor/OrukQuarinProcessor.h"
#include "tests/robust/Rig.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
namespace q = oruk::quarin;
namespace pid = oruk::quarin::pid;

constexpr double kRate = 48000.0;

q::Values everythingOnValues()
{
    auto v = q::defaultValues();
    for (int on : { pid::eolicaOn, pid::cortejoOn, pid::ascensionOn, pid::peregrinoOn, pid::mantoOn, pid::susurroOn,
                    pid::campanarioOn, pid::respiroOn, pid::bocaOn, pid::veladoraOn, pid::celosiaOn, pid::glassOn,
                    pid::spaceOn })
        v[(size_t) on] = 1.0f;
    // Set after the defaults are copied, so the tail's length does not hang on the default
    // release.
    v[pid::release] = 2.0f;
    return v;
}

// Hands over the seconds of audio made; kIsRate then divides them by the time taken. A 64-sample
// block is 1.333 ms of audio, so a pass of 13.33 microseconds reads as 100.
void setRealtime (benchmark::State& state, int block)
{
    const double seconds = double (state.iterations()) * block / kRate;
    state.counters["realtime_x"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}

void engineSilence (benchmark::State& state)
{
    // Flushes denormals to zero for the whole function, so the fading tail is not slowed by
    // arithmetic on tiny numbers.
    const juce::ScopedNoDenormals noDenormals;
    constexpr int block = 64;
    auto engine = std::make_unique<q::Engine>();
    engine->prepare (kRate, block);
    const auto values = everythingOnValues();
    juce::AudioBuffer<float> out (2, block);
    q::Transport transport;
    juce::MidiBuffer chord, release, none;
    // Both buffers are filled from one list of notes, so each note that starts also gets its
    // note-off.
    for (int note : { 48, 55, 60, 64, 67, 71 })
    {
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        release.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    }
    engine->process (values, out, nullptr, chord, transport);
    // Holds the chord for one second: the cast comes first, then 48000 / 64 gives 750 blocks.
    for (int b = 0; b < (int) kRate / block; ++b)
        engine->process (values, out, nullptr, none, transport);
    engine->process (values, out, nullptr, release, transport);
    long waited = 0;
    // Runs silent blocks until the engine reports its first skipped samples, so the wait is
    // measured to the nearest block. The limit of 300 s stops a tail that never falls quiet from
    // hanging the run; quiet_after_s then reads 300.
    for (; engine->skippedSamples == 0 && waited < (long) (300 * kRate); waited += block)
        engine->process (values, out, nullptr, none, transport);
    state.counters["quiet_after_s"] = (double) waited / kRate;

    // Chosen only after the wait, because that loop ends early only if the engine skips. Both
    // arguments therefore start from the same rung-out state: 0 goes on skipping, 1 renders the
    // silence.
    engine->skipSilence = state.range (0) == 0;
    for (auto _ : state)
    {
        engine->process (values, out, nullptr, none, transport);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    state.SetLabel (state.range (0) == 0 ? "skip" : "full");
    setRealtime (state, block);
}
BENCHMARK (engineSilence)->Arg (0)->Arg (1)->ArgName ("full")->Unit (benchmark::kMicrosecond);

void processorSilence (benchmark::State& state)
{
    using namespace oruk::test::robust;
    // Declared before the processor, so JUCE's message manager exists first and is torn down last.
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr int block = 512;
    OrukQuarinProcessor p;
    p.setPlayConfigDetails (2, 2, kRate, block);
    p.prepareToPlay (kRate, block);
    switchEverythingOn (p, 2, 2, 5);
    // These two settings must follow switchEverythingOn, or that call could overwrite them.
    setPlain (p, pid::vaivenOn, 0.0f);
    setPlain (p, pid::release, 2.0f);
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer chord, release, none;
    for (int note : { 48, 55, 60, 64, 67, 71 })
    {
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        release.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    }
    p.processBlock (buffer, chord);
    // 48000 / 512 rounds down to 93 blocks, so the chord is held for 0.992 s here.
    for (int b = 0; b < (int) kRate / block; ++b)
        p.processBlock (buffer, none);
    p.processBlock (buffer, release);
    long waited = 0;
    for (; p.engine.skippedSamples == 0 && waited < (long) (300 * kRate); waited += block)
    {
        // processBlock works in place: without the clear, the last block's output would come back
        // as input and the processor would not be hearing silence.
        buffer.clear();
        p.processBlock (buffer, none);
    }
    state.counters["quiet_after_s"] = (double) waited / kRate;

    p.engine.skipSilence = state.range (0) == 0;
    for (auto _ : state)
    {
        buffer.clear();
        p.processBlock (buffer, none);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.SetLabel (state.range (0) == 0 ? "skip" : "full");
    setRealtime (state, block);
}
BENCHMARK (processorSilence)->Arg (0)->Arg (1)->ArgName ("full")->Unit (benchmark::kMicrosecond);
} // namespace
