// Small crafted files against every reader of the instrument's XML files: the preset, the
// host's state, "MIDI Map.xml" (read as the processor is made) and "Pad Templates.xml".
// Each runs in a child with a time limit: what once crashed or hung JUCE's reader must be
// refused, quickly, and files that are no regular files are never read.
#include "tests/robust/Inputs.h"
#include "tests/support/Child.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace oruk::test::robust;
using oruk::test::inChild;

namespace
{
juce::File folder()
{
    auto dir = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("hostile");
    dir.createDirectory();
    return dir;
}

juce::MemoryBlock stateBlock (const std::string& text)
{
    juce::MemoryBlock block;
    const auto length = (juce::uint32) text.size();
    block.append ("VC2!", 4);
    block.append (&length, 4);
    block.append (text.data(), text.size());
    block.append ("", 1);
    return block;
}

/** Each reader: refused() is run in a child after the file (or block) holds the bytes and
    returns true when the reader read nothing from them. */
struct Reader
{
    const char* name;
    const char* root;
    std::function<bool (const std::string& bytes)> refused;
};

std::vector<Reader> readers (OrukQuarinProcessor& p)
{
    const auto file = folder().getChildFile ("input");
    return {
        { "preset", "ORUK_QUARIN",
          [&p, file] (const std::string& bytes) {
              inputs::writeBytes (file, bytes.data(), bytes.size());
              return ! p.filePresetValues (file).has_value();
          } },
        { "state", "ORUK_QUARIN",
          [&p] (const std::string& bytes) {
              const auto block = stateBlock (bytes);
              p.setStateInformation (block.getData(), (int) block.getSize());
              return p.held.presetName == "INIT" && inputs::parametersSane (p);
          } },
        { "MIDI map", "MIDI_MAP",
          [&p] (const std::string& bytes) {
              inputs::writeBytes (p.midiMap->defaultFile(), bytes.data(), bytes.size());
              OrukQuarinProcessor starting; // reads the map as it is made
              return ! starting.midiMap->loadDefault() && inputs::parametersSane (starting);
          } },
        { "pad templates", "PADTEMPLATES",
          [file] (const std::string& bytes) {
              inputs::writeBytes (file, bytes.data(), bytes.size());
              return oruk::pad::readTemplateFile (file).empty();
          } },
    };
}
} // namespace

TEST (HostileFiles, CraftedFilesAreRefusedByEveryReaderInTime)
{
    OrukQuarinProcessor p;
    for (const auto& reader : readers (p))
    {
        for (const auto& [what, bytes] : inputs::hostileXml (reader.root))
        {
            SCOPED_TRACE (std::string (reader.name) + ": " + what);
            const auto end = inChild ([&] { return reader.refused (bytes) ? 0 : 1; });
            EXPECT_TRUE (end.returned (0)) << "exit " << end.code << ", signal " << end.signal;
        }
    }
}

TEST (HostileFiles, ReadersNeverOpenAFifoOrADevice)
{
    OrukQuarinProcessor p;
    const auto fifo = folder().getChildFile ("fifo");
    const auto zero = folder().getChildFile ("zero link");
    fifo.deleteFile();
    zero.deleteFile();
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink ("/dev/zero", zero.getFullPathName().toRawUTF8()), 0);

    const auto map = p.midiMap->defaultFile();
    for (const auto& special : { fifo, zero })
    {
        SCOPED_TRACE (special.getFileName().toStdString());
        EXPECT_TRUE (inChild ([&] { return oruk::quarin::textOfFile (special).isEmpty() ? 0 : 1; }).returned (0));
        EXPECT_TRUE (inChild ([&] { return p.filePresetValues (special).has_value() ? 1 : 0; }).returned (0));
        EXPECT_TRUE (inChild ([&] { return oruk::pad::readTemplateFile (special).empty() ? 0 : 1; }).returned (0));
        EXPECT_TRUE (inChild ([&] {
                         map.getParentDirectory().createDirectory();
                         map.deleteFile();
                         if (special == fifo ? ::mkfifo (map.getFullPathName().toRawUTF8(), 0600) != 0
                                             : ::symlink ("/dev/zero", map.getFullPathName().toRawUTF8()) != 0)
                             return 2;
                         OrukQuarinProcessor starting;
                         return starting.midiMap->loadDefault() ? 1 : 0;
                     })
                         .returned (0));
    }
    map.deleteFile();
}

TEST (HostileFiles, DepthIsCountedFromRealTagsOnly)
{
    auto repeated = [] (const char* piece, int times) {
        juce::String out;
        for (int i = 0; i < times; ++i)
            out << piece;
        return out;
    };
    // Tag-like text in quoted values, CDATA and comments opens nothing; real nesting within
    // the limit still reads, a processing instruction inside an element followed by text too.
    const juce::String fine[] = {
        "<A v='" + repeated ("<a>", 1000) + "'/>",
        "<A><![CDATA[" + repeated ("<a>", 1000) + "]]></A>",
        "<A><!--" + repeated ("<a>", 1000) + "--></A>",
        repeated ("<a x=\"/>\">", 250) + "text" + repeated ("</a>", 250),
        "<BITACORA><?x y?>text</BITACORA>",
    };
    for (const auto& text : fine)
    {
        SCOPED_TRACE (text.substring (0, 40).toStdString());
        EXPECT_NE (oruk::quarin::parseXmlText (text), nullptr);
    }

    // Every reference JUCE reads as written comes through, in values and text.
    const auto xml = oruk::quarin::parseXmlText ("<A v=\"&amp;&lt;&gt;&quot;&apos;&#233;&#x1F3B5;\">&lt;b&gt;</A>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("v"), juce::String::fromUTF8 ("&<>\"'\xc3\xa9\xf0\x9f\x8e\xb5"));
    EXPECT_EQ (xml->getAllSubText(), "<b>");
    // Anything else after an "&", and any declaration, is refused.
    for (const char* text : { "<A>&foo;</A>", "<A>&#0;</A>", "<A>&#xD800;</A>", "<A>&#123456789;</A>", "<A>&</A>",
                              "<!ENTITY a \"b\"><A/>", "<A><!ELEMENT A ANY></A>" })
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (oruk::quarin::parseXmlText (text), nullptr);
    }
}
