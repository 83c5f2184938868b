// Damaged copies of every file the instrument writes and reads back: a host's saved
// state, ".quarin" presets, "MIDI Map.xml", "Pad Templates.xml", voyage lines and sound
// files. Each copy is cut, flipped, stretched or has its numbers swapped for extreme
// ones; none may crash the processor, leave a parameter outside its range or make the
// audio non-finite.
#include "tests/robust/Inputs.h"
#include "model/TextFile.h"
#include "tests/robust/Rig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

using namespace oruk::test::robust;

namespace
{
using Bytes = std::string;

// The length is passed along, so zero bytes inside a binary state or sound file stay in the string
// instead of ending it.
Bytes toBytes (const juce::MemoryBlock& block) { return Bytes ((const char*) block.getData(), block.getSize()); }
Bytes toBytes (const juce::String& text) { return text.toStdString(); }

/** One damaged copy of seed. Text seeds also get their numbers and quoted values
    replaced by extreme or malformed ones. */
Bytes mutate (const Bytes& seed, std::mt19937& rng, bool text)
{
    // These sit at the edges of what number parsing can hold: "3.4e39" is beyond the largest
    // float, "1e-45" is next to zero, and "2147483648" and "-2147483649" are one step outside a
    // 32-bit int.
    static const char* const extremes[] = { "nan", "-nan", "inf", "-inf", "1e38", "-1e38", "3.4e39", "1e-45",
                                            "99999999999999999999", "-2147483649", "2147483648", "", "0x7fffffff",
                                            "-0", "1.#INF", "\xc3\xad", "&amp;", "<", "\"" };
    Bytes b = seed;
    // One to four kinds of damage pile up on the same copy. The loop ends early once a cut at 0
    // has emptied the text, because the modulo by b.size() would then divide by zero.
    const int steps = 1 + (int) (rng() % 4);
    for (int s = 0; s < steps && ! b.empty(); ++s)
    {
        // This position is always below the size, so the indexing, insert and erase below cannot
        // run off the end. A length reaching past the end is clipped by substr and erase
        // themselves.
        const size_t at = rng() % b.size();
        // Binary seeds draw from 0 to 4 and never reach the default branch. Text seeds draw from 0
        // to 6, where 5 and 6 both land there, so about two steps in seven swap a quoted value.
        switch (rng() % (text ? 7 : 5))
        {
            case 0: b[at] = (char) (rng() & 0xff); break;                          // flip a byte
            case 1: b.resize (at); break;                                          // cut
            case 2: b.insert (at, b.substr (rng() % b.size(), rng() % 64)); break; // repeat a piece
            case 3: b.erase (at, rng() % 32); break;                               // drop a piece
            case 4: b[at] ^= (char) (1 << (rng() % 8)); break;                     // flip a bit
            default:
            {
                // A number or a quoted value swapped for an extreme one.
                const auto quote = b.find ('"', at);
                // The search starts anywhere, so the quote found may be a closing one. In a="1"
                // b="2", starting at the quote after 1 replaces the piece between the two values
                // and gives a="1"nan"2", which damages the markup rather than a number.
                if (quote == Bytes::npos)
                    break;
                const auto end = b.find ('"', quote + 1);
                if (end == Bytes::npos)
                    break;
                // Both quotes stay and only what lies between them changes. An empty value has
                // length 0 here, so the replacement is simply inserted.
                b.replace (quote + 1, end - quote - 1, extremes[rng() % (sizeof (extremes) / sizeof (extremes[0]))]);
                break;
            }
        }
    }
    return b;
}

juce::File scratchFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("bad-input");
}

/** A processor as a user leaves it: busy settings, shores, a map, a sample file. */
struct Busy
{
    Busy()
    {
        // Settings, shores, map and sample all go in before prepareToPlay, so the processor is
        // prepared with them already in place.
        switchEverythingOn (p, 2, 1, 4);
        p.putShores (threeShores (2));
        p.midiMap->fromTree (mapTree(), false);
        auto s = makeSample (44100.0, 261.6f, "seed");
        writeSampleFile (*s, scratchFolder().getChildFile ("seed.wav"));
        p.swapSample (s, "SAMPLE");
        p.setPlayConfigDetails (2, 2, 48000.0, 256);
        p.prepareToPlay (48000.0, 256);
    }
    OrukQuarinProcessor p;
};

