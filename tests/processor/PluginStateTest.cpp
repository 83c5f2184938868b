// The saved state: the block's layout, a round trip of everything it carries into a
// fresh processor, the clamps and defaults on reading, blocks that change nothing,
// foreign roots, the sample read back from its file, and no undo step after a restore.
// User preset files and the folders of the user's files.
#include "model/FactoryPresets.h"
#include "model/ParamTable.h"
#include "model/StepNames.h"
#include "processor/OrukQuarinProcessor.h"

#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using oruk::quarin::getParamSpec;
namespace pid = oruk::quarin::pid;

namespace
{
/** Saved XML text wrapped as the plug-in state block: magic, length, text, zero byte. */
juce::MemoryBlock stateBlockOf (const std::string& text)
{
    // The stored length counts the text alone, so the finished block is text.size() + 9 bytes:
    // four for the magic, four for the length and one for the closing zero.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // writeInt puts the low byte first, so these four bytes come out as 56 43 32 21, the "VC2!"
    // that BlockLayout compares.
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return block;
}

using oruk::test::setPlain;
// The four extra are the pad axes padX, padY, padZ and padW: host parameters that have a child in
// the saved tree but no entry in the table.
constexpr int kAllParams = OrukQuarinProcessor::kNumParams + 4;

float plainOf (OrukQuarinProcessor& p, int index)
{
    // Takes an index into the parameter table, so a pid constant fits and a pad axis does not. The
    // value comes back in the parameter's own units, not as the host's 0 to 1.
    auto* param = p.params[(size_t) index];
    return param->convertFrom0to1 (param->getValue());
}

/** Every host parameter, the pad axes included, normalised. */
std::vector<float> hostValues (OrukQuarinProcessor& p)
{
    // The order is the one the processor registers its parameters in, which makes vectors of two
    // processors comparable element by element.
    std::vector<float> v;
    for (auto* param : p.getParameters())
        v.push_back (param->getValue());
    return v;
}

juce::File folder()
{
    // Asking creates the folder, and files stay in it between tests and runs. A test that needs a
    // fresh or absent file has to delete or overwrite it itself.
    auto dir = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("state-tests");
    dir.createDirectory();
    return dir;
}

/** A stereo 16-bit WAV of frames frames at 44.1 kHz. */
juce::File writeWav (const juce::String& name, int frames)
{
    auto file = folder().getChildFile (name);
    // FileOutputStream opens an existing file at its end, so a WAV left from an earlier run would
    // be appended to instead of replaced.
    file.deleteFile();
    juce::WavAudioFormat wav;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    // A successful createWriterFor makes the writer the stream's owner. The unique_ptr must then
    // let go of it below, or the stream would be deleted twice.
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 44100.0, 2, 16, {}, 0));
    EXPECT_NE (writer, nullptr);
    stream.release();
    juce::AudioBuffer<float> audio (2, frames);
    for (int i = 0; i < frames; ++i)
    {
        // The channels get different levels and frequencies, so left and right are not copies of
        // each other.
        audio.setSample (0, i, 0.5f * std::sin (0.05f * (float) i));
        audio.setSample (1, i, 0.25f * std::sin (0.03f * (float) i));
    }
    writer->writeFromAudioSampleBuffer (audio, 0, frames);
    // The writer is destroyed on return and completes the WAV header then, so the caller gets the
    // path of a finished file.
    return file;
}

juce::MemoryBlock stateOf (OrukQuarinProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    // Skips the eight header bytes and leaves out the closing zero: 8 + 1 makes the 9. The block
    // must hold at least that much. Text that does not parse gives a null pointer.
    return juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8,
                                                   (int) block.getSize() - 9));
}

juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    // JUCE writes the same magic, length, text and zero byte that stateBlockOf builds by hand.
    // This way needs a well-formed element; stateBlockOf takes any bytes, malformed ones included.
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

