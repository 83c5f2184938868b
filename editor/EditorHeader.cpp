// Header keys, the preset menu and arrows, saving a user preset, and the credits page.

#include "editor/OrukQuarinEditor.h"
#include "editor/SaveName.h"
#include "model/FactoryPresets.h"
#include "model/FileWrite.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

namespace pid = oruk::quarin::pid;

namespace
{
// Builds the status line that stepPreset and presetChosen hand to say after a factory preset has
// loaded. The closing words hold because a preset load is one undo step.
juce::String presetSaid (const juce::String& name)
{
    return "PRESET  |  " + name.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD";
}
} // namespace

// Wires each header key to an editor method through onClick. The lambdas capture this without a
// check, which works because the keys are members of the editor and cannot outlive it.
void OrukQuarinEditor::setUpHeaderKeys()
{
    creditsSpot.onClick = [this] { openCredits(); };
    creditsPage.onClose = [this] { closeCredits(); };
    // The wordmark and the product line name the instrument.
    creditsPage.title = processor.getName();

    prevPresetKey.getProperties().set ("style", "icon");
    nextPresetKey.getProperties().set ("style", "icon");
    content.addAndMakeVisible (prevPresetKey);
    content.addAndMakeVisible (nextPresetKey);
    prevPresetKey.setTooltip ("The previous preset (one undo step)");
    nextPresetKey.setTooltip ("The next preset (one undo step)");
    prevPresetKey.onClick = [this] { stepPreset (-1); };
    nextPresetKey.onClick = [this] { stepPreset (+1); };

    presetsKey.getProperties().set ("style", "preset");
    // The two escapes are the UTF-8 bytes of the accented capital A, hence fromUTF8. A hex escape
    // swallows any hex digits that follow it, so the letter after the second one matters: N is no
    // hex digit and ends it.
    presetsKey.setTooltip (juce::String::fromUTF8 (
        "PRESETS: click for the list: \xc3\x81NGELES, VOCES, IGLESIAS, CIELO, NOCHE, TU VOZ. A preset is one undo step "
        "(UNDO brings back what you had); it never changes your sample, its ROOT or HOLD"));
    presetsKey.onClick = [this] { showPresetMenu(); };
    content.addAndMakeVisible (presetsKey);

    saveKey.setTooltip ("SAVE these settings as one of MY PRESETS (Music / Brisfold / ORUK QUARIN / Presets)");
    saveKey.onClick = [this] { savePreset(); };
    content.addAndMakeVisible (saveKey);

    midiKey.setTooltip ("MIDI: what your controller is linked to. Right-click any knob, switch or fader > MIDI LEARN; "
                        "PROGRAM CHANGE picks a preset");
    midiKey.onClick = [this] { showMidiLinks(); };
    content.addAndMakeVisible (midiKey);

    // mouseDown looks for this property on the clicked component and its parents, and opens the
    // MIDI-learn menu with the number it finds. The builders for knobs, switches and choices store
    // a parameter index here; these three keys carry fixed numbers of their own.
    randomKey.getProperties().set ("midiTarget", 100000);
    nextPresetKey.getProperties().set ("midiTarget", 100001);
    prevPresetKey.getProperties().set ("midiTarget", 100002);

    // The casts give the braced list a single element type, which the range-for needs to deduce
    // it.
    for (juce::Component* key : { (juce::Component*) &randomKey, (juce::Component*) &undoKey,
                                  (juce::Component*) &redoKey, (juce::Component*) &historyKey,
                                  (juce::Component*) &resetKey, (juce::Component*) &padKey })
        content.addAndMakeVisible (key);

    padKey.onClick = [this] { toggleOrukPad(); };
    resetKey.onClick = [this] { toggleResetPanel(); };
    randomKey.onClick = [this] { toggleRandomDock(); };
    undoKey.onClick = [this] {
        processor.undoManager.undo();
        vaivenPanel.vaivenStrip.repaint();
    };
    redoKey.onClick = [this] {
        processor.undoManager.redo();
        vaivenPanel.vaivenStrip.repaint();
    };
    historyKey.onClick = [this] { toggleHistory(); };

    viewKey.setTooltip (viewTip());
    viewKey.onClick = [this] { showViewMenu(); };
    content.addAndMakeVisible (viewKey);
}

//==============================================================================
void OrukQuarinEditor::stepPreset (int step)
{
    // An empty list must leave here, because the wrap below takes remainders by n.
    const int n = (int) oruk::quarin::getFactoryPresets().size();
    if (n <= 0)
        return;
    // The held index can come from a stored state; keep the arithmetic inside the list.
    const int index = (((step + n + processor.getCurrentProgram()) % n) + n) % n;
    // The message is built after the load, so it shows the name the processor holds by then.
    processor.loadFactoryPreset (index);
    say (presetSaid (processor.held.presetName));
}

