#pragma once

// The engine's benchmark cases, compiled twice: once against today's engine (EngineBench.cpp) and
// once against the engine pinned for comparison (pinned/EngineBenchPinned.cpp, built with the
// pinned sources, whose namespace is renamed so both live in one program). Every case plays
// 64-sample sub-blocks with denormals flushed, as the processor does, and reports realtime_x:
// audio seconds rendered per CPU second.
#include "engine/Engine.h"
#include "model/FactoryPresets.h"
#include "model/ParamIndex.h"
#include "model/ParamTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EngineSpec.h"

namespace
{
namespace q = oruk::quarin;
namespace pid = oruk::quarin::pid;

constexpr int kSubBlock = 64;

std::unique_ptr<q::Sample> benchSample()
{
    auto s = std::make_unique<q::Sample>();
    s->rate = 44100.0;
    s->audio.setSize (2, 44100 * 4);
    juce::Random random (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < s->audio.getNumSamples(); ++i)
            s->audio.setSample (c, i, 0.3f * (float) std::sin (0.05 * i * (c + 1)) + 0.1f * (random.nextFloat() - 0.5f));
    s->makeOverview();
    return s;
}

/** Every module on at its costliest: the largest unison of one LA LUZ model, LA VOZ smearing with
    all eight grains busy, the glass, CELOSIA's LOW 24, ESPACIO and all ten CLAUSTRO modules. */
q::Values worstValues (int model)
{
    auto v = q::defaultValues();
    v[pid::luzOn] = 1.0f;
    v[pid::model] = (float) model;
    v[pid::voices] = 8.0f;
    v[pid::vozOn] = 1.0f;
    v[pid::vozMode] = 3.0f;  // SMEAR
    v[pid::grain] = 1000.0f; // long grains...
    v[pid::density] = 1.0f;  // ...started densely: all eight stay busy
    v[pid::glassOn] = 1.0f;
    v[pid::celosiaOn] = 1.0f;
    v[pid::celosiaType] = 0.0f; // LOW 24, the costlier type
    v[pid::spaceOn] = 1.0f;
    v[pid::vaivenOn] = 0.0f;
    for (int on : { pid::eolicaOn, pid::cortejoOn, pid::ascensionOn, pid::peregrinoOn, pid::mantoOn,
                    pid::susurroOn, pid::campanarioOn, pid::respiroOn, pid::bocaOn, pid::veladoraOn })
        v[(size_t) on] = 1.0f;
    if (const char* off = std::getenv ("ENGINE_BENCH_OFF"))
        for (auto index : juce::StringArray::fromTokens (off, ",", ""))
            if (index.getIntValue() >= 0 && index.getIntValue() < (int) v.size())
                v[(size_t) index.getIntValue()] = 0.0f;
    return v;
}

q::Values presetValues (const std::string& name)
{
    for (const auto& p : q::getFactoryPresets())
        if (p.name == juce::String (juce::CharPointer_UTF8 (name.c_str())))
            return p.values;
    return q::defaultValues();
}

/** The voices through the engine's group call where it has one, else one after another. */
template <class E, class V>
auto renderList (E& engine, V* const* list, int count, const q::Values& values, float* left, float* right, int)
    -> decltype (engine.renderVoiceGroup (list, count, values, kSubBlock, left, right))
{
    engine.renderVoiceGroup (list, count, values, kSubBlock, left, right);
}

template <class E, class V>
void renderList (E& engine, V* const* list, int count, const q::Values& values, float* left, float* right, long)
{
    for (int k = 0; k < count; ++k)
        engine.renderVoice (*list[k], values, kSubBlock, left, right);
}

void reportRate (benchmark::State& state, double rate)
{
    state.counters["realtime_x"] = benchmark::Counter ((double) state.iterations() * kSubBlock / rate,
                                                       benchmark::Counter::kIsRate);
}

void runCase (benchmark::State& state, const enginebench::Spec& spec)
{
    const juce::ScopedNoDenormals noDenormals;
    const q::Values values = spec.preset.empty() ? worstValues (spec.model) : presetValues (spec.preset);
    auto engine = std::make_unique<q::Engine>();
    engine->prepare (spec.rate, kSubBlock);
    auto sample = benchSample();
    engine->sample.store (sample.get());
    juce::AudioBuffer<float> out (2, kSubBlock);
    const q::Transport transport;
    const juce::MidiBuffer none;

    if (spec.voicePath)
    {
        // The voices alone, rendered straight through the voice calls, so more notes than the engine's
        // twelve slots can be measured. One silent sub-block publishes the sample first.
        engine->process (values, out, nullptr, none, transport);
        std::vector<q::Engine::Voice> voices ((size_t) spec.notes);
        std::vector<q::Engine::Voice*> list;
        for (int k = 0; k < spec.notes; ++k)
        {
            engine->startVoice (voices[(size_t) k], values, 40 + 2 * k, 100.0f / 127.0f);
            list.push_back (&voices[(size_t) k]);
        }
        float left[kSubBlock], right[kSubBlock];
        auto block = [&] {
            std::fill (left, left + kSubBlock, 0.0f);
            std::fill (right, right + kSubBlock, 0.0f);
            renderList (*engine, list.data(), spec.notes, values, left, right, 0);
        };
        for (int i = 0; i < 200; ++i)
            block();
        for (auto _ : state)
        {
            block();
            benchmark::DoNotOptimize (left);
            benchmark::DoNotOptimize (right);
        }
        reportRate (state, spec.rate);
        return;
    }

    juce::MidiBuffer chord;
    for (int k = 0; k < spec.notes; ++k)
        chord.addEvent (juce::MidiMessage::noteOn (1, 40 + 3 * k, (juce::uint8) 100), 0);
    engine->process (values, out, nullptr, chord, transport);
    for (int i = 0; i < 200; ++i) // let every grain get going
        engine->process (values, out, nullptr, none, transport);
    for (auto _ : state)
    {
        engine->process (values, out, nullptr, none, transport);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    reportRate (state, spec.rate);
    state.counters["voices"] = (double) engine->activeVoices.load();
    engine->sample.store (nullptr);
}
} // namespace
