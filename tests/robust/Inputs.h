#pragma once

// Every outside input the instrument reads, fed from raw bytes, with the checks that
// must hold whatever the bytes were: the processor's parameters stay finite and inside
// their ranges, and it keeps rendering finite audio. Used by the mutation tests and by
// the fuzz targets.

#include "model/FactoryPresets.h"
#include "model/TextFile.h"
#include "model/Voyages.h"
#include "pad/PadTemplateFile.h"
#include "processor/OrukQuarinProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace oruk::test::robust::inputs
{

/** Every host parameter's normalised value finite and within 0..1. */
inline bool parametersSane (OrukQuarinProcessor& p)
{
    for (auto* param : p.getParameters())
    {
        const float v = param->getValue();
        if (! std::isfinite (v) || v < 0.0f || v > 1.0f)
            return false;
    }
    for (auto* raw : p.rawValues)
        if (! std::isfinite (raw->load()))
            return false;
    return true;
}

/** A few blocks with a chord; true when every sample was finite. */
inline bool rendersFinite (OrukQuarinProcessor& p, int blocks = 4)
{
    if (p.getSampleRate() <= 0.0)
    {
        p.setPlayConfigDetails (2, 2, 48000.0, 256);
        p.prepareToPlay (48000.0, 256);
    }
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        midi.clear();
        if (b == 0)
            for (int note : { 48, 55, 62, 69 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
        buffer.clear();
        p.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                if (! std::isfinite (buffer.getSample (c, i)))
                    return false;
    }
    return true;
}

inline void writeBytes (const juce::File& file, const void* data, std::size_t size)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (data, size);
}

/** A state block as a host hands it back. */
inline void feedState (OrukQuarinProcessor& p, const void* data, std::size_t size)
{
    p.setStateInformation (data, (int) std::min<std::size_t> (size, 1u << 24));
}

/** A ".quarin" user preset file: read, loaded as the editor loads it, and made a shore. */
inline void feedPresetFile (OrukQuarinProcessor& p, const juce::File& scratch, const void* data, std::size_t size)
{
    writeBytes (scratch, data, size);
    if (const auto values = p.filePresetValues (scratch))
    {
        p.setValues (*values, "PRESET  FUZZ");
        auto shores = p.shores;
        shores[1] = OrukQuarinProcessor::Shore { "FUZZ", *values };
        p.putShores (shores);
    }
}

/** "MIDI Map.xml" read at start-up, then MIDI through the map. */
inline void feedMidiMapFile (OrukQuarinProcessor& p, const void* data, std::size_t size)
{
    writeBytes (p.midiMap->defaultFile(), data, size);
    p.midiMap->loadDefault();
    (void) p.midiMap->getLinks();
    (void) p.midiMap->toTree();
}

/** MIDI that reaches every kind of link: controllers (with 14-bit partners), an NRPN,
    notes on every channel. */
inline void playMappedMidi (OrukQuarinProcessor& p)
{
    if (p.getSampleRate() <= 0.0)
    {
        p.setPlayConfigDetails (2, 2, 48000.0, 256);
        p.prepareToPlay (48000.0, 256);
    }
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.clear();
    for (int ch = 1; ch <= 16; ++ch)
    {
        for (int cc = 0; cc < 128; cc += 3)
            midi.addEvent (juce::MidiMessage::controllerEvent (ch, cc, (cc * 7 + ch) % 128), cc);
        midi.addEvent (juce::MidiMessage::controllerEvent (ch, 99, 2), 200);
        midi.addEvent (juce::MidiMessage::controllerEvent (ch, 98, 44), 201);
        midi.addEvent (juce::MidiMessage::controllerEvent (ch, 6, 100), 202);
        midi.addEvent (juce::MidiMessage::controllerEvent (ch, 38, 5), 203);
        for (int note = 0; note < 128; note += 5)
            midi.addEvent (juce::MidiMessage::noteOn (ch, note, 0.7f), 210 + note / 5);
    }
    buffer.clear();
    p.processBlock (buffer, midi);
    midi.clear();
    for (int ch = 1; ch <= 16; ++ch)
        midi.addEvent (juce::MidiMessage::allNotesOff (ch), 0);
    p.processBlock (buffer, midi);
}

/** "Pad Templates.xml": read, and each template applied to the pad. */
inline void feedPadTemplates (OrukQuarinProcessor& p, const juce::File& scratch, const void* data, std::size_t size)
{
    writeBytes (scratch, data, size);
    const auto list = oruk::pad::readTemplateFile (scratch);
    for (const auto& t : list)
    {
        p.pad->applyTemplate (t, false);
        p.pad->timerCallback();
        for (int i = 0; i < 4; ++i)
        {
            (void) p.pad->axisTarget (i);
            (void) p.pad->cornerTarget (i);
        }
    }
    (void) oruk::pad::templateFileText (list);
}

/** One voyage line read against the defaults; true when every value it gives is a
    finite value inside its parameter's range, or the quiet NaN of "left alone". */
inline bool feedVoyageLine (const void* data, std::size_t size)
{
    // As a careful reader of a voyage file takes it: through the shared text step (JUCE's
    // strings read past the end of malformed UTF-8).
    const auto text = oruk::quarin::textOfBytes (data, std::min<std::size_t> (size, 1u << 16));
    const auto& knobs = oruk::quarin::voyages::knobs();
    const auto current = oruk::quarin::defaultValues();
    const auto line = oruk::bitacora::readLine (text, knobs, current,
                                                [] (const juce::String& name) { return oruk::quarin::voyages::findFactoryPreset (name); });
    if (! line.has_value())
        return true;
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        const float v = line->values[(size_t) i];
        if (std::isnan (v))
            continue;
        const auto& spec = oruk::quarin::getParamSpec (i);
        if (! std::isfinite (v) || v < spec.min || v > spec.max)
            return false;
    }
    return true;
}

