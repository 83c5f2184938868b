// The header keys, the preset menu and arrows, saving and loading user presets, the
// credits page, and the UNDO and REDO keys.

#include "editor/OrukQuarinEditor.h"
#include "editor/SaveName.h"
#include "model/FactoryPresets.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"
#include "support/Child.h"
#include "support/MenuRows.h"
#include "support/ProcessorKnobs.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::plainValues;
using oruk::test::setPlain;

using Row = oruk::test::MenuRow;
using oruk::test::rowsOf;

// Gives each test a new processor and editor with no stored settings and no preset folder. The
// processor is declared first, so it outlives the editor that is built on it.
class EditorHeader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both deletions come before the editor is built, so neither old settings nor old presets
        // reach it.
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
        OrukQuarinProcessor::getUserPresetFolder().deleteRecursively();
        editor = std::make_unique<OrukQuarinEditor> (processor);
    }

    void TearDown() override
    {
        // The editor is closed before its folder is removed, so nothing it does while closing can
        // bring the folder back.
        editor.reset();
        OrukQuarinProcessor::getUserPresetFolder().deleteRecursively();
    }

    // Reads one value out of the full snapshot, so it compares directly with the snapshots the
    // tests keep.
    float plain (int i) const { return plainValues (processor)[(size_t) i]; }

    // The undo manager stores a coded description; labelOf turns it into the text that the tests
    // compare. HistoryPanel::name, used when values are set, goes the other way.
    juce::String undoLabel() const
    {
        return oruk::quarin::ui::HistoryPanel::labelOf (processor.undoManager.getUndoDescription());
    }

    OrukQuarinProcessor processor;
    std::unique_ptr<OrukQuarinEditor> editor;
};

// Returned as an int, because held preset indexes are signed and are compared with it.
int presetCount() { return (int) oruk::quarin::getFactoryPresets().size(); }
} // namespace

TEST_F (EditorHeader, KeysAreOnTheCanvasWithTheirStylesTooltipsAndMidiTargets)
{
    auto& e = *editor;
    // The keys are of different classes, so each is cast to the common base to fit in one list.
    for (juce::Component* key : { (juce::Component*) &e.prevPresetKey, (juce::Component*) &e.nextPresetKey,
                                  (juce::Component*) &e.presetsKey, (juce::Component*) &e.saveKey,
                                  (juce::Component*) &e.midiKey, (juce::Component*) &e.viewKey,
                                  (juce::Component*) &e.randomKey, (juce::Component*) &e.undoKey,
                                  (juce::Component*) &e.redoKey, (juce::Component*) &e.historyKey,
                                  (juce::Component*) &e.resetKey, (juce::Component*) &e.padKey })
    {
        // The parent must be the content component and not the editor itself.
        EXPECT_EQ (key->getParentComponent(), &e.content) << key->getName();
        EXPECT_TRUE (key->isVisible()) << key->getName();
    }

    EXPECT_EQ (e.prevPresetKey.getProperties()["style"].toString(), "icon");
    EXPECT_EQ (e.nextPresetKey.getProperties()["style"].toString(), "icon");
    EXPECT_EQ (e.presetsKey.getProperties()["style"].toString(), "preset");
    EXPECT_FALSE (e.saveKey.getProperties().contains ("style"));

    EXPECT_EQ ((int) e.randomKey.getProperties()["midiTarget"], 100000);
    EXPECT_EQ ((int) e.nextPresetKey.getProperties()["midiTarget"], 100001);
    EXPECT_EQ ((int) e.prevPresetKey.getProperties()["midiTarget"], 100002);
    // The property is asked for by its presence, because a missing one would read as 0 when cast
    // to an int.
    for (juce::Component* key : { (juce::Component*) &e.presetsKey, (juce::Component*) &e.saveKey,
                                  (juce::Component*) &e.undoKey, (juce::Component*) &e.padKey })
        EXPECT_FALSE (key->getProperties().contains ("midiTarget"));

    EXPECT_EQ (e.prevPresetKey.getButtonText(), "<");
    EXPECT_EQ (e.nextPresetKey.getButtonText(), ">");
    EXPECT_EQ (e.saveKey.getButtonText(), "SAVE");
    EXPECT_EQ (e.prevPresetKey.getTooltip(), "The previous preset (one undo step)");
    EXPECT_EQ (e.nextPresetKey.getTooltip(), "The next preset (one undo step)");
    // Only the opening is compared. The accented capital is given as UTF-8 bytes, so the text has
    // to pass through fromUTF8.
    EXPECT_TRUE (e.presetsKey.getTooltip().startsWith (juce::String::fromUTF8 ("PRESETS: click for the list: \xc3\x81NGELES")));
    EXPECT_EQ (e.saveKey.getTooltip(),
               "SAVE these settings as one of MY PRESETS (Music / Brisfold / ORUK QUARIN / Presets)");
    EXPECT_EQ (e.midiKey.getName(), "MIDI");
    EXPECT_TRUE (e.midiKey.getTooltip().startsWith ("MIDI: what your controller is linked to."));
    // The tip names what the View menu offers: every skin, the smallest and largest size.
    {
        const auto tip = e.viewKey.getTooltip();
        // The names come from the menu itself, so a skin renamed there but not in the tip fails
        // here.
        for (const auto& row : rowsOf (e.makeViewMenu (1.751f)))
        {
            if (row.id >= 1 && row.id <= 3)
            {
                EXPECT_TRUE (tip.contains (row.text)) << row.text;
            }
        }
        EXPECT_TRUE (tip.contains ("SIZE (50 to 175 %)")) << tip;
    }
    EXPECT_EQ (e.undoKey.getTooltip(), "UNDO (cmd-Z)");
    EXPECT_EQ (e.redoKey.getTooltip(), "REDO (cmd-shift-Z)");
    EXPECT_EQ (e.creditsSpot.getTooltip(), "THANK YOU: the people behind this");

    // The other tests press keys by calling onClick themselves, and calling an empty std::function
    // throws, so each handler must be set.
    for (juce::Button* key : { (juce::Button*) &e.prevPresetKey, (juce::Button*) &e.nextPresetKey,
                               (juce::Button*) &e.presetsKey, (juce::Button*) &e.saveKey, (juce::Button*) &e.midiKey,
                               (juce::Button*) &e.viewKey, (juce::Button*) &e.randomKey, (juce::Button*) &e.undoKey,
                               (juce::Button*) &e.redoKey, (juce::Button*) &e.historyKey, (juce::Button*) &e.resetKey,
                               (juce::Button*) &e.padKey })
        EXPECT_TRUE (key->onClick != nullptr) << key->getName();
    EXPECT_TRUE (e.creditsSpot.onClick != nullptr);
    EXPECT_TRUE (e.creditsPage.onClose != nullptr);
}

