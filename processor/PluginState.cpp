// The saved state (the host's memory block and the standalone's stored state), user
// preset files and the folders the user's own files live in.

#include "processor/OrukQuarinProcessor.h"

#include <cmath>

#include "model/FactoryPresets.h"
#include "model/TextFile.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace
{
const juce::Identifier kPresetName ("presetName");
const juce::Identifier kFactory ("factory");
const juce::Identifier kVersion ("version");
const juce::Identifier kMidiMapTag ("MIDI_MAP");
const juce::Identifier kMidiSettingsTag ("MIDI_SETTINGS");
const juce::Identifier kVaivenTag ("VAIVEN");
const juce::Identifier kSampleTag ("SAMPLE");
const juce::Identifier kChannel ("channel");
const juce::Identifier kProgramChange ("programChange");
const juce::Identifier kThru ("thru");
const juce::Identifier kOutChannel ("outChannel");
const juce::Identifier kFile ("file");
const juce::Identifier kVoyage ("voyage");
const juce::Identifier kId ("id");
const juce::Identifier kValue ("value");

constexpr const char* kStateVersion = "0.4.7";
/** "VC2!" read as a little-endian 32-bit number. */
constexpr std::uint32_t kMagic = 0x21324356u;

std::uint32_t readLittleEndian32 (const std::uint8_t* bytes) noexcept
{
    return (std::uint32_t) bytes[0] | ((std::uint32_t) bytes[1] << 8) | ((std::uint32_t) bytes[2] << 16)
           | ((std::uint32_t) bytes[3] << 24);
}

/** Keeps the first of attributes that share a name, as reading an attribute does. A tree
    made from an element with two "id"s would hold both and save only the last, so one
    parameter would come back under another's id. */
void dropRepeatedAttributes (juce::XmlElement& element)
{
    const int count = element.getNumAttributes();
    if (count > 1)
    {
        std::set<juce::String> seen;
        bool repeated = false;
        for (int i = 0; i < count && ! repeated; ++i)
            repeated = ! seen.insert (element.getAttributeName (i)).second;

        if (repeated)
        {
            seen.clear();
            juce::StringArray names, values;
            for (int i = 0; i < count; ++i)
            {
                if (! seen.insert (element.getAttributeName (i)).second)
                    continue;
                names.add (element.getAttributeName (i));
                values.add (element.getAttributeValue (i));
            }
            element.removeAllAttributes();
            for (int i = 0; i < names.size(); ++i)
                element.setAttribute (names[i], values[i]);
        }
    }

    for (auto* child : element.getChildIterator())
        dropRepeatedAttributes (*child);
}

/** The XML element a state block holds, or null when the block is not one. */
std::unique_ptr<juce::XmlElement> xmlOfBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return {};
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    if (readLittleEndian32 (bytes) != kMagic)
        return {};
    const std::uint32_t stored = readLittleEndian32 (bytes + 4);
    if (stored < 1)
        return {};
    const auto length = (size_t) std::min<std::uint64_t> (stored, (std::uint64_t) sizeInBytes - 8);
    // Through the shared text step: a copy of our own, well formed and terminated (JUCE's
    // UTF-8 decoding reads on past a sequence cut off at the end, here past the host's
    // block), and checked before JUCE's parser sees it.
    auto xml = oruk::quarin::parseXmlText (oruk::quarin::textOfBytes (bytes + 8, length));
    if (xml != nullptr)
        dropRepeatedAttributes (*xml);
    return xml;
}

} // namespace

//==============================================================================
juce::File OrukQuarinProcessor::getTakesFolder()
{
    return getUserPresetFolder().getParentDirectory().getChildFile ("Takes");
}

juce::File OrukQuarinProcessor::getVoyageFolder()
{
    return getUserPresetFolder().getParentDirectory().getChildFile (juce::String::fromUTF8 ("Bit\xc3\xa1"
                                                                                            "cora"));
}

//==============================================================================
juce::ValueTree OrukQuarinProcessor::makeStateTree()
{
    auto tree = apvts.copyState();
    tree.setProperty (kPresetName, held.presetName, nullptr);
    tree.setProperty (kFactory, held.factory, nullptr);
    tree.setProperty (kVersion, kStateVersion, nullptr);
    return tree;
}

void OrukQuarinProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto tree = makeStateTree();
    tree.appendChild (midiMap->toTree(), nullptr);

    juce::ValueTree settings (kMidiSettingsTag);
    settings.setProperty (kChannel, midiSettings.channel.load(), nullptr);
    settings.setProperty (kProgramChange, midiSettings.programChange.load(), nullptr);
    settings.setProperty (kThru, midiSettings.thru.load(), nullptr);
    settings.setProperty (kOutChannel, midiSettings.outChannel.load(), nullptr);
    tree.appendChild (settings, nullptr);

    tree.appendChild (shoresToTree(), nullptr);

    juce::ValueTree sampleTree (kSampleTag);
    if (sample != nullptr)
        sampleTree.setProperty (kFile, sample->path, nullptr);
    tree.appendChild (sampleTree, nullptr);

    destData.reset();
    if (auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void OrukQuarinProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = xmlOfBlock (data, sizeInBytes);
    if (xml == nullptr)
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return;

    // The first child of each type is read; any further one goes as well, or it would stay
    // in the parameter state, be saved ahead of the real one and be read in its place on the
    // next restore.
    auto takeChild = [&tree] (const juce::Identifier& type) {
        const auto child = tree.getChildWithName (type);
        for (auto other = child; other.isValid(); other = tree.getChildWithName (type))
            tree.removeChild (other, nullptr);
        return child;
    };
    const auto mapTree = takeChild (kMidiMapTag);
    const auto settingsTree = takeChild (kMidiSettingsTag);
    const auto vaivenTree = takeChild (kVaivenTag);
    const auto sampleTree = takeChild (kSampleTag);

    // MIDI settings: a state without them goes back to the defaults.
    {
        int channel = 0, outChannel = 1;
        bool programChange = true, thru = false;
        if (settingsTree.isValid())
        {
            channel = (int) settingsTree.getProperty (kChannel, 0);
            channel = channel < 1 ? 0 : std::min (channel, 16);
            programChange = (bool) settingsTree.getProperty (kProgramChange, true);
            thru = (bool) settingsTree.getProperty (kThru, false);
            outChannel = juce::jlimit (1, 16, (int) settingsTree.getProperty (kOutChannel, 1));
        }
        midiSettings.channel.exchange (channel);
        midiSettings.programChange.exchange (programChange);
        midiSettings.thru.exchange (thru);
        midiSettings.outChannel.exchange (outChannel);
    }

    // The sample, read again from its file unless it is the one already loaded. No undo step.
    if (sampleTree.isValid())
    {
        const auto path = sampleTree.getProperty (kFile).toString();
        if (path.isEmpty())
        {
            installSample (nullptr);
        }
        else
        {
            const juce::File file (path);
            // As files: on Linux two names in different letter case are two files.
            if (sample == nullptr || juce::File (sample->path) != file)
            {
                if (auto loaded = readSampleFile (file))
                {
                    installSample (std::move (loaded));
                }
                else
                {
                    installSample (nullptr);
                    if (onSay)
                        onSay ("LA VOZ  |  " + file.getFileName().toUpperCase() + " IS MISSING  |  LOAD IT AGAIN");
                }
            }
        }
    }

    if (tree.hasType (apvts.state.getType()))
    {
        held.presetName = tree.getProperty (kPresetName, "INIT").toString();
        const int programs = std::max (getNumPrograms(), 1);
        held.factory = juce::jlimit (0, programs - 1, (int) tree.getProperty (kFactory, 0));

        // A value that is not a number would reach the host and every later save as
        // such: the parameter takes its default instead.
        for (auto child : tree)
        {
            if (! child.hasProperty (kValue))
                continue;
            const double value = child.getProperty (kValue);
            if (std::isfinite (value))
                continue;
            if (auto* param = apvts.getParameter (child.getProperty (kId).toString()))
                child.setProperty (kValue, param->convertFrom0to1 (param->getDefaultValue()), nullptr);
        }

        apvts.replaceState (tree);

        beforeRoll.reset();
        atOriginal = false;
        rollBase.reset();
    }

    if (mapTree.isValid())
        midiMap->fromTree (mapTree, true);

    voyageName = vaivenTree.getProperty (kVoyage).toString();
    putShores (shoresParsed (vaivenTree));

    // Whatever the parameters did meanwhile goes into the tree now, before the history is
    // cleared: left to the parameter state's timer, it would come back as an undo step.
    (void) apvts.copyState();
    undoManager.clearUndoHistory();
}

//==============================================================================
std::optional<OrukQuarinProcessor::Values> OrukQuarinProcessor::filePresetValues (const juce::File& file) const
{
    const auto xml = oruk::quarin::parseXmlFile (file);
    if (xml == nullptr)
        return {};

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.hasType (apvts.state.getType()))
        return {};

    auto values = oruk::quarin::defaultValues();
    for (const auto& child : tree)
    {
        if (! child.hasProperty (kId) || ! child.hasProperty (kValue))
            continue;
        const auto id = child.getProperty (kId).toString();
        for (int i = 0; i < kNumParams; ++i)
        {
            if (oruk::quarin::getParamSpec (i).id == id)
            {
                values[(size_t) i] = (float) child.getProperty (kValue);
                break;
            }
        }
    }
    return values;
}
