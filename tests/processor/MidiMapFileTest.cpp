// The map as a MIDI_MAP element and as "MIDI Map.xml": exact text, round trips, bad files.

#include "MidiMapRig.h"
#include "processor/MidiTick.h"
#include "tests/support/Child.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using oruk::MidiMap;
using namespace oruk::test;

namespace
{
// Target numbers, which are also the parameter indices; the XML writes them as p0, p1 and p2.
constexpr int kLinear = 0;
constexpr int kSkewed = 1;
constexpr int kToggle = 2;

// getLinks lists the user's links and those of the controller map together, so this counts both.
int countLinks (const MidiMap& map) { return (int) map.getLinks().size(); }

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves this function alone; the
// calling test goes on. The folder must exist first, as JUCE does not make it when writing the
// text.
void writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithText (text));
}
} // namespace

TEST (MidiMapFile, DefaultFileIsInTheProductFolderOfTheMusicFolder)
{
    Rig rig ("ORUK QUARIN");
    EXPECT_EQ (rig.map->defaultFile().getFullPathName(),
               juce::File::getSpecialLocation (juce::File::userMusicDirectory).getFullPathName()
                   + "/Brisfold/ORUK QUARIN/MIDI Map.xml");
    // The fallback "?" makes the check fail, rather than pass with an empty prefix, when HOME is
    // not set.
    EXPECT_TRUE (rig.map->defaultFile().getFullPathName().startsWith (juce::SystemStats::getEnvironmentVariable ("HOME", "?")));
}

TEST (MidiMapFile, ExactTextAfterALearn)
{
    Rig rig;
    // Arming names the target; the next controller message names the channel and number. The value
    // 12 plays no part in the link.
    rig.map->armLearn (kSkewed);
    rig.send ({ juce::MidiMessage::controllerEvent (1, 74, 12) });
    ASSERT_TRUE (rig.map->saveDefault());
    // Attributes at their defaults (mode, min, max, invert, pickup) are left out, and lines end in
    // CR LF. A change to either alters what users have on disk, so the whole text is compared.
    EXPECT_EQ (rig.map->defaultFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<MIDI_MAP version=\"2\">\r\n"
               "  <LINK channel=\"1\" cc=\"74\" param=\"p1\"/>\r\n"
               "</MIDI_MAP>\r\n");

    // Actions live in the same number space as parameters, from kFirstAction up, but the file
    // holds the plain number 0..5. A learned note goes under NOTES, where the attribute is still
    // called cc.
    rig.map->armLearn (MidiMap::kFirstAction + 5);
    rig.send ({ noteOn (16, 127) });
    rig.map->saveDefault();
    EXPECT_EQ (rig.map->defaultFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<MIDI_MAP version=\"2\">\r\n"
               "  <LINK channel=\"1\" cc=\"74\" param=\"p1\"/>\r\n"
               "  <NOTES>\r\n"
               "    <LINK channel=\"16\" cc=\"127\" action=\"5\"/>\r\n"
               "  </NOTES>\r\n"
               "</MIDI_MAP>\r\n");
}

TEST (MidiMapFile, EmptyMapIsAnEmptyVersionTwoElement)
{
    Rig rig;
    const auto tree = rig.map->toTree();
    EXPECT_TRUE (tree.hasType ("MIDI_MAP"));
    EXPECT_EQ ((int) tree["version"], 2);
    EXPECT_EQ (tree.getNumChildren(), 0);
}

