/*
 * Checks pad templates from two sides: the template list, file reader and file writer on their
 * own, and the engine that applies a template to its settings. The plain cases work in a folder
 * from scratch, send the samples of someTemplates through writeTemplateFile and readTemplateFile,
 * and compare with expectSame. The PadRig cases move axes, apply templates, then look at the
 * settings node, the open gestures and the undo history. A failed read shows as an empty list, a
 * failed write as a failed result with the old file still in place.
 */
#include "PadFixture.h"
#include "pad/PadTemplateFile.h"
#include "tests/support/Child.h"

#include <unistd.h>

using oruk::pad::Template;
using padtest::PadRig;
using padtest::pump;
namespace pid = oruk::quarin::pid;

namespace
{
// Makes an axis-mode template; the corner fields keep their defaults.
Template axisT (const juce::String& name, std::array<juce::String, 4> ids)
{
    Template t;
    t.name = name;
    t.axis = ids;
    return t;
}

// Both halves are compared whatever the mode, so a value lost from the half not in use shows up
// too. The checks go on after a difference, and the name and index in the message tell which entry
// failed.
void expectSame (const Template& a, const Template& b)
{
    EXPECT_EQ (a.name, b.name);
    EXPECT_EQ (a.corners, b.corners);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (a.axis[i], b.axis[i]) << a.name << " axis " << i;
        EXPECT_EQ (a.corner[i], b.corner[i]) << a.name << " corner " << i;
        EXPECT_EQ (a.down[i], b.down[i]) << a.name << " down " << i;
    }
}

/** A scratch folder under the test HOME, emptied for each test. */
juce::File scratch (const juce::String& name)
{
    auto f = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("scratch").getChildFile (name);
    // Anything an earlier run left has to go, because several tests count the files in the folder.
    f.deleteRecursively();
    f.createDirectory();
    return f;
}

std::vector<Template> someTemplates()
{
    // The name holds characters that XML must escape, and an accented letter. Each pair is a
    // parameter index and a down flag: { 24, true } becomes corner 1 on lowCut with its direction
    // down.
    auto corner = oruk::pad::makeCornerTemplate (juce::String::fromUTF8 ("CANCIÓN & \"NOCHE\" <1>"),
                                                 { { { 5, false }, { 24, true }, { 34, false }, { 30, true } } });
    // The first entry mixes real ids with an empty and an unknown one. The last is a default
    // template, so a blank entry has to survive the trip as well.
    return { axisT ("MY PAD", { { "tint", "", "nonsense", "spaceMix" } }), corner, Template {} };
}
} // namespace

TEST (PadTemplates, FactoryListInMenuOrder)
{
    const auto list = oruk::pad::factoryTemplates();
    const char* names[] = { "THE WINDOW", "THE VOICES", "THE GLASS", "THE BREATH", "YOUR SAMPLE", "THE SPACE",
                            "DUSK TO DAWN", "CHOIR TO GLASS", "NEAR AND FAR", "BREATH AND STONE" };
    // A shorter list must stop the test here, as the lines below index up to 9.
    ASSERT_EQ (list.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ (list[i].name, names[i]);
        EXPECT_EQ (list[i].corners, i >= 6);
    }
    expectSame (list[5], axisT ("THE SPACE", { { "spaceSize", "spaceDecay", "spaceMix", "spacePre" } }));
    Template nearFar;
    nearFar.name = "NEAR AND FAR";
    nearFar.corners = true;
    nearFar.corner = { { "spaceMix", "spaceDecay", "light", "width" } };
    nearFar.down = { { false, false, true, false } };
    expectSame (list[8], nearFar);
    // The expected value is built from parameter indices by makeCornerTemplate. The next line pins
    // one resulting id as text, so that a wrong step from index to id could not cancel out on both
    // sides.
    expectSame (list[9], oruk::pad::makeCornerTemplate ("BREATH AND STONE", { { { pid::breath, false }, { pid::lowCut, false }, { pid::spaceSize, false }, { pid::drift, false } } }));
    EXPECT_EQ (list[9].corner[1], "lowCut");
    EXPECT_EQ (list[4].axis[3], "density");
}