void restore (OrukQuarinProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

std::uint32_t le32 (const juce::MemoryBlock& block, int at)
{
    // Builds the number from single bytes, so the result does not depend on the machine's byte
    // order. Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more
    // shifted by 24 would not fit a signed int.
    const auto* b = static_cast<const std::uint8_t*> (block.getData()) + at;
    return (std::uint32_t) b[0] | ((std::uint32_t) b[1] << 8) | ((std::uint32_t) b[2] << 16) | ((std::uint32_t) b[3] << 24);
}

juce::String textOf (const juce::ValueTree& tree)
{
    // One line without a header makes two trees comparable as plain strings. The order of children
    // and attributes counts in that comparison.
    return tree.toXmlString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

oruk::vaiven::Shores someShores()
{
    // Fills slots 1 and 4 and leaves the others empty, so a test can see both that a shore returns
    // to its own slot and that an empty slot stays empty.
    oruk::vaiven::Shores set;
    OrukQuarinProcessor::Shore b { "DAWN", oruk::quarin::defaultValues() };
    b.values[pid::form] = 0.9f;
    b.values[pid::spaceType] = 0.25f;
    set[1] = b;
    OrukQuarinProcessor::Shore e { "DUSK", oruk::quarin::defaultValues() };
    e.values[pid::breath] = 0.1f;
    set[4] = e;
    return set;
}

/** Everything a restore may touch, for comparing before and after. */
struct Snapshot
{
    // The members are copies taken at construction, apart from the sample pointer, so a snapshot
    // stays valid as a record while the processor changes.
    std::vector<float> values;
    juce::String presetName;
    int factory = 0;
    juce::String shores, map, voyage;
    int channel = 0, outChannel = 0;
    bool programChange = false, thru = false;
    // Not owned, and compared by address: reading the same file into a second object counts as a
    // change.
    const oruk::quarin::Sample* sample = nullptr;
    // The descriptions are kept beside canUndo because a restore that swapped one undo step for
    // another would leave canUndo true.
    juce::StringArray undo;
    bool canUndo = false;

    // Runs on the calling thread without pumping messages, so taking a snapshot does not itself
    // give the parameter state's timer a chance to run.
    explicit Snapshot (OrukQuarinProcessor& p)
        : values (hostValues (p)), presetName (p.held.presetName), factory (p.held.factory),
          shores (textOf (p.shoresToTree())), map (textOf (p.midiMap->toTree())), voyage (p.voyageName),
          channel (p.midiSettings.channel.load()), outChannel (p.midiSettings.outChannel.load()),
          programChange (p.midiSettings.programChange.load()), thru (p.midiSettings.thru.load()),
          sample (p.sample.get()), undo (p.undoManager.getUndoDescriptions()), canUndo (p.undoManager.canUndo())
    {
    }

    void expectSame (const Snapshot& o) const
    {
        // These are EXPECTs throughout, so one run reports each part that differs instead of
        // stopping at the first.
        EXPECT_EQ (values, o.values);
        EXPECT_EQ (presetName, o.presetName);
        EXPECT_EQ (factory, o.factory);
        EXPECT_EQ (shores, o.shores);
        EXPECT_EQ (map, o.map);
        EXPECT_EQ (voyage, o.voyage);
        EXPECT_EQ (channel, o.channel);
        EXPECT_EQ (outChannel, o.outChannel);
        EXPECT_EQ (programChange, o.programChange);
        EXPECT_EQ (thru, o.thru);
        EXPECT_EQ (sample, o.sample);
        EXPECT_EQ (undo, o.undo);
        EXPECT_EQ (canUndo, o.canUndo);
    }
};

/** A processor with something non-default in every part the state carries. */
void furnish (OrukQuarinProcessor& p, const juce::File& sampleFile)
{
    // The preset comes first, since it sets parameters as well as the held name and number. Loaded
    // after the loop it would undo the loop's changes. The round trip expects the 5 to come back.
    p.loadFactoryPreset (5);
    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
    {
        // The distance is measured from the value preset 5 has just set. At 0.35 the parameter
        // lies within 0.1 of 0.3 and goes to 0.7; at 0.9 it goes to 0.3. Before snapping, that is
        // a move of at least 0.1 either way.
        auto* param = p.params[(size_t) i];
        // Away from the table default: 0.3 or 0.7 of the travel, snapped to a value the
        // parameter can hold; a toggle flipped.
        float n = std::abs (param->getValue() - 0.3f) > 0.1f ? 0.3f : 0.7f;
        // A toggle is set opposite its table default, whatever the preset made of it: a default of
        // 1 gives 0, a default of 0 gives 1.
        if (getParamSpec (i).kind == 2)
            n = getParamSpec (i).def >= 0.5f ? 0.0f : 1.0f;
        // The trip to plain units and back lands on a value the parameter can hold. Without it the
        // saved value could differ slightly from the one set, and the exact comparisons of the
        // round trip would fail.
        param->setValueNotifyingHost (param->convertTo0to1 (param->convertFrom0to1 (n)));
    }
    for (auto* axis : p.pad->axes)
        axis->setValueNotifyingHost (0.2f);
    p.pad->set ("rate", 5);
    p.pad->set ("size", 0.35);
    // One controller link and one note link, so both kinds of source go through the saved map.
    p.midiMap->linkUser (oruk::MidiMap::Source::cc, 3, 21, pid::octave);
    p.midiMap->linkUser (oruk::MidiMap::Source::note, 1, 60, 100003);
    // Each of the four settings differs from what a fresh processor saves (channel 0, program
    // change on, thru off, out channel 1), so a setting that was not restored shows up.
    p.midiSettings.channel = 5;
    p.midiSettings.programChange = false;
    p.midiSettings.thru = true;
    p.midiSettings.outChannel = 9;
    p.voyageName = "THE CROSSING";
    p.changeShores (someShores(), "SHORES");
    // The copyState that follows is called for its side effect: it writes the parameter values
    // into the tree now instead of at the next timer tick. The copy it returns is dropped.
    p.loadSample (sampleFile);
    (void) p.apvts.copyState();
}

/** Pumps the message loop, so the parameter state's timer runs. */
void pump (int ms)
{
    // Must be called on the message thread. The timer is what copies moved parameters into the
    // tree, and that copying is where an undo step can still appear after the fact.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}
} // namespace

//==============================================================================
TEST (PluginState, BlockLayout)
{
    OrukQuarinProcessor p;
    p.loadFactoryPreset (3);
    const auto block = stateOf (p);

    // An assertion, because the tests below subtract 9 from the size: at 9 bytes there would be no
    // text, and below that the unsigned result would wrap.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (std::memcmp (block.getData(), "VC2!", 4), 0);
    // The length leaves out the eight header bytes and the closing zero byte.
    EXPECT_EQ (le32 (block, 4), (std::uint32_t) block.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    const juce::String text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    // Equal byte counts show that decoding stopped at the end of the text: a zero byte inside it
    // would have cut the string short.
    EXPECT_EQ ((size_t) text.getNumBytesAsUTF8(), block.getSize() - 9);

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ORUK_QUARIN");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), oruk::quarin::getFactoryPresets()[3].name);
    EXPECT_EQ (xml->getStringAttribute ("factory"), "3");
    EXPECT_EQ (xml->getStringAttribute ("version"), "0.4.7");

    // The parameter state's children first, then the four of the processor in order.
    juce::StringArray tags;
    for (auto* child : xml->getChildIterator())
        tags.add (child->getTagName());
    // One child for each host parameter, one PAD, and the processor's four. The indexing from the
    // end below relies on this count.
    ASSERT_EQ (tags.size(), kAllParams + 1 + 4);
    EXPECT_EQ (tags[tags.size() - 4], "MIDI_MAP");
    EXPECT_EQ (tags[tags.size() - 3], "MIDI_SETTINGS");
    EXPECT_EQ (tags[tags.size() - 2], "VAIVEN");
    EXPECT_EQ (tags[tags.size() - 1], "SAMPLE");
    juce::StringArray ids;
    for (int i = 0; i < kAllParams + 1; ++i)
    {
        auto* child = xml->getChildElement (i);
        // PAD may stand anywhere among the parameters' children, so it is passed over by name and
        // not by position.
        if (child->hasTagName ("PAD"))
            continue;
        EXPECT_EQ (child->getTagName(), "PARAM");
        ids.add (child->getStringAttribute ("id"));
    }
    // With the count right and each expected id found below, no id can be missing or saved twice.
    EXPECT_EQ (ids.size(), kAllParams);
    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
        EXPECT_TRUE (ids.contains (getParamSpec (i).id)) << getParamSpec (i).id;
    for (auto id : { "padX", "padY", "padZ", "padW" })
        EXPECT_TRUE (ids.contains (id)) << id;
    EXPECT_NE (xml->getChildByName ("PAD"), nullptr);

    // Settings in their order, booleans as JUCE writes them; no sample, no file.
    auto* settings = xml->getChildByName ("MIDI_SETTINGS");
    // Attributes are read by index from here on, so the count has to hold first.
    ASSERT_EQ (settings->getNumAttributes(), 4);
    EXPECT_EQ (settings->getAttributeName (0), "channel");
    EXPECT_EQ (settings->getAttributeName (1), "programChange");
    EXPECT_EQ (settings->getAttributeName (2), "thru");
    EXPECT_EQ (settings->getAttributeName (3), "outChannel");
    // These are the values of untouched settings. ClampsAndDefaultsOnReading expects the same four
    // when the whole element is missing.
    EXPECT_EQ (settings->getAttributeValue (0), "0");
    EXPECT_EQ (settings->getAttributeValue (1), "1");
    EXPECT_EQ (settings->getAttributeValue (2), "0");
    EXPECT_EQ (settings->getAttributeValue (3), "1");
    // The element is written even without a sample. Its presence without a file tells a restore to
    // clear the sample, while a missing element leaves the sample alone.
    EXPECT_EQ (xml->getChildByName ("SAMPLE")->getNumAttributes(), 0);

    // The processor's own tree keeps no identity of its own.
    EXPECT_FALSE (p.apvts.state.hasProperty ("version"));
    // makeStateTree puts the name, number and version on a copy. If they stayed on the live tree,
    // they could go stale there.
    EXPECT_FALSE (p.apvts.state.hasProperty ("presetName"));
    EXPECT_FALSE (p.apvts.state.getChildWithName ("MIDI_MAP").isValid());

    // Earlier content of the block is replaced.
    juce::MemoryBlock reused ("garbage that was there before", 29);
    p.getStateInformation (reused);
    // Bytes left over from the old content would make the sizes differ. The match also shows that
    // saving twice without a change gives identical bytes.
    EXPECT_EQ (reused, block);
}

TEST (PluginState, MakeStateTreeIsACopyWithTheIdentity)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::form, 0.61f); // not yet in the tree: the copy writes it first
    // Held takes the preset's name and its factory number, in that order. The number need not
    // belong to the name, so both must be copied as they stand.
    p.held = { "MY OWN", 12 };
    const auto tree = p.makeStateTree();
    EXPECT_EQ (tree.getType().toString(), "ORUK_QUARIN");
    EXPECT_EQ (tree.getProperty ("presetName").toString(), "MY OWN");
    EXPECT_EQ ((int) tree.getProperty ("factory"), 12);
    EXPECT_EQ (tree.getProperty ("version").toString(), "0.4.7");
    // The knob was moved without pumping messages, so this holds because makeStateTree writes
    // pending values into the tree before copying it.
    EXPECT_NEAR ((float) tree.getChildWithProperty ("id", getParamSpec (pid::form).id).getProperty ("value"), 0.61f, 1.0e-6f);
    EXPECT_TRUE (tree.getChildWithName ("PAD").isValid());
    EXPECT_FALSE (p.apvts.state.hasProperty ("presetName"));
    // ValueTree handles are equal when they share the same underlying object. Being unequal shows
    // that editing the returned tree cannot reach the processor's own.
    EXPECT_NE (tree, p.apvts.state);
}

TEST (PluginState, RoundTripIntoAFreshProcessor)
{
    const auto wav = writeWav ("round.wav", 3000);
    OrukQuarinProcessor p;
    furnish (p, wav);
    // Without a sample here, the sample checks further down would have nothing to compare.
    ASSERT_NE (p.sample, nullptr);
    const auto block = stateOf (p);

    OrukQuarinProcessor q;
    restore (q, block);

    // Exact equality is possible because furnish snapped each table value to one its parameter can
    // hold.
    EXPECT_EQ (hostValues (q), hostValues (p));
    // The raw atomics are a second view of the parameters and are checked apart from the host
    // values, since one could be updated without the other.
    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
        EXPECT_EQ (q.rawValues[(size_t) i]->load(), p.rawValues[(size_t) i]->load()) << getParamSpec (i).id;
    EXPECT_EQ (q.held.presetName, p.held.presetName);
    EXPECT_EQ (q.held.factory, 5);

    // Compares content, not identity: the two processors have separate trees.
    EXPECT_TRUE (q.apvts.state.getChildWithName ("PAD").isEquivalentTo (p.apvts.state.getChildWithName ("PAD")));
    EXPECT_EQ (q.pad->driveRate(), 5);
    EXPECT_NEAR (q.pad->driveSize(), 0.35f, 1.0e-6f);
    EXPECT_EQ (q.pad->templateName(), p.pad->templateName());

    EXPECT_EQ (textOf (q.midiMap->toTree()), textOf (p.midiMap->toTree()));
    // Restoring a map also writes it to the default file on disk, so a test that restores one
    // touches more than the processor.
    EXPECT_TRUE (q.midiMap->defaultFile().existsAsFile()); // read with saving on

    EXPECT_EQ (q.midiSettings.channel.load(), 5);
    EXPECT_FALSE (q.midiSettings.programChange.load());
    EXPECT_TRUE (q.midiSettings.thru.load());
    EXPECT_EQ (q.midiSettings.outChannel.load(), 9);

    EXPECT_EQ (q.voyageName, "THE CROSSING");
    EXPECT_EQ (textOf (q.shoresToTree()), textOf (p.shoresToTree()));
    // Asserted because the next lines dereference the slot. Slots 1 and 4 are the ones someShores
    // fills; slot 2 stands for the empty ones.
    ASSERT_TRUE (q.shores[1].has_value());
    EXPECT_EQ (q.shores[1]->name, "DAWN");
    EXPECT_FLOAT_EQ (q.shores[1]->values[pid::form], 0.9f);
    EXPECT_TRUE (q.shores[4].has_value());
    EXPECT_FALSE (q.shores[2].has_value());

    ASSERT_NE (q.sample, nullptr);
    EXPECT_EQ (q.sample->path, wav.getFullPathName());
    EXPECT_EQ (q.sample->audio.getNumSamples(), p.sample->audio.getNumSamples());
    // The engine reads the sample through an atomic pointer of its own, which has to name the same
    // object the processor owns.
    EXPECT_EQ (q.engine.sample.load(), q.sample.get());

    EXPECT_FALSE (q.undoManager.canUndo());

    // What was restored saves again as the same block.
    EXPECT_EQ (stateOf (q), block);
}

TEST (PluginState, ClampsAndDefaultsOnReading)
{
    struct Case
    {
        const char* what;
        // Changes a copy of the saved XML. The members after it are what the processor must hold
        // once the edited copy is restored.
        std::function<void (juce::XmlElement&)> edit;
        int channel, outChannel, factory;
        const char* presetName;
        bool programChange, thru;
    };
    const int last = (int) oruk::quarin::getFactoryPresets().size() - 1;
    // Pins the list at 157 presets. The "factory 500" row expects the last index, so a number past
    // the end is limited to 156.
    ASSERT_EQ (last, 156);
    auto settings = [] (juce::XmlElement& x) { return x.getChildByName ("MIDI_SETTINGS"); };
    // The two channels have different lower ends: channel runs from 0 to 16 and outChannel from 1
    // to 16. So -3 becomes 0 for the first, while 0 becomes 1 for the second. A missing attribute
    // gives the setting's default, not its previous value.
    const Case cases[] = {
        { "as saved", [] (juce::XmlElement&) {}, 7, 3, 2, "SAVED", false, true },
        { "channel 20", [&] (juce::XmlElement& x) { settings (x)->setAttribute ("channel", 20); }, 16, 3, 2, "SAVED", false, true },
        { "channel -3", [&] (juce::XmlElement& x) { settings (x)->setAttribute ("channel", -3); }, 0, 3, 2, "SAVED", false, true },
        { "channel 0", [&] (juce::XmlElement& x) { settings (x)->setAttribute ("channel", 0); }, 0, 3, 2, "SAVED", false, true },
        { "channel 16", [&] (juce::XmlElement& x) { settings (x)->setAttribute ("channel", 16); }, 16, 3, 2, "SAVED", false, true },
        { "outChannel 0", [&] (juce::XmlElement& x) { settings (x)->setAttribute ("outChannel", 0); }, 7, 1, 2, "SAVED", false, true },
        { "outChannel 40", [&] (juce::XmlElement& x) { settings (x)->setAttribute ("outChannel", 40); }, 7, 16, 2, "SAVED", false, true },
        { "no channel", [&] (juce::XmlElement& x) { settings (x)->removeAttribute ("channel"); }, 0, 3, 2, "SAVED", false, true },
        { "no outChannel", [&] (juce::XmlElement& x) { settings (x)->removeAttribute ("outChannel"); }, 7, 1, 2, "SAVED", false, true },
        { "no programChange", [&] (juce::XmlElement& x) { settings (x)->removeAttribute ("programChange"); }, 7, 3, 2, "SAVED", true, true },
        { "no thru", [&] (juce::XmlElement& x) { settings (x)->removeAttribute ("thru"); }, 7, 3, 2, "SAVED", false, false },
        { "no MIDI_SETTINGS", [&] (juce::XmlElement& x) { x.removeChildElement (settings (x), true); }, 0, 1, 2, "SAVED", true, false },
        { "factory 500", [] (juce::XmlElement& x) { x.setAttribute ("factory", 500); }, 7, 3, last, "SAVED", false, true },
        { "factory -1", [] (juce::XmlElement& x) { x.setAttribute ("factory", -1); }, 7, 3, 0, "SAVED", false, true },
        { "no factory", [] (juce::XmlElement& x) { x.removeAttribute ("factory"); }, 7, 3, 0, "SAVED", false, true },
        { "no presetName", [] (juce::XmlElement& x) { x.removeAttribute ("presetName"); }, 7, 3, 2, "INIT", false, true },
    };

    OrukQuarinProcessor p;
    // The saved values differ from the defaults, so a row with a missing attribute can tell
    // "default" from "as saved".
    p.held = { "SAVED", 2 };
    p.midiSettings.channel = 7;
    p.midiSettings.outChannel = 3;
    p.midiSettings.programChange = false;
    p.midiSettings.thru = true;
    const auto saved = xmlOf (stateOf (p));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each row edits its own copy, so one row's change does not carry into the next.
        juce::XmlElement xml (*saved);
        c.edit (xml);
        OrukQuarinProcessor q;
        // The receiver starts with values that no row expects for these fields. A restore that
        // left one of them alone would fail.
        q.held = { "BEFORE", 9 };
        q.midiSettings.channel = 11;
        q.midiSettings.outChannel = 12;
        restore (q, blockOf (xml));
        EXPECT_EQ (q.midiSettings.channel.load(), c.channel);
        EXPECT_EQ (q.midiSettings.outChannel.load(), c.outChannel);
        EXPECT_EQ (q.midiSettings.programChange.load(), c.programChange);
        EXPECT_EQ (q.midiSettings.thru.load(), c.thru);
        EXPECT_EQ (q.held.factory, c.factory);
        EXPECT_EQ (q.held.presetName, c.presetName);
    }
}