TEST (MidiMapFile, EveryKindOfLinkRoundTrips)
{
    Rig rig;
    rig.load (R"(<MIDI_MAP version="2">
        <LINK channel="1" cc="7" param="p0" mode="relative-offset" min="0.25" max="0.75" invert="1" pickup="1"/>
        <LINK channel="2" cc="1" param="padY" mode="14bit"/>
        <LINK channel="3" cc="64" action="3"/>
        <NOTES><LINK channel="4" cc="60" param="p2"/></NOTES>
        <NRPNS><LINK channel="5" cc="16000" param="p110" max="0.5"/></NRPNS>
        <CONTROLLER_MAP name="Knob Box">
          <LINK channel="6" cc="20" param="p1" mode="twos"/>
          <LINK channel="6" cc="36" action="0" source="note"/>
          <LINK channel="6" cc="1234" param="padW" source="nrpn" pickup="true"/>
        </CONTROLLER_MAP>
      </MIDI_MAP>)");

    // The order is fixed: the user's controllers, notes and NRPNs, then the controller map in the
    // same order. The indices below rely on it.
    const auto links = rig.map->getLinks();
    ASSERT_EQ (links.size(), 8u);
    EXPECT_EQ (links[0].target, 0);
    EXPECT_EQ (links[0].mode, 2);
    EXPECT_TRUE (links[0].invert && links[0].pickup);
    // The pad axes follow the 118 parameters: X is 118, padY is 119 and padW is 121.
    EXPECT_EQ (links[1].target, 119);
    EXPECT_EQ (links[2].target, MidiMap::kFirstAction + 3);
    EXPECT_EQ (links[3].source, MidiMap::Source::note);
    EXPECT_EQ (links[4].source, MidiMap::Source::nrpn);
    // An NRPN number has 14 bits, so 16000 is legal here though a controller or note stops at 127.
    EXPECT_EQ (links[4].number, 16000);
    EXPECT_EQ (links[4].channel, 5);
    EXPECT_TRUE (links[5].controllerMap);
    EXPECT_EQ (links[6].source, MidiMap::Source::note);
    EXPECT_EQ (links[7].target, 121);
    EXPECT_EQ (rig.map->controllerName, "Knob Box");

    const auto xml = rig.map->toTree().toXmlString();
    Rig copy;
    // Read without saving. Equal XML on the second pass shows that nothing is lost and that the
    // stored min and max do not shift when they are read again.
    copy.map->fromTree (rig.map->toTree(), false);
    EXPECT_EQ (copy.map->toTree().toXmlString(), xml);
    EXPECT_TRUE (xml.contains ("<NOTES>"));
    EXPECT_TRUE (xml.contains ("source=\"nrpn\""));
    EXPECT_FALSE (xml.contains ("channel=\"4\" cc=\"60\" param=\"p2\" source")); // user links carry no source

    // Written and read back through the file as well.
    ASSERT_TRUE (rig.map->saveDefault());
    // A rig made on the same folder finds the saved file and loads it as it starts.
    Rig reread (rig.folder);
    EXPECT_EQ (reread.map->toTree().toXmlString(), xml);
    // The count covers both sides: 16000 from the user and 1234 from the controller map.
    EXPECT_EQ (reread.map->nrpnCount.load(), 2);
}

TEST (MidiMapFile, QuantisedRangesAndSpecialElements)
{
    Rig rig;
    rig.load (R"(<MIDI_MAP>
        <LINK channel="1" cc="1" param="p0" min="0.5"/>
        <LINK channel="1" cc="2" action="2" param="p0"/>
        <LINK channel="1" cc="3" param="p2" source="note"/>
        <CONTROLLER_MAP><LINK channel="1" cc="9" param="p1"/></CONTROLLER_MAP>
      </MIDI_MAP>)");
    // The minimum is kept in 12 bits from bit 8 of the flags word: 0.5 * 4095 = 2047.5, rounded to
    // 2048. Channel 1 with controller 1 is slot 1.
    EXPECT_EQ ((rig.map->user.ccFlags[1].load() >> 8) & 0xfffu, 2048u);

    const auto tree = rig.map->toTree();
    // What comes back is the stored step, 2048 / 4095 = 0.50012, not the 0.5 that was read.
    EXPECT_DOUBLE_EQ ((double) tree.getChild (0)["min"], (double) (2048.0f / 4095.0f));
    EXPECT_EQ ((int) tree.getChild (1)["action"], 2); // the action wins over param
    EXPECT_FALSE (tree.getChild (1).hasProperty ("param"));
    EXPECT_TRUE (tree.getChild (2).hasType ("NOTES"));                 // a note link under MIDI_MAP
    EXPECT_FALSE (tree.getChildWithName ("CONTROLLER_MAP").isValid()); // nameless: applied, not written
    // The nameless controller map was dropped from the tree, yet its link works: 127 on controller
    // 9 takes the parameter to the top.
    rig.send ({ cc (1, 9, 127) });
    EXPECT_EQ (rig.value (kSkewed), 1.0f);

    // The reverse case: a name without links is not kept, so no controller map is shown that does
    // nothing.
    rig.load (R"(<MIDI_MAP><CONTROLLER_MAP name="Empty box"/></MIDI_MAP>)");
    EXPECT_TRUE (rig.map->controllerName.isEmpty());
}