// Presses the real handlers from both ends and from the middle of the list. The held index, the
// held name and the status line must all agree on the preset reached.
TEST_F (EditorHeader, PresetArrowsStepThroughTheFactoryListAndWrapRound)
{
    const int last = presetCount() - 1;
    // Each row gives the index held before, the direction pressed and the index expected after.
    // The last two rows wrap: one step on from the last preset gives 0, and one step back from 0
    // gives the last.
    const struct
    {
        int from, step, to;
    } cases[] { { 0, +1, 1 }, { 5, -1, 4 }, { last, +1, 0 }, { 0, -1, last } };

    for (auto c : cases)
    {
        // Loading sets the held index that the arrow steps from, so the rows do not depend on each
        // other.
        processor.loadFactoryPreset (c.from);
        (c.step > 0 ? editor->nextPresetKey : editor->prevPresetKey).onClick();
        const auto& preset = oruk::quarin::getFactoryPresets()[(size_t) c.to];
        EXPECT_EQ (processor.held.factory, c.to) << c.from << " " << c.step;
        EXPECT_EQ (processor.held.presetName, preset.name);
        EXPECT_EQ (editor->getStatus(),
                   "PRESET  |  " + preset.name.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD");
    }

    // An index out of the list, as a damaged state could leave it, still steps inside it.
    processor.held.factory = last + 40;
    // A plain sum would give last + 41. Only the range is checked, so the preset it lands on is
    // left open.
    editor->stepPreset (+1);
    EXPECT_GE (processor.held.factory, 0);
    EXPECT_LT (processor.held.factory, presetCount());
}

TEST_F (EditorHeader, PresetMenuListsEveryBankUnderItsHeadingAndTicksOnlyTheHeldPreset)
{
    processor.loadFactoryPreset (3);
    juce::Array<juce::File> files;
    auto rows = rowsOf (editor->makePresetMenu (files));
    // SetUp removed the preset folder, so there are no user files to collect.
    EXPECT_TRUE (files.isEmpty());

    const auto& presets = oruk::quarin::getFactoryPresets();
    ASSERT_FALSE (rows.empty());
    EXPECT_TRUE (rows[0].header);
    EXPECT_EQ (rows[0].text, "INIT");
    // Row ids are the preset's index plus one, because a popup menu keeps 0 for "nothing chosen".
    // The first preset shares its name with its bank, hence INIT twice.
    EXPECT_EQ (rows[1].id, 1);
    EXPECT_EQ (rows[1].text, "INIT");

    int items = 0, headers = 0;
    juce::String bank;
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.sub, nullptr) << "no MY PRESETS without a folder";
        if (row.header)
        {
            ++headers;
            // The latest heading is remembered, and each preset below it must name that bank as
            // its own.
            bank = row.text;
            continue;
        }
        // Headings have already been skipped, so the id is at least 1 here if the numbering holds,
        // and id - 1 is the preset's index.
        const auto& preset = presets[(size_t) row.id - 1];
        // The ids run on without gaps across the banks: headings take no number.
        EXPECT_EQ (row.id, items + 1);
        EXPECT_EQ (row.text, preset.name);
        EXPECT_EQ (bank, preset.bank);
        EXPECT_TRUE (row.enabled);
        // Index 3 was loaded, so the row with id 4 is the one ticked.
        EXPECT_EQ (row.ticked, row.id == 4) << row.text;
        ++items;
    }
    // Together with the running ids, this shows that no preset was left out or listed twice.
    EXPECT_EQ (items, presetCount());
    EXPECT_EQ (headers, 15);

    // Saved under a name of its own, the held sound is no factory preset any more.
    processor.held.presetName = "Mine";
    for (const auto& row : rowsOf (editor->makePresetMenu (files)))
        EXPECT_FALSE (row.ticked) << row.text;
}