TEST (PluginState, ParametersWithoutAChildGoToTheirDefaults)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::form, 0.9f);
    setPlain (p, pid::tempo, 140.0f);
    auto xml = xmlOf (stateOf (p));
    // Takes away one parameter's child; the true deletes it as well.
    xml->removeChildElement (xml->getChildByAttribute ("id", getParamSpec (pid::form).id), true);
    // Out of range in the block: the parameter limits it.
    xml->getChildByAttribute ("id", getParamSpec (pid::tempo).id)->setAttribute ("value", 5000.0);

    OrukQuarinProcessor q;
    // Three different values keep the outcomes apart: 0.1 would mean untouched, 0.9 would mean
    // read from somewhere, and the table default is the one expected.
    setPlain (q, pid::form, 0.1f);
    restore (q, blockOf (*xml));
    EXPECT_FLOAT_EQ (plainOf (q, pid::form), getParamSpec (pid::form).def);
    EXPECT_FLOAT_EQ (plainOf (q, pid::tempo), getParamSpec (pid::tempo).max);
    EXPECT_FALSE (q.undoManager.canUndo());
}

TEST (PluginState, BadBlocksChangeNothing)
{
    const auto wav = writeWav ("kept.wav", 2000);
    juce::MemoryBlock good;
    {
        OrukQuarinProcessor other;
        // Saved from a processor with default values, so if one of the damaged blocks below were
        // taken after all, the furnished receiver would visibly change.
        good = stateOf (other);
    }

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };
    // Overwrites bytes 4 to 7, the length, low byte first. Magic and text stay intact, so the
    // length alone is under test.
    auto withLength = [&] (std::uint32_t length) {
        auto b = good;
        for (int i = 0; i < 4; ++i)
            static_cast<std::uint8_t*> (b.getData())[4 + i] = (std::uint8_t) (length >> (8 * i));
        return b;
    };
    auto wrongMagic = good;
    // The fourth byte of the magic, '!' in a good block.
    static_cast<char*> (wrongMagic.getData())[3] = '?';
    juce::MemoryBlock notXml;
    {
        // The array's own terminator serves as the closing zero byte: sizeof gives 22, the stored
        // length is 21, and all 22 bytes are written.
        const char text[] = "this is no XML at all";
        // The inner scope ends the stream before the block is used. A MemoryOutputStream trims the
        // block to the size written when it is flushed or destroyed.
        juce::MemoryOutputStream out (notXml, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) sizeof (text) - 1);
        out.write (text, sizeof (text));
    }
    // The half block keeps a valid magic, and its length exceeds what is there. That alone is no
    // reason to refuse it, as LengthLongerThanTheBlockReadsWhatIsThere shows; the cut-off XML is
    // what fails.
    const Case cases[] = {
        { "empty", {} },
        { "8 bytes", juce::MemoryBlock (good.getData(), 8) },
        { "magic and length only", juce::MemoryBlock (good.getData(), 9) },
        { "wrong magic", wrongMagic },
        { "stored length 0", withLength (0) },
        { "not XML", notXml },
        { "cut in the middle", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
    };

    OrukQuarinProcessor q;
    // Fills each part with something to lose, so "changes nothing" is more than defaults staying
    // defaults.
    furnish (q, wav);
    setPlain (q, pid::voices, 0.42f);
    pump (300); // the knob move becomes an undo step of its own
    // With an empty undo history, the comparison of undo descriptions would show nothing.
    ASSERT_TRUE (q.undoManager.canUndo());
    ASSERT_NE (q.sample, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Taken anew for each row, so a failure is reported under the row that caused it.
        const Snapshot before (q);
        q.setStateInformation (c.block.getData(), (int) c.block.getSize());
        Snapshot (q).expectSame (before);
    }

    const Snapshot before (q);
    q.setStateInformation (nullptr, 0);
    // A null pointer has to be turned away whatever size comes with it.
    q.setStateInformation (nullptr, 100);
    Snapshot (q).expectSame (before);
}