TEST (MidiMapFile, BadLinksAreSkippedAndGoodOnesKept)
{
    Rig rig;
    // A version above 2 is read all the same. Legal are channels 1 to 16, controllers and notes 0
    // to 127, NRPNs 0 to 16383, actions 0 to 5, and min and max within 0..1. Each bad link is
    // dropped by itself, and a link under an unknown element is ignored.
    rig.load (R"(<MIDI_MAP version="7">
        <LINK channel="16" cc="127" param="p0"/>
        <LINK channel="17" cc="127" param="p1"/>
        <LINK channel="0" cc="5" param="p1"/>
        <LINK channel="-3" cc="5" param="p1"/>
        <LINK channel="nonsense" cc="5" param="p1"/>
        <LINK channel="2" cc="128" param="p1"/>
        <LINK channel="2" cc="-1" param="p1"/>
        <LINK channel="2" cc="3" action="6"/>
        <LINK channel="2" cc="3" action="-1"/>
        <LINK channel="2" cc="3" action="99999999999"/>
        <LINK channel="2" cc="3" param="noSuchParameter"/>
        <LINK channel="2" cc="3" param=""/>
        <LINK channel="2" cc="3"/>
        <LINK channel="2" cc="4" param="p1" min="1.5"/>
        <LINK channel="2" cc="4" param="p1" max="-0.1"/>
        <LINK channel="2" cc="4" param="p1" max="nan"/>
        <LINK channel="2" cc="4" param="p1" min="inf"/>
        <LINK channel="2" cc="5" param="p1" mode="sideways"/>
        <NOTES><LINK channel="1" cc="200" param="p2"/><LINK channel="1" cc="60" param="p2"/><JUNK/></NOTES>
        <NRPNS><LINK channel="1" cc="16384" param="p0"/><LINK channel="1" cc="16383" param="p0"/></NRPNS>
        <SOMETHING_ELSE><LINK channel="1" cc="1" param="p0"/></SOMETHING_ELSE>
        <LINK channel="3" cc="9" param="p1" mode="14bit" min="0.2" max="0.9" invert="maybe"/>
      </MIDI_MAP>)");

    // Controllers are listed by channel and number and not in file order, so channels 2 and 3 come
    // before channel 16, which stands first in the text.
    const auto links = rig.map->getLinks();
    ASSERT_EQ (links.size(), 5u);
    EXPECT_EQ (links[0].channel, 2); // ch 2 cc 5: an unknown mode reads as absolute
    EXPECT_EQ (links[0].number, 5);
    EXPECT_EQ (links[0].mode, 0);
    EXPECT_EQ (links[1].channel, 3);
    EXPECT_EQ (links[1].mode, 4);
    // A word that is no boolean reads as off and does not cost the link.
    EXPECT_FALSE (links[1].invert);
    EXPECT_EQ (links[2].channel, 16); // the good link on the top slot was not overwritten
    EXPECT_EQ (links[2].number, 127);
    EXPECT_EQ (links[2].target, kLinear);
    EXPECT_EQ (links[3].number, 60);
    EXPECT_EQ (links[4].number, 16383);

    for (const auto& link : links)
        EXPECT_TRUE (rig.map->isTarget (link.target));
}

