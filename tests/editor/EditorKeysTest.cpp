// The Escape chain, the undo and redo keys, and sound files dropped on the editor.

#include "tests/editor/OpenEditor.h"
#include "support/Scratch.h"
#include "model/ParamIndex.h"

namespace pid = oruk::quarin::pid;

namespace
{
using juce::KeyPress;
using juce::ModifierKeys;

// On macOS JUCE's command modifier is the Command key; on Windows and Linux it is the same flag as
// Ctrl. Kept as plain ints so that combinations can be built with |, as in kCommand | kShift.
constexpr int kCommand = ModifierKeys::commandModifier;
constexpr int kShift = ModifierKeys::shiftModifier;
constexpr int kAlt = ModifierKeys::altModifier;

KeyPress escape (int mods = 0) { return KeyPress (KeyPress::escapeKey, ModifierKeys (mods), 0); }

// Starts each key test with a clean undo history, an empty status line and no stray pending
// parameter change. That lets a test read undoSteps() and getStatus() as the effect of its own key
// presses.
class Keys : public oruk::test::OpenEditor
{
protected:
    void SetUp() override
    {
        OpenEditor::SetUp();
        // copyState() flushes pending parameter values into the state tree, and that flush can
        // itself be recorded as undoable. It has to come before the history is cleared, or a late
        // flush would turn up as an extra step.
        processor.apvts.copyState();
        processor.undoManager.clearUndoHistory();
        editor->say ({});
    }

    void TearDown() override
    {
        // -1 means that no parameter is waiting for a MIDI controller. Tests that arm a learn are
        // disarmed here, before the base fixture is taken down.
        processor.midiMap->learnTarget.store (-1);
        OpenEditor::TearDown();
    }

    // Calls the handler directly, so no test depends on window focus. The result tells whether the
    // editor used the key; false passes it on to whoever holds the editor.
    bool press (const KeyPress& key) { return editor->keyPressed (key); }
    // Counts transactions that can still be undone, not the single actions inside them; undone
    // steps waiting for redo are not counted.
    int undoSteps() const { return processor.undoManager.getUndoDescriptions().size(); }

    /** Moves ATTACK as one named step, so there is something to undo. */
    void oneStep (float attack)
    {
        // The order makes the step: open a transaction, change the parameter, then flush it into
        // the tree at once. Without the flush the change would wait for the state's own timer, and
        // two calls in a row could end up in one transaction.
        processor.undoManager.beginNewTransaction ("STEP");
        set (pid::attack, attack);
        processor.apvts.copyState();
    }
};

// Adds a scratch folder and two file makers to the key fixture, one for real sound and one for
// plain text, so a test can make a file's name and its content disagree.
class Drops : public Keys
{
protected:
    void SetUp() override
    {
        Keys::SetUp();
        dir = oruk::test::scratchFolder ("drops");
    }
    void TearDown() override
    {
        Keys::TearDown();
        dir.deleteRecursively();
    }

    // Writes a mono 16-bit file at 44100 Hz, so frames / 44100 is its length in seconds: the
    // default 4410 gives 0.1 s. The content is a half-scale sine with a period of about 126
    // frames, near 351 Hz. Returns the full path, the form in which drops are delivered.
    juce::String wav (const juce::String& name, int frames = 4410)
    {
        auto file = dir.getChildFile (name);
        juce::WavAudioFormat format;
        std::unique_ptr<juce::OutputStream> out (file.createOutputStream().release());
        EXPECT_NE (out, nullptr);
        // The writer takes the stream as a raw pointer, and takes ownership only if it is created.
        // Until that is known, out still holds the stream.
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (out.get(), 44100.0, 1, 16, {}, 0));
        EXPECT_NE (writer, nullptr);
        out.release(); // the writer owns the stream now
        juce::AudioBuffer<float> buffer (1, frames);
        for (int i = 0; i < frames; ++i)
            buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));
        writer->writeFromAudioSampleBuffer (buffer, 0, frames);
        // The writer is destroyed as the function returns, which completes the WAV header and
        // closes the file, so the caller gets the path of a finished file.
        return file.getFullPathName();
    }

    // The name is used as given, whatever the content, so this can also make a file with a sound
    // extension that holds no sound.
    juce::String text (const juce::String& name, const juce::String& content = "not sound")
    {
        auto file = dir.getChildFile (name);
        file.replaceWithText (content);
        return file.getFullPathName();
    }

    juce::File dir;
};
} // namespace