TEST (PluginState, LengthLongerThanTheBlockReadsWhatIsThere)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::form, 0.77f);
    // Byte 7, set below, is the top byte of the length. With 0x7f there the length is over two
    // billion yet still positive as a signed int, so only a limit at the block's real size keeps
    // the read inside it.
    auto block = stateOf (p);
    // The text ends before the zero byte however long the stored length says it is.
    static_cast<std::uint8_t*> (block.getData())[7] = 0x7f;
    OrukQuarinProcessor q;
    restore (q, block);
    EXPECT_NEAR (plainOf (q, pid::form), 0.77f, 1.0e-6f);
}

TEST (PluginState, AForeignRootRestoresAllButTheParameters)
{
    const auto wav = writeWav ("foreign.wav", 2500);
    OrukQuarinProcessor p;
    furnish (p, wav);
    auto xml = xmlOf (stateOf (p));
    // The parameters are restored only under the processor's own root name. The other children are
    // looked up whatever the root is called.
    xml->setTagName ("SOMETHING_ELSE");

    OrukQuarinProcessor q;
    setPlain (q, pid::form, 0.123f);
    q.held = { "MINE", 4 };
    q.beforeRoll = oruk::quarin::defaultValues();
    q.atOriginal = true;
    // Taken after the knob move, so it includes the 0.123 the restore must leave alone.
    const auto valuesBefore = hostValues (q);
    restore (q, blockOf (*xml));

    EXPECT_EQ (hostValues (q), valuesBefore);
    EXPECT_EQ (q.held.presetName, "MINE");
    EXPECT_EQ (q.held.factory, 4);
    // The roll memories belong with the parameter values: since those stayed, the memories stay
    // too. With the processor's own root, MissingChildrenAndTheRollMemories sees them dropped.
    EXPECT_TRUE (q.beforeRoll.has_value());
    EXPECT_TRUE (q.atOriginal);
    EXPECT_FALSE (q.apvts.state.hasProperty ("version"));

    EXPECT_EQ (textOf (q.midiMap->toTree()), textOf (p.midiMap->toTree()));
    EXPECT_EQ (q.midiSettings.channel.load(), 5);
    EXPECT_EQ (q.voyageName, "THE CROSSING");
    EXPECT_EQ (textOf (q.shoresToTree()), textOf (p.shoresToTree()));
    ASSERT_NE (q.sample, nullptr);
    EXPECT_EQ (q.sample->path, wav.getFullPathName());
    EXPECT_FALSE (q.undoManager.canUndo());
}

