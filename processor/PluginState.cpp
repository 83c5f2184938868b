// The saved state (the host's memory block and the standalone's stored state), user
// preset files and the folders the user's own files live in.

#include "processor/OrukQuarinProcessor.h"

#include <cmath>

#include "model/FactoryPresets.h"
#include "model/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

/** The bytes as well-formed UTF-8, each ill-formed sequence replaced by U+FFFD; ends at the
    first zero byte. JUCE's strings take malformed UTF-8 as it comes, and some of its text
    functions then step past a string's end (a block from a host is not ours to trust). */
std::string wellFormedUtf8 (const std::uint8_t* bytes, size_t length)
{
    static constexpr char kReplacement[] = "\xef\xbf\xbd";
    std::string out;
    out.reserve (length);
    size_t i = 0;
    while (i < length && bytes[i] != 0)
    {
        const std::uint8_t b = bytes[i];
        if (b < 0x80)
        {
            out.push_back ((char) b);
            ++i;
            continue;
        }

        int extra = 0;
        std::uint32_t low = 0; // the smallest code point of that length: no overlong forms
        std::uint32_t code = 0;
        if (b >= 0xc2 && b <= 0xdf) { extra = 1; low = 0x80; code = b & 0x1fu; }
        else if (b >= 0xe0 && b <= 0xef) { extra = 2; low = 0x800; code = b & 0x0fu; }
        else if (b >= 0xf0 && b <= 0xf4) { extra = 3; low = 0x10000; code = b & 0x07u; }

        bool ok = extra > 0;
        for (int k = 1; ok && k <= extra; ++k)
        {
            if (i + (size_t) k >= length || (bytes[i + (size_t) k] & 0xc0u) != 0x80u)
                ok = false;
            else
                code = (code << 6) | (bytes[i + (size_t) k] & 0x3fu);
        }
        ok = ok && code >= low && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);

        if (ok)
        {
            out.append (reinterpret_cast<const char*> (bytes + i), (size_t) extra + 1);
            i += (size_t) extra + 1;
        }
        else
        {
            out.append (kReplacement);
            ++i;
        }
    }
    return out;
}

/** Nothing we write nests deeper than a few levels. JUCE reads, copies and frees XML
    recursively, so a document nested some ten thousand levels deep overflows the stack. */
constexpr int kMaxNesting = 256;

/** How deep the elements of an XML text nest, counted from its tags; never less than the
    true depth. */
int nestingOf (const std::string& text)
{
    int depth = 0, deepest = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] == '<')
        {
            const char next = text[i + 1];
            if (next == '/')
                --depth;
            else if (next != '?' && next != '!')
                deepest = std::max (deepest, ++depth);
        }
        else if (text[i] == '/' && text[i + 1] == '>')
            --depth;
    }
    return deepest;
}

/** The element of an XML text, or null when it does not parse or nests too deep. */
std::unique_ptr<juce::XmlElement> parseText (const std::string& text)
{
    if (nestingOf (text) > kMaxNesting)
        return {};
    // Through the shared XML step: JUCE's parser alone never finishes on some documents.
    return oruk::quarin::parseXmlText (juce::String::fromUTF8 (text.c_str(), (int) text.size()));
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
    // A copy of our own, terminated: JUCE's UTF-8 decoding finishes a multi-byte sequence cut
    // off at the end by reading on past it, which here would be past the host's block.
    const auto text = wellFormedUtf8 (bytes + 8, length);
    auto xml = parseText (text);
    if (xml != nullptr)
        dropRepeatedAttributes (*xml);
    return xml;
}

/** The bytes of a regular file. Anything else (a FIFO, a device, a directory) is never
    read: reading a FIFO would wait until someone writes into it. */
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty())
        return {};
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info {};
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size < 0 || info.st_size > (1 << 28))
    {
        ::close (fd);
        return {};
    }

    juce::MemoryBlock block ((size_t) info.st_size);
    size_t done = 0;
    while (done < block.getSize())
    {
        const auto got = ::read (fd, static_cast<char*> (block.getData()) + done, block.getSize() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += (size_t) got;
    }
    ::close (fd);
    block.setSize (done);
    return block;
}
} // namespace

//==============================================================================
juce::File OrukQuarinProcessor::getTakesFolder()
{
    return getUserPresetFolder().getParentDirectory().getChildFile ("Takes");
}

juce::File OrukQuarinProcessor::getVoyageFolder()
{
    return getUserPresetFolder().getParentDirectory().getChildFile (juce::String::fromUTF8 ("Bit\xc3\xa1" "cora"));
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
    auto takeChild = [&tree] (const juce::Identifier& type)
    {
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
    const auto bytes = readRegularFile (file);
    if (! bytes.has_value() || bytes->getSize() == 0)
        return {};

    // UTF-16 with its mark is decoded by JUCE; anything else is taken as UTF-8, made well formed.
    const auto* data = static_cast<const std::uint8_t*> (bytes->getData());
    size_t size = bytes->getSize();
    std::string utf8;
    if (size >= 2 && ((data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff)))
    {
        const auto decoded = juce::String::createStringFromData (data, (int) size);
        utf8 = wellFormedUtf8 (reinterpret_cast<const std::uint8_t*> (decoded.toRawUTF8()), decoded.getNumBytesAsUTF8());
    }
    else
    {
        if (size >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf)
        {
            data += 3;
            size -= 3;
        }
        utf8 = wellFormedUtf8 (data, size);
    }
    const auto xml = parseText (utf8);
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
