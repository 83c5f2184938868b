// BITÁCORA: the key's caption, the voyage menu, factory voyages, and user voyage files
// written, read back and refused.

#include "model/ParamIndex.h"
#include "model/Voyages.h"
#include "tests/editor/OpenEditor.h"
#include "tests/robust/Inputs.h"
#include "tests/support/Child.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::close;
using oruk::test::plainValues;

// Parameter indices a voyage carries, in the order a saved file must write them as attributes. The
// list runs from 42 to 52 but leaves out 49, which a voyage must not touch, and the order is not
// numeric, so sorting it would break the attribute check in the save test.
constexpr int kVoyageParams[] { 42, 50, 44, 45, 46, 47, 48, 43, 51, 52 };

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
// The literal is split after \x81 because C is a hex digit: written in one piece, the escape would
// run on into the C and no longer name a single byte.
juce::String bitacora() { return utf8 ("BIT\xc3\x81"
                                       "CORA"); }

// A plain, nested copy of a popup menu. JUCE only lets a menu be walked with an iterator, while
// the tests need to index, count and search entries and look into submenus.
struct Item
{
    int id = 0;
    juce::String text;
    bool enabled = false, ticked = false, header = false, separator = false;
    std::vector<Item> sub;
};

// Copies one level of the menu in display order and calls itself for each submenu. The iterator is
// left in its non-recursive mode, so submenu entries end up under their parent instead of being
// mixed into the same list.
std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& m = it.getItem();
        Item item { m.itemID, m.text, m.isEnabled, m.isTicked, m.isSectionHeader, m.isSeparator, {} };
        if (m.subMenu != nullptr)
            item.sub = itemsOf (*m.subMenu);
        out.push_back (std::move (item));
    }
    return out;
}

// Searches the given level only, by exact text. The pointer refers into the vector passed in, so
// that vector has to outlive it; null means no such entry, and callers assert on that before using
// it.
const Item* findText (const std::vector<Item>& items, const juce::String& text)
{
    for (const auto& i : items)
        if (i.text == text)
            return &i;
    return nullptr;
}

class Voyages : public oruk::test::OpenEditor
{
protected:
    // The folder is emptied before the editor is built, so files left by an aborted run cannot
    // show up. The history is cleared last, so that steps recorded during construction do not
    // count in undoSteps.
    void SetUp() override
    {
        folder().deleteRecursively();
        OpenEditor::SetUp();
        processor.undoManager.clearUndoHistory();
    }

    // The editor is closed first, then the folder goes, so nothing a test wrote reaches the next
    // one.
    void TearDown() override
    {
        OpenEditor::TearDown();
        folder().deleteRecursively();
    }

    static juce::File folder() { return OrukQuarinProcessor::getVoyageFolder(); }

    // Creates the folder first because SetUp leaves none behind. An existing file of that name is
    // replaced, and a failed write is reported without stopping the test.
    static juce::File writeText (const juce::String& name, const juce::String& text)
    {
        folder().createDirectory();
        auto f = folder().getChildFile (name);
        EXPECT_TRUE (f.replaceWithText (text));
        return f;
    }

    /** Two shores made from the knobs with a few values moved. */
    oruk::vaiven::Shores someShores()
    {
        // Slots 1 and 3 are filled and the others stay empty, so a round trip also has to keep the
        // gaps. The same values array is reused, so slot 3 holds the moved tint of 1234 as well as
        // its own spaceMix of 0.75.
        oruk::vaiven::Shores set {};
        auto values = plainValues (processor);
        values[pid::tint] = 1234.0f;
        set[1] = OrukQuarinProcessor::Shore { "GLASS", values };
        values[pid::spaceMix] = 0.75f;
        set[3] = OrukQuarinProcessor::Shore { "SPACE", values };
        return set;
    }

    // Counts undoable transactions, not single parameter changes: a load that moves ten values and
    // the shores in one transaction counts as 1.
    int undoSteps() const { return processor.undoManager.getUndoDescriptions().size(); }
};
} // namespace