TEST_F (Keys, EscapeCancelsAnArmedLearnBeforeClosingTheOpenDock)
{
    editor->toggleRandomDock();
    ASSERT_NE (editor->randomDock, nullptr);
    // learnTarget holds the index of the parameter being learnt; which one it is does not matter
    // here.
    processor.midiMap->learnTarget.store (pid::tint);

    EXPECT_TRUE (press (escape()));
    EXPECT_EQ (processor.midiMap->learnTarget.load(), -1);
    EXPECT_EQ (editor->getStatus(), "MIDI LEARN CANCELLED");
    EXPECT_NE (editor->randomDock, nullptr);

    // With nothing armed any more, the same key now reaches the dock. One press deals with one
    // thing.
    EXPECT_TRUE (press (escape()));
    settle();
    EXPECT_EQ (editor->randomDock, nullptr);
}

TEST_F (Keys, EscapeClosesTheOneOpenOverlayAndNothingBehindIt)
{
    set (pid::hold, 1.0f); // HOLD stays on while an overlay closes
    processor.apvts.copyState();
    processor.undoManager.clearUndoHistory();

    // Each row pairs the toggle that opens an overlay with a test of the pointer that is non-null
    // while it is open, so one loop can run the same check on all four.
    const struct
    {
        const char* name;
        void (OrukQuarinEditor::*toggle)();
        std::function<bool (OrukQuarinEditor&)> open;
    } overlays[] {
        { "RANDOM", &OrukQuarinEditor::toggleRandomDock, [] (OrukQuarinEditor& e) { return e.randomDock != nullptr; } },
        { "RESET", &OrukQuarinEditor::toggleResetPanel, [] (OrukQuarinEditor& e) { return e.resetPanel != nullptr; } },
        { "PAD", &OrukQuarinEditor::toggleOrukPad, [] (OrukQuarinEditor& e) { return e.padPanel != nullptr; } },
        { "HISTORY", &OrukQuarinEditor::toggleHistory, [] (OrukQuarinEditor& e) { return e.historyPanel != nullptr; } },
    };
    for (const auto& o : overlays)
    {
        SCOPED_TRACE (o.name);
        (editor.get()->*o.toggle)();
        settle();
        // Stops the test if the overlay never opened; otherwise the check after Escape would pass
        // without anything having been closed.
        ASSERT_TRUE (o.open (*editor));
        EXPECT_TRUE (press (escape()));
        settle();
        EXPECT_FALSE (o.open (*editor));
        // HOLD is what Escape would turn off if the press fell through the overlay, so its staying
        // on shows that the press ended there.
        EXPECT_GT (plain (pid::hold), 0.5f);
    }
    // HOLD's own change was flushed and cleared before the loop, so zero means that four openings
    // and closings left nothing to undo.
    EXPECT_EQ (undoSteps(), 0);
}

TEST_F (Keys, EscapeHidesTheCreditsPageBeforeTouchingHold)
{
    set (pid::hold, 1.0f);
    editor->openCredits();
    ASSERT_TRUE (editor->creditsPage.isVisible());

    EXPECT_TRUE (press (escape()));
    EXPECT_FALSE (editor->creditsPage.isVisible());
    EXPECT_GT (plain (pid::hold), 0.5f);
}

TEST_F (Keys, EscapeLetsAWaitingTakeGoAndStopsARunningOne)
{
    set (pid::hold, 1.0f);
    processor.toggleRecording();
    ASSERT_EQ (processor.engine.takeState.load(), 1);

    // State 1 is a take that is armed but not yet recording. Escape drops it back to 0 at once,
    // and HOLD, further down the chain, is not touched.
    EXPECT_TRUE (press (escape()));
    EXPECT_EQ (processor.engine.takeState.load(), 0);
    EXPECT_EQ (editor->getStatus(), "REC IN  |  LET GO  |  NOTHING WAS RECORDED");
    EXPECT_GT (plain (pid::hold), 0.5f);

    // A take that is recording is asked to stop; the processor then keeps it.
    processor.engine.takeState.store (2);
    // Cleared first, so that a true value after the press can only come from Escape. The running
    // state is set by hand, with no audio processed.
    processor.engine.takeStop.store (false);
    EXPECT_TRUE (press (escape()));
    EXPECT_TRUE (processor.engine.takeStop.load());
    EXPECT_GT (plain (pid::hold), 0.5f);
    // The state was forced rather than reached, so it is put back by hand before the teardown.
    processor.engine.takeState.store (0);
    processor.engine.takeStop.store (false);
}

