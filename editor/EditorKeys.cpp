// Keyboard shortcuts (the Escape chain, undo and redo) and sound files dropped on LA VOZ.

#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

namespace pid = oruk::quarin::pid;

namespace
{
/** The LOAD key's pattern list without its stars, as File::hasFileExtension reads it. */
juce::String soundExtensions()
{
    // Leaves ".wav;.aif;" and so on. The comparison ignores case, so a name ending in .WAV matches
    // too.
    return juce::String ("*.wav;*.aif;*.aiff;*.flac;*.mp3;*.ogg;*.caf").removeCharacters ("*");
}

// Judges a path by its extension alone; the file is not opened here.
bool isSoundFile (const juce::String& path)
{
    // A drop delivers absolute paths; anything else names no file here.
    if (! juce::File::isAbsolutePath (path))
        return false;
    return juce::File (path).hasFileExtension (soundExtensions());
}

// Expects a lower-case letter. Code 90, a capital Z, is lowered to 122 and matches 'z'; codes
// outside 0 to 255 are turned away before the conversion.
bool isLetter (const juce::KeyPress& key, char letter)
{
    const int code = key.getKeyCode();
    if (code == letter)
        return true;
    return code >= 0 && code <= 255 && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == letter;
}
} // namespace

// Returns true for a key it has used and false to let the key travel on, as Escape with a modifier
// does.
bool OrukQuarinEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
            return false;

        // One thing per press, innermost first.
        if (processor.midiMap->learnTarget.load() >= 0)
        {
            // Learning comes first in the chain, so cancelling it leaves an open panel as it is;
            // the next Escape closes that.
            processor.midiMap->learnTarget.exchange (-1);
            say ("MIDI LEARN CANCELLED");
        }
        else if (randomDock != nullptr)
            toggleRandomDock();
        else if (resetPanel != nullptr)
            toggleResetPanel();
        else if (padPanel != nullptr)
            toggleOrukPad();
        else if (historyPanel != nullptr)
            toggleHistory();
        else if (creditsPage.isVisible())
            closeCredits();
        else if (const int take = processor.engine.takeState.load(); take == 1 || take == 2)
            processor.toggleRecording();
        else if (processor.rawValues[pid::hold]->load() > 0.5f)
        {
            processor.toggleHold();
            say ("HOLD  |  LET GO");
        }
        else if (processor.pad->isOn() && (processor.pad->isDriveOn() || processor.pad->isHold()))
        {
            processor.pad->setDrive (false);
            processor.pad->setHold (false);
            say ("WXYZ  |  DRIVE AND HOLD OFF");
        }
        // A plain Escape counts as used even when no branch above applied.
        return true;
    }

    // The flags are compared for equality, so an extra modifier defeats a match. That keeps
    // command+shift+Z out of the undo test and lets it reach redo.
    const int flags = mods.getRawFlags();
    const int command = juce::ModifierKeys::commandModifier;
    const int shift = juce::ModifierKeys::shiftModifier;

    if (isLetter (key, 'z') && flags == command)
    {
        processor.undoManager.undo();
        return true;
    }
    if ((isLetter (key, 'z') && flags == (command | shift)) || (isLetter (key, 'y') && flags == command))
    {
        processor.undoManager.redo();
        return true;
    }
    return false;
}

bool OrukQuarinEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One sound file among those dragged is enough. filesDropped uses the same test, so an
    // accepted drag has something to load.
    for (const auto& path : files)
        if (isSoundFile (path))
            return true;
    return false;
}

void OrukQuarinEditor::fileDragEnter (const juce::StringArray&, int, int)
{
    dropHover = true;
    content.repaint();
}

void OrukQuarinEditor::fileDragExit (const juce::StringArray&)
{
    dropHover = false;
    content.repaint();
}

void OrukQuarinEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // A drag ends in a drop or an exit, so the hover mark is cleared in both places.
    dropHover = false;
    content.repaint();

    for (const auto& path : files)
    {
        if (isSoundFile (path))
        {
            // Only the first sound file in the list is loaded; the others are ignored.
            processor.loadSample (juce::File (path));
            return;
        }
    }
}