TEST_F (Voyages, TheKeyShowsTheVoyageNameInCapitalsBeforeTheArrow)
{
    // The UTF-8 bytes of the small down-pointing triangle that ends the caption.
    const auto arrow = utf8 ("\xe2\x96\xbe");
    EXPECT_EQ (editor->voyageLabel(), bitacora() + "  " + arrow);
    EXPECT_EQ (editor->vaivenPanel.voyageKey.getButtonText(), bitacora() + "  " + arrow);
    EXPECT_EQ (editor->vaivenPanel.voyageKey.getProperties()["style"].toString(), "pill");
    EXPECT_TRUE (editor->vaivenPanel.voyageKey.getTooltip().startsWith (bitacora() + ": VAIV"));

    // The name is set directly on the processor and the caption is read straight after, so
    // voyageLabel has to build its text from the current name on each call.
    processor.voyageName = "Dawn";
    EXPECT_EQ (editor->voyageLabel(), bitacora() + "  DAWN " + arrow);
}

TEST_F (Voyages, TheMenuFilesFactoryVoyagesByKindThenLineOrPad)
{
    const auto& voyages = oruk::quarin::voyages::getFactoryVoyages();
    ASSERT_EQ (voyages.size(), 25u);
    // Menu ids for factory voyages are the list index plus one, so making index 3 current means
    // the item with id 4 must be the ticked one below.
    processor.voyageName = voyages[3].name;

    const auto top = itemsOf (editor->voyageMenu ({}));
    ASSERT_FALSE (top.empty());
    EXPECT_TRUE (top[0].header);
    EXPECT_EQ (top[0].text, bitacora() + utf8 (": HOW VAIV\xc3\x89N MOVES, WHAT IT CROSSES TO"));

    int seen = 0;
    for (const auto* title : { "TEMPLATES  (FIT ANY SOUND)", "PRESETS  (THE FACTORY SOUNDS)" })
    {
        SCOPED_TRACE (title);
        // The text before the first space, such as TEMPLATES, is also the kind stored in the
        // voyage, so the submenu title gives the value its entries are compared with.
        const auto kind = juce::String (title).upToFirstOccurrenceOf (" ", false, false);
        const auto* sub = findText (top, title);
        ASSERT_NE (sub, nullptr);

        // Headers only where a section has voyages; line voyages first, in list order.
        juce::String section;
        // Ids must rise within a section. The counter restarts at the pad header because pad
        // voyages are picked from the same list again and may have lower ids than the last line
        // voyage.
        int lastId = 0;
        bool sawPad = false;
        for (const auto& item : sub->sub)
        {
            if (item.header)
            {
                section = item.text;
                ASSERT_TRUE (section == "THE LINE" || section == "THE PAD") << section;
                if (section == "THE PAD")
                {
                    sawPad = true;
                    lastId = 0;
                }
                continue;
            }
            // Asserted rather than expected, since the id less one is used as an index into the
            // voyage list on the next step.
            ASSERT_GE (item.id, 1);
            ASSERT_LE (item.id, 25);
            const auto& v = voyages[(size_t) item.id - 1];
            EXPECT_EQ (v.kind, kind);
            EXPECT_EQ (v.pad, section == "THE PAD") << item.text;
            // Fails for an entry that comes before any header, and for a line entry once the pad
            // section has begun.
            EXPECT_FALSE (section.isEmpty() || (section == "THE LINE" && sawPad));
            EXPECT_EQ (item.text, v.name.toUpperCase() + "   " + v.description);
            EXPECT_EQ (item.ticked, item.id == 4);
            EXPECT_TRUE (item.enabled);
            EXPECT_GT (item.id, lastId);
            lastId = item.id;
            ++seen;
        }
    }
    // A total of 25 over both submenus shows that they hold as many entries as the factory list; a
    // voyage of some third kind would leave the count short.
    EXPECT_EQ (seen, 25);

    const auto* mine = findText (top, "MY VOYAGES");
    ASSERT_NE (mine, nullptr);
    ASSERT_EQ (mine->sub.size(), 1u);
    // With no files the submenu holds one disabled placeholder. Its id lies between the factory
    // range, which ends at 25, and the user files, which start at 1000, so it cannot be taken for
    // either.
    EXPECT_EQ (mine->sub[0].id, 999);
    EXPECT_EQ (mine->sub[0].text, "NONE YET: SAVE ONE");
    EXPECT_FALSE (mine->sub[0].enabled);

    // Guards the size arithmetic that follows: size() is unsigned, so subtracting 3 from a shorter
    // menu would wrap round to a huge index.
    ASSERT_GE (top.size(), 3u);
    EXPECT_EQ (top[top.size() - 2].id, 2000);
    EXPECT_EQ (top[top.size() - 2].text, "SAVE THIS VOYAGE ...");
    EXPECT_EQ (top.back().id, 2001);
    EXPECT_EQ (top.back().text, "SHOW MY VOYAGES IN THE FINDER");
    EXPECT_TRUE (top[top.size() - 3].separator);
}