TEST_F (PadRig, ApplyingACornerTemplateWritesEveryTargetAndEndsTheTouch)
{
    moveAndTick ("padX", 0.7f);
    ASSERT_TRUE (pad->touching);
    pad->set ("rate", 5);

    // The touch opened by the padX move is still open when the template arrives.
    pad->applyTemplate (oruk::pad::factoryTemplates()[6], true);
    EXPECT_FALSE (pad->touching);
    // These are the axis targets in force before the change. If their gestures stayed open, the
    // host would go on treating the parameters as held.
    for (auto id : { "tint", "depth", "light", "spaceMix" })
        EXPECT_EQ (gestures.open (hostIndex (id)), 0) << id;

    auto n = pad->node();
    EXPECT_TRUE ((bool) n["corners"]);
    const char* corners[] = { "light", "tint", "spaceMix", "breath" };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (n["c" + juce::String (i)].toString(), corners[i]);
        EXPECT_EQ ((bool) n["d" + juce::String (i)], i == 2);
        // A missing property also reads as an empty string, so hasProperty is what proves that the
        // axis targets were written as empty.
        EXPECT_TRUE (n.hasProperty ("t" + juce::String (i)));
        EXPECT_EQ (n["t" + juce::String (i)].toString(), "");
        EXPECT_EQ (pad->axisTarget (i), -1);
    }
    EXPECT_EQ (pad->templateName(), "DUSK TO DAWN");
    EXPECT_EQ (pad->driveRate(), 5) << "the drive settings are not part of a template";
}

TEST_F (PadRig, AnUndoableTemplateIsOneUndoStep)
{
    // Clearing the steps left by the set-up lets canUndo below speak for this test alone.
    proc.undoManager.clearUndoHistory();
    proc.undoManager.beginNewTransaction ("PRESS");
    // This change and the template share the PRESS transaction. applyTemplate must not begin one
    // of its own, because the single undo below has to take back both: the shape from 3 to 0, the
    // name from NEAR AND FAR to THE WINDOW.
    pad->set ("shape", 3);
    pad->applyTemplate (oruk::pad::factoryTemplates()[8], true);
    EXPECT_EQ (pad->templateName(), "NEAR AND FAR");
    EXPECT_GT (proc.undoManager.getNumActionsInCurrentTransaction(), 1);

    proc.undoManager.undo();
    EXPECT_EQ (pad->templateName(), "THE WINDOW");
    EXPECT_FALSE (pad->isCorners());
    EXPECT_EQ (pad->axisTarget (0), target ("tint"));
    EXPECT_EQ (pad->cornerTarget (0), -1);
    EXPECT_EQ (pad->driveShape(), 0);
    EXPECT_FALSE (proc.undoManager.canUndo());

    // With false the template is applied outside the undo history.
    pad->applyTemplate (oruk::pad::factoryTemplates()[1], false);
    EXPECT_FALSE (proc.undoManager.canUndo());
}

TEST_F (PadRig, IdsThatNameNoTargetSteerNothing)
{
    // vozTune is a real parameter, since norm reads it, but not one the pad can steer.
    pad->applyTemplate (axisT ("ODD", { { "nonsense", "vozTune", "", "depth" } }), true);
    const float tint = norm ("tint"), tune = norm ("vozTune");
    move ("padX", 0.9f);
    moveAndTick ("padY", 0.1f);
    EXPECT_FLOAT_EQ (norm ("tint"), tint);
    EXPECT_FLOAT_EQ (norm ("vozTune"), tune);
    // A touch also holds the targets of axes that did not move: X and Y moved, while depth sits on
    // W.
    EXPECT_EQ (pad->touched.size(), 1u); // only depth
    EXPECT_EQ (pad->node()["t0"].toString(), "nonsense");
}