TEST (PluginState, MissingChildrenAndTheRollMemories)
{
    const auto wav = writeWav ("missing-children.wav", 2000);
    OrukQuarinProcessor p;
    auto xml = xmlOf (stateOf (p));
    // MIDI_SETTINGS is kept; the root and the parameters stay as well, so this counts as a full
    // restore with three parts absent.
    for (auto tag : { "MIDI_MAP", "VAIVEN", "SAMPLE" })
        xml->removeChildElement (xml->getChildByName (tag), true);

    OrukQuarinProcessor q;
    // The receiver needs a map, a sample, a voyage and shores of its own, because the test is
    // about which of them survive.
    furnish (q, wav);
    const auto map = textOf (q.midiMap->toTree());
    const auto* sample = q.sample.get();
    q.beforeRoll = oruk::quarin::defaultValues();
    q.beforeRollHeld = OrukQuarinProcessor::Held { "ROLLED", 1 };
    q.rollBase = OrukQuarinProcessor::RollBase {};
    q.atOriginal = true;
    q.afterRoll.held = { "AFTER", 2 };
    restore (q, blockOf (*xml));

    EXPECT_EQ (textOf (q.midiMap->toTree()), map); // no MIDI_MAP: map unchanged
    EXPECT_EQ (q.sample.get(), sample);            // no SAMPLE: sample unchanged
    // Unlike the map and the sample, the shores and the voyage name are emptied when their element
    // is absent.
    EXPECT_TRUE (q.voyageName.isEmpty());          // no VAIVEN: no voyage, no shores
    for (const auto& shore : q.shores)
        EXPECT_FALSE (shore.has_value());
    // Dropped, since they refer to parameter values that the restore has just replaced.
    // beforeRollHeld and the held part of afterRoll keep their contents, as the checks below show.
    EXPECT_FALSE (q.beforeRoll.has_value());
    EXPECT_FALSE (q.rollBase.has_value());
    EXPECT_FALSE (q.atOriginal);
    ASSERT_TRUE (q.beforeRollHeld.has_value());
    EXPECT_EQ (q.beforeRollHeld->presetName, "ROLLED");
    EXPECT_EQ (q.afterRoll.held.presetName, "AFTER");
    EXPECT_FALSE (q.undoManager.canUndo());
}

TEST (PluginState, NoUndoStepAppearsAfterARestore)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::form, 0.8f);
    const auto own = stateOf (p);
    auto foreignXml = xmlOf (own);
    foreignXml->setTagName ("ELSEWHERE");
    const auto foreign = blockOf (*foreignXml);

    // Both paths are tried because a foreign root leaves the parameters alone, so the pending knob
    // moves below are still there after the restore.
    for (const auto* block : { &own, &foreign })
    {
        SCOPED_TRACE (block == &own ? "own root" : "foreign root");
        OrukQuarinProcessor q;
        // Leaves a named undo step in the history, which the restore has to clear.
        q.setValues ([] { auto v = oruk::quarin::defaultValues(); v[pid::breath] = 0.9f; return v; }(), oruk::quarin::steps::name ("EDIT"));
        // A knob moved just before the restore, not yet copied into the tree.
        setPlain (q, pid::octave, getParamSpec (pid::octave).max);
        // A second pending move, on the parameter whose saved value is 0.8, so the restored value
        // and the waiting one disagree.
        setPlain (q, pid::form, 0.3f);
        restore (q, *block);
        EXPECT_FALSE (q.undoManager.canUndo());
        // The check just before this would miss a step recorded later. Pumping lets the timer
        // write any pending value into the tree, where such a step would arise.
        pump (600);
        EXPECT_FALSE (q.undoManager.canUndo()) << q.undoManager.getUndoDescriptions().joinIntoString (", ");
        EXPECT_FALSE (q.undoManager.canRedo());
    }
}