TEST_F (Voyages, MyVoyagesListsTheFolderInNaturalOrderAndTicksTheCurrentOne)
{
    // Plain text order would put 10 before 2, and a case-sensitive one would put the capital V
    // first. The text file and the nested voyage must be left out, so the listing filters by
    // extension and does not descend. The contents are not valid voyages, so being listed does not
    // depend on what a file holds.
    writeText ("voyage 10.voyage", "x");
    writeText ("Voyage 2.voyage", "x");
    writeText ("voyage 1.voyage", "x");
    writeText ("notes.txt", "x");
    folder().getChildFile ("inner").createDirectory();
    folder().getChildFile ("inner").getChildFile ("deep.voyage").replaceWithText ("x");
    processor.voyageName = "Voyage 2";

    const auto files = OrukQuarinEditor::userVoyageFiles();
    ASSERT_EQ (files.size(), 3);
    EXPECT_EQ (files[0].getFileName(), "voyage 1.voyage");
    EXPECT_EQ (files[1].getFileName(), "Voyage 2.voyage");
    EXPECT_EQ (files[2].getFileName(), "voyage 10.voyage");

    // Ids are 1000 plus the position in this array. The menu and voyageChosen therefore have to be
    // given the same list, or an id would point at another file.
    const auto items = itemsOf (editor->voyageMenu (files));
    const auto* mine = findText (items, "MY VOYAGES");
    ASSERT_NE (mine, nullptr);
    ASSERT_EQ (mine->sub.size(), 3u);
    const char* names[] { "VOYAGE 1", "VOYAGE 2", "VOYAGE 10" };
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_EQ (mine->sub[(size_t) j].id, 1000 + j);
        EXPECT_EQ (mine->sub[(size_t) j].text, names[j]);
        EXPECT_EQ (mine->sub[(size_t) j].ticked, j == 1);
        EXPECT_TRUE (mine->sub[(size_t) j].enabled);
    }
}

TEST_F (Voyages, AFactoryVoyageIsOneStepThatMovesOnlyVaivenAndForgetsTheRoll)
{
    const auto& voyages = oruk::quarin::voyages::getFactoryVoyages();
    const int id = 7;
    const auto& v = voyages[(size_t) id - 1];

    set (pid::tint, 2222.0f);
    set (pid::luzLevel, 0.3f);
    // Called for its side effect: copying the state first flushes pending parameter values into
    // the tree. The history is cleared afterwards, so the setup values become the undo baseline
    // and do not add steps of their own.
    processor.apvts.copyState();
    processor.undoManager.clearUndoHistory();
    // Puts in place what a roll and an untouched sound leave behind, so that the checks below can
    // show the load dropping it.
    processor.beforeRoll = plainValues (processor);
    processor.rollBase = OrukQuarinProcessor::RollBase {};
    processor.atOriginal = true;
    const auto before = plainValues (processor);

    // The file list is empty because a factory id never needs it; 7 selects list index 6.
    editor->voyageChosen (id, {});

    EXPECT_EQ (processor.voyageName, v.name);
    EXPECT_EQ (editor->getStatus(), bitacora() + "  |  " + v.kind + "  |  " + v.name.toUpperCase() + "  |  "
                                        + v.description.toUpperCase());
    EXPECT_FALSE (processor.beforeRoll.has_value());
    EXPECT_FALSE (processor.rollBase.has_value());
    EXPECT_FALSE (processor.atOriginal);
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_EQ (lastStep(), bitacora() + "  " + v.name.toUpperCase());
    EXPECT_GT (plain (pid::vaivenOn), 0.5f);

    const auto after = plainValues (processor);
    // Checks the parameters outside a voyage: those below 42, those above 52, and 49, the one
    // index inside that span which voyages leave out. So 41, 49 and 53 are compared, while 50 is
    // skipped.
    for (int i = 0; i < OrukQuarinProcessor::kNumParams; ++i)
        if (i < 42 || i > 52 || i == 49)
        {
            EXPECT_TRUE (close (after[(size_t) i], before[(size_t) i])) << "parameter " << i;
        }

    // Undo turns the voyage off again but leaves tint at 2222, because that value was set before
    // the history was cleared.
    processor.undoManager.undo();
    EXPECT_LT (plain (pid::vaivenOn), 0.5f);
    EXPECT_TRUE (close (plain (pid::tint), 2222.0f));
}