TEST (MidiMapFile, MissingUnreadableAndForeignFilesLeaveTheMapAlone)
{
    {
        Rig rig; // nothing on disk
        EXPECT_FALSE (rig.map->loadDefault());
        EXPECT_EQ (countLinks (*rig.map), 0);
        // version counts the maps that were read, so a missing file must leave it at 0.
        EXPECT_EQ (rig.map->version.load(), 0);
    }
    // Four ways to fail: no XML at all, a wrong root element, text that breaks off inside a link,
    // and an empty file.
    for (const juce::String& text : { juce::String ("this is not XML <<<"), juce::String ("<OTHER><LINK channel=\"1\" cc=\"1\" param=\"p0\"/></OTHER>"),
                                      juce::String ("<MIDI_MAP><LINK channel=\"1\" cc=\"1\" param=\"p0\""), juce::String() })
    {
        Rig rig;
        // Written after the rig has started, so the file is first met by the explicit loadDefault
        // below. The link loaded in between shows whether a failed read clears the map.
        writeText (rig.map->defaultFile(), text);
        rig.load ("<MIDI_MAP><LINK channel=\"1\" cc=\"2\" param=\"p0\"/></MIDI_MAP>");
        EXPECT_FALSE (rig.map->loadDefault()) << text;
        EXPECT_EQ (countLinks (*rig.map), 1) << text;
        EXPECT_EQ (rig.map->defaultFile().loadFileAsString(), text); // and nothing was written over it

        // Here the bad file is already there at the start: the map must come up empty and not
        // fail.
        Rig fresh (rig.folder);
        EXPECT_EQ (countLinks (*fresh.map), 0);
        fresh.map->defaultFile().getParentDirectory().deleteRecursively();
    }

    // A foreign tree changes nothing.
    Rig rig;
    rig.load ("<MIDI_MAP><LINK channel=\"1\" cc=\"2\" param=\"p0\"/></MIDI_MAP>");
    // Saving is asked for, but a tree of the wrong type must stop before that point. The load
    // above does not write the file either, so its absence proves it.
    rig.map->fromTree (juce::ValueTree ("MIDI_SETTINGS"), true);
    EXPECT_EQ (countLinks (*rig.map), 1);
    EXPECT_FALSE (rig.map->defaultFile().exists());
}

TEST (MidiMapFile, FullNrpnTableRefusesNewLinksAndKeepsTheOld)
{
    Rig rig;
    juce::String xml = "<MIDI_MAP><NRPNS>";
    // The table holds 128 numbers, so 0 to 127 go in and 128 and 129 are refused. The remainder
    // keeps the names within the existing parameters: number 127 goes to p27.
    for (int n = 0; n < 130; ++n)
        xml << "<LINK channel=\"1\" cc=\"" << n << "\" param=\"p" << (n % 100) << "\"/>";
    // The table is full by now. Number 5 already has an entry, so its target changes from p5 to
    // p110 and no room is needed.
    xml << "<LINK channel=\"1\" cc=\"5\" param=\"p110\"/>"; // an update of a held number still goes in
    xml << "</NRPNS></MIDI_MAP>";
    rig.load (xml);

    const auto links = rig.map->getLinks();
    ASSERT_EQ (links.size(), 128u);
    for (int k = 0; k < 128; ++k)
    {
        EXPECT_EQ (links[(size_t) k].number, k);
        EXPECT_EQ (links[(size_t) k].target, k == 5 ? 110 : k % 100);
    }
    EXPECT_EQ (rig.map->nrpnCount.load(), 128);

    juce::ValueTree extra ("LINK");
    extra.setProperty ("channel", 1, nullptr).setProperty ("cc", 9000, nullptr).setProperty ("param", "p0", nullptr);
    // Called directly, because reading a whole map does not report a single refused link.
    EXPECT_FALSE (rig.map->readLink (extra, rig.map->user, MidiMap::Source::nrpn));
    EXPECT_EQ (countLinks (*rig.map), 128);

    // Controllers 99 and 98 choose NRPN 0 * 128 + 127 = 127, and 6 and 38 send the full value
    // 16383. This reaches the last entry of the full table, which leads to p27.
    rig.send ({ cc (1, 99, 0), cc (1, 98, 127), cc (1, 6, 127), cc (1, 38, 127) });
    EXPECT_EQ (rig.value (27), 1.0f);
}

