// Engine::process allocates nothing, whatever is playing: every model, every LA VOZ mode, glass
// and filter, stealing, the pedal, HOLD, bends, all-notes-off and a running take.
#include "EngineHarness.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;

namespace
{
std::unique_ptr<oruk::quarin::Sample> makeSample (double rate, int frames, int channels)
{
    auto s = std::make_unique<oruk::quarin::Sample>();
    s->rate = rate;
    s->audio.setSize (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            s->audio.setSample (c, i, 0.5f * (float) std::sin (2.0 * 3.14159265358979 * 330.0 * (c + 1) * i / rate));
    s->makeOverview();
    return s;
}
} // namespace

TEST (EngineRealtime, ProcessNeverTouchesTheHeap)
{
    oruk::quarin::Engine engine;
    engine.prepare (48000.0, 64);
    auto sample = makeSample (44100.0, 44100, 2);
    engine.sample.store (sample.get());
    engine.toggleTake(); // the take buffer is sized here, outside the audio path

    // Every message buffer is built before counting starts.
    std::vector<juce::MidiBuffer> script (64);
    for (int i = 0; i < 13; ++i)
        script[0].addEvent (on (40 + 3 * i, 60 + i), i * 4);
    script[3].addEvent (cc (64, 127), 5);
    script[4].addEvent (off (40), 0);
    script[5].addEvent (juce::MidiMessage::pitchWheel (1, 12000), 17);
    script[8].addEvent (cc (64, 0), 63);
    script[10].addEvent (on (90), 1);
    script[20].addEvent (cc (123, 0), 2);
    script[21].addEvent (on (50), 0);
    script[21].addEvent (on (57), 30);
    script[30].addEvent (cc (120, 0), 0);
    script[31].addEvent (on (62), 0);

    juce::AudioBuffer<float> out (2, 64), mono (1, 64), input (2, 64);
    for (int i = 0; i < 64; ++i)
        input.setSample (0, i, 0.2f * (float) ((i % 7) - 3));
    oruk::quarin::Transport transport;

    for (int model = 0; model < 5; ++model)
        for (int mode = 0; mode < 4; ++mode)
        {
            auto values = defaults();
            values[pid::model] = (float) model;
            values[pid::voices] = 8.0f;
            values[pid::vozMode] = (float) mode;
            values[pid::grain] = 20.0f;  // short grains...
            values[pid::density] = 1.0f; // ...at full density: all eight grains busy
            values[pid::glassOn] = 1.0f;
            values[pid::celosiaOn] = 1.0f;
            values[pid::celosiaType] = (float) (mode + model);
            values[pid::hold] = mode == 2 ? 1.0f : 0.0f;

            oruk::test::AllocationCounter counter;
            for (size_t b = 0; b < script.size(); ++b)
            {
                auto& buffer = (b % 9 == 4) ? mono : out;
                engine.process (values, buffer, b % 5 == 1 ? nullptr : &input, script[b], transport);
            }
            EXPECT_EQ (counter.total(), 0u) << "model " << model << " mode " << mode;
        }
    EXPECT_GT (engine.takeWritePos.load(), 0);
}