TEST_F (Voyages, ASavedVoyageIsBitacoraTextThatLoadsBackAsOneStep)
{
    // The knobs are given distinct values, such as a route of 3 and a negative pad Y, so an
    // attribute that is dropped or swapped shows up when they are compared after loading.
    set (pid::vaivenOn, 1.0f);
    set (pid::vaivenPad, 1.0f);
    set (pid::vaivenRoute, 3.0f);
    set (pid::vaivenTide, 1.0f);
    set (pid::vaivenTideRate, 2.0f);
    set (pid::vaivenTideShape, 1.0f);
    set (pid::vaivenCrossing, 5.0f);
    set (pid::vaivenPos, 0.4f);
    set (pid::vaivenPadX, 0.25f);
    set (pid::vaivenPadY, -0.5f);
    processor.apvts.copyState();
    processor.changeShores (someShores(), "SHORES");
    // A different name beforehand, so that the later check for Dawn proves that the save renames
    // the current voyage after the file.
    processor.voyageName = "Old";
    const auto saved = plainValues (processor);

    // A name without extension still becomes a ".voyage" file.
    ASSERT_TRUE (editor->writeVoyageFile (folder().getChildFile ("Dawn")));
    const auto file = folder().getChildFile ("Dawn.voyage");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (processor.voyageName, "Dawn");
    EXPECT_EQ (editor->getStatus(), bitacora() + "  |  SAVED  |  DAWN  |  MY VOYAGES");

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_TRUE (text.contains ("\r\n"));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "BITACORA");
    // Four fixed attributes come first, then the ten parameter ids in list order, 14 in total.
    // Both count and order are checked, so adding an attribute to the file format means changing
    // this list too.
    juce::StringArray expected { "version", "product", "quarinVersion", "name" };
    for (const int index : kVoyageParams)
        expected.add (oruk::quarin::getParamSpec (index).id);
    ASSERT_EQ (xml->getNumAttributes(), expected.size());
    for (int a = 0; a < expected.size(); ++a)
        EXPECT_EQ (xml->getAttributeName (a), expected[a]);
    EXPECT_EQ (xml->getStringAttribute ("version"), "1");
    EXPECT_EQ (xml->getStringAttribute ("product"), "ORUK QUARIN");
    EXPECT_EQ (xml->getStringAttribute ("quarinVersion"), "0.4.7");
    EXPECT_EQ (xml->getStringAttribute ("name"), "Dawn");
    EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("vaivenRoute"), 3.0);
    auto* vaiven = xml->getChildByName ("VAIVEN");
    ASSERT_NE (vaiven, nullptr);
    // The voyage's name is held by the root element's name attribute, so the child must not carry
    // a second copy.
    EXPECT_FALSE (vaiven->hasAttribute ("voyage"));
    // One child element for each filled shore. The empty slots write nothing, so two shores give
    // 2.
    EXPECT_EQ (vaiven->getNumChildElements(), 2);

    // Move everything away, then read the file back.
    set (pid::vaivenRoute, 0.0f);
    set (pid::vaivenPos, 0.9f);
    set (pid::vaivenPadY, 0.5f);
    set (pid::vaivenPad, 0.0f);
    // Flushes the moved values into the state tree before the history is cleared, which makes them
    // the state that the final undo returns to.
    processor.apvts.copyState();
    processor.changeShores ({}, "EMPTY");
    processor.voyageName = {};
    processor.undoManager.clearUndoHistory();
    processor.beforeRoll = plainValues (processor);
    processor.atOriginal = true;

    const auto files = OrukQuarinEditor::userVoyageFiles();
    ASSERT_EQ (files.size(), 1);
    // 1000 is the first entry of the list just read, here Dawn.voyage, the only file in the
    // folder.
    editor->voyageChosen (1000, files);

    const auto now = plainValues (processor);
    for (const int index : kVoyageParams)
        EXPECT_TRUE (close (now[(size_t) index], saved[(size_t) index])) << "parameter " << index;
    // Asserted because the shores are dereferenced below. Slot 2 must still be empty, which shows
    // that shores return to their own slots rather than being packed together.
    ASSERT_TRUE (processor.shores.at (1).has_value());
    ASSERT_TRUE (processor.shores.at (3).has_value());
    EXPECT_FALSE (processor.shores.at (2).has_value());
    EXPECT_TRUE (close (processor.shores.at (1)->values[pid::tint], 1234.0f));
    EXPECT_TRUE (close (processor.shores.at (3)->values[pid::spaceMix], 0.75f));
    EXPECT_EQ (processor.voyageName, "Dawn");
    EXPECT_EQ (editor->voyageLabel(), bitacora() + "  DAWN " + utf8 ("\xe2\x96\xbe"));
    EXPECT_EQ (editor->getStatus(), bitacora() + "  |  DAWN  |  MY VOYAGES");
    EXPECT_FALSE (processor.beforeRoll.has_value());
    EXPECT_FALSE (processor.atOriginal);
    // Ten parameters and the shores change, yet only one step may be recorded, so that one undo
    // cannot leave values and shores from different voyages.
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_EQ (lastStep(), bitacora() + "  DAWN");

    // One undo takes values and shores back together.
    processor.undoManager.undo();
    EXPECT_TRUE (close (plain (pid::vaivenRoute), 0.0f));
    EXPECT_TRUE (close (plain (pid::vaivenPos), 0.9f));
    EXPECT_FALSE (processor.shores.at (1).has_value());
}

