// The status line: say, the 5 s time-out that MIDI learn holds back, and the way back
// after an overlay.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The tests call statusTimeOut() or timerCallback() by hand and move the time stamp back with
// age(), so none has to wait five seconds.
struct Status : public ::testing::Test
{
    void SetUp() override
    {
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
        editor = std::make_unique<OrukQuarinEditor> (processor);
    }
    void TearDown() override { editor.reset(); }

    /** Pretends the current text was said ms milliseconds ago. */
    void age (std::uint32_t ms) { editor->statusSaidAt = juce::Time::getMillisecondCounter() - ms; }

    OrukQuarinProcessor processor;
    // Declared after the processor, so it is also destroyed before it.
    std::unique_ptr<OrukQuarinEditor> editor;
};
} // namespace

TEST_F (Status, SayShowsTheTextAndStampsIt)
{
    const auto before = juce::Time::getMillisecondCounter();
    editor->say ("PRESET  |  INIT");
    EXPECT_EQ (editor->statusText, "PRESET  |  INIT");
    // The counter has millisecond steps, so the stamp may equal either bound.
    EXPECT_GE (editor->statusSaidAt, before);
    EXPECT_LE (editor->statusSaidAt, juce::Time::getMillisecondCounter());

    editor->say ({});
    EXPECT_TRUE (editor->statusText.isEmpty());
}

TEST_F (Status, AnOldTextIsClearedOnlyAfterFiveSeconds)
{
    editor->say ("KEPT");
    // Ten milliseconds under the limit, which leaves time for the call itself to run.
    age (4990);
    editor->statusTimeOut();
    EXPECT_EQ (editor->statusText, "KEPT");

    age (5200);
    editor->statusTimeOut();
    EXPECT_TRUE (editor->statusText.isEmpty());
}

TEST_F (Status, TheTickClearsAnOldText)
{
    editor->say ("OLD");
    age (6000);
    editor->timerCallback();
    EXPECT_TRUE (editor->statusText.isEmpty());
}

TEST_F (Status, AnArmedLearnKeepsTheTextUntilItEnds)
{
    // A target of 0 or more means learning is armed and -1 means it is not. It is set before the
    // text is said, as in real use.
    processor.midiMap->learnTarget = 12;
    editor->say ("MIDI LEARN  |  FORM  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
    age (60000);
    editor->statusTimeOut();
    EXPECT_FALSE (editor->statusText.isEmpty());

    // The stamp was not renewed while learning held the text back, so the next check clears it at
    // once.
    processor.midiMap->learnTarget = -1;
    editor->statusTimeOut();
    EXPECT_TRUE (editor->statusText.isEmpty());
}

TEST_F (Status, OpeningAnOverlayCancelsLearningAndClosesTheCredits)
{
    processor.midiMap->learnTarget = 7;
    editor->openCredits();
    ASSERT_TRUE (editor->creditsPage.isVisible());

    // One call does both jobs: it disarms learning with a message and hides the credits page.
    editor->wayBack (true);
    EXPECT_EQ (processor.midiMap->learnTarget.load(), -1);
    EXPECT_EQ (editor->statusText, "MIDI LEARN  |  CANCELLED");
    EXPECT_FALSE (editor->creditsPage.isVisible());
}

TEST_F (Status, TheWayBackWithNothingArmedSaysNothing)
{
    editor->say ("STAYS");
    // The cancel message appears only when learning was armed, so neither call may replace the
    // text.
    editor->wayBack (false);
    editor->wayBack (true);
    EXPECT_EQ (editor->statusText, "STAYS");
    EXPECT_EQ (processor.midiMap->learnTarget.load(), -1);
}

TEST_F (Status, EveryHolderOfTheSayCallbackReachesTheStatusLine)
{
    // Each callback sends a different text, because a repeated one would hide a callback that does
    // nothing.
    editor->processor.onSay ("ONE");
    EXPECT_EQ (editor->statusText, "ONE");
    editor->windowView.pane.say ("TWO");
    EXPECT_EQ (editor->statusText, "TWO");
    editor->vaivenPanel.vaivenStrip.say ("THREE");
    EXPECT_EQ (editor->statusText, "THREE");
}