// The menu's columns break between banks, so every column begins with a bank's heading and
// no bank goes on in the next column without one, at the smallest and largest sizes.
TEST_F (EditorHeader, PresetMenuColumnsBreakBetweenBanks)
{
    for (const float scale : { 0.5f, 1.0f, 1.75f })
    {
        SCOPED_TRACE (scale);
        editor->applySize (scale);
        juce::Array<juce::File> files;
        const auto menu = editor->makePresetMenu (files);
        // Asked after applySize, so the capacity belongs to the same size as the menu it is
        // compared with.
        const int capacity = editor->presetMenuRows();
        // Begins with one empty column. Each item marked to break after itself closes its column
        // and opens the next, so a break on the very last item would leave an empty column, which
        // is refused below.
        std::vector<std::vector<juce::PopupMenu::Item>> columns (1);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            columns.back().push_back (it.getItem());
            if (it.getItem().shouldBreakAfter)
                columns.emplace_back();
        }
        EXPECT_GT (columns.size(), 1u) << "the factory list needs several columns";
        juce::StringArray banks;
        for (const auto& column : columns)
        {
            ASSERT_FALSE (column.empty());
            EXPECT_TRUE (column.front().isSectionHeader) << column.front().text;
            // The headings are rows too and count against the capacity.
            EXPECT_LE ((int) column.size(), capacity);
            for (const auto& item : column)
                if (item.isSectionHeader)
                    banks.add (item.text);
        }
        // A bank split over two columns would need its heading again, and the count would rise
        // above 15.
        EXPECT_EQ (banks.size(), 15) << "no heading twice: no bank is longer than a column";
        EXPECT_GE (capacity, 19);
    }
}

// Puts one preset beside a text file and a subfolder with a preset of its own. Only the first may
// be listed: the extension decides, and the search does not go into subfolders.
TEST_F (EditorHeader, MyPresetsListsOnlyTheQuarinFilesOfThePresetFolder)
{
    const auto folder = OrukQuarinProcessor::getUserPresetFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("Nave Lenta.quarin").replaceWithText ("<ORUK_QUARIN/>"));
    ASSERT_TRUE (folder.getChildFile ("notes.txt").replaceWithText ("no preset"));
    ASSERT_TRUE (folder.getChildFile ("deeper").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("deeper").getChildFile ("Hidden.quarin").replaceWithText ("<ORUK_QUARIN/>"));

    juce::Array<juce::File> files;
    const auto menu = editor->makePresetMenu (files);
    auto rows = rowsOf (menu);
    // The array is filled while the menu is built, and a chosen row is later looked up in it.
    ASSERT_EQ (files.size(), 1);
    const auto& last = rows.back();
    EXPECT_EQ (last.text, "MY PRESETS");
    ASSERT_NE (last.sub, nullptr);
    auto mine = rowsOf (*last.sub);
    ASSERT_EQ (mine.size(), 1u);
    // User presets are numbered from 1000 by their place in the files array, clear of the factory
    // ids that start at 1.
    EXPECT_EQ (mine[0].id, 1000);
    // The row shows the file's name without its extension.
    EXPECT_EQ (mine[0].text, "Nave Lenta");
    EXPECT_TRUE (mine[0].enabled);
    EXPECT_FALSE (mine[0].ticked);
    EXPECT_FALSE (rows[rows.size() - 2].separator);
}