//==============================================================================
TEST (PluginStateSample, AnEmptySampleElementClearsTheSample)
{
    const auto wav = writeWav ("cleared.wav", 2000);
    OrukQuarinProcessor p;
    const auto block = stateOf (p); // saved without a sample

    OrukQuarinProcessor q;
    q.loadSample (wav);
    ASSERT_NE (q.sample, nullptr);
    // Kept as a bare address, to recognise the object after its ownership has moved to the retired
    // list.
    const auto* was = q.sample.get();
    restore (q, block);
    EXPECT_EQ (q.sample, nullptr);
    EXPECT_EQ (q.engine.sample.load(), nullptr);
    // Asserted first, because back() on an empty list is undefined.
    ASSERT_FALSE (q.retired.empty());
    EXPECT_EQ (q.retired.back().first.get(), was); // alive until the audio thread is past it
    EXPECT_FALSE (q.undoManager.canUndo());
}

TEST (PluginStateSample, TheSameFileIsNotReadAgain)
{
    const auto wav = writeWav ("same.wav", 2000);
    OrukQuarinProcessor p;
    p.loadSample (wav);
    const auto block = stateOf (p);

    OrukQuarinProcessor q;
    q.loadSample (wav);
    // If the file were read again there would be a new object and the old one would be retired.
    // The same address and an empty retired list rule out both.
    const auto* was = q.sample.get();
    restore (q, block);
    EXPECT_EQ (q.sample.get(), was);
    EXPECT_TRUE (q.retired.empty());
}

TEST (PluginStateSample, NamesInOtherLetterCaseAreOtherFiles)
{
    const auto lower = writeWav ("voice.wav", 2000);
    const auto upper = writeWav ("VOICE.wav", 4000);
    // Needs a platform where file names differ by letter case. Where JUCE compares them without
    // regard to case, the test stops here.
    ASSERT_NE (lower, upper);

    OrukQuarinProcessor p;
    p.loadSample (upper);
    const auto block = stateOf (p);

    OrukQuarinProcessor q;
    q.loadSample (lower);
    // The two lengths, 2000 and 4000 frames, show which file was read, independently of the stored
    // path.
    ASSERT_EQ (q.sample->audio.getNumSamples(), 2000);
    restore (q, block);
    ASSERT_NE (q.sample, nullptr);
    EXPECT_EQ (q.sample->path, upper.getFullPathName());
    EXPECT_EQ (q.sample->audio.getNumSamples(), 4000);
}

TEST (PluginStateSample, AFileThatHasGoneLeavesLaVozEmptyAndSaysSo)
{
    const auto wav = writeWav ("choir.wav", 2000);
    OrukQuarinProcessor p;
    p.loadSample (wav);
    const auto block = stateOf (p);
    // The block still names the file, so the path is there on restoring and the file is not.
    wav.deleteFile();

    OrukQuarinProcessor q;
    // A different sample is loaded beforehand: the old one must go, not stay in place of the one
    // that is missing.
    q.loadSample (writeWav ("other.wav", 2000));
    juce::StringArray said;
    q.onSay = [&] (const juce::String& s) { said.add (s); };
    restore (q, block);
    EXPECT_EQ (q.sample, nullptr);
    EXPECT_EQ (q.engine.sample.load(), nullptr);
    // Comparing the whole array also checks that the message is given exactly once. The file's
    // name appears in capitals.
    EXPECT_EQ (said, juce::StringArray ("LA VOZ  |  CHOIR.WAV IS MISSING  |  LOAD IT AGAIN"));

    // Without a status callback nothing is said, and nothing goes wrong.
    OrukQuarinProcessor r;
    restore (r, block);
    EXPECT_EQ (r.sample, nullptr);
}