//==============================================================================
TEST (PadTemplateFile, RoundTripKeepsEveryFieldInOrder)
{
    // The folder "deeper" does not exist yet, so the writer has to make it.
    const auto file = scratch ("round").getChildFile ("deeper").getChildFile ("Pad Templates.xml");
    const auto list = someTemplates();
    ASSERT_TRUE (oruk::pad::writeTemplateFile (file, list).wasOk());
    const auto back = oruk::pad::readTemplateFile (file);
    ASSERT_EQ (back.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i)
        expectSame (back[i], list[i]);

    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1)
        << "no temporary file is left behind";

    ASSERT_TRUE (oruk::pad::writeTemplateFile (file, {}).wasOk());
    EXPECT_TRUE (oruk::pad::readTemplateFile (file).empty());
    // A bad file also reads as an empty list, so the root tag shows that a real file without
    // entries was written.
    EXPECT_TRUE (file.loadFileAsString().contains ("<PADTEMPLATES"));
}

TEST (PadTemplateFile, TextFormatAndAttributeOrder)
{
    const auto file = scratch ("format").getChildFile ("Pad Templates.xml");
    ASSERT_TRUE (oruk::pad::writeTemplateFile (file, someTemplates()).wasOk());
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("\r\n"));
    // With the CRLF pairs taken out, a newline still found would be a bare LF.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_EQ (text, oruk::pad::templateFileText (someTemplates()));

    auto root = juce::XmlDocument::parse (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "PADTEMPLATES");
    EXPECT_EQ (root->getNumAttributes(), 0);
    // A name, a mode flag and three attributes for each of four positions: 1 + 1 + 4 x 3 = 14.
    const char* order[] = { "name", "corners", "t0", "c0", "d0", "t1", "c1", "d1", "t2", "c2", "d2", "t3", "c3", "d3" };
    for (auto* e : root->getChildIterator())
    {
        EXPECT_EQ (e->getTagName(), "TEMPLATE");
        ASSERT_EQ (e->getNumAttributes(), 14);
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ (e->getAttributeName (i), order[i]);
    }
    auto* second = root->getChildElement (1);
    EXPECT_EQ (second->getStringAttribute ("corners"), "1");
    EXPECT_EQ (second->getStringAttribute ("d1"), "1");
    EXPECT_EQ (second->getStringAttribute ("d0"), "0");
    // An absent attribute would read as empty too; the count of 14 above shows that t0 is there.
    EXPECT_EQ (second->getStringAttribute ("t0"), "");
}

TEST (PadTemplateFile, AnyRootAndAnyChildTagAreReadEntryByEntry)
{
    const auto file = scratch ("tags").getChildFile ("Pad Templates.xml");
    // Tag names do not matter and stray text is no entry. As flags, "yes", " true" and "T" count
    // as true, "no" and "0" as false.
    file.replaceWithText ("<?xml version=\"1.0\"?>\n<SOMETHING>\n  stray text\n"
                          "  <OTHER name=\"A\" corners=\"yes\" c0=\"form\" d0=\" true\" d1=\"no\" d2=\"T\" d3=\"0\"/>\n"
                          "  <TEMPLATE/>\n  <TEMPLATE name=\"A\" t3=\"bogus\"/>\n</SOMETHING>\n");
    const auto list = oruk::pad::readTemplateFile (file);
    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[0].name, "A");
    EXPECT_TRUE (list[0].corners);
    EXPECT_EQ (list[0].corner[0], "form");
    EXPECT_TRUE (list[0].down[0]);
    EXPECT_FALSE (list[0].down[1]);
    EXPECT_TRUE (list[0].down[2]);
    EXPECT_FALSE (list[0].down[3]);
    EXPECT_EQ (list[1].name, "");
    EXPECT_FALSE (list[1].corners);
    EXPECT_EQ (list[2].name, "A"); // duplicates are kept
    EXPECT_EQ (list[2].axis[3], "bogus");
}