// The tests scale this to their seeds: voyage lines run 20 times as many rounds, 6000, and sound
// files twice as many, 600, which gives each of the four formats 150.
constexpr int kRounds = 300;
} // namespace

TEST (BadInput, DamagedStatesLeaveTheProcessorSaneAndSounding)
{
    Busy busy;
    juce::MemoryBlock saved;
    busy.p.getStateInformation (saved);
    // The block is four bytes of magic, four of length, the XML text and one closing zero. A block
    // of 109 bytes therefore holds 100 bytes of XML, starting at offset 8.
    const Bytes seed = toBytes (saved);
    // The XML inside the block, with a fresh header for each damaged text.
    const Bytes xml = seed.substr (8, seed.size() - 9);

    // Each test has its own fixed seed, so a failing round can be reached again by running the
    // same build.
    std::mt19937 rng (1);
    for (int round = 0; round < kRounds; ++round)
    {
        Bytes input;
        // Even rounds damage the whole block, header and length included. Odd rounds damage the
        // XML alone, so that well-formed blocks with odd contents get past the header check.
        if (round % 2 == 0)
            input = mutate (seed, rng, false);
        else
        {
            const Bytes text = mutate (xml, rng, true);
            // Text that still parses is wrapped with a correct header. Text that no longer does is
            // handed over bare, as a block that has no header at all.
            juce::MemoryBlock block;
            if (auto parsed = juce::parseXML (juce::String (text)))
                juce::AudioProcessor::copyXmlToBinary (*parsed, block);
            else
                block.append (text.data(), text.size());
            input = toBytes (block);
        }
        // A new processor for each round keeps a failure down to this one input. The busy
        // processor below instead carries whatever earlier rounds left in it.
        OrukQuarinProcessor p;
        inputs::feedState (p, input.data(), input.size());
        ASSERT_TRUE (inputs::parametersSane (p)) << "round " << round;
        ASSERT_TRUE (inputs::rendersFinite (p)) << "round " << round;
        // And once more over the busy one, which keeps its own sample and shores.
        inputs::feedState (busy.p, input.data(), input.size());
        ASSERT_TRUE (inputs::parametersSane (busy.p)) << "round " << round;
        ASSERT_TRUE (inputs::rendersFinite (busy.p, 2)) << "round " << round;
    }
}

TEST (BadInput, DamagedPresetFilesLoadOnlySaneValues)
{
    Busy busy;
    const auto seed = toBytes (busy.p.makeStateTree().toXmlString());
    const auto file = scratchFolder().getChildFile ("damaged.quarin");
    std::mt19937 rng (2);
    for (int round = 0; round < kRounds; ++round)
    {
        const auto input = mutate (seed, rng, true);
        // The same processor takes every damaged file in turn, so values accepted from one round
        // are the starting point of the next. The message prints the input because it is readable
        // text.
        inputs::feedPresetFile (busy.p, file, input.data(), input.size());
        ASSERT_TRUE (inputs::parametersSane (busy.p)) << "round " << round << "\n"
                                                      << input;
        ASSERT_TRUE (inputs::rendersFinite (busy.p, 2)) << "round " << round;
    }
}