TEST (PluginStateSample, AFifoIsNeverOpened)
{
    const auto fifo = folder().getChildFile ("pipe.wav");
    // mkfifo fails if the name exists, and a failed run leaves its pipe behind.
    fifo.deleteFile();
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    OrukQuarinProcessor p;
    auto xml = xmlOf (stateOf (p));
    // The sample element of a processor without a sample has no attributes, so the path is added
    // by hand, as if the pipe had been the loaded file.
    xml->getChildByName ("SAMPLE")->setAttribute ("file", fifo.getFullPathName());
    const auto block = blockOf (*xml);

    OrukQuarinProcessor q;
    juce::StringArray said;
    q.onSay = [&] (const juce::String& s) { said.add (s); };
    // Opening a FIFO for reading waits until someone opens it for writing. On a thread of its own,
    // such a wait shows up as a timeout instead of hanging the test run.
    auto done = std::async (std::launch::async, [&] { restore (q, block); });
    if (done.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
    {
        // Let the blocked reader go, so the test can end.
        const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        // The open above is non-blocking, so it fails when nobody is reading, hence the test of
        // fd. When it succeeds, the waiting open returns, and closing gives the reader its end of
        // file. The future from std::async waits in its destructor, so the thread has to finish
        // first.
        if (fd >= 0)
            ::close (fd);
        done.wait();
        FAIL() << "restoring waited on a FIFO";
    }
    EXPECT_EQ (q.sample, nullptr);
    // A path that exists but is no regular file is reported the same way as a missing one.
    EXPECT_EQ (said, juce::StringArray ("LA VOZ  |  PIPE.WAV IS MISSING  |  LOAD IT AGAIN"));
    fifo.deleteFile();
}

//==============================================================================
namespace
{
juce::File presetFile (const juce::String& name, const juce::String& text)
{
    auto file = folder().getChildFile (name);
    // Replaces earlier content, so cases can reuse one name.
    file.replaceWithText (text);
    return file;
}
} // namespace

TEST (UserPresets, FilePresetValuesReadsWhatWasSaved)
{
    OrukQuarinProcessor p;
    p.loadFactoryPreset (9);
    setPlain (p, pid::form, 0.37f);
    auto tree = p.makeStateTree();
    // Changes the copy; the processor goes on holding the name of preset 9.
    tree.setProperty ("presetName", "MY PAD", nullptr);
    const auto file = folder().getChildFile ("MY PAD.quarin");
    file.deleteFile();
    ASSERT_TRUE (tree.createXml()->writeTo (file));

    const auto values = p.filePresetValues (file);
    ASSERT_TRUE (values.has_value());
    // Exact equality: the text in the file carries each float back without loss.
    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
        EXPECT_EQ ((*values)[(size_t) i], plainOf (p, i)) << getParamSpec (i).id;
    EXPECT_NEAR ((*values)[pid::form], 0.37f, 1.0e-6f);

    // The file is the default XML text: declaration, CR LF line ends, the preset's own name.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("presetName=\"MY PAD\""));
    // makeStateTree has no MIDI map, settings, shores or sample. Those children appear in the
    // block from getStateInformation, so a preset file does not carry them.
    EXPECT_FALSE (text.contains ("MIDI_MAP"));
    EXPECT_FALSE (text.contains ("SAMPLE"));
}

TEST (UserPresets, FilePresetValuesCases)
{
    const auto defaults = oruk::quarin::defaultValues();
    const auto tempoId = getParamSpec (pid::tempo).id;
    const auto formId = getParamSpec (pid::form).id;

    struct Case
    {
        const char* what;
        juce::String text;
        bool some;
        std::vector<std::pair<int, float>> expected; // the rest are defaults
    };
    // Unlike a restore, which goes through the parameters and limits tempo to its maximum, reading
    // a file returns the number as written: 500 stays 500. A well-formed root of another name
    // gives no values, while the right root without usable children gives the defaults.
    const Case cases[] = {
        { "only a PAD child", "<ORUK_QUARIN><PAD t0=\"form\" on=\"1\"/></ORUK_QUARIN>", true, {} },
        { "TEMPO 500 is not clamped", "<ORUK_QUARIN><PARAM id=\"" + tempoId + "\" value=\"500\"/></ORUK_QUARIN>", true, { { pid::tempo, 500.0f } } },
        { "a later child wins",
          "<ORUK_QUARIN><PARAM id=\"" + formId + "\" value=\"0.2\"/><PARAM id=\"" + formId
              + "\" value=\"0.8\"/></ORUK_QUARIN>",
          true,
          { { pid::form, 0.8f } } },
        { "unknown ids and the pad axes are skipped",
          "<ORUK_QUARIN><PARAM id=\"nothing\" value=\"3\"/><PARAM id=\"padX\" value=\"0.9\"/>"
          "<PARAM id=\""
              + formId + "\" value=\"0.6\"/></ORUK_QUARIN>",
          true,
          { { pid::form, 0.6f } } },
        { "any child type with id and value", "<ORUK_QUARIN><WHATEVER id=\"" + formId + "\" value=\"0.55\"/></ORUK_QUARIN>", true, { { pid::form, 0.55f } } },
        { "a child without a value", "<ORUK_QUARIN><PARAM id=\"" + formId + "\"/></ORUK_QUARIN>", true, {} },
        { "ids are compared exactly", "<ORUK_QUARIN><PARAM id=\"" + formId.toUpperCase() + "\" value=\"0.6\"/></ORUK_QUARIN>", true, {} },
        { "a MIDI_MAP root", "<MIDI_MAP><LINK cc=\"1\"/></MIDI_MAP>", false, {} },
        { "not XML", "this is no preset", false, {} },
        { "empty", "", false, {} },
    };

    OrukQuarinProcessor p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto values = p.filePresetValues (presetFile ("case.quarin", c.text));
        ASSERT_EQ (values.has_value(), c.some);
        if (! c.some)
            continue;
        // Begins from the defaults and changes only what the case lists, so a value that ends up
        // under the wrong parameter fails too.
        auto expected = defaults;
        for (auto [index, value] : c.expected)
            expected[(size_t) index] = value;
        for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
            EXPECT_FLOAT_EQ ((*values)[(size_t) i], expected[(size_t) i]) << getParamSpec (i).id;
    }

    EXPECT_FALSE (p.filePresetValues (folder().getChildFile ("no such file.quarin")).has_value());
    // A folder exists but is no file to read, and the empty File below has no path.
    EXPECT_FALSE (p.filePresetValues (folder()).has_value());
    EXPECT_FALSE (p.filePresetValues (juce::File()).has_value());
}

TEST (UserPresets, AFifoIsNotRead)
{
    const auto fifo = folder().getChildFile ("pipe.quarin");
    fifo.deleteFile();
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    OrukQuarinProcessor p;
    // The same guard as in the sample test: the read runs on its own thread, so a wait on the pipe
    // ends in a timeout and not in a hung test.
    auto done = std::async (std::launch::async, [&] { return p.filePresetValues (fifo).has_value(); });
    if (done.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
    {
        const int fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close (fd);
        done.wait();
        FAIL() << "reading a preset waited on a FIFO";
    }
    EXPECT_FALSE (done.get());
    fifo.deleteFile();
}

TEST (UserPresets, Folders)
{
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    const auto product = music.getChildFile ("Brisfold").getChildFile ("ORUK QUARIN");
    EXPECT_EQ (OrukQuarinProcessor::getUserPresetFolder(), product.getChildFile ("Presets"));
    EXPECT_EQ (OrukQuarinProcessor::getTakesFolder(), product.getChildFile ("Takes"));
    const auto voyages = OrukQuarinProcessor::getVoyageFolder();
    EXPECT_EQ (voyages.getParentDirectory(), product);
    // The literal is split because a hex escape takes every hex digit that follows. Joined up, the
    // c of "cora" would become part of \xa1.
    EXPECT_EQ (voyages.getFileName(), juce::String (juce::CharPointer_UTF8 ("Bit\xc3\xa1"
                                                                            "cora")));
    // Eight letters, one of which takes two bytes in UTF-8.
    EXPECT_EQ (voyages.getFileName().getNumBytesAsUTF8(), 9u);
    // Asking for a folder must not create it, and this also relies on no earlier test having done
    // so.
    EXPECT_FALSE (OrukQuarinProcessor::getTakesFolder().exists());
    EXPECT_FALSE (voyages.exists());
}

TEST (PluginState, MalformedUtf8IsMadeWellFormedBeforeParsing)
{
    OrukQuarinProcessor p;
    p.changeShores (someShores(), "SHORES");
    const auto good = stateOf (p);
    const std::string text (static_cast<const char*> (good.getData()) + 8, good.getSize() - 9);

    // Stray continuation bytes, a cut-off sequence, an overlong form and a surrogate in
    // the shore's name and values.
    std::string bad = text;
    const std::string nameFrom = "name=\"DAWN\"";
    const auto at = bad.find (nameFrom);
    ASSERT_NE (at, std::string::npos);
    // Two stray continuation bytes and a lead byte cut off by the quote: three bad bytes, each
    // expected back as one replacement character.
    bad.replace (at, nameFrom.size(), "name=\"DA\xa0\x9cWN\xc2\"");
    // The search starts at the name, so it finds the values of this shore and not those of
    // another.
    const auto values = bad.find ("values=\"", at);
    ASSERT_NE (values, std::string::npos);
    // values=" is eight characters long, so the bytes land just inside the opening quote. They add
    // a code point above the Unicode range to the forms named above; the space separates them from
    // another cut-off sequence.
    bad.insert (values + 8, "\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80 \xe2\x82");

    // The text has grown, so the block is built anew with a matching length.
    const auto block = stateBlockOf (bad);
    OrukQuarinProcessor q;
    restore (q, block);
    ASSERT_TRUE (q.shores[1].has_value());
    const auto replacement = juce::String::charToString ((juce::juce_wchar) 0xfffd);
    EXPECT_EQ (q.shores[1]->name, "DA" + replacement + replacement + "WN" + replacement);
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (q.shores[1]->name.toRawUTF8(), -1));
    EXPECT_FLOAT_EQ (q.shores[1]->values[pid::form], 0.9f);
    EXPECT_TRUE (q.shores[4].has_value());
}

