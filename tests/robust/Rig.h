#pragma once

// Shared set-up of the robustness tests: a processor with every part of the sound
// switched on, a MIDI map with every kind of link, three shores under the tide, a
// sample for LA VOZ, a host play head, and MIDI traffic written without allocating.

#include "model/FactoryPresets.h"
#include "model/ParamIndex.h"
#include "model/ParamTable.h"
#include "processor/OrukQuarinProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

namespace oruk::test::robust
{
namespace pid = oruk::quarin::pid;

inline void setPlain (OrukQuarinProcessor& p, int index, float value)
{
    auto* param = p.params[(size_t) index];
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

inline int choiceCount (int index) { return oruk::quarin::getParamSpec (index).choices.size(); }

/** The ten CLAUSTRO switches with the mix (or the closest to one) of each module. */
constexpr std::array<std::pair<int, int>, 10> kModules { {
    { pid::bocaOn, pid::bocaMix },
    { pid::eolicaOn, pid::eolicaMix },
    { pid::campanarioOn, pid::campanarioMix },
    { pid::cortejoOn, pid::cortejoMix },
    { pid::mantoOn, pid::mantoMix },
    { pid::ascensionOn, pid::ascensionMix },
    { pid::peregrinoOn, pid::peregrinoMix },
    { pid::susurroOn, pid::susurroMix },
    { pid::respiroOn, pid::respiroDepth },
    { pid::veladoraOn, pid::veladoraGlow },
} };

/** Every part on: LA LUZ in model, LA VOZ in vozMode, the glass, the filter, every
    CLAUSTRO module, the space of spaceType, three LFOs, VAIVÉN with the tide. */
inline void switchEverythingOn (OrukQuarinProcessor& p, int model, int vozMode, int spaceType)
{
    setPlain (p, pid::luzOn, 1.0f);
    setPlain (p, pid::model, (float) model);
    setPlain (p, pid::voices, 8.0f);
    setPlain (p, pid::vozOn, 1.0f);
    setPlain (p, pid::vozMode, (float) vozMode);
    setPlain (p, pid::density, p.params[pid::density]->convertFrom0to1 (1.0f));
    setPlain (p, pid::glassOn, 1.0f);
    setPlain (p, pid::celosiaOn, 1.0f);
    setPlain (p, pid::celosiaRes, p.params[pid::celosiaRes]->convertFrom0to1 (0.8f));
    setPlain (p, pid::spaceOn, 1.0f);
    setPlain (p, pid::spaceType, (float) spaceType);
    setPlain (p, pid::spaceMix, 0.6f);
    for (const auto& [on, mix] : kModules)
    {
        setPlain (p, on, 1.0f);
        setPlain (p, mix, p.params[(size_t) mix]->convertFrom0to1 (0.7f));
    }
    const int lfoOn[3] = { pid::lfo1On, pid::lfo2On, pid::lfo3On };
    for (int k = 0; k < 3; ++k)
    {
        setPlain (p, lfoOn[k], 1.0f);
        setPlain (p, lfoOn[k] + 1, (float) ((k * 3 + model) % choiceCount (lfoOn[k] + 1))); // wave
        setPlain (p, lfoOn[k] + 2, (float) (k + 1));                                        // rate
        setPlain (p, lfoOn[k] + 3, (float) ((k * 7 + 3) % choiceCount (lfoOn[k] + 3)));     // target
        setPlain (p, lfoOn[k] + 4, 0.8f);                                                   // depth
    }
    setPlain (p, pid::vaivenOn, 1.0f);
    setPlain (p, pid::vaivenTide, 1.0f);
    setPlain (p, pid::vaivenTideRate, 0.0f);
}

/** Three shores (B, C, D) from factory presets, published to the ferry. */
inline std::array<std::optional<OrukQuarinProcessor::Shore>, 8> threeShores (int seed)
{
    const auto& presets = oruk::quarin::getFactoryPresets();
    std::array<std::optional<OrukQuarinProcessor::Shore>, 8> set;
    for (int s = 1; s <= 3; ++s)
    {
        const auto& preset = presets[(size_t) ((seed * 13 + s * 37) % (int) presets.size())];
        set[(size_t) s] = OrukQuarinProcessor::Shore { preset.name, preset.values };
    }
    return set;
}

/** A stereo sample in memory: a chord with a slow swell, one second long. */
inline std::shared_ptr<oruk::quarin::Sample> makeSample (double rate, float baseHz, const juce::String& name)
{
    auto s = std::make_shared<oruk::quarin::Sample>();
    const int n = (int) rate;
    s->audio.setSize (2, n);
    for (int i = 0; i < n; ++i)
    {
        const double t = i / rate;
        const float swell = (float) (0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * t));
        for (int c = 0; c < 2; ++c)
            s->audio.setSample (c, i, swell * 0.3f * (float) (std::sin (juce::MathConstants<double>::twoPi * baseHz * t * (1 + c * 0.003)) + 0.5 * std::sin (juce::MathConstants<double>::twoPi * baseHz * 1.5 * t)));
    }
    s->rate = rate;
    s->name = name;
    s->path = "/tmp/" + name + ".wav";
    s->makeOverview();
    return s;
}

/** Writes s as a 24-bit WAV file and makes the file its path, so a restored state that
    names it reads it back. */
inline bool writeSampleFile (oruk::quarin::Sample& s, const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), s.rate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();
    const bool ok = writer->writeFromAudioSampleBuffer (s.audio, 0, s.audio.getNumSamples());
    writer.reset();
    s.path = file.getFullPathName();
    return ok;
}