TEST (BadInput, DamagedMidiMapFilesMapOnlyToRealTargets)
{
    Busy busy;
    const auto map = mapTreeWithControllerMap();
    // The map is installed and then written by the instrument's own writer, so the seed has
    // exactly the form the reader expects before it is damaged.
    busy.p.midiMap->fromTree (map, false);
    const auto file = scratchFolder().getChildFile ("seed map.xml");
    // Without a written file the seed would be empty, mutate would hand it back unchanged, and the
    // rounds would test nothing.
    ASSERT_TRUE (busy.p.midiMap->writeFile (file));
    const auto seed = file.loadFileAsString().toStdString();

    std::mt19937 rng (3);
    for (int round = 0; round < kRounds; ++round)
    {
        const auto input = mutate (seed, rng, true);
        inputs::feedMidiMapFile (busy.p, input.data(), input.size());
        // Whatever links exist now are checked, whether this file supplied them or they were there
        // before it, so the rule holds for refused files too.
        for (const auto& l : busy.p.midiMap->getLinks())
        {
            ASSERT_TRUE (busy.p.midiMap->isTarget (l.target)) << input;
            ASSERT_TRUE (std::isfinite (l.min) && std::isfinite (l.max)) << input;
        }
        // Controllers are played through the links so that a bad target or range would show up as
        // a parameter outside its limits, not just as an odd number in the map.
        inputs::playMappedMidi (busy.p);
        ASSERT_TRUE (inputs::parametersSane (busy.p)) << "round " << round << "\n"
                                                      << input;
        ASSERT_TRUE (inputs::rendersFinite (busy.p, 2)) << "round " << round;
    }
}

TEST (BadInput, DamagedPadTemplateFilesApplyWithoutHarm)
{
    Busy busy;
    // The seed is the text of the templates the pad holds now, made by the same function that
    // forms a template file.
    const auto seed = toBytes (oruk::pad::templateFileText (busy.p.pad->setup.templates));
    const auto file = scratchFolder().getChildFile ("Pad Templates.xml");
    std::mt19937 rng (4);
    for (int round = 0; round < kRounds; ++round)
    {
        const auto input = mutate (seed, rng, true);
        inputs::feedPadTemplates (busy.p, file, input.data(), input.size());
        ASSERT_TRUE (inputs::parametersSane (busy.p)) << "round " << round;
    }
}

TEST (BadInput, DamagedVoyageLinesGiveValuesInsideTheirRanges)
{
    std::vector<Bytes> seeds;
    for (const auto& voyage : oruk::quarin::voyages::getFactoryVoyages())
        for (const auto& line : voyage.lines)
            if (line.isNotEmpty())
                seeds.push_back (line.toStdString());
    // The loop below takes the round modulo the number of seeds, so an empty list would divide by
    // zero.
    ASSERT_FALSE (seeds.empty());

    std::mt19937 rng (5);
    for (int round = 0; round < 20 * kRounds; ++round)
    {
        // Rounds walk through the seeds in order and start over, so each line gets damaged many
        // times in different ways.
        auto input = mutate (seeds[(size_t) round % seeds.size()], rng, true);
        // Voyage lines carry their numbers bare: swap one for an extreme one too.
        if (round % 3 == 0)
        {
            // Only the first digit is replaced and the digits after it stay. A bare 800 becomes
            // 1e3900 in round 6 and nan00 in round 3. Lines left without digits pass through as
            // they are.
            const auto digit = input.find_first_of ("0123456789");
            if (digit != Bytes::npos)
                input.replace (digit, 1, round % 2 == 0 ? "1e39" : "nan");
        }
        ASSERT_TRUE (inputs::feedVoyageLine (input.data(), input.size())) << input;
    }
}