TEST_F (Keys, EscapeTurnsHoldOffAsOneStepThenStopsThePadsMotion)
{
    set (pid::hold, 1.0f);
    processor.pad->set ("on", true);
    processor.pad->set ("drive", true);
    processor.pad->set ("hold", true);
    // Flushes and clears after the setup, so the single step counted below is the one made by
    // Escape.
    processor.apvts.copyState();
    processor.undoManager.clearUndoHistory();

    EXPECT_TRUE (press (escape()));
    EXPECT_LT (plain (pid::hold), 0.5f);
    EXPECT_EQ (editor->getStatus(), "HOLD  |  LET GO");
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_TRUE (lastStep().startsWith ("HOLD"));
    // The pad is still driving after the first press: HOLD comes before it in the chain and uses
    // up that press.
    EXPECT_TRUE (processor.pad->isDriveOn());

    // One press turns off both of the pad's flags, drive and hold.
    EXPECT_TRUE (press (escape()));
    EXPECT_FALSE (processor.pad->isDriveOn());
    EXPECT_FALSE (processor.pad->isHold());
    EXPECT_EQ (editor->getStatus(), "WXYZ  |  DRIVE AND HOLD OFF");
}

TEST_F (Keys, EscapeWithNothingToUndoIsUsedAndChangesNothing)
{
    // The pad is off: its drive flag is left alone.
    processor.pad->set ("on", false);
    processor.pad->set ("drive", true);
    processor.undoManager.clearUndoHistory();
    // A snapshot of the plain parameter values taken before the press; comparing it whole catches
    // a change to a parameter that the test does not name.
    const auto before = oruk::test::plainValues (processor);

    EXPECT_TRUE (press (escape()));
    EXPECT_TRUE (processor.pad->isDriveOn());
    EXPECT_TRUE (editor->getStatus().isEmpty());
    EXPECT_EQ (oruk::test::plainValues (processor), before);
    EXPECT_EQ (undoSteps(), 0);
}

TEST_F (Keys, EscapeWithAModifierIsLeftToTheShell)
{
    // HOLD on and an armed learn are both things that a bare Escape acts on, so their staying as
    // they are shows that the modified key was ignored and not merely without work.
    set (pid::hold, 1.0f);
    processor.midiMap->learnTarget.store (pid::voices);
    for (const int mods : { kShift, (int) ModifierKeys::ctrlModifier, kAlt, kCommand })
    {
        EXPECT_FALSE (press (escape (mods))) << mods;
        EXPECT_EQ (processor.midiMap->learnTarget.load(), (int) pid::voices);
    }
    EXPECT_GT (plain (pid::hold), 0.5f);
}

TEST_F (Keys, CommandZUndoesAndItsPartnersRedo)
{
    // Traced: start, 2, 4. The first undo gives 2 and the second gives the start value, checked
    // only as not being 2. Redo with Shift gives 2 again, and redo with Y gives 4. Both letter
    // cases are pressed, since the key code can arrive as either.
    oneStep (2.0f);
    oneStep (4.0f);
    ASSERT_EQ (undoSteps(), 2);

    EXPECT_TRUE (press (KeyPress ('Z', ModifierKeys (kCommand), 0))); // upper-case key code
    EXPECT_TRUE (oruk::test::close (plain (pid::attack), 2.0f));
    EXPECT_TRUE (press (KeyPress ('z', ModifierKeys (kCommand), 0)));
    EXPECT_FALSE (oruk::test::close (plain (pid::attack), 2.0f));

    EXPECT_TRUE (press (KeyPress ('z', ModifierKeys (kCommand | kShift), 0)));
    EXPECT_TRUE (oruk::test::close (plain (pid::attack), 2.0f));
    EXPECT_TRUE (press (KeyPress ('Y', ModifierKeys (kCommand), 0)));
    EXPECT_TRUE (oruk::test::close (plain (pid::attack), 4.0f));

    // Nothing left to redo: the key is still used and nothing is said.
    EXPECT_TRUE (press (KeyPress ('y', ModifierKeys (kCommand), 0)));
    EXPECT_TRUE (oruk::test::close (plain (pid::attack), 4.0f));
    EXPECT_TRUE (editor->getStatus().isEmpty());
}