TEST_F (Voyages, DamagedFilesAreRefusedAndChangeNothing)
{
    // Four ways of not being a voyage: no bytes, no markup, sound XML with another root element,
    // and the right root cut off in the middle of an attribute.
    const struct
    {
        const char* name;
        const char* text;
    } cases[] {
        { "empty.voyage", "" },
        { "words.voyage", "not a voyage at all" },
        { "preset.voyage", "<?xml version=\"1.0\"?><ORUK_QUARIN vaivenRoute=\"3\"/>" },
        { "cut.voyage", "<?xml version=\"1.0\"?><BITACORA vaivenRoute=\"3" },
    };
    processor.voyageName = "Kept";
    const auto before = plainValues (processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears the status so that each case has to produce the refusal itself and cannot pass on
        // the message of the one before.
        editor->say ({});
        editor->loadVoyageFile (writeText (c.name, c.text));
        EXPECT_EQ (editor->getStatus(), bitacora() + "  |  THAT FILE IS NOT A VOYAGE");
        EXPECT_EQ (undoSteps(), 0);
        EXPECT_EQ (processor.voyageName, "Kept");
        // Compared exactly, without the tolerance used elsewhere, because a refused file must not
        // write a parameter even with a nearly equal value.
        EXPECT_EQ (plainValues (processor), before);
    }
    // A file that is gone by the time it is chosen.
    editor->loadVoyageFile (folder().getChildFile ("gone.voyage"));
    EXPECT_EQ (editor->getStatus(), bitacora() + "  |  THAT FILE IS NOT A VOYAGE");
    EXPECT_EQ (undoSteps(), 0);
}

