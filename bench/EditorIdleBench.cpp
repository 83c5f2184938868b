// What an open editor costs the message thread: the editor built headlessly in a window
// with no display, ticked every 33 ms of real time while the processor renders in between,
// and after every tick the areas the tick asked to repaint painted into a software image
// as the Linux window paints them. Reported: CPU time of the tick and its painting per
// second of editor time ("core", 1 = one core), and the painted pixels per second,
// at each drawing rate and size, with nothing sounding, with a six-note chord held, and
// with the seven CLAUSTRO modules that move in silence switched on; each beside the same
// editor with its painting economies switched off, as it painted before them ("before").
#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"
#include "tests/support/RepaintPeer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace pid = oruk::quarin::pid;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 528; // three blocks make one 33 ms tick
constexpr int kWarmTicks = 45;
constexpr int kTicks = 60;

enum Sound
{
    idle = 0,
    chord = 1,
    modules = 2
};

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

void useScratchHome()
{
    static const bool done = [] {
        char pattern[] = "/tmp/quarin-bench-home-XXXXXX";
        if (const char* home = ::mkdtemp (pattern))
            ::setenv ("HOME", home, 1);
        return true;
    }();
    juce::ignoreUnused (done);
}

struct Rig
{
    Rig (float scale, int rate, Sound sound)
    {
        useScratchHome();
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
        processor.setPlayConfigDetails (2, 2, kRate, kBlock);
        processor.prepareToPlay (kRate, kBlock);
        if (sound == modules)
            for (int index : { pid::cortejoOn, pid::ascensionOn, pid::mantoOn, pid::susurroOn, pid::respiroOn,
                               pid::bocaOn, pid::veladoraOn })
            {
                auto* p = processor.params[(size_t) index];
                p->setValueNotifyingHost (p->convertTo0to1 (1.0f));
            }

        editor = std::make_unique<OrukQuarinEditor> (processor);
        editor->stopTimer(); // the rig ticks it
        editor->setSize (juce::roundToInt (OrukQuarinEditor::kCanvasWidth * scale),
                         juce::roundToInt (OrukQuarinEditor::kCanvasHeight * scale));
        editor->viewChosen (40 + rate);
        host = std::make_unique<oruk::test::PeerHost> (*editor);

        if (sound == chord)
            for (int k = 0; k < 6; ++k)
                notes.addEvent (juce::MidiMessage::noteOn (1, 48 + 4 * k, 0.8f), 0);
    }

    ~Rig()
    {
        host.reset();
        editor.reset();
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
    }

    void render()
    {
        for (int b = 0; b < 3; ++b)
        {
            buffer.clear();
            processor.processBlock (buffer, notes);
            notes.clear();
        }
    }

    /** One tick at its time: the audio between two ticks, then the tick and its painting.
        Returns the thread CPU seconds of the tick and the painting. */
    double tick (std::chrono::steady_clock::time_point& due)
    {
        due += std::chrono::microseconds (33000);
        render();
        std::this_thread::sleep_until (due);
        const double start = threadSeconds();
        editor->timerCallback();
        pixels += host->window().paintPending();
        return threadSeconds() - start;
    }

    OrukQuarinProcessor processor;
    std::unique_ptr<OrukQuarinEditor> editor;
    std::unique_ptr<oruk::test::PeerHost> host;
    juce::AudioBuffer<float> buffer { 2, kBlock };
    juce::MidiBuffer notes;
    long long pixels = 0;
};

void editorTicks (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const float scale = state.range (0) == 0 ? 1.0f : 1.75f;
    const int rate = (int) state.range (1);
    const auto sound = (Sound) state.range (2);
    const bool before = state.range (3) != 0;
    oruk::quarin::ui::sparePainting() = ! before;

    Rig rig (scale, rate, sound);
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < kWarmTicks; ++i)
        rig.tick (due);
    rig.pixels = 0;

    double cpu = 0.0;
    int ticks = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kTicks; ++i)
            cpu += rig.tick (due);
        ticks += kTicks;
    }
    const double editorSeconds = ticks * 0.033;
    state.counters["core"] = cpu / editorSeconds;
    state.counters["Mpx_per_s"] = (double) rig.pixels / editorSeconds * 1.0e-6;
    static const char* const rates[] { "30fps", "15fps", "still" };
    static const char* const sounds[] { "idle", "chord", "modules" };
    state.SetLabel (juce::String (scale, 2).toStdString() + "x " + rates[rate] + " " + sounds[sound]
                    + (before ? " before" : ""));
    oruk::quarin::ui::sparePainting() = true;
}
BENCHMARK (editorTicks)
    ->ArgsProduct ({ { 0, 1 }, { 0, 1, 2 }, { idle, chord, modules }, { 0, 1 } })
    ->Iterations (1)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);
} // namespace
