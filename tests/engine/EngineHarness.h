/*
 * Renders an engine without an audio device and returns its output as plain vectors that tests can
 * measure. A test copies a set of parameter values, changes the few it cares about and passes it
 * to the harness together with timed MIDI events. The harness cuts the run into sub-blocks, hands
 * over the events that fall into each one and collects the samples. Engine state, transport and
 * the count of rendered samples carry on from one run to the next, so a test can change values
 * between runs and keep listening to the same voices. Event positions count on that same running
 * total.
 */
#pragma once

// Drives an engine offline: default parameter values, sub-blocks of up to 64 samples, MIDI at
// chosen sample positions.
#include "engine/Engine.h"
#include "model/ParamIndex.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace enginetest
{

using oruk::quarin::Values;
namespace pid = oruk::quarin::pid;

// Returns a fresh set by value, so a test may change its copy freely. The effect switches from
// eolicaOn to celosiaOn are off while their other knobs already hold working values, so turning on
// one switch is enough to bring an effect in.
inline Values defaults()
{
    // The braces set the whole array to zero first, so a parameter without a line below reads 0.
    Values v {};
    v[pid::luzOn] = 1.0f;
    v[pid::model] = 0.0f;
    v[pid::form] = 0.25f;
    v[pid::voices] = 5.0f;
    v[pid::spread] = 9.0f;
    v[pid::breath] = 0.25f;
    v[pid::motion] = 0.35f;
    v[pid::octave] = 0.0f;
    v[pid::vozOn] = 1.0f;
    v[pid::vozMode] = 1.0f;
    v[pid::start] = 0.1f;
    v[pid::length] = 0.6f;
    v[pid::scan] = 0.12f;
    v[pid::grain] = 180.0f;
    v[pid::smear] = 0.2f;
    v[pid::density] = 0.55f;
    v[pid::xfade] = 0.25f;
    v[pid::root] = 60.0f;
    v[pid::vozTune] = 0.0f;
    v[pid::glassOn] = 1.0f;
    v[pid::tint] = 900.0f;
    v[pid::depth] = 0.3f;
    v[pid::light] = 5200.0f;
    v[pid::bloom] = 0.35f;
    v[pid::lowCut] = 60.0f;
    // An attack of 1.6 s keeps notes quiet at first; a test that measures level soon after a note
    // has to shorten it.
    v[pid::attack] = 1.6f;
    v[pid::decay] = 3.0f;
    v[pid::sustain] = 0.85f;
    v[pid::release] = 4.5f;
    v[pid::velocity] = 0.4f;
    v[pid::drift] = 0.3f;
    v[pid::width] = 0.7f;
    v[pid::spaceOn] = 1.0f;
    v[pid::spaceType] = 5.0f;
    v[pid::spaceSize] = 0.75f;
    v[pid::spaceDecay] = 7.0f;
    v[pid::spacePre] = 30.0f;
    v[pid::spaceMix] = 0.4f;
    v[pid::luzLevel] = 0.8f;
    v[pid::vozLevel] = 0.8f;
    v[pid::output] = 0.0f;
    v[pid::hold] = 0.0f;
    v[pid::vaivenOn] = 0.0f;
    v[pid::vaivenPos] = 0.0f;
    v[pid::vaivenRoute] = 0.0f;
    v[pid::vaivenTide] = 0.0f;
    v[pid::vaivenTideRate] = 6.0f;
    v[pid::vaivenTideShape] = 0.0f;
    v[pid::vaivenCrossing] = 5.0f;
    v[pid::tempo] = 80.0f;
    v[pid::vaivenPad] = 0.0f;
    v[pid::vaivenPadX] = 0.0f;
    v[pid::vaivenPadY] = 0.0f;
    v[pid::mixLock] = 0.0f;
    v[pid::lfo1On] = 0.0f;
    v[pid::lfo1Wave] = 6.0f;
    v[pid::lfo1Rate] = 10.0f;
    v[pid::lfo1Target] = 0.0f;
    v[pid::lfo1Depth] = 0.3f;
    v[pid::lfo2On] = 0.0f;
    v[pid::lfo2Wave] = 0.0f;
    v[pid::lfo2Rate] = 9.0f;
    v[pid::lfo2Target] = 9.0f;
    v[pid::lfo2Depth] = 0.3f;
    v[pid::lfo3On] = 0.0f;
    v[pid::lfo3Wave] = 6.0f;
    v[pid::lfo3Rate] = 11.0f;
    v[pid::lfo3Target] = 11.0f;
    v[pid::lfo3Depth] = 0.3f;
    v[pid::eolicaOn] = 0.0f;
    v[pid::eolicaRing] = 6.0f;
    v[pid::eolicaBright] = 0.45f;
    v[pid::eolicaMix] = 0.35f;
    v[pid::cortejoOn] = 0.0f;
    v[pid::cortejoDepth] = 0.5f;
    v[pid::cortejoRate] = 0.35f;
    v[pid::cortejoMix] = 0.5f;
    v[pid::ascensionOn] = 0.0f;
    v[pid::ascensionRise] = 0.35f;
    v[pid::ascensionHeight] = 0.0f;
    v[pid::ascensionMix] = 0.3f;
    v[pid::peregrinoOn] = 0.0f;
    v[pid::peregrinoTime] = 3.0f;
    v[pid::peregrinoFeedback] = 0.55f;
    v[pid::peregrinoWalk] = 0.5f;
    v[pid::peregrinoMix] = 0.3f;
    v[pid::mantoOn] = 0.0f;
    v[pid::mantoBlur] = 2.5f;
    v[pid::mantoShimmer] = 0.35f;
    v[pid::mantoMix] = 0.4f;
    v[pid::susurroOn] = 0.0f;
    v[pid::susurroDome] = 0.5f;
    v[pid::susurroTurn] = 0.3f;
    v[pid::susurroMix] = 0.3f;
    v[pid::campanarioOn] = 0.0f;
    v[pid::campanarioToll] = 7.0f;
    v[pid::campanarioBronze] = 0.5f;
    v[pid::campanarioMix] = 0.3f;
    v[pid::respiroOn] = 0.0f;
    v[pid::respiroPace] = 0.35f;
    v[pid::respiroDepth] = 0.45f;
    v[pid::respiroOpen] = 0.5f;
    v[pid::bocaOn] = 0.0f;
    v[pid::bocaVowel] = 0.5f;
    v[pid::bocaMove] = 0.2f;
    v[pid::bocaMix] = 0.6f;
    v[pid::veladoraOn] = 0.0f;
    v[pid::veladoraFlame] = 0.4f;
    v[pid::veladoraDraft] = 0.3f;
    v[pid::veladoraGlow] = 0.3f;
    v[pid::celosiaOn] = 0.0f;
    v[pid::celosiaType] = 0.0f;
    v[pid::celosiaCutoff] = 900.0f;
    v[pid::celosiaRes] = 0.25f;
    v[pid::celosiaEnv] = 0.4f;
    v[pid::celosiaAttack] = 2.5f;
    v[pid::celosiaRelease] = 5.0f;
    v[pid::celosiaKey] = 0.5f;
    return v;
}

/** Values with the effects and the reverb out of the way, so the voices are heard plainly. */
inline Values dryValues()
{
    // The effects are already off in the defaults, so the reverb switch is what remains to be
    // cleared. The glass stays on, and a test that wants the bare voices turns it off as well.
    Values v = defaults();
    v[pid::spaceOn] = 0.0f;
    return v;
}

struct Event
{
    // Matched against the harness's running total: after a first run of 64 samples, the next run
    // begins at position 64. Harness::at gives such positions from seconds.
    int at; // sample position from the start of the run
    juce::MidiMessage message;
};

struct Harness
{
    std::unique_ptr<oruk::quarin::Engine> engine = std::make_unique<oruk::quarin::Engine>();
    double rate;
    int block;
    // Handed to the engine with each sub-block; tests change its tempo or host flag between runs.
    oruk::quarin::Transport transport;
    // Samples finished in earlier runs. It moves on only at the end of a run, so within a run the
    // current position is rendered + done.
    int64_t rendered = 0;

    explicit Harness (double sampleRate = 48000.0, int blockSize = 64) : rate (sampleRate), block (blockSize)
    {
        // The engine is prepared for the largest sub-block that run will send. The block size must
        // be above zero, or the render loop would make no progress.
        engine->prepare (rate, block);
    }

    /** Renders `samples` samples in sub-blocks, handing each event to the sub-block that holds it.
        Returns the left channel (and the right one through `right` when asked). An input, when
        given, must hold at least `samples` samples. */
    std::vector<float> run (const Values& values, int samples, std::vector<Event> events = {},
                            std::vector<float>* right = nullptr, const juce::AudioBuffer<float>* input = nullptr,
                            int outChannels = 2)
    {
        std::vector<float> left;
        left.reserve ((size_t) samples);
        if (right != nullptr)
            right->clear();
        juce::AudioBuffer<float> out (outChannels, block);
        juce::AudioBuffer<float> in (2, block);
        for (int done = 0; done < samples;)
        {
            // The last sub-block takes what is left: 100 samples at a block of 64 become 64 and
            // 36.
            const int n = std::min (block, samples - done);
            juce::MidiBuffer midi;
            // The list is searched anew for each sub-block, so events need not be sorted. One that
            // lies before or after the run is passed over without an error.
            for (auto& e : events)
                if (e.at >= rendered + done && e.at < rendered + done + n)
                    midi.addEvent (e.message, (int) (e.at - rendered - done));
            // Resizes without clearing and without giving up the allocated memory, so the buffer
            // may still hold old samples. The engine has to write the full length.
            out.setSize (outChannels, n, false, false, true);
            const juce::AudioBuffer<float>* inView = nullptr;
            // Without an input the engine is given a null pointer, not a silent buffer.
            if (input != nullptr)
            {
                in.setSize (input->getNumChannels(), n, false, false, true);
                for (int c = 0; c < input->getNumChannels(); ++c)
                    in.copyFrom (c, 0, *input, c, done, n); // the input covers this run from its start
                inView = &in;
            }
            engine->process (values, out, inView, midi, transport);
            for (int i = 0; i < n; ++i)
            {
                // Channel 0 is read without a check, so outChannels must be at least 1. For a mono
                // run the right vector is filled with zeros and keeps the same length as the left.
                left.push_back (out.getSample (0, i));
                if (right != nullptr)
                    right->push_back (outChannels > 1 ? out.getSample (1, i) : 0.0f);
            }
            done += n;
        }
        rendered += samples;
        return left;
    }

    // Seconds count from the end of the last run: after 48000 samples at 48 kHz, 0.5 gives 72000.
    // The result is an int, enough for about 12 hours at that rate.
    int at (double seconds) const { return (int) (rendered + (int64_t) (seconds * rate)); }
};

// The cast picks the JUCE overload that takes a velocity from 0 to 127; the float overload expects
// 0 to 1.
inline juce::MidiMessage on (int note, int velocity = 100) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity); }
inline juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }
inline juce::MidiMessage cc (int number, int value) { return juce::MidiMessage::controllerEvent (1, number, value); }

} // namespace enginetest