TEST (BadInput, DamagedSoundFilesReadAsSaneSamplesOrNotAtAll)
{
    Busy busy;
    auto s = makeSample (22050.0, 440.0f, "short");
    // At 4000 frames, about 0.18 seconds at 22050 Hz, the encoded files stay small, so a random
    // position hits header bytes far more often than it would in a long recording.
    s->audio.setSize (2, 4000, true);
    std::vector<std::pair<juce::String, Bytes>> seeds;
    auto add = [&] (juce::AudioFormat&& format, const juce::String& ext, int bits) {
        juce::MemoryBlock block;
        {
            auto* stream = new juce::MemoryOutputStream (block, false);
            // On success the writer takes over the stream and deletes it. On failure it does not,
            // so the stream has to be deleted by hand before returning.
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream, s->rate, 2, bits, {}, 0));
            if (writer == nullptr)
            {
                delete stream;
                return;
            }
            writer->writeFromAudioSampleBuffer (s->audio, 0, s->audio.getNumSamples());
        }
        // The block is read only after the inner scope has destroyed the writer, which completes
        // the file and closes the stream. Copied earlier, the bytes could lack the final sizes or
        // the last encoded data.
        seeds.emplace_back (ext, toBytes (block));
    };
    add (juce::WavAudioFormat(), ".wav", 24);
    add (juce::AiffAudioFormat(), ".aiff", 16);
    add (juce::FlacAudioFormat(), ".flac", 16);
    add (juce::OggVorbisAudioFormat(), ".ogg", 16);
    // A format whose writer could not be made returns without a word, so this count is what
    // notices a missing seed.
    ASSERT_EQ (seeds.size(), 4u);

    std::mt19937 rng (6);
    for (int round = 0; round < 2 * kRounds; ++round)
    {
        const auto& [ext, seed] = seeds[(size_t) round % seeds.size()];
        const auto input = mutate (seed, rng, false);
        const auto file = scratchFolder().getChildFile ("damaged" + ext);
        ASSERT_TRUE (inputs::feedSampleFile (busy.p, file, input.data(), input.size())) << "round " << round << ext;
        ASSERT_TRUE (inputs::rendersFinite (busy.p, 1)) << "round " << round;
    }
}

TEST (BadInput, StateValueThatIsNotANumberRestoresTheParameterDefault)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::tint, 2000.0f);
    auto tree = p.makeStateTree();
    // A ValueTree is a handle to shared data, so changing the copied child changes the tree
    // itself.
    for (auto child : tree)
        if (child.getProperty ("id").toString() == "tint" || child.getProperty ("id").toString() == "padX")
            child.setProperty ("value", "nan", nullptr);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), block);

    OrukQuarinProcessor restored;
    // Starting from 3000 tells the outcomes apart: 3000 afterwards would mean the value was
    // skipped, while the default shows it was reset.
    setPlain (restored, pid::tint, 3000.0f);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (restored.rawValues[pid::tint]->load(), oruk::quarin::getParamSpec (pid::tint).def);
    EXPECT_FLOAT_EQ (restored.pad->axes[0]->getValue(), restored.pad->axes[0]->getDefaultValue());
    EXPECT_TRUE (inputs::parametersSane (restored));

    // The restored state is saved once more, since a nan kept anywhere in it would be written back
    // out and return with the next session.
    juce::MemoryBlock again;
    restored.getStateInformation (again);
    EXPECT_FALSE (again.toString().containsIgnoreCase ("nan"));
}

namespace
{
/** Bytes JUCE's XML parser alone never finishes with (a processing instruction inside an
    element, followed by text), and malformed UTF-8 around them. */
const char kLoopingXml[] = "<?xml version=\"1.0\"?><P><?"
                           "?>0";
// The literals are split between the question marks because two of them followed by ">" form a
// trigraph in older C++ standards, which would turn them into a brace.
const char kBrokenUtf8[] = "<MIDI_MAP version=\"2\"><LINK channel=\"1\" cc=\"1\" param=\"tint\" mo\xb5\xb5\xb5\xb1\xb5=\"x\"/><?"
                           "?>\xc3";
} // namespace