// Hands ids to the handler as a closed menu would: first a factory row, then answers that stand
// for no preset.
TEST_F (EditorHeader, PresetChoicesLoadAFactoryPresetOrNothing)
{
    // Id 6 is the factory preset at index 5.
    editor->presetChosen (6, {});
    EXPECT_EQ (processor.held.factory, 5);
    const auto name = oruk::quarin::getFactoryPresets()[5].name;
    EXPECT_EQ (processor.held.presetName, name);
    EXPECT_EQ (editor->getStatus(), "PRESET  |  " + name.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD");
    EXPECT_EQ (undoLabel(), "PRESET  " + name);

    // The status line is emptied, so a message caused by the calls below cannot be mistaken for
    // the old one.
    editor->say ({});
    const auto before = plainValues (processor);
    // 0 is what a dismissed menu answers. 1000 and 1003 would be the first and fourth user files,
    // but the array passed is empty, so they lead nowhere.
    for (int dismissed : { 0, -1, 1000, 1003 })
        editor->presetChosen (dismissed, {});
    EXPECT_EQ (processor.held.factory, 5);
    EXPECT_EQ (plainValues (processor), before);
    EXPECT_TRUE (editor->getStatus().isEmpty());
}

// Follows one preset from saving to loading to undo. Parts of the sound come back from the file,
// while the values that belong to the player stay as they were just before the load.
TEST_F (EditorHeader, ASavedPresetLoadsBackKeepingThePlayersSetUp)
{
    // A factory preset changed in two places, so the saved values differ from those of the preset
    // it began as.
    processor.loadFactoryPreset (7);
    setPlain (processor, pid::form, 0.8f);  // FORM, part of the sound
    setPlain (processor, pid::root, 60.0f); // ROOT
    const auto saved = plainValues (processor);

    // A typed extension gives way to ".quarin".
    const auto folder = OrukQuarinProcessor::getUserPresetFolder();
    // The folder does not exist yet, since SetUp removed it, so writePreset has to make it.
    ASSERT_TRUE (editor->writePreset (folder.getChildFile ("Coro Quieto.txt")));
    const auto file = folder.getChildFile ("Coro Quieto.quarin");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("Coro Quieto.txt").exists());
    // Saving gives the held sound its new name but keeps the factory index it came from.
    EXPECT_EQ (processor.held.presetName, "Coro Quieto");
    EXPECT_EQ (processor.held.factory, 7);
    EXPECT_EQ (editor->getStatus(), "SAVED  |  CORO QUIETO  |  MY PRESETS");

    const auto text = file.loadFileAsString();
    // The raw text is checked for its XML header and its CR LF line ends, which the parsed form
    // below no longer shows.
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("\r\n"));
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("ORUK_QUARIN"));
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Coro Quieto");

    // Another sound, and a player's set-up that loading must keep.
    processor.loadFactoryPreset (0);
    setPlain (processor, pid::form, 0.1f);
    setPlain (processor, pid::root, 48.0f);
    setPlain (processor, pid::hold, 1.0f);                                                     // HOLD
    setPlain (processor, pid::mixLock, 1.0f);                                                  // MIX LOCK
    // setPlain takes values in the parameter's own units, so the quarter of the range is converted
    // first.
    setPlain (processor, pid::output, processor.params[pid::output]->convertFrom0to1 (0.25f)); // OUT
    const auto live = plainValues (processor);
    // Both are given a value here, so the checks after the load can tell that it cleared them.
    processor.atOriginal = true;
    processor.beforeRoll = live;

    juce::Array<juce::File> files;
    // Called only for the files it collects; the id 1000 has a meaning only together with that
    // array.
    editor->makePresetMenu (files);
    ASSERT_EQ (files.size(), 1);
    editor->presetChosen (1000, files);

    const auto now = plainValues (processor);
    // FORM must be the file's 0.8 again and not the live 0.1.
    EXPECT_TRUE (oruk::test::close (now[2], saved[2]));
    // These are compared with the live snapshot and not with the saved one. MIX LOCK was switched
    // on above; the next test loads with it off.
    for (int kept : { 17, 38, 39, 40, 41, 53 })
        EXPECT_TRUE (oruk::test::close (now[(size_t) kept], live[(size_t) kept])) << kept;
    EXPECT_EQ (processor.held.presetName, "Coro Quieto");
    // The held index is 0 and not the 7 that was held when the preset was saved.
    EXPECT_EQ (processor.held.factory, 0);
    EXPECT_EQ (editor->getStatus(), "PRESET  |  CORO QUIETO");
    // The load is a named step in the undo history.
    EXPECT_EQ (undoLabel(), "PRESET  Coro Quieto");
    EXPECT_FALSE (processor.atOriginal);
    EXPECT_FALSE (processor.beforeRoll.has_value());
    EXPECT_FALSE (processor.rollBase.has_value());

    // After a user preset ">" starts again from the top of the factory list.
    editor->nextPresetKey.onClick();
    // The step starts from the held index 0, so the next preset is 1.
    EXPECT_EQ (processor.held.factory, 1);
    // The first undo takes back only the arrow's step, which makes the user preset the held one
    // again.
    processor.undoManager.undo();
    EXPECT_EQ (processor.held.presetName, "Coro Quieto");

    // One undo step takes the values and the name back.
    processor.undoManager.undo();
    // The second undo takes back the load itself. INIT is the preset that was loaded before it.
    EXPECT_EQ (processor.held.presetName, "INIT");
    EXPECT_TRUE (oruk::test::close (plain (pid::form), 0.1f));
}