TEST_F (Voyages, CraftedAndSpecialFilesAreRefusedInTime)
{
    processor.voyageName = "Kept";
    const auto refused = bitacora() + "  |  THAT FILE IS NOT A VOYAGE";
    // Loads the file inside inChild and reports through the return value, 0 when the status
    // matches. A load that hangs or crashes then counts as a failed expectation instead of taking
    // the test run with it.
    auto loadsInChild = [this] (const juce::File& file, const juce::String& status) {
        return oruk::test::inChild ([&] {
                   editor->loadVoyageFile (file);
                   return editor->getStatus() == status ? 0 : 1;
               })
            .returned (0);
    };

    for (const auto& [what, bytes] : oruk::test::robust::inputs::hostileXml ("BITACORA"))
    {
        SCOPED_TRACE (what);
        auto file = folder().getChildFile ("Crafted.voyage");
        folder().createDirectory();
        // Written as raw bytes with an explicit length, so invalid sequences and zero bytes reach
        // the file as they are.
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        EXPECT_TRUE (loadsInChild (file, refused));
    }

    // A processing instruction inside the element with text after it, and bad UTF-8: read,
    // quickly.
    EXPECT_TRUE (loadsInChild (writeText ("Odd.voyage", "<BITACORA><?x y?>text</BITACORA>"),
                               bitacora() + "  |  ODD  |  MY VOYAGES"));
    // Kept as a char array so that sizeof gives the byte count; one is taken off to leave out the
    // terminating zero.
    const char badUtf8[] = "<BITACORA vaivenRoute=\"2\xf4\x90\" x\xc3=\"\xed\xa0\"/>\xe2\x82";
    auto broken = folder().getChildFile ("Broken.voyage");
    ASSERT_TRUE (broken.replaceWithData (badUtf8, sizeof (badUtf8) - 1));
    EXPECT_TRUE (loadsInChild (broken, refused));

    // Neither is a regular file. Opening a FIFO for reading normally blocks until a writer
    // appears, and /dev/zero never reaches an end, so a loader that simply read them would not
    // return.
    const auto fifo = folder().getChildFile ("Fifo.voyage");
    const auto zero = folder().getChildFile ("Zero.voyage");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_EQ (::symlink ("/dev/zero", zero.getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE (loadsInChild (fifo, refused));
    EXPECT_TRUE (loadsInChild (zero, refused));
    // Odd.voyage was accepted above, yet the name is still Kept: what a load changes inside
    // inChild does not come back to this process.
    EXPECT_EQ (processor.voyageName, "Kept");
}

TEST_F (Voyages, ValuesAreClampedAndWhatCannotBeANumberKeepsTheKnob)
{
    set (pid::vaivenPos, 0.3f);
    set (pid::vaivenPadX, 0.2f);
    processor.apvts.copyState();
    // Shores are filled beforehand so that the load can be seen to empty them.
    processor.changeShores (someShores(), "SHORES");
    processor.undoManager.clearUndoHistory();

    // Route past its end, CROSSING below it, NaN and infinity in a damaged file, no VAIVEN child.
    editor->loadVoyageFile (writeText ("Wild.voyage", "<BITACORA vaivenRoute=\"9\" vaivenCrossing=\"-4\" "
                                                      "vaivenPos=\"nan\" vaivenPadX=\"inf\" vaivenOn=\"1\" "
                                                      "version=\"77\" other=\"x\"><JUNK/></BITACORA>"));
    // The route of 9 is brought down to its upper end, 6, and the crossing of -4 up to its
    // minimum. The position and pad X, given as nan and inf, are not clamped but keep the 0.3 and
    // 0.2 set above.
    EXPECT_TRUE (close (plain (pid::vaivenRoute), 6.0f));
    EXPECT_TRUE (close (plain (pid::vaivenCrossing), oruk::quarin::getParamSpec (pid::vaivenCrossing).min));
    EXPECT_TRUE (close (plain (pid::vaivenPos), 0.3f));
    EXPECT_TRUE (close (plain (pid::vaivenPadX), 0.2f));
    EXPECT_TRUE (std::isfinite (plain (pid::vaivenPos)) && std::isfinite (plain (pid::vaivenPadX)));
    EXPECT_GT (plain (pid::vaivenOn), 0.5f);
    // A file without a VAIVEN child means a voyage without shores, so the two that were there are
    // removed rather than kept.
    for (const auto& shore : processor.shores)
        EXPECT_FALSE (shore.has_value());
    // The file has no name attribute, and the voyage is called after the file.
    EXPECT_EQ (processor.voyageName, "Wild");
    EXPECT_EQ (undoSteps(), 1);

    // The removed shores belong to the same single step, so one undo brings them back.
    processor.undoManager.undo();
    EXPECT_TRUE (processor.shores.at (1).has_value());
}

TEST_F (Voyages, ASaveThatCannotBeWrittenSaysWhyAndKeepsTheName)
{
    processor.voyageName = "Kept";
    editor->say ({});
    // A plain file stands where the folder should be.
    const auto blocker = folder().getParentDirectory().getChildFile ("blocker");
    blocker.getParentDirectory().createDirectory();
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    EXPECT_FALSE (editor->writeVoyageFile (blocker.getChildFile ("Nope.voyage")));
    EXPECT_EQ (processor.voyageName, "Kept");
    // Only the beginning is compared, because the message goes on with text that depends on the
    // machine.
    EXPECT_TRUE (editor->getStatus().startsWith (bitacora() + "  |  NOPE NOT SAVED: CANNOT MAKE THE FOLDER ")) << editor->getStatus();
    // No file chosen: nothing to say.
    editor->say ({});
    EXPECT_FALSE (editor->writeVoyageFile (juce::File()));
    EXPECT_TRUE (editor->getStatus().isEmpty());
    // Removed by hand, since TearDown deletes only the voyage folder.
    blocker.deleteFile();
}

TEST_F (Voyages, AVoyageSaveThatFallsShortSaysSoAndKeepsTheOldFile)
{
    const auto file = folder().getChildFile ("Kept.voyage");
    ASSERT_TRUE (editor->writeVoyageFile (file));
    const auto before = file.loadFileAsString();
    // The first save named the voyage Kept, so the name is changed here; otherwise a failed save
    // that still renamed it would go unnoticed.
    processor.voyageName = "Before";
    // The last argument is half the size of the file just saved, for example 400 for a file of 800
    // bytes, so writing the same voyage again cannot complete.
    const auto end = oruk::test::inChild (
        [&] {
            const bool written = editor->writeVoyageFile (file);
            const bool said = editor->getStatus().startsWith (bitacora() + "  |  KEPT NOT SAVED: ");
            // The three results are folded into one return value because they have to be read
            // where the save ran.
            return ! written && said && processor.voyageName == "Before" ? 0 : 1;
        },
        20, (long) before.getNumBytesAsUTF8() / 2);
    EXPECT_TRUE (end.returned (0));
    // The old text is still whole, and the folder still holds one file, so the failed attempt has
    // neither cut the old voyage nor left a partial one beside it.
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

TEST_F (Voyages, ResultsMatchingNoEntryChangeNothing)
{
    const auto before = plainValues (processor);
    // Each id sits next to or inside a gap: 0 is what a dismissed popup menu returns, 26 is one
    // past the factory list, 999 is the placeholder, 1000 and 1500 point into an empty file list,
    // and 2002 is one past the last command.
    for (const int id : { 0, -1, 26, 999, 1000, 1500, 2002 })
        editor->voyageChosen (id, {});
    EXPECT_EQ (plainValues (processor), before);
    EXPECT_EQ (undoSteps(), 0);
    EXPECT_TRUE (processor.voyageName.isEmpty());
}

TEST_F (Voyages, TheSaveDialogStartsAtTheVoyageNameOrMyVoyage)
{
    // Without a current voyage the proposal falls back to a fixed name; with one, the name gets
    // the extension added.
    EXPECT_EQ (editor->proposedVoyageFile(), folder().getChildFile ("My Voyage.voyage"));
    processor.voyageName = "Dawn";
    EXPECT_EQ (editor->proposedVoyageFile(), folder().getChildFile ("Dawn.voyage"));

    // Another extension is replaced.
    ASSERT_TRUE (editor->writeVoyageFile (folder().getChildFile ("Dusk.txt")));
    EXPECT_TRUE (folder().getChildFile ("Dusk.voyage").existsAsFile());
    EXPECT_FALSE (folder().getChildFile ("Dusk.txt").exists());
    EXPECT_EQ (processor.voyageName, "Dusk");
}

TEST_F (Voyages, ADotInATypedNameIsPartOfTheNameAndNeverOverwritesAnotherVoyage)
{
    ASSERT_TRUE (folder().createDirectory().wasOk());
    ASSERT_TRUE (folder().getChildFile ("Tide 2.voyage").replaceWithText ("mine"));

    // Read as an extension, the .5 would be replaced and the save would land on Tide 2.voyage, the
    // file written above. It has to be kept and .voyage added after it, unlike the .txt in the
    // previous test.
    ASSERT_TRUE (editor->writeVoyageFile (folder().getChildFile ("Tide 2.5")));
    EXPECT_TRUE (folder().getChildFile ("Tide 2.5.voyage").existsAsFile());
    EXPECT_EQ (folder().getChildFile ("Tide 2.voyage").loadFileAsString(), "mine");
    EXPECT_EQ (processor.voyageName, "Tide 2.5");
    EXPECT_EQ (editor->getStatus(), juce::String::fromUTF8 ("BIT\xc3\x81"
                                                            "CORA  |  SAVED  |  TIDE 2.5  |  MY VOYAGES"));
}
