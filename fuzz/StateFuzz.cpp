// libFuzzer target: any block handed to setStateInformation, then the state saved again.
// Run with a corpus folder as the first argument; when that folder is empty, the init
// fills it with seeds: the saved state of every factory preset, with shores, MIDI links,
// MIDI settings and sample paths varied among them.
#include "model/FactoryPresets.h"
#include "processor/OrukQuarinProcessor.h"
#include "fuzz/FuzzHarness.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace
{
OrukQuarinProcessor* processor = nullptr;

juce::File scratch()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzz-scratch");
}

/** A short stereo WAV some seeds name as their sample, so reading a sample is reached. */
juce::File seedSample()
{
    auto file = scratch().getChildFile ("seed.wav");
    if (file.existsAsFile())
        return file;
    scratch().createDirectory();
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 44100.0, 2, 16, {}, 0));
    if (writer == nullptr)
        return {};
    stream.release();
    juce::AudioBuffer<float> audio (2, 512);
    for (int i = 0; i < 512; ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, 0.3f * std::sin (0.07f * (float) (i * (c + 1))));
    writer->writeFromAudioSampleBuffer (audio, 0, 512);
    return file;
}

void writeSeeds (const juce::File& folder)
{
    OrukQuarinProcessor p;
    const auto& presets = oruk::quarin::getFactoryPresets();
    const auto wav = seedSample();
    int count = 0;
    auto save = [&] (const juce::MemoryBlock& block) {
        folder.getChildFile ("seed-" + juce::String (count++).paddedLeft ('0', 3)).replaceWithData (block.getData(), block.getSize());
    };

    for (int i = 0; i < (int) presets.size(); ++i)
    {
        p.loadFactoryPreset (i);
        if (i % 3 == 1)
        {
            std::array<std::optional<OrukQuarinProcessor::Shore>, 8> set;
            for (int slot = 1; slot <= 1 + i % 7; ++slot)
                set[(size_t) slot] = OrukQuarinProcessor::Shore { "SHORE " + juce::String (slot),
                                                                  presets[(size_t) ((i + slot) % (int) presets.size())].values };
            p.changeShores (set, "SHORES");
            p.voyageName = "VOYAGE " + juce::String (i);
        }
        else
        {
            p.changeShores ({}, "SHORES");
            p.voyageName = {};
        }
        p.midiMap->fromTree (juce::ValueTree ("MIDI_MAP"), false);
        if (i % 4 == 2)
        {
            p.midiMap->linkUser (oruk::MidiMap::Source::cc, 1 + i % 16, i % 128, i % 118);
            p.midiMap->linkUser (oruk::MidiMap::Source::note, 1, 36 + i % 24, 100000 + i % 6);
        }
        p.midiSettings.channel = i % 17;
        p.midiSettings.outChannel = 1 + i % 16;
        p.midiSettings.programChange = i % 2 == 0;
        p.midiSettings.thru = i % 5 == 0;
        if (i % 5 == 3 && wav.existsAsFile())
            p.loadSample (wav);
        else if (i % 5 == 4)
        {
            p.swapSample (nullptr, "NONE");
            // A sample that has gone: the missing branch.
            juce::MemoryBlock block;
            p.getStateInformation (block);
            auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            if (xml != nullptr)
            {
                if (auto* s = xml->getChildByName ("SAMPLE"))
                    s->setAttribute ("file", scratch().getChildFile ("gone " + juce::String (i) + ".wav").getFullPathName());
                juce::AudioProcessor::copyXmlToBinary (*xml, block);
            }
            save (block);
            continue;
        }
        else
            p.swapSample (nullptr, "NONE");

        juce::MemoryBlock block;
        p.getStateInformation (block);
        save (block);
    }

    // A root of another type.
    juce::MemoryBlock block;
    p.getStateInformation (block);
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
    {
        xml->setTagName ("SOMETHING_ELSE");
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        save (block);
    }

    // The crafted texts that once crashed or hung JUCE's XML reader, in a block as a host
    // hands it back, cut to the runs' input limit.
    for (const auto& [what, text] : oruk::test::robust::inputs::hostileXml ("ORUK_QUARIN"))
    {
        const auto kept = std::min<std::size_t> (text.size(), 16000);
        const auto length = (std::uint32_t) kept;
        juce::MemoryBlock hostile;
        hostile.append ("VC2!", 4);
        hostile.append (&length, 4);
        hostile.append (text.data(), kept);
        hostile.append ("", 1);
        save (hostile);
    }
}

/** The same elements, attributes and texts; a parameter's value may differ by a rounding
    step, since a value on a skewed range does not always come back bit for bit through the
    parameter's 0..1 form. */
bool sameElement (const juce::XmlElement& a, const juce::XmlElement& b)
{
    if (a.getTagName() != b.getTagName() || a.getNumAttributes() != b.getNumAttributes()
        || a.getNumChildElements() != b.getNumChildElements() || a.getText() != b.getText())
        return false;
    for (int i = 0; i < a.getNumAttributes(); ++i)
    {
        if (a.getAttributeName (i) != b.getAttributeName (i))
            return false;
        const auto& x = a.getAttributeValue (i);
        const auto& y = b.getAttributeValue (i);
        if (x == y)
            continue;
        if (! a.hasTagName ("PARAM") || a.getAttributeName (i) != "value")
            return false;
        const double u = x.getDoubleValue(), v = y.getDoubleValue();
        if (! (std::abs (u - v) <= 1.0e-5 * std::max (1.0, std::abs (u))))
            return false;
    }
    for (int i = 0; i < a.getNumChildElements(); ++i)
        if (! sameElement (*a.getChildElement (i), *b.getChildElement (i)))
            return false;
    return true;
}

bool sameState (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    if (a == b)
        return true;
    const auto x = juce::AudioProcessor::getXmlFromBinary (a.getData(), (int) a.getSize());
    const auto y = juce::AudioProcessor::getXmlFromBinary (b.getData(), (int) b.getSize());
    return x != nullptr && y != nullptr && sameElement (*x, *y);
}

/** The first argument that is no flag: the corpus folder. */
juce::File corpusFolder (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            return juce::File::getCurrentWorkingDirectory().getChildFile (argv[i]);
    return {};
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    oruk::fuzz::makeHome();
    std::setlocale (LC_CTYPE, "C.UTF-8");

    // Kept for the whole run; reachable, so never reported as a leak.
    static auto* juceRunning = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceRunning);

    const auto corpus = corpusFolder (*argc, *argv);
    if (corpus != juce::File() && (! corpus.exists() || (corpus.isDirectory() && corpus.getNumberOfChildFiles (juce::File::findFiles) == 0)))
    {
        corpus.createDirectory();
        writeSeeds (corpus);
    }

    processor = new OrukQuarinProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    processor->setStateInformation (data, (int) size);
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    if (saved.getSize() < 9 || std::memcmp (saved.getData(), "VC2!", 4) != 0)
        std::abort();

    // Whatever was restored saves as a state that restores to itself.
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock again;
    processor->getStateInformation (again);
    if (! sameState (saved, again))
    {
        auto text = [] (const juce::MemoryBlock& b) { return juce::String::fromUTF8 (static_cast<const char*> (b.getData()) + 8, (int) b.getSize() - 9); };
        std::fprintf (stderr, "saved:\n%s\nsaved again:\n%s\n", text (saved).toRawUTF8(), text (again).toRawUTF8());
        std::abort();
    }
    return 0;
}