TEST_F (Keys, OtherCombinationsAreNotUsed)
{
    // Two steps give a wrongly accepted undo something to do: ATTACK would leave 4 and the count
    // would fall to 1. There is nothing to redo, so a wrongly accepted Y would show only in the
    // returned value.
    oneStep (2.0f);
    oneStep (4.0f);
    const KeyPress unused[] {
        KeyPress ('z', ModifierKeys (kCommand | kAlt), 0),
        KeyPress ('y', ModifierKeys (kCommand | kShift), 0),
        KeyPress ('z', ModifierKeys (0), 0),
        KeyPress ('z', ModifierKeys (kShift), 0),
        KeyPress ('x', ModifierKeys (kCommand), 0),
        KeyPress (KeyPress::returnKey, ModifierKeys (0), 0),
    };
    for (const auto& key : unused)
        EXPECT_FALSE (press (key)) << key.getTextDescription();
    EXPECT_TRUE (oruk::test::close (plain (pid::attack), 4.0f));
    EXPECT_EQ (undoSteps(), 2);
}

TEST_F (Drops, OnlySoundFilesInterestTheEditor)
{
    EXPECT_FALSE (editor->isInterestedInFileDrag ({}));
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ text ("notes.txt") }));
    // A file called just "wav" has no extension, so it does not count as sound.
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ text ("song.mid"), text ("wav") }));
    // A relative path is turned down even though its extension fits.
    EXPECT_FALSE (editor->isInterestedInFileDrag ({ "relative/Pad.wav" }));
    // Only notes.txt is created; the sound paths are merely built and never written. Interest
    // therefore goes by name alone, in either letter case, and one sound file among others is
    // enough.
    for (const auto* name : { "a.wav", "b.AIF", "c.aiff", "d.flac", "e.mp3", "f.ogg", "g.Caf" })
        EXPECT_TRUE (editor->isInterestedInFileDrag ({ text ("notes.txt"), dir.getChildFile (name).getFullPathName() }))
            << name;
}

TEST_F (Drops, DraggingOverOutlinesLaVozUntilTheDragLeavesOrDrops)
{
    EXPECT_FALSE (editor->dropHover);
    editor->fileDragEnter ({ wav ("a.wav") }, 10, 10);
    EXPECT_TRUE (editor->dropHover);
    editor->fileDragExit ({});
    EXPECT_FALSE (editor->dropHover);
    // Enters again so that the drop starts with the outline on. The dropped file is no sound,
    // which shows that the outline goes away even when nothing is loaded.
    editor->fileDragEnter ({ wav ("a.wav") }, 10, 10);
    editor->filesDropped ({ text ("notes.txt") }, 10, 10);
    EXPECT_FALSE (editor->dropHover);
}

TEST_F (Drops, TheFirstSoundFileOfADropBecomesLaVozsSample)
{
    const auto notes = text ("notes.txt");
    // The lengths differ, 44100 frames for 1.0 s against 22050 for 0.5 s, so the sample count
    // alone tells which file was loaded. The text file comes first in the drop and has to be
    // passed over.
    const auto pad = wav ("Pad.WAV", 44100);
    const auto pad2 = wav ("pad2.wav", 22050);

    editor->filesDropped ({ notes, pad, pad2 }, 0, 0);
    ASSERT_NE (processor.sample, nullptr);
    EXPECT_EQ (processor.sample->name, "Pad");
    EXPECT_EQ (processor.sample->audio.getNumSamples(), 44100);
    EXPECT_TRUE (editor->getStatus().startsWith ("LA VOZ  |  PAD  |  1.0 S")) << editor->getStatus();
    // Loading is undoable, and the whole drop counts as one step however many files it held.
    EXPECT_EQ (undoSteps(), 1);

    // A drop with no sound file in it does nothing.
    editor->filesDropped ({ notes }, 0, 0);
    EXPECT_EQ (processor.sample->name, "Pad");
    EXPECT_EQ (undoSteps(), 1);
}

TEST_F (Drops, ASoundNamedFileThatIsNoSoundIsReportedAndTheSampleStays)
{
    editor->filesDropped ({ wav ("Keep.wav") }, 0, 0);
    ASSERT_NE (processor.sample, nullptr);
    // Counted after the good file was loaded, so that load does not hide a step added by the
    // failed one.
    const int steps = undoSteps();

    // The .wav name gets it past the check by name, and it fails only when its content is read.
    // The earlier sample must survive that.
    editor->filesDropped ({ text ("Fake.wav", "RIFF but not really") }, 0, 0);
    EXPECT_EQ (editor->getStatus(), "LA VOZ  |  FAKE.WAV IS NOT A SOUND QUARIN CAN READ");
    ASSERT_NE (processor.sample, nullptr);
    EXPECT_EQ (processor.sample->name, "Keep");
    EXPECT_EQ (undoSteps(), steps);
}
