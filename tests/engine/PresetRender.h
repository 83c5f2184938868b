#pragma once

// One fixed performance of a parameter vector: a 12-note chord held for 0.3 s and let go, rendered
// for 0.9 s in all through Engine::process in 256-sample blocks with denormals flushed, LA VOZ
// playing a made-up voice recording. The pinned engine's render tool and the reference test both
// use it, so it takes nothing from the engine but its public playing interface.
#include "engine/Engine.h"
#include "model/ParamIndex.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace presetrender
{

// The pinned engine's index header has the count but no Values of its own.
using Values = std::array<float, oruk::quarin::pid::count>;

constexpr int kBlock = 256;
constexpr double kHoldSeconds = 0.3, kTotalSeconds = 0.9;
// Low to high, so some partials of the top notes cross the band limits at 44.1 kHz; the onsets are
// spread across a few sub-blocks and the velocities differ.
constexpr int kNotes[12] = { 36, 43, 48, 52, 55, 60, 64, 67, 71, 74, 79, 88 };

inline int totalFrames (double rate) { return (int) (kTotalSeconds * rate); }

/** A 2 s stereo tone at 44.1 kHz with harmonics, vibrato and a little noise, so every LA VOZ mode
    resamples and has something to play. */
inline std::unique_ptr<oruk::quarin::Sample> makeSample()
{
    auto s = std::make_unique<oruk::quarin::Sample>();
    const double rate = 44100.0;
    const int length = (int) (2.0 * rate);
    s->rate = rate;
    s->name = "reference";
    s->audio.setSize (2, length);
    uint32_t x = 2463534242u;
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / rate;
        phase += 196.0 * (1.0 + 0.012 * std::sin (2.0 * 3.14159265358979323846 * 4.5 * t)) / rate;
        double v = 0.0;
        for (int h = 1; h <= 7; ++h)
            v += std::sin (2.0 * 3.14159265358979323846 * h * phase) / (double) h;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const float noise = (float) (x >> 8) / 16777216.0f - 0.5f;
        s->audio.setSample (0, i, (float) (0.3 * v) + 0.03f * noise);
        s->audio.setSample (1, i, (float) (0.28 * v) - 0.03f * noise);
    }
    s->makeOverview();
    return s;
}

/** The performance at one rate: left channel then right channel, totalFrames (rate) each. */
inline std::vector<float> render (const Values& values, double rate, const oruk::quarin::Sample* sample)
{
    const juce::ScopedNoDenormals noDenormals; // as the processor runs the engine
    auto engine = std::make_unique<oruk::quarin::Engine>();
    engine->prepare (rate, kBlock);
    engine->sample.store (sample);
    const int frames = totalFrames (rate), hold = (int) (kHoldSeconds * rate);
    std::vector<float> out ((size_t) frames * 2, 0.0f);
    juce::AudioBuffer<float> block (2, kBlock);
    const oruk::quarin::Transport transport;
    for (int done = 0; done < frames; done += kBlock)
    {
        const int n = std::min (kBlock, frames - done);
        block.setSize (2, n, false, false, true);
        juce::MidiBuffer midi;
        for (int k = 0; k < 12; ++k)
        {
            const int onAt = 61 * k, offAt = hold + 23 * k;
            if (onAt >= done && onAt < done + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, kNotes[k], (juce::uint8) (64 + 5 * k)), onAt - done);
            if (offAt >= done && offAt < done + n)
                midi.addEvent (juce::MidiMessage::noteOff (1, kNotes[k]), offAt - done);
        }
        engine->process (values, block, nullptr, midi, transport);
        for (int i = 0; i < n; ++i)
        {
            out[(size_t) (done + i)] = block.getSample (0, i);
            out[(size_t) (frames + done + i)] = block.getSample (1, i);
        }
    }
    engine->sample.store (nullptr);
    return out;
}

} // namespace presetrender