/** A sound file dropped on LA VOZ; true when what was read (if anything) is a usable
    sample: two finite channels, a positive rate, a full overview. */
inline bool feedSampleFile (OrukQuarinProcessor& p, const juce::File& scratch, const void* data, std::size_t size)
{
    writeBytes (scratch, data, size);
    const auto s = p.readSampleFile (scratch);
    if (s == nullptr)
        return true;
    if (s->audio.getNumChannels() != 2 || s->audio.getNumSamples() < 1 || ! (s->rate > 0.0) || ! std::isfinite (s->rate))
        return false;
    for (int c = 0; c < 2; ++c)
    {
        const float* x = s->audio.getReadPointer (c);
        for (int i = 0, n = s->audio.getNumSamples(); i < n; ++i)
            if (! std::isfinite (x[i]))
                return false;
    }
    p.swapSample (s, "SAMPLE");
    return true;
}

/** Small crafted XML files that crashed JUCE's reader, hung it or made it read past the text
    or from a device, with the document element named root so each file kind sees its own.
    Each must be read as nothing, quickly. */
inline std::vector<std::pair<const char*, std::string>> hostileXml (const std::string& root)
{
    auto repeated = [] (const char* piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    return {
        // Tags followed by "/>" as text: a counter of "/>" takes each for a closed element.
        { "open tags with \"/>\" as text", "<" + root + ">" + repeated ("<a>/>", 50000) + "</" + root + ">" },
        { "quoted \"/>\" after each open tag", "<" + root + ">" + repeated ("<a v=\"/>\">", 50000) },
        { "200,000 nested elements", "<" + root + ">" + repeated ("<a>", 200000) + repeated ("</a>", 200000) + "</" + root + ">" },
        { "a recursive entity", "<!DOCTYPE x [<!ENTITY a \"x&a;\">]><" + root + " presetName=\"&a;\"/>" },
        { "an entity the parser never finishes", "<!DOCTYPEx [<!ENTITY a a!;&a;\">]><OUK>;&a;>" },
        { "a DTD read from a device", "<!DOCTYPE " + root + " SYSTEM \"/dev/zero\"><" + root + "/>" },
        { "an unfinished character reference", "<N>&#x" },
        { "an unfinished reference before a zero byte", "<" + root + ">&#x110000" + std::string (1, '\0') + ";</" + root + ">" },
        // JUCE's reader steps over the quote after a broken reference: the tags after it
        // would be read as the value's, their closing tags skipped.
        { "a broken reference before a quote", "<" + root + " v=\"&#x\">" + repeated ("<a></a>\"", 2000) + repeated ("<a>", 300) },
        { "an unquoted value", "<" + root + " v=x\"" + repeated ("<a>", 300) + "\"/>" },
    };
}

} // namespace oruk::test::robust::inputs