TEST_F (PadRig, BadTemplateFilesGiveNoTemplatesAndTouchNothing)
{
    const auto file = pad->setup.userFile;
    file.getParentDirectory().createDirectory();
    const auto good = oruk::pad::templateFileText (someTemplates());
    juce::MemoryBlock binary;
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    juce::Random r (7);
    for (int i = 0; i < 3000; ++i)
    {
        const auto byte = (char) r.nextInt (256);
        binary.append (&byte, 1);
    }
    const juce::MemoryBlock contents[] = {
        {},
        juce::MemoryBlock ("not xml at all", 14),
        juce::MemoryBlock (good.toRawUTF8(), good.getNumBytesAsUTF8() / 2),
        binary,
        juce::MemoryBlock ("<PADTEMPLATES><TEMPLATE name=\"A\"", 33),
    };

    pad->set ("rate", 4);
    // A ValueTree is a handle to shared data. Without createCopy this would change along with the
    // node, and the last comparison would prove nothing.
    const auto settings = pad->node().createCopy();
    for (const auto& c : contents)
    {
        ASSERT_TRUE (file.replaceWithData (c.getData(), c.getSize()));
        EXPECT_TRUE (pad->userTemplates().empty()) << c.getSize();
        // loadFileAsData appends to the block, so each round needs a fresh one.
        juce::MemoryBlock after;
        file.loadFileAsData (after);
        EXPECT_EQ (after, c) << "reading changes nothing";
    }
    file.deleteFile();
    EXPECT_TRUE (pad->userTemplates().empty());
    ticks (2);
    EXPECT_TRUE (pad->node().isEquivalentTo (settings));
    EXPECT_EQ (pad->setup.templates.size(), 10u);
}

TEST_F (PadRig, EngineReadsAndWritesTheUserFile)
{
    const auto list = someTemplates();
    ASSERT_TRUE (pad->writeUserTemplates (list).wasOk());
    EXPECT_TRUE (padtest::templateFile().existsAsFile());
    const auto back = pad->userTemplates();
    ASSERT_EQ (back.size(), 3u);
    pad->applyTemplate (back[0], true);
    EXPECT_EQ (pad->templateName(), "MY PAD");
    EXPECT_EQ (pad->axisTarget (0), target ("tint"));
    // Axis 1 holds an empty id and axis 2 an unknown one; both resolve to -1.
    EXPECT_EQ (pad->axisTarget (1), -1);
    EXPECT_EQ (pad->axisTarget (2), -1);
    pad->applyTemplate (back[1], true);
    EXPECT_TRUE (pad->isCorners());
    EXPECT_EQ (pad->cornerTarget (1), target ("lowCut"));
    EXPECT_TRUE (pad->cornerDown (3));
    padtest::templateFile().deleteFile();
}

TEST (PadTemplateFile, FailedWritesAreReportedAndKeepTheOldFile)
{
    const auto folder = scratch ("fail");

    // The folder cannot be made: a plain file stands where it should be.
    const auto blocker = folder.getChildFile ("blocker");
    blocker.replaceWithText ("x");
    auto r = oruk::pad::writeTemplateFile (blocker.getChildFile ("Pad Templates.xml"), someTemplates());
    EXPECT_TRUE (r.failed());
    EXPECT_FALSE (r.getErrorMessage().isEmpty());
    EXPECT_EQ (blocker.loadFileAsString(), "x");

    // The target is a folder: nothing can replace it, and no temporary file is left.
    const auto dirTarget = folder.getChildFile ("Pad Templates.xml");
    ASSERT_TRUE (dirTarget.createDirectory().wasOk());
    ASSERT_TRUE (dirTarget.getChildFile ("inside").replaceWithText ("y"));
    EXPECT_TRUE (oruk::pad::writeTemplateFile (dirTarget, someTemplates()).failed());
    EXPECT_EQ (dirTarget.getChildFile ("inside").loadFileAsString(), "y");
    // The search does not enter subfolders, so "inside" is not counted.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1); // the blocker only

    // The temporary file cannot be made beside a file with a very long name: the old file stays whole.
    const auto longName = folder.getChildFile (juce::String::repeatedString ("p", 246) + ".xml");
    {
        // The name has 246 + 4 = 250 characters, which fits the usual limit of 255 bytes but
        // leaves little room for a longer temporary name. The braces close the stream before the
        // file is read.
        juce::FileOutputStream out (longName);
        ASSERT_TRUE (out.openedOk());
        out.writeText (oruk::pad::templateFileText (someTemplates()), false, false, nullptr);
    }
    const auto before = longName.loadFileAsString();
    ASSERT_EQ (oruk::pad::readTemplateFile (longName).size(), 3u);
    EXPECT_TRUE (oruk::pad::writeTemplateFile (longName, {}).failed());
    EXPECT_EQ (longName.loadFileAsString(), before);
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 2); // blocker and the long one

    EXPECT_TRUE (oruk::pad::writeTemplateFile (juce::File(), {}).failed());
}