TEST (BadInput, TextStepKeepsGoodTextAndMendsBrokenBytes)
{
    // The text mixes plain letters with sequences of two, three and four bytes, and all of them
    // must come back unchanged.
    const auto good = juce::String::fromUTF8 ("<A n=\"Serafi\xcc\x81n \xe2\x80\x94 \xf0\x9f\x8e\xb5\"/>");
    EXPECT_EQ (oruk::quarin::textOfBytes (good.toRawUTF8(), good.getNumBytesAsUTF8()), good);
    // Three bytes of byte order mark and three letters make the 6, and the mark must be dropped.
    // The literal is split since a hex escape would otherwise swallow the letters "abc" as further
    // digits.
    EXPECT_EQ (oruk::quarin::textOfBytes ("\xef\xbb\xbf"
                                          "abc",
                                          6),
               "abc");
    // A cut sequence, a stray continuation byte, an overlong form and a surrogate.
    const char bad[] = "a\xc3"
                       "b\x80"
                       "c\xc0\xaf"
                       "d\xed\xa0\x80"
                       "e";
    // The array size includes the terminating zero, which is not part of the text.
    const auto mended = oruk::quarin::textOfBytes (bad, sizeof (bad) - 1);
    EXPECT_TRUE (mended.startsWith ("a"));
    EXPECT_TRUE (mended.endsWith ("e"));
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (mended.toRawUTF8(), 1000));
    // Each broken byte becomes one character: five letters, one for the cut sequence, one for the
    // stray byte, two for the overlong form and three for the surrogate, 12 in all.
    EXPECT_EQ (mended.length(), 5 + 1 + 1 + 2 + 3);
    // The declaration and any other processing instruction are left out before parsing.
    auto xml = oruk::quarin::parseXmlText ("<?xml version=\"1.0\"?><A x=\"1\"><?pi?><B/></A>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("x"), 1);
    EXPECT_NE (xml->getChildByName ("B"), nullptr);
}

TEST (BadInput, TemplateAndMapFilesThatStallTheXmlParserAreRefusedInTime)
{
    OrukQuarinProcessor p;
    const auto templates = scratchFolder().getChildFile ("stalling templates.xml");
    for (const char* text : { kLoopingXml, kBrokenUtf8 })
    {
        templates.replaceWithData (text, std::strlen (text));
        EXPECT_TRUE (oruk::pad::readTemplateFile (templates).empty());

        inputs::feedMidiMapFile (p, text, std::strlen (text));
        // The second text holds one LINK with its channel, controller and parameter intact, so one
        // link may come through. The first holds none.
        EXPECT_TRUE (p.midiMap->getLinks().size() <= 1u);
    }
    // A processor built over such a default map file starts with whatever it could read.
    OrukQuarinProcessor next;
    EXPECT_TRUE (inputs::parametersSane (next));
}

TEST (BadInput, StateThatStallsTheXmlParserChangesNothing)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::tint, 2000.0f);
    for (const char* text : { "<?xml version=\"1.0\"?><ORUK_QUARIN presetName=\"X\"><?"
                              "?>0",
                              kBrokenUtf8 })
    {
        juce::MemoryBlock block;
        // The block is put together by hand because copyXmlToBinary needs a parsed element, which
        // these texts are not meant to yield. The last append adds the closing zero taken from the
        // literal.
        const auto length = (juce::uint32) std::strlen (text);
        block.append ("VC2!", 4);
        block.append (&length, 4);
        block.append (text, length);
        block.append ("", 1);
        p.setStateInformation (block.getData(), (int) block.getSize());
        // The first text names its preset "X", so a state applied even in part would show here.
        EXPECT_EQ (p.held.presetName, "INIT");
        EXPECT_TRUE (inputs::parametersSane (p));
    }
}

TEST (BadInput, FilesNestedTooDeepAreRefusedWithoutOverflowingTheStack)
{
    juce::String deep;
    // None of these 100000 tags is closed. Together with the 200 closed levels below, which must
    // still parse, they place the depth limit somewhere between the two.
    for (int i = 0; i < 100000; ++i)
        deep << "<A>";
    EXPECT_EQ (oruk::quarin::parseXmlText (deep), nullptr);
    juce::String fine;
    for (int i = 0; i < 200; ++i)
        fine << "<A>";
    for (int i = 0; i < 200; ++i)
        fine << "</A>";
    EXPECT_NE (oruk::quarin::parseXmlText (fine), nullptr);

    OrukQuarinProcessor p;
    const auto text = ("<MIDI_MAP>" + deep).toStdString();
    inputs::feedMidiMapFile (p, text.data(), text.size());
    EXPECT_TRUE (p.midiMap->getLinks().empty());
    const auto templates = scratchFolder().getChildFile ("deep templates.xml");
    templates.replaceWithText ("<PADTEMPLATES>" + deep);
    EXPECT_TRUE (oruk::pad::readTemplateFile (templates).empty());
}