/** MIDI links of every kind, by the numbers the traffic below uses:
    CC 1 absolute on TINT, CC 7/39 as a 14-bit pair on CELOSIA CUTOFF, CC 10 relative on
    SPACE SIZE, NRPN 300 on SPACE MIX, note 36 on channel 10 to the HOLD action, note 38
    to LA LUZ's switch, CC 16 to PAD X; all on channel 1 unless said. */
inline juce::ValueTree mapTree()
{
    auto link = [] (int channel, int number, const juce::String& param, const juce::String& mode) {
        juce::ValueTree t ("LINK");
        t.setProperty ("channel", channel, nullptr);
        t.setProperty ("cc", number, nullptr);
        t.setProperty ("param", param, nullptr);
        if (mode.isNotEmpty())
            t.setProperty ("mode", mode, nullptr);
        return t;
    };
    auto id = [] (int index) { return juce::String (oruk::quarin::getParamSpec (index).id); };

    juce::ValueTree map ("MIDI_MAP");
    map.setProperty ("version", 2, nullptr);
    map.appendChild (link (1, 1, id (pid::tint), {}), nullptr);
    map.appendChild (link (1, 7, id (pid::celosiaCutoff), "14bit"), nullptr);
    map.appendChild (link (1, 10, id (pid::spaceSize), "offset"), nullptr);
    map.appendChild (link (1, 16, "padX", {}), nullptr);

    juce::ValueTree notes ("NOTES");
    auto hold = link (10, 36, {}, {});
    hold.removeProperty ("param", nullptr);
    hold.setProperty ("action", 3, nullptr);
    hold.setProperty ("source", "note", nullptr);
    notes.appendChild (hold, nullptr);
    auto luz = link (10, 38, id (pid::luzOn), {});
    luz.setProperty ("source", "note", nullptr);
    notes.appendChild (luz, nullptr);
    map.appendChild (notes, nullptr);

    juce::ValueTree nrpns ("NRPNS");
    auto nrpn = link (1, 300, id (pid::spaceMix), {});
    nrpn.setProperty ("source", "nrpn", nullptr);
    nrpns.appendChild (nrpn, nullptr);
    map.appendChild (nrpns, nullptr);
    return map;
}

/** mapTree() with a controller map of one link on channel 2, CC 20 to SPACE MIX, using
    every option a controller-map link can carry. */
inline juce::ValueTree mapTreeWithControllerMap()
{
    auto map = mapTree();
    juce::ValueTree controllerMap ("CONTROLLER_MAP");
    controllerMap.setProperty ("name", "PAD CONTROLLER", nullptr);
    juce::ValueTree link ("LINK");
    link.setProperty ("channel", 2, nullptr);
    link.setProperty ("cc", 20, nullptr);
    link.setProperty ("param", "spaceMix", nullptr);
    link.setProperty ("mode", "relative-signbit", nullptr);
    link.setProperty ("min", 0.2, nullptr);
    link.setProperty ("max", 0.8, nullptr);
    link.setProperty ("invert", true, nullptr);
    link.setProperty ("pickup", true, nullptr);
    controllerMap.appendChild (link, nullptr);
    map.appendChild (controllerMap, nullptr);
    return map;
}

/** A host transport: playing at 120 BPM in 4/4, advanced by the caller. */
class PlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setTimeSignature (TimeSignature { 4, 4 });
        info.setIsPlaying (playing);
        return info;
    }

    void advance (int samples, double rate) { ppq += samples * bpm / 60.0 / rate; }

    double bpm = 120.0, ppq = 0.0;
    bool playing = true;
};