// Builds the menu and fills userFiles along with it. The item numbers of the user presets are
// positions in that array, so the caller has to hand the same array on to presetChosen.
juce::PopupMenu OrukQuarinEditor::makePresetMenu (juce::Array<juce::File>& userFiles)
{
    juce::PopupMenu menu;
    const auto& presets = oruk::quarin::getFactoryPresets();
    const int current = processor.getCurrentProgram();
    const auto& heldName = processor.held.presetName;

    // Columns break between banks (the toolkit would split a bank anywhere): a bank goes to
    // a new column when the rest would not fit, and one longer than a column repeats its
    // heading where it goes on.
    const int rowsPerColumn = presetMenuRows();
    int rows = 0;
    for (int i = 0; i < (int) presets.size(); ++i)
    {
        const auto& preset = presets[(size_t) i];
        if (i == 0 || preset.bank != presets[(size_t) i - 1].bank)
        {
            // Counts the heading as one row, then the run of presets that share this bank. With 20
            // rows to a column and 15 used, a bank of six needs 7 rows; 22 is too many, so it
            // starts a new column. The test for rows above zero keeps a bank longer than a column
            // from leaving an empty column in front of it.
            int bankRows = 1;
            for (int k = i; k < (int) presets.size() && presets[(size_t) k].bank == preset.bank; ++k)
                ++bankRows;
            if (rows > 0 && rows + bankRows > rowsPerColumn)
            {
                menu.addColumnBreak();
                rows = 0;
            }
            menu.addSectionHeader (preset.bank);
            ++rows;
        }
        else if (rows >= rowsPerColumn)
        {
            // Reached only inside a bank whose column is full. The repeated heading takes the
            // first row of the new column, so counting resumes at 1, not 0.
            menu.addColumnBreak();
            menu.addSectionHeader (preset.bank);
            rows = 1;
        }
        // Numbers start at 1 because the menu reports 0 when it is dismissed. Numbers from 1000 up
        // belong to user presets, so the factory list must stay below 1000 entries. The tick needs
        // the name to match as well as the index: a loaded or saved user preset changes the held
        // name, and the factory entry then loses its tick.
        menu.addItem (i + 1, preset.name, true, i == current && heldName == preset.name);
        ++rows;
    }

    userFiles.clear();
    const auto folder = OrukQuarinProcessor::getUserPresetFolder();
    if (folder.isDirectory())
        userFiles = folder.findChildFiles (juce::File::findFiles, false, "*.quarin");

    if (! userFiles.isEmpty())
    {
        juce::PopupMenu mine;
        for (int j = 0; j < userFiles.size(); ++j)
            mine.addItem (1000 + j, userFiles[j].getFileNameWithoutExtension(), true, false);
        menu.addSubMenu ("MY PRESETS", mine);
    }
    return menu;
}

// Works out how many menu rows fit on the screen, from the look-and-feel's item height and the
// scale at which the key is shown. A height of 24 at scale 1.5 gives 36 per row; on a screen of
// 1080, less the 60 kept back, 28 rows fit. The result never drops below 8.
int OrukQuarinEditor::presetMenuRows()
{
    int width = 0, rowHeight = 0;
    lookAndFeel.getIdealPopupMenuItemSizeWithOptions ("A", false, -1, width, rowHeight,
                                                      juce::PopupMenu::Options().withTargetComponent (&presetsKey));
    const float scale = juce::Component::getApproximateScaleFactorForComponent (&presetsKey);
    auto screen = oruk::fit::freeArea (this).getHeight();
    if (screen <= 0)
        screen = 1080;
    // An unusable scale counts as 1, and a row is at least one pixel high, so the division below
    // cannot be by zero.
    const float row = std::max (1.0f, (float) rowHeight * (std::isfinite (scale) && scale > 0.0f ? scale : 1.0f));
    return std::max (8, (int) (((float) screen - 60.0f) / row));
}

void OrukQuarinEditor::showPresetMenu()
{
    juce::Array<juce::File> files;
    auto menu = makePresetMenu (files);
    // The menu returns at once and answers later, when the editor may already be closed. The
    // callback therefore holds a safe pointer and its own copy of the file list.
    juce::Component::SafePointer<OrukQuarinEditor> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetsKey),
                        [safe, files] (int result) {
                            if (safe != nullptr)
                                safe->presetChosen (result, files);
                        });
}

void OrukQuarinEditor::presetChosen (int result, const juce::Array<juce::File>& userFiles)
{
    if (result <= 0)
        return;

    if (result < 1000)
    {
        processor.loadFactoryPreset (result - 1);
        say (presetSaid (processor.held.presetName));
        return;
    }

    // Undoes the offset makePresetMenu added: 1002 is the third file.
    const int j = result - 1000;
    if (j < userFiles.size())
        loadUserPreset (userFiles[j]);
}