// The counterpart of the test above: without the lock the output level comes from the file.
TEST_F (EditorHeader, MixLockOffLetsThePresetSetTheLevels)
{
    // Saved at a quarter of the range and then moved to nine tenths, so the two levels cannot be
    // confused.
    setPlain (processor, pid::output, processor.params[pid::output]->convertFrom0to1 (0.25f));
    const float stored = plain (pid::output);
    // A name typed without an extension is saved with ".quarin" added, the name that is loaded
    // below.
    ASSERT_TRUE (editor->writePreset (OrukQuarinProcessor::getUserPresetFolder().getChildFile ("Levels")));

    setPlain (processor, pid::mixLock, 0.0f);
    setPlain (processor, pid::output, processor.params[pid::output]->convertFrom0to1 (0.9f));
    // Loads the file directly, without going through the menu and its ids.
    editor->loadUserPreset (OrukQuarinProcessor::getUserPresetFolder().getChildFile ("Levels.quarin"));
    EXPECT_TRUE (oruk::test::close (plain (pid::output), stored));
}

TEST_F (EditorHeader, ASaveThatCannotBeWrittenPutsTheHeldIdentityBack)
{
    processor.loadFactoryPreset (9);
    // A copy, so it keeps the name and index as they were whatever the failed save does to the
    // held ones.
    const auto held = processor.held;
    editor->say ({});

    // A file where the folder should be: the folder can never be made.
    auto blocker = oruk::test::scratchFolder ("save-blocked").getChildFile ("not a folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    // The path leads through a plain file, so creating the folder "inside" fails before any preset
    // can be written.
    EXPECT_FALSE (editor->writePreset (blocker.getChildFile ("inside").getChildFile ("Lost.quarin")));
    EXPECT_EQ (processor.held.presetName, held.presetName);
    EXPECT_EQ (processor.held.factory, held.factory);
    // Only the start is compared, because the folder's path follows it and differs between
    // machines.
    EXPECT_TRUE (editor->getStatus().startsWith ("MY PRESETS  |  LOST NOT SAVED: CANNOT MAKE THE FOLDER ")) << editor->getStatus();
    editor->say ({});

    // A cancelled chooser gives no file at all.
    EXPECT_FALSE (editor->writePreset (juce::File()));
    EXPECT_EQ (processor.held.presetName, held.presetName);
    EXPECT_TRUE (editor->getStatus().isEmpty());
}

TEST_F (EditorHeader, APresetSaveThatFallsShortSaysSoAndKeepsTheOldFile)
{
    const auto folder = OrukQuarinProcessor::getUserPresetFolder();
    // The first save succeeds, so there is an old file that the failing one could damage.
    ASSERT_TRUE (editor->writePreset (folder.getChildFile ("Kept")));
    const auto file = folder.getChildFile ("Kept.quarin");
    const auto before = file.loadFileAsString();
    // A name other than the file's, so the child can tell whether the failed save put it back or
    // left "Kept" behind.
    processor.held.presetName = "Before";

    // The disk fills up at half the old file's size.
    const auto end = oruk::test::inChild (
        [&] {
            const bool written = editor->writePreset (file);
            // The fixed opening is 31 characters long, so a length above 32 means that a reason of
            // at least two characters follows it.
            const bool said = editor->getStatus().startsWith ("MY PRESETS  |  KEPT NOT SAVED: ")
                              && editor->getStatus().length() > 32;
            return ! written && said && processor.held.presetName == "Before" ? 0 : 1;
        },
        20, (long) before.getNumBytesAsUTF8() / 2);
    EXPECT_TRUE (end.returned (0));
    // The old preset must be whole, not cut short at the limit.
    EXPECT_EQ (file.loadFileAsString(), before);
    // The preset is the one file in the folder, so the failed save left no partial or temporary
    // file beside it.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // A link as the preset file: the file it points to is the one saved.
    const auto real = oruk::test::scratchFolder ("preset-link").getChildFile ("Real.quarin");
    ASSERT_TRUE (real.replaceWithText ("old"));
    const auto link = folder.getChildFile ("Linked.quarin");
    // symlink returns 0 when it succeeds.
    ASSERT_EQ (::symlink (real.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (editor->writePreset (link));
    // A save that replaced the path by a new file would turn the link into a plain file.
    EXPECT_TRUE (link.isSymbolicLink());
    // The new contents are in the real file, while the preset's name comes from the link it was
    // saved through.
    EXPECT_TRUE (real.loadFileAsString().contains ("presetName=\"Linked\""));
}

TEST_F (EditorHeader, AUserPresetThatIsGoneOrForeignChangesNothing)
{
    const auto folder = OrukQuarinProcessor::getUserPresetFolder();
    ASSERT_TRUE (editor->writePreset (folder.getChildFile ("Gone")));
    // A proper extension with a foreign root tag: the menu lists it by its name, and only reading
    // it shows that it is no preset.
    ASSERT_TRUE (folder.getChildFile ("Foreign.quarin").replaceWithText ("<SOMETHING_ELSE/>"));

    juce::Array<juce::File> files;
    editor->makePresetMenu (files);
    // Both files are listed before one of them is deleted, as can happen while a menu stands open.
    ASSERT_EQ (files.size(), 2);
    ASSERT_TRUE (folder.getChildFile ("Gone.quarin").deleteFile());
    processor.loadFactoryPreset (2);
    editor->say ({});
    const auto before = plainValues (processor);
    // A load that failed only after it had begun an undo step would show in this count.
    const auto steps = processor.undoManager.getNumActionsInCurrentTransaction();

    // 1000 and 1001 are the two listed files, in whichever order they were found. 1002 is one past
    // the end of the array.
    editor->presetChosen (1000, files);
    editor->presetChosen (1001, files);
    editor->presetChosen (1002, files);
    EXPECT_EQ (plainValues (processor), before);
    EXPECT_EQ (processor.held.factory, 2);
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), steps);
    EXPECT_TRUE (editor->getStatus().isEmpty());
}

// The page covers the whole content component, and its timer runs only while it is shown.
TEST_F (EditorHeader, TheCreditsSpotShowsThePageOverTheCanvasAndItsCloseHidesIt)
{
    auto& e = *editor;
    e.creditsSpot.onClick();
    EXPECT_EQ (e.creditsPage.getParentComponent(), &e.content);
    EXPECT_TRUE (e.creditsPage.isVisible());
    EXPECT_EQ (e.creditsPage.getBounds(), e.content.getLocalBounds());
    EXPECT_TRUE (e.creditsPage.isTimerRunning());

    e.creditsPage.onClose();
    EXPECT_FALSE (e.creditsPage.isVisible());
    EXPECT_FALSE (e.creditsPage.isTimerRunning());

    // A second opening comes back to the same page.
    e.openCredits();
    EXPECT_TRUE (e.creditsPage.isVisible());
    // The last child is the one painted in front, so the page lies over the keys and panels.
    EXPECT_EQ (e.content.getIndexOfChildComponent (&e.creditsPage), e.content.getNumChildComponents() - 1);
}

// The editor titles its credits page: the wordmark and the product line say ORUK QUARIN,
// and the page's faint texts (THANK YOU, the group headings, the footer) read at 4.5:1.
TEST_F (EditorHeader, TheCreditsPageIsTitledByTheEditorAndItsFaintTextsRead)
{
    editor->openCredits();
    auto& page = editor->creditsPage;
    EXPECT_EQ (page.title, "ORUK QUARIN");
    // Guards the index used on the next line.
    ASSERT_GT (page.items.size(), 3u);
    EXPECT_TRUE (page.items[2].text.startsWith ("ORUK QUARIN ")) << page.items[2].text;

    // The timer is stopped first, so it cannot move the time set by hand below.
    page.stopTimer();
    page.time = 30.0f; // long after the fade-in
    juce::Image image (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
    {
        // The block ends the drawing before the pixels are read.
        juce::Graphics g (image);
        page.paint (g);
    }
    // Takes the area's top left pixel as the ground and returns the strongest contrast of any
    // pixel against it. The edges of letters are blended with the ground, so the strongest pixel
    // stands for the text's own colour. The corner must therefore be free of text.
    const auto contrastIn = [&image] (juce::Rectangle<int> area) {
        // Keeps every pixel read inside the image.
        area = area.getIntersection (image.getBounds());
        const auto ground = image.getPixelAt (area.getX(), area.getY());
        // 1 is the contrast of a colour with itself, so an area without any text gives 1 and
        // fails.
        double best = 1.0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                best = std::max (best, (double) oruk::legible::contrast (image.getPixelAt (x, y), ground));
        return best;
    };
    int checked = 0;
    for (const auto& item : page.items)
    {
        if (item.style != oruk::thanks::Page::Style::label)
            continue;
        SCOPED_TRACE (item.text);
        // Items are placed on the full length of the page, so the scroll is taken off: an item at
        // 500 with a scroll of 120 is painted at 380.
        const auto box = juce::Rectangle<float> (item.x, item.y - page.scroll, item.w, item.h).toNearestInt();
        // Items scrolled partly or wholly out of the image cannot be measured and are passed over.
        if (! image.getBounds().contains (box))
            continue;
        EXPECT_GE (contrastIn (box), 4.5);
        ++checked;
    }
    // Without this the test would pass when every label had been skipped.
    EXPECT_GT (checked, 0);
    // The strip starts 24 px above the bottom edge and is 16 px high, so it ends 8 px short of it.
    EXPECT_GE (contrastIn ({ 0, page.getHeight() - 24, page.getWidth(), 16 }), 4.5) << "the footer";
}

TEST_F (EditorHeader, UndoAndRedoKeysStepTheOneHistoryAndSayNothing)
{
    // With an empty history both keys must do nothing, and do it silently.
    processor.undoManager.clearUndoHistory();
    editor->say ({});
    const auto before = plainValues (processor);
    editor->undoKey.onClick();
    editor->redoKey.onClick();
    EXPECT_EQ (plainValues (processor), before);
    EXPECT_TRUE (editor->getStatus().isEmpty());

    auto values = before;
    values[pid::form] = 0.77f;
    // All the values are set in one named step, so a single undo takes FORM back and a single redo
    // brings 0.77 again.
    processor.setValues (values, oruk::quarin::ui::HistoryPanel::name ("FORM"));
    editor->undoKey.onClick();
    EXPECT_TRUE (oruk::test::close (plain (pid::form), before[2]));
    editor->redoKey.onClick();
    EXPECT_TRUE (oruk::test::close (plain (pid::form), 0.77f));
    EXPECT_TRUE (editor->getStatus().isEmpty());
}

// Opens each overlay in turn and then the credits, which must leave none of the four behind.
TEST_F (EditorHeader, TheCreditsPageClosesWhateverOverlayIsOpen)
{
    auto& e = *editor;
    // Each row pairs the method that opens an overlay with a test of its pointer. An overlay is
    // open while its pointer is set and closed once it is null.
    const struct
    {
        const char* name;
        void (OrukQuarinEditor::*open)();
        std::function<bool()> isOpen;
    } overlays[] {
        { "RANDOM", &OrukQuarinEditor::toggleRandomDock, [&e] { return e.randomDock != nullptr; } },
        { "RESET", &OrukQuarinEditor::toggleResetPanel, [&e] { return e.resetPanel != nullptr; } },
        { "HISTORY", &OrukQuarinEditor::toggleHistory, [&e] { return e.historyPanel != nullptr; } },
        { "PAD", &OrukQuarinEditor::toggleOrukPad, [&e] { return e.padPanel != nullptr; } },
    };

    for (const auto& overlay : overlays)
    {
        (e.*overlay.open)();
        ASSERT_TRUE (overlay.isOpen()) << overlay.name;
        e.creditsSpot.onClick();
        EXPECT_FALSE (overlay.isOpen()) << overlay.name;
        EXPECT_TRUE (e.creditsPage.isVisible()) << overlay.name;
        // All four are checked and not just the one opened, so no other overlay may have appeared
        // instead.
        EXPECT_TRUE (e.randomDock == nullptr && e.resetPanel == nullptr && e.historyPanel == nullptr
                     && e.padPanel == nullptr);
        // The page is closed again, so the next overlay opens from the same state as the first.
        e.creditsPage.onClose();
        EXPECT_FALSE (e.creditsPage.isVisible());
    }
}

// Taking everything after the last dot for an extension would turn "Pad 2.5" into "Pad 2.quarin"
// and write over another preset. The three files made here stand where such a save would land.
TEST_F (EditorHeader, ADotInATypedNameIsPartOfTheNameAndNeverOverwritesAnotherPreset)
{
    const auto folder = OrukQuarinProcessor::getUserPresetFolder();
    ASSERT_TRUE (folder.createDirectory().wasOk());
    // The presets a careless save could land on.
    for (const auto* name : { "Pad 2.quarin", "Coro v1.quarin", "Mr.quarin" })
        ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("mine"));

    // What was typed, the file it must end up in and the name then held.
    struct Case
    {
        const char* typed;
        const char* file;
        const char* held;
    };
    // The first three rows keep their dots. The fourth already carries the preset extension, which
    // must not be added twice, and in the last ".txt" is taken for an extension and replaced.
    const Case cases[] {
        { "Pad 2.5", "Pad 2.5.quarin", "Pad 2.5" },
        { "Coro v1.2", "Coro v1.2.quarin", "Coro v1.2" },
        { "Mr. Sandman", "Mr. Sandman.quarin", "Mr. Sandman" },
        { "Pad 2.5.quarin", "Pad 2.5.quarin", "Pad 2.5" },
        { "Noche.txt", "Noche.quarin", "Noche" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (editor->writePreset (folder.getChildFile (c.typed))) << c.typed;
        EXPECT_TRUE (folder.getChildFile (c.file).existsAsFile()) << c.typed;
        EXPECT_EQ (processor.held.presetName, c.held) << c.typed;
        EXPECT_EQ (editor->getStatus(), "SAVED  |  " + juce::String (c.held).toUpperCase() + "  |  MY PRESETS");
    }
    // All three still have their first contents, so none of the saves above touched them.
    for (const auto* name : { "Pad 2.quarin", "Coro v1.quarin", "Mr.quarin" })
        EXPECT_EQ (folder.getChildFile (name).loadFileAsString(), "mine") << name;
}

TEST (SaveDialogs, AskBeforeTheyReplaceAFile)
{
    // Presets and voyages are saved through a dialog that must not replace a file unasked.
    using juce::FileBrowserComponent;
    // The flags are a plain constant, so they are checked bit by bit without opening a dialog.
    const int flags = oruk::quarin::edit::kSaveChooserFlags;
    EXPECT_NE (flags & FileBrowserComponent::saveMode, 0);
    EXPECT_NE (flags & FileBrowserComponent::canSelectFiles, 0);
    EXPECT_NE (flags & FileBrowserComponent::warnAboutOverwriting, 0);
    // A save dialog must not be an open dialog at the same time.
    EXPECT_EQ (flags & FileBrowserComponent::openMode, 0);
}

// The dialog asks only about the exact name it returns, while the save may go to another name once
// ".quarin" is in place. replacesUnasked tells when that other file already exists.
TEST (SaveDialogs, AFileTheDialogNeverNamedIsNotReplacedUnasked)
{
    using oruk::quarin::edit::replacesUnasked;
    const auto folder = oruk::test::scratchFolder ("save-unasked");
    ASSERT_TRUE (folder.getChildFile ("Dawn.quarin").replaceWithText ("mine"));
    ASSERT_TRUE (folder.getChildFile ("Dusk.quarin").replaceWithText ("mine"));

    // The dialog answered with a name whose ".quarin" file is already there: ask first.
    EXPECT_TRUE (replacesUnasked (folder.getChildFile ("Dawn"), "quarin"));
    // ".txt" gives way to ".quarin", so the save would land on Dusk.quarin, which the dialog did
    // not mention.
    EXPECT_TRUE (replacesUnasked (folder.getChildFile ("Dusk.txt"), "quarin"));
    // The dialog itself asked about the very file, or nothing is there to lose.
    EXPECT_FALSE (replacesUnasked (folder.getChildFile ("Dawn.quarin"), "quarin"));
    // Noon.quarin does not exist, so there is nothing to ask about.
    EXPECT_FALSE (replacesUnasked (folder.getChildFile ("Noon"), "quarin"));
    // The ".5" belongs to the name, so the target is Dawn.5.quarin and the existing Dawn.quarin is
    // not in danger.
    EXPECT_FALSE (replacesUnasked (folder.getChildFile ("Dawn.5"), "quarin"));
    // A cancelled dialog gives an empty file, and nothing is replaced.
    EXPECT_FALSE (replacesUnasked (juce::File(), "quarin"));
}