/** Random MIDI of every kind the map and the engine read, written into a buffer whose
    storage was reserved beforehand, so writing it allocates nothing. */
class Traffic
{
public:
    explicit Traffic (std::uint32_t seed) : state (seed == 0 ? 1u : seed) {}

    std::uint32_t next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below (int n) noexcept { return (int) (next() % (std::uint32_t) n); }

    /** Up to `events` events spread over a block of n samples; notes end inside the block
        or a later one. Every note that starts is remembered until its note-off is sent. */
    void fill (juce::MidiBuffer& midi, int n, int events) noexcept
    {
        midi.clear();
        auto add = [&] (int pos, juce::uint8 a, juce::uint8 b, juce::uint8 c, int size = 3) {
            const juce::uint8 bytes[3] = { a, b, c };
            midi.addEvent (bytes, size, juce::jlimit (0, n - 1, pos));
        };

        for (int e = 0; e < events; ++e)
        {
            const int pos = below (n);
            const int channel = below (3);
            switch (below (14))
            {
                case 0:
                case 1:
                case 2:
                {
                    const int note = 36 + below (48);
                    add (pos, (juce::uint8) (0x90 | channel), (juce::uint8) note, (juce::uint8) (1 + below (127)));
                    if (sounding < (int) notes.size())
                        notes[(size_t) sounding++] = (std::uint16_t) ((channel << 8) | note);
                    break;
                }
                case 3:
                case 4:
                    if (sounding > 0)
                    {
                        const int k = below (sounding);
                        const auto entry = notes[(size_t) k];
                        notes[(size_t) k] = notes[(size_t) --sounding];
                        add (pos, (juce::uint8) (0x80 | (entry >> 8)), (juce::uint8) (entry & 0x7f), 0);
                    }
                    break;
                case 5: add (pos, 0xb0, 1, (juce::uint8) below (128)); break;
                case 6:
                    add (pos, 0xb0, 7, (juce::uint8) below (128));
                    add (pos, 0xb0, 39, (juce::uint8) below (128));
                    break;
                case 7: add (pos, 0xb0, 10, (juce::uint8) (62 + below (5))); break;
                case 8:
                {
                    const int value = below (16384);
                    add (pos, 0xb0, 99, 300 >> 7);
                    add (pos, 0xb0, 98, 300 & 0x7f);
                    add (pos, 0xb0, 6, (juce::uint8) (value >> 7));
                    add (pos, 0xb0, 38, (juce::uint8) (value & 0x7f));
                    break;
                }
                case 9: add (pos, (juce::uint8) (0xe0 | channel), (juce::uint8) below (128), (juce::uint8) below (128)); break;
                case 10: add (pos, 0xb0, 64, below (2) == 0 ? 0 : 127); break;
                case 11: add (pos, 0x99, below (2) == 0 ? 36 : 38, 100); break;                             // note links on channel 10
                case 12: add (pos, 0xb0, (juce::uint8) (16 + below (8)), (juce::uint8) below (128)); break; // learnable
                default: add (pos, 0xf8, 0, 0, 1); break;                                                   // clock
            }
        }
    }

    /** Note-offs for everything still sounding, and the sustain pedal up. */
    void releaseAll (juce::MidiBuffer& midi) noexcept
    {
        midi.clear();
        const juce::uint8 pedal[3] = { 0xb0, 64, 0 };
        midi.addEvent (pedal, 3, 0);
        while (sounding > 0)
        {
            const auto entry = notes[(size_t) --sounding];
            const juce::uint8 bytes[3] = { (juce::uint8) (0x80 | (entry >> 8)), (juce::uint8) (entry & 0x7f), 0 };
            midi.addEvent (bytes, 3, 0);
        }
    }

    int soundingNotes() const noexcept { return sounding; }

private:
    std::uint32_t state;
    std::array<std::uint16_t, 256> notes {};
    int sounding = 0;
};

/** Counts of what a rendered buffer held. */
struct OutputCheck
{
    long nonFinite = 0, subnormal = 0;
    float peak = 0.0f;

    void add (const juce::AudioBuffer<float>& b, int channels, int n) noexcept
    {
        for (int c = 0; c < channels; ++c)
        {
            const float* x = b.getReadPointer (c);
            for (int i = 0; i < n; ++i)
            {
                const float v = x[i];
                if (! std::isfinite (v))
                    ++nonFinite;
                else
                {
                    if (v != 0.0f && std::fpclassify (v) == FP_SUBNORMAL)
                        ++subnormal;
                    peak = juce::jmax (peak, std::abs (v));
                }
            }
        }
    }
};

} // namespace oruk::test::robust