void OrukQuarinEditor::loadUserPreset (const juce::File& file)
{
    // A file that yields no values ends the load here, before any parameter or held field has
    // changed.
    auto read = processor.filePresetValues (file);
    if (! read.has_value())
        return;

    auto values = *read;
    auto live = [this] (int i) {
        auto* p = processor.params[(size_t) i];
        return p->convertFrom0to1 (p->getValue());
    };
    // A preset brings a sound, not the player's set-up: ROOT, HOLD, VAIVÉN, TEMPO, PAD and
    // MIX LOCK stay, and with MIX LOCK on the levels stay too.
    values[pid::root] = live (pid::root);
    // This loop and the one below run over index ranges, so they depend on the order of the
    // parameter table. A parameter inserted between hold and mixLock would also keep its live
    // value when a user preset loads.
    for (int i = pid::hold; i <= pid::mixLock; ++i)
        values[(size_t) i] = live (i);
    if (live (pid::mixLock) >= 0.5f)
        for (int i = pid::luzLevel; i <= pid::output; ++i)
            values[(size_t) i] = live (i);

    // Copied before the held fields change, because addHeldStep is given the state from before
    // this load.
    const auto previous = processor.held;
    const auto name = file.getFileNameWithoutExtension();
    processor.setValues (values, oruk::quarin::ui::HistoryPanel::name ("PRESET  " + name));
    processor.held.presetName = name;
    processor.held.factory = 0;
    processor.addHeldStep (previous);

    processor.beforeRoll.reset();
    processor.atOriginal = false;
    processor.rollBase.reset();

    say ("PRESET  |  " + name.toUpperCase());
}

//==============================================================================
void OrukQuarinEditor::savePreset()
{
    const auto folder = OrukQuarinProcessor::getUserPresetFolder();
    if (! folder.isDirectory())
        folder.createDirectory();

    // The chooser is a member because it has to stay alive while its window is open; a local one
    // would be destroyed as soon as this method returns.
    fileChooser = std::make_unique<juce::FileChooser> ("Save these settings",
                                                       folder.getChildFile (processor.held.presetName + ".quarin"),
                                                       "*.quarin", true);
    juce::Component::SafePointer<OrukQuarinEditor> safe (this);
    fileChooser->launchAsync (oruk::quarin::edit::kSaveChooserFlags,
                              [safe] (const juce::FileChooser& chooser) {
                                  if (safe == nullptr)
                                      return;
                                  const auto chosen = chooser.getResult();
                                  // The write sits in a callback of its own and checks the editor
                                  // again, in case the editor has gone by the time it runs.
                                  oruk::quarin::edit::saveAsking (safe.getComponent(), chosen, "quarin", [safe, chosen] {
                                      if (safe != nullptr)
                                          safe->writePreset (chosen);
                                  });
                              });
}

// Writes the current settings under the chosen name and reports the outcome. An empty path, as a
// cancelled chooser gives, returns false without a message.
bool OrukQuarinEditor::writePreset (const juce::File& chosen)
{
    if (chosen.getFullPathName().isEmpty())
        return false;
    const auto file = oruk::quarin::edit::savedAs (chosen, "quarin");
    if (file.getFullPathName().isEmpty())
        return false;

    const auto previous = processor.held;
    const auto name = file.getFileNameWithoutExtension();
    // The new name is set before makeStateTree runs, so whatever the tree takes from the held
    // fields is already up to date.
    processor.held.presetName = name;

    const auto tree = processor.makeStateTree();
    std::unique_ptr<juce::XmlElement> xml;
    if (tree.isValid())
        xml = tree.createXml();

    // A tree that gave no XML becomes an ordinary failure, so both cases share the rollback below,
    // which puts the old held fields back.
    const auto written = xml != nullptr ? oruk::quarin::writeWholeFile (file, *xml)
                                        : juce::Result::fail ("THE SETTINGS CANNOT BE WRITTEN AS XML");
    if (written.failed())
    {
        processor.held = previous;
        say ("MY PRESETS  |  " + name.toUpperCase() + " NOT SAVED: " + written.getErrorMessage());
        return false;
    }

    say ("SAVED  |  " + name.toUpperCase() + "  |  MY PRESETS");
    return true;
}

//==============================================================================
void OrukQuarinEditor::openCredits()
{
    // The page covers everything; nothing stays open beneath it.
    if (randomDock != nullptr)
        toggleRandomDock();
    // The toggles work as close calls here, since each one runs only while its panel exists.
    if (resetPanel != nullptr)
        toggleResetPanel();
    if (historyPanel != nullptr)
        toggleHistory();
    if (padPanel != nullptr)
        toggleOrukPad();

    creditsPage.showOver (content);
}

void OrukQuarinEditor::closeCredits()
{
    // Hiding a component does not stop its timer, so it is stopped by hand. The editor then takes
    // the keyboard focus back so that keyPressed receives the shortcuts again.
    creditsPage.stopTimer();
    creditsPage.setVisible (false);
    if (isShowing())
        grabKeyboardFocus();
}