TEST (PadTemplateFile, AWriteThatFallsShortIsReportedAndKeepsTheOldFile)
{
    const auto folder = scratch ("short");
    const auto file = folder.getChildFile ("Pad Templates.xml");
    ASSERT_TRUE (oruk::pad::writeTemplateFile (file, someTemplates()).wasOk());
    const auto before = file.loadFileAsString();
    auto more = someTemplates();
    for (auto t : someTemplates())
    {
        // t is a copy, so the sample keeps its name. The list grows to six entries, and its text
        // is longer than either limit below.
        t.name << " again";
        more.push_back (t);
    }
    const auto meant = (long) oruk::pad::templateFileText (more).getNumBytesAsUTF8();
    // The limits are byte counts: half the old text cuts the write early, and one byte less than
    // the new text is the narrowest miss.
    for (const long limit : { (long) before.getNumBytesAsUTF8() / 2, meant - 1 })
    {
        SCOPED_TRACE (limit);
        // The child keeps the limit away from this process. It returns 0 when the writer reported
        // the failure and 1 when it claimed success.
        const auto end = oruk::test::inChild (
            [&] { return oruk::pad::writeTemplateFile (file, more).failed() ? 0 : 1; }, 10, limit);
        EXPECT_TRUE (end.returned (0));
        EXPECT_EQ (file.loadFileAsString(), before);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
    }
}

TEST (PadTemplateFile, ReadOnlyFolderFailsAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    const auto folder = scratch ("readonly");
    const auto file = folder.getChildFile ("Pad Templates.xml");
    ASSERT_TRUE (oruk::pad::writeTemplateFile (file, someTemplates()).wasOk());
    const auto before = file.loadFileAsString();
    folder.setReadOnly (true, false);
    // An ASSERT here would leave the test with the folder still read-only, and the next run of
    // scratch could not empty it.
    EXPECT_TRUE (oruk::pad::writeTemplateFile (file, {}).failed());
    folder.setReadOnly (false, false);
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST (PadTemplateFile, AnUnreadableOldFileIsKeptAsideBeforeItIsReplaced)
{
    const auto folder = scratch ("unreadable");
    const auto file = folder.getChildFile ("Pad Templates.xml");
    // The text breaks off inside an attribute value, so it does not parse.
    const juce::String old ("<PADTEMPLATES><TEMPLATE name=\"HALF");
    file.replaceWithText (old);
    ASSERT_TRUE (oruk::pad::writeTemplateFile (file, someTemplates()).wasOk());
    EXPECT_EQ (oruk::pad::readTemplateFile (file).size(), 3u);
    const auto backup = folder.getChildFile ("Pad Templates.xml.bak");
    ASSERT_TRUE (backup.existsAsFile());
    EXPECT_EQ (backup.loadFileAsString(), old);

    // A readable file is simply replaced.
    ASSERT_TRUE (oruk::pad::writeTemplateFile (file, {}).wasOk());
    // The two files are the template file and the earlier backup; this write adds no other.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 2);
}