TEST (PluginState, TheFirstOfTwoChildrenIsReadAndNeitherStays)
{
    OrukQuarinProcessor p;
    p.midiSettings.channel = 4;
    auto xml = xmlOf (stateOf (p));
    // A second set of the processor's own children, ahead of the parameters.
    auto* extra = new juce::XmlElement ("MIDI_SETTINGS");
    extra->setAttribute ("channel", 9);
    // addChildElement appends and takes ownership, so the added set follows the saved one. The
    // first MIDI_SETTINGS holds 4 and the later one 9, and 4 is expected.
    xml->addChildElement (extra);
    xml->addChildElement (new juce::XmlElement ("MIDI_MAP"));
    xml->addChildElement (new juce::XmlElement ("VAIVEN"));
    xml->addChildElement (new juce::XmlElement ("SAMPLE"));

    OrukQuarinProcessor q;
    restore (q, blockOf (*xml));
    EXPECT_EQ (q.midiSettings.channel.load(), 4);
    // A child left in the parameter state's tree would be saved ahead of the processor's own, and
    // as the first one is read, the next restore would bring back the old setting.
    for (auto tag : { "MIDI_MAP", "MIDI_SETTINGS", "VAIVEN", "SAMPLE" })
        EXPECT_FALSE (q.apvts.state.getChildWithName (tag).isValid()) << tag;

    // Saved and restored again, the settings stay what they are.
    q.midiSettings.channel = 6;
    OrukQuarinProcessor r;
    // A leftover element would bring back 4 or 9 here instead of 6.
    restore (r, stateOf (q));
    EXPECT_EQ (r.midiSettings.channel.load(), 6);
}

TEST (PluginState, ARepeatedAttributeKeepsItsFirstValue)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::form, 0.8f);
    const auto good = stateOf (p);
    std::string text (static_cast<const char*> (good.getData()) + 8, good.getSize() - 9);
    // The parameter's element names a second id: the first one holds.
    const std::string from = "<PARAM id=\"" + getParamSpec (pid::form).id.toStdString() + "\"";
    const auto at = text.find (from);
    ASSERT_NE (at, std::string::npos);
    // Inserted right after the first id, so the element reads id="form's" id="voices'" and then
    // its value. Taking the last id would give 0.8 to voices.
    text.insert (at + from.size(), " id=\"" + getParamSpec (pid::voices).id.toStdString() + "\"");

    const auto block = stateBlockOf (text);
    OrukQuarinProcessor q;
    restore (q, block);
    EXPECT_NEAR (plainOf (q, pid::form), 0.8f, 1.0e-6f);

    // Saved again, it is still there under its own id.
    OrukQuarinProcessor r;
    // A second trip shows that the extra id was dropped and not carried along in the tree.
    restore (r, stateOf (q));
    EXPECT_NEAR (plainOf (r, pid::form), 0.8f, 1.0e-6f);
}

TEST (PluginState, DeepNestingIsRefusedNotRecursedInto)
{
    auto blockWith = [] (const std::string& inner) {
        // MIDI_SETTINGS stands behind the nested part, so reading channel 3 proves that the reader
        // got past it.
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <ORUK_QUARIN presetName=\"DEEP\">" + inner
                                 + "<MIDI_SETTINGS channel=\"3\"/></ORUK_QUARIN>";
        return stateBlockOf (text);
    };
    // A depth of 3 gives three opening tags followed by three closing ones: well-formed text,
    // whose depth is the only thing unusual about it.
    auto nested = [] (int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i)
            s += "<a>";
        for (int i = 0; i < depth; ++i)
            s += "</a>";
        return s;
    };

    // Some levels of something unknown are read past.
    OrukQuarinProcessor p;
    restore (p, blockWith (nested (100)));
    EXPECT_EQ (p.held.presetName, "DEEP");
    EXPECT_EQ (p.midiSettings.channel.load(), 3);

    // Two hundred thousand levels would overflow the stack: the block changes nothing.
    OrukQuarinProcessor q;
    q.held = { "MINE", 1 };
    const Snapshot before (q);
    restore (q, blockWith (nested (200000)));
    // The second text is "<a" followed by 599999 more '<' and no closing tag: depth without
    // well-formed elements. The one snapshot below covers both restores.
    restore (q, blockWith (std::string (600000, '<').replace (0, 1, "<a")));
    Snapshot (q).expectSame (before);

    // A preset file too.
    auto file = folder().getChildFile ("deep.quarin");
    file.replaceWithText ("<ORUK_QUARIN>" + juce::String (nested (200000)) + "</ORUK_QUARIN>");
    EXPECT_FALSE (q.filePresetValues (file).has_value());
    // The same root with 50 levels is accepted, so the refusal above is due to the depth and not
    // to the unknown element.
    file.replaceWithText ("<ORUK_QUARIN>" + juce::String (nested (50)) + "</ORUK_QUARIN>");
    EXPECT_TRUE (q.filePresetValues (file).has_value());
}

TEST (UserPresets, TextInOtherEncodings)
{
    OrukQuarinProcessor p;
    const auto formId = getParamSpec (pid::form).id;
    const juce::String xml = "<ORUK_QUARIN><PARAM id=\"" + formId + "\" value=\"0.65\"/></ORUK_QUARIN>";

    // Writes the bytes as they are, without any text conversion. An ASSERT in here leaves the
    // lambda alone, so the other encoding is still tried.
    auto check = [&] (const juce::MemoryBlock& bytes, const char* what) {
        SCOPED_TRACE (what);
        auto file = folder().getChildFile ("encoded.quarin");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        const auto values = p.filePresetValues (file);
        ASSERT_TRUE (values.has_value());
        EXPECT_FLOAT_EQ ((*values)[pid::form], 0.65f);
    };
    {
        juce::MemoryBlock b;
        juce::MemoryOutputStream out (b, false);
        out.writeByte ((char) 0xef);
        out.writeByte ((char) 0xbb);
        out.writeByte ((char) 0xbf);
        out << xml;
        // The stream is still alive when the block is passed on. Flushing trims the block to what
        // was written; before that it may carry spare bytes at the end.
        out.flush();
        check (b, "UTF-8 with a byte-order mark");
    }
    {
        juce::MemoryBlock b;
        juce::MemoryOutputStream out (b, false);
        // The flags ask for UTF-16 and a byte-order mark; the null pointer leaves line ends as
        // they are.
        out.writeText (xml, true, true, nullptr);
        out.flush();
        check (b, "UTF-16 with a byte-order mark");
    }
}
