#pragma once

// Drives an engine offline: default parameter values, sub-blocks of up to 64 samples, MIDI at
// chosen sample positions.
#include "engine/Engine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <memory>
#include <vector>

namespace enginetest
{

using Values = std::array<float, 118>;

inline Values defaults()
{
    Values v {};
    v[0] = 1.0f; // luzOn
    v[1] = 0.0f; // model
    v[2] = 0.25f; // form
    v[3] = 5.0f; // voices
    v[4] = 9.0f; // spread
    v[5] = 0.25f; // breath
    v[6] = 0.35f; // motion
    v[7] = 0.0f; // octave
    v[8] = 1.0f; // vozOn
    v[9] = 1.0f; // vozMode
    v[10] = 0.1f; // start
    v[11] = 0.6f; // length
    v[12] = 0.12f; // scan
    v[13] = 180.0f; // grain
    v[14] = 0.2f; // smear
    v[15] = 0.55f; // density
    v[16] = 0.25f; // xfade
    v[17] = 60.0f; // root
    v[18] = 0.0f; // vozTune
    v[19] = 1.0f; // glassOn
    v[20] = 900.0f; // tint
    v[21] = 0.3f; // depth
    v[22] = 5200.0f; // light
    v[23] = 0.35f; // bloom
    v[24] = 60.0f; // lowCut
    v[25] = 1.6f; // attack
    v[26] = 3.0f; // decay
    v[27] = 0.85f; // sustain
    v[28] = 4.5f; // release
    v[29] = 0.4f; // velocity
    v[30] = 0.3f; // drift
    v[31] = 0.7f; // width
    v[32] = 1.0f; // spaceOn
    v[33] = 5.0f; // spaceType
    v[34] = 0.75f; // spaceSize
    v[35] = 7.0f; // spaceDecay
    v[36] = 30.0f; // spacePre
    v[37] = 0.4f; // spaceMix
    v[38] = 0.8f; // luzLevel
    v[39] = 0.8f; // vozLevel
    v[40] = 0.0f; // output
    v[41] = 0.0f; // hold
    v[42] = 0.0f; // vaivenOn
    v[43] = 0.0f; // vaivenPos
    v[44] = 0.0f; // vaivenRoute
    v[45] = 0.0f; // vaivenTide
    v[46] = 6.0f; // vaivenTideRate
    v[47] = 0.0f; // vaivenTideShape
    v[48] = 5.0f; // vaivenCrossing
    v[49] = 80.0f; // tempo
    v[50] = 0.0f; // vaivenPad
    v[51] = 0.0f; // vaivenPadX
    v[52] = 0.0f; // vaivenPadY
    v[53] = 0.0f; // mixLock
    v[54] = 0.0f; // lfo1On
    v[55] = 6.0f; // lfo1Wave
    v[56] = 10.0f; // lfo1Rate
    v[57] = 0.0f; // lfo1Target
    v[58] = 0.3f; // lfo1Depth
    v[59] = 0.0f; // lfo2On
    v[60] = 0.0f; // lfo2Wave
    v[61] = 9.0f; // lfo2Rate
    v[62] = 9.0f; // lfo2Target
    v[63] = 0.3f; // lfo2Depth
    v[64] = 0.0f; // lfo3On
    v[65] = 6.0f; // lfo3Wave
    v[66] = 11.0f; // lfo3Rate
    v[67] = 11.0f; // lfo3Target
    v[68] = 0.3f; // lfo3Depth
    v[69] = 0.0f; // eolicaOn
    v[70] = 6.0f; // eolicaRing
    v[71] = 0.45f; // eolicaBright
    v[72] = 0.35f; // eolicaMix
    v[73] = 0.0f; // cortejoOn
    v[74] = 0.5f; // cortejoDepth
    v[75] = 0.35f; // cortejoRate
    v[76] = 0.5f; // cortejoMix
    v[77] = 0.0f; // ascensionOn
    v[78] = 0.35f; // ascensionRise
    v[79] = 0.0f; // ascensionHeight
    v[80] = 0.3f; // ascensionMix
    v[81] = 0.0f; // peregrinoOn
    v[82] = 3.0f; // peregrinoTime
    v[83] = 0.55f; // peregrinoFeedback
    v[84] = 0.5f; // peregrinoWalk
    v[85] = 0.3f; // peregrinoMix
    v[86] = 0.0f; // mantoOn
    v[87] = 2.5f; // mantoBlur
    v[88] = 0.35f; // mantoShimmer
    v[89] = 0.4f; // mantoMix
    v[90] = 0.0f; // susurroOn
    v[91] = 0.5f; // susurroDome
    v[92] = 0.3f; // susurroTurn
    v[93] = 0.3f; // susurroMix
    v[94] = 0.0f; // campanarioOn
    v[95] = 7.0f; // campanarioToll
    v[96] = 0.5f; // campanarioBronze
    v[97] = 0.3f; // campanarioMix
    v[98] = 0.0f; // respiroOn
    v[99] = 0.35f; // respiroPace
    v[100] = 0.45f; // respiroDepth
    v[101] = 0.5f; // respiroOpen
    v[102] = 0.0f; // bocaOn
    v[103] = 0.5f; // bocaVowel
    v[104] = 0.2f; // bocaMove
    v[105] = 0.6f; // bocaMix
    v[106] = 0.0f; // veladoraOn
    v[107] = 0.4f; // veladoraFlame
    v[108] = 0.3f; // veladoraDraft
    v[109] = 0.3f; // veladoraGlow
    v[110] = 0.0f; // celosiaOn
    v[111] = 0.0f; // celosiaType
    v[112] = 900.0f; // celosiaCutoff
    v[113] = 0.25f; // celosiaRes
    v[114] = 0.4f; // celosiaEnv
    v[115] = 2.5f; // celosiaAttack
    v[116] = 5.0f; // celosiaRelease
    v[117] = 0.5f; // celosiaKey
    return v;
}

/** Values with the effects and the reverb out of the way, so the voices are heard plainly. */
inline Values dryValues()
{
    Values v = defaults();
    v[32] = 0.0f; // spaceOn
    return v;
}

struct Event
{
    int at;                 // sample position from the start of the run
    juce::MidiMessage message;
};

struct Harness
{
    std::unique_ptr<oruk::quarin::Engine> engine = std::make_unique<oruk::quarin::Engine>();
    double rate;
    int block;
    oruk::quarin::Transport transport;
    int64_t rendered = 0;

    explicit Harness (double sampleRate = 48000.0, int blockSize = 64) : rate (sampleRate), block (blockSize)
    {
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
            const int n = std::min (block, samples - done);
            juce::MidiBuffer midi;
            for (auto& e : events)
                if (e.at >= rendered + done && e.at < rendered + done + n)
                    midi.addEvent (e.message, (int) (e.at - rendered - done));
            out.setSize (outChannels, n, false, false, true);
            const juce::AudioBuffer<float>* inView = nullptr;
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
                left.push_back (out.getSample (0, i));
                if (right != nullptr)
                    right->push_back (outChannels > 1 ? out.getSample (1, i) : 0.0f);
            }
            done += n;
        }
        rendered += samples;
        return left;
    }

    int at (double seconds) const { return (int) (rendered + (int64_t) (seconds * rate)); }
};

inline juce::MidiMessage on (int note, int velocity = 100) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity); }
inline juce::MidiMessage off (int note) { return juce::MidiMessage::noteOff (1, note); }
inline juce::MidiMessage cc (int number, int value) { return juce::MidiMessage::controllerEvent (1, number, value); }

} // namespace enginetest