TEST (MidiMapFile, ForgetAndForgetAllRewriteTheFile)
{
    Rig rig;
    rig.load (R"(<MIDI_MAP><LINK channel="1" cc="1" param="p0"/><LINK channel="1" cc="2" param="p1"/>
        <NRPNS><LINK channel="1" cc="700" param="p0"/></NRPNS>
        <CONTROLLER_MAP name="Box"><LINK channel="2" cc="1" param="p0"/><LINK channel="2" cc="2" param="p2"/></CONTROLLER_MAP></MIDI_MAP>)");
    EXPECT_EQ (rig.map->nrpnCount.load(), 1);

    // Forgetting goes by target: it removes the controller, the NRPN and the controller map's link
    // to p0 together, and writes the file without a separate save.
    rig.map->forget (kLinear);
    EXPECT_EQ (rig.map->nrpnCount.load(), 0);
    auto saved = juce::parseXML (rig.map->defaultFile());
    ASSERT_NE (saved, nullptr);
    // The NRPNS element went with its last link; an empty one would make the count 3.
    EXPECT_EQ (saved->getNumChildElements(), 2); // p1's link and the controller map with p2
    EXPECT_EQ (saved->getChildByName ("CONTROLLER_MAP")->getNumChildElements(), 1);
    // Both controllers once drove p0. With the links gone, a full value must no longer take it to
    // the top.
    rig.send ({ cc (1, 1, 127), cc (2, 1, 127) });
    EXPECT_NE (rig.value (kLinear), 1.0f);

    rig.map->forgetAll();
    EXPECT_EQ (countLinks (*rig.map), 0);
    EXPECT_TRUE (rig.map->controllerName.isEmpty());
    // The file is rewritten as an empty map and not deleted, so the forgotten links do not return
    // at the next start.
    saved = juce::parseXML (rig.map->defaultFile());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getNumChildElements(), 0);
    EXPECT_EQ (rig.map->version.load(), 1); // forgetting is not a map read
}

TEST (MidiMapFile, ReadingWithSaveWritesTheDefaultFileUnlessPersistIsOff)
{
    Rig rig;
    juce::ValueTree tree ("MIDI_MAP");
    juce::ValueTree link ("LINK");
    link.setProperty ("channel", 4, nullptr).setProperty ("cc", 11, nullptr).setProperty ("param", "p2", nullptr);
    tree.appendChild (link, nullptr);

    // With persist off the map is still read and counted, but the save that was asked for is
    // skipped.
    rig.map->persist = false;
    rig.map->fromTree (tree, true);
    EXPECT_FALSE (rig.map->defaultFile().exists());
    rig.map->persist = true;
    rig.map->fromTree (tree, true);
    // Both reads count, with or without a file written.
    EXPECT_EQ (rig.map->version.load(), 2);
    Rig reread (rig.folder);
    ASSERT_EQ (countLinks (*reread.map), 1);
    // The link in the file comes from the second read, as nothing had reached the disk before it.
    EXPECT_EQ (reread.map->getLinks()[0].target, kToggle);
}

TEST (MidiMapFile, AFailedWriteNeverLeavesATruncatedMap)
{
    Rig rig;
    rig.load ("<MIDI_MAP><LINK channel=\"1\" cc=\"1\" param=\"p0\"/></MIDI_MAP>");
    ASSERT_TRUE (rig.map->saveDefault());
    const auto file = rig.map->defaultFile();
    const auto before = file.loadFileAsString();

    juce::String xml = "<MIDI_MAP>";
    // One link for each of the 16 * 128 = 2048 controller slots: s = 130 is channel 2, controller
    // 2. The extra min makes the text longer, well past the first limit.
    for (int s = 0; s < 2048; ++s)
        xml << "<LINK channel=\"" << (s / 128 + 1) << "\" cc=\"" << (s % 128) << "\" param=\"p" << (s % 118) << "\" min=\"0.1\"/>";
    xml << "</MIDI_MAP>";
    rig.load (xml);
    const auto elsewhere = file.getSiblingFile ("meant.xml");
    // Written next to the real file just to learn the exact size of the new map. It is deleted
    // again because the file count below expects the map alone in its folder.
    ASSERT_TRUE (rig.map->writeFile (elsewhere));
    const auto meant = elsewhere.getSize();
    ASSERT_TRUE (elsewhere.deleteFile());

    // The disk "fills up" after 4 KB, where a middle piece fails, and one byte short of the
    // new map, where only the last flush falls short (JUCE's writer calls that a success).
    for (const long limit : { 4096L, (long) meant - 1 })
    {
        SCOPED_TRACE (limit);
        // The limit applies in a child process, so it cannot spoil later writes of this test. A
        // failed EXPECT in there would not reach this process, so the result comes back as the
        // return value, 0 for success.
        const auto end = oruk::test::inChild (
            [&] {
                const bool written = rig.map->saveDefault();
                // The reason waits for the status line, once.
                const auto tick = oruk::takeMidiTick (*rig.map, 0, oruk::MidiHost::standalone);
                // Taking the reason also clears it: the tick gets the text, and asking again must
                // give nothing.
                const bool told = tick.saveFailure.isNotEmpty() && rig.map->takeSaveFailure().isEmpty();
                return ! written && told ? 0 : 1;
            },
            10, limit);
        EXPECT_TRUE (end.returned (0));
        // The old map must survive byte for byte, so the new text may not be written straight over
        // it.
        EXPECT_EQ (file.loadFileAsString(), before);
        // A half-written temporary file must not stay behind in the folder.
        EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
    }

    // Without the limit the same map saves, leaves no failure to report, and is read back with its
    // 2048 links.
    ASSERT_TRUE (rig.map->saveDefault());
    EXPECT_TRUE (oruk::takeMidiTick (*rig.map, 0, oruk::MidiHost::standalone).saveFailure.isEmpty());
    Rig reread (rig.folder);
    EXPECT_EQ (countLinks (*reread.map), 2048);
}

TEST (MidiMapFile, FolderThatCannotBeMadeWritesNothing)
{
    Rig rig;
    const auto brisfold = rig.map->defaultFile().getParentDirectory();
    // A plain file stands where a folder is needed, so nothing can be created beneath it.
    writeText (brisfold.getParentDirectory().getChildFile ("blocker"), "x");
    // The second argument becomes part of the path. Going up and down again leads it through the
    // blocker file.
    MidiMap blocked (rig.processor.targets(), "../" + brisfold.getParentDirectory().getFileName() + "/blocker/inner");
    blocked.linkUser (MidiMap::Source::cc, 1, 1, 0);
    EXPECT_FALSE (blocked.saveDefault());
    // A failed save costs the file but not the link in memory.
    EXPECT_EQ (countLinks (blocked), 1);
    brisfold.getParentDirectory().getChildFile ("blocker").deleteFile();
}

TEST (MidiMapTargets, DescribeTexts)
{
    Rig rig;
    EXPECT_EQ (rig.map->describeTarget (3), "PARAM 3");
    // The literal is split because a hex escape takes in as many hex digits as follow: the A after
    // \x8d would become part of it.
    EXPECT_EQ (rig.map->describeTarget (110), juce::String::fromUTF8 ("CELOS\xc3\x8d"
                                                                      "A MIX"));
    EXPECT_EQ (rig.map->describeTarget (118), "WXYZ X");
    EXPECT_EQ (rig.map->describeTarget (121), "WXYZ W");
    EXPECT_EQ (rig.map->describeTarget (100000), "RANDOM");
    EXPECT_EQ (rig.map->describeTarget (100005), "REC IN");
    // These numbers lie just outside the two valid stretches, 0 to 121 for parameters and pad axes
    // and 100000 to 100005 for actions. The text must be empty there, with no read past a table.
    for (int none : { -1, 122, 99999, 100006 })
        EXPECT_TRUE (rig.map->describeTarget (none).isEmpty()) << none;
    EXPECT_EQ (MidiMap::getActionName (2), "PREVIOUS PRESET");
    // Takes the plain action number without kFirstAction; 5 is the last one, so 6 gives an empty
    // name.
    EXPECT_TRUE (MidiMap::getActionName (6).isEmpty());
    // A target without a link has nothing to describe.
    EXPECT_TRUE (rig.map->describeLearned (0).isEmpty());
}
