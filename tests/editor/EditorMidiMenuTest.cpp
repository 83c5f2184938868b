// The MIDI key: cancelling an armed learn, the menu of learned links and settings, and
// what each of its items does; the overlay keys' wiring.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"
#include "support/MenuRows.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Row = oruk::test::MenuRow;
using oruk::test::rowsOf;

// Returns the first match in menu order, or nullptr. The pointer refers into the vector passed in,
// so a named vector must outlive it; with a temporary such as menuRows() the result is good only
// within the same statement.
const Row* find (const std::vector<Row>& rows, const juce::String& startsWith)
{
    for (const auto& row : rows)
        if (row.text.startsWith (startsWith))
            return &row;
    return nullptr;
}

class EditorMidiMenu : public ::testing::Test
{
protected:
    // Order matters: the stored settings and the learned links are cleared before the editor is
    // built, so it cannot pick up either from an earlier test.
    void SetUp() override
    {
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
        processor.midiMap->forgetAll();
        editor = std::make_unique<OrukQuarinEditor> (processor);
    }

    // The editor goes first because it was built on the processor; only then are the links
    // dropped, so none are left for the next test.
    void TearDown() override
    {
        editor.reset();
        processor.midiMap->forgetAll();
    }

    /** The rows of a fresh menu, kept alive with its submenus until the next call. */
    std::vector<Row> menuRows()
    {
        menu = editor->makeMidiMenu();
        return rowsOf (menu);
    }

    juce::PopupMenu menu;

    // Declared before the editor, so it is destroyed after it even if TearDown did not run to its
    // end.
    OrukQuarinProcessor processor;
    std::unique_ptr<OrukQuarinEditor> editor;
};
} // namespace

TEST_F (EditorMidiMenu, TheMidiKeyCancelsAnArmedLearnInsteadOfShowingTheMenu)
{
    // ASSERT, because without an armed learn the -1 expected below would prove nothing.
    ASSERT_TRUE (processor.midiMap->armLearn (12));
    // Calls the handler directly, so it has finished when the call returns and no message loop is
    // needed.
    editor->midiKey.onClick();
    EXPECT_EQ (processor.midiMap->learnTarget.load(), -1);
    EXPECT_EQ (editor->getStatus(), "MIDI LEARN  |  CANCELLED");
}

TEST_F (EditorMidiMenu, WithNothingLearnedTheMenuSaysSoAndCannotForget)
{
    const auto rows = menuRows();
    // Guards the fixed indices 0 to 9 used below; the last check of the test then pins the count
    // to exactly 10.
    ASSERT_GE (rows.size(), 10u);
    EXPECT_TRUE (rows[0].header);
    EXPECT_EQ (rows[0].text, "Right-click any knob, switch or fader > MIDI LEARN");
    EXPECT_EQ (rows[1].text, "Nothing learned yet");
    EXPECT_FALSE (rows[1].enabled);
    EXPECT_TRUE (rows[2].separator);
    EXPECT_EQ (rows[3].text, "PROGRAM CHANGE picks a factory preset");
    EXPECT_FALSE (rows[3].enabled);
    // Id 1 is the number midiChosen() takes for forgetting all links. The row stays in the menu
    // with nothing learned, but disabled.
    EXPECT_EQ (rows[4].id, 1);
    EXPECT_EQ (rows[4].text, "Forget all MIDI learn");
    EXPECT_FALSE (rows[4].enabled);
    EXPECT_TRUE (rows[5].separator);
    EXPECT_TRUE (rows[6].header);
    EXPECT_EQ (rows[6].text, "MIDI SETTINGS  (kept with the project)");

    EXPECT_EQ (rows[7].text, "LISTENS ON:  OMNI");
    ASSERT_NE (rows[7].sub, nullptr);
    const auto channels = rowsOf (*rows[7].sub);
    // OMNI plus sixteen channels makes 17.
    ASSERT_EQ (channels.size(), 17u);
    EXPECT_EQ (channels[0].id, 1000);
    EXPECT_EQ (channels[0].text, "OMNI  (every channel)");
    EXPECT_TRUE (channels[0].ticked);
    // A channel's id is 1000 plus its number, so channel 5 is 1005 and 1000 itself is left for
    // OMNI. With OMNI ticked, no single channel may be.
    for (int n = 1; n <= 16; ++n)
    {
        EXPECT_EQ (channels[(size_t) n].id, 1000 + n);
        EXPECT_EQ (channels[(size_t) n].text, "CHANNEL " + juce::String (n));
        EXPECT_TRUE (channels[(size_t) n].enabled);
        EXPECT_FALSE (channels[(size_t) n].ticked);
    }

    EXPECT_EQ (rows[8].id, 1020);
    EXPECT_EQ (rows[8].text, "PROGRAM CHANGE PICKS PRESETS");
    // Compared with the live setting rather than a fixed value, so the test does not depend on the
    // default.
    EXPECT_EQ (rows[8].ticked, processor.midiSettings.programChange.load());

    // No application here, so the editor is in a host: the host routes MIDI.
    EXPECT_EQ (rows[9].id, 1063);
    EXPECT_EQ (rows[9].text, "PORTS: the host's (in a DAW or any host, the host routes MIDI)");
    EXPECT_FALSE (rows[9].enabled);
    EXPECT_EQ (rows.size(), 10u);
}

TEST_F (EditorMidiMenu, LearnedLinksAreListedWhateverTheirSource)
{
    // The arguments after the source are the channel, the note or controller number, and the
    // parameter it moves.
    ASSERT_TRUE (processor.midiMap->linkUser (oruk::MidiMap::Source::note, 1, 60, 41));
    ASSERT_TRUE (processor.midiMap->linkUser (oruk::MidiMap::Source::cc, 3, 74, 112));

    const auto rows = menuRows();
    // The row of a note link starts with CC as well, so note 60 is looked up as CC 60.
    const auto* note = find (rows, "CC 60");
    ASSERT_NE (note, nullptr);
    EXPECT_EQ (note->text, "CC 60  ch 1   >   " + processor.describeMidiTarget (41));
    EXPECT_TRUE (note->text.endsWith ("HOLD"));
    EXPECT_FALSE (note->enabled);
    const auto* cc = find (rows, "CC 74");
    ASSERT_NE (cc, nullptr);
    EXPECT_EQ (cc->text, "CC 74  ch 3   >   " + processor.describeMidiTarget (112));
    EXPECT_EQ (find (rows, "Nothing learned yet"), nullptr);
    EXPECT_TRUE (find (rows, "Forget all MIDI learn")->enabled);
}

TEST_F (EditorMidiMenu, FiftyLinksShowFortyEightAndCountTheRest)
{
    // Number i drives parameter i, so no two links share a number or a target and none can replace
    // another.
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE (processor.midiMap->linkUser (oruk::MidiMap::Source::cc, 1, i, i));
    ASSERT_EQ (processor.midiMap->getLinks().size(), 50u);

    const auto rows = menuRows();
    int listed = 0;
    for (const auto& row : rows)
        if (row.text.startsWith ("CC "))
            ++listed;
    EXPECT_EQ (listed, 48);
    // The header is row 0, so the links fill rows 1 to 48. Row 49 counts the rest, 50 - 48 = 2,
    // and the separator follows at row 50.
    EXPECT_TRUE (rows[48].text.startsWith ("CC "));
    EXPECT_EQ (rows[49].text, "... and 2 more");
    EXPECT_FALSE (rows[49].enabled);
    EXPECT_TRUE (rows[50].separator);
}

TEST_F (EditorMidiMenu, ForgetAllEmptiesTheMap)
{
    ASSERT_TRUE (processor.midiMap->linkUser (oruk::MidiMap::Source::cc, 1, 7, 40));
    editor->midiChosen (1);
    EXPECT_TRUE (processor.midiMap->getLinks().empty());
    EXPECT_EQ (editor->getStatus(), "MIDI LEARN  |  ALL LINKS FORGOTTEN");
    EXPECT_NE (find (menuRows(), "Nothing learned yet"), nullptr);
}

TEST_F (EditorMidiMenu, ChannelAndProgramChangeChoicesSayTheSettings)
{
    auto& midi = processor.midiSettings;
    // Set on first, so that the status texts below have a known ending.
    midi.programChange = true;

    editor->midiChosen (1005);
    EXPECT_EQ (midi.channel.load(), 5);
    EXPECT_EQ (editor->getStatus(), "MIDI  |  CHANNEL 5  |  PROGRAM CHANGE ON");
    auto rows = menuRows();
    const auto* listens = find (rows, "LISTENS ON:");
    ASSERT_NE (listens, nullptr);
    EXPECT_EQ (listens->text, "LISTENS ON:  5");
    const auto channels = rowsOf (*listens->sub);
    // Exactly one tick may be set, and OMNI at id 1000 must have lost its own.
    for (const auto& c : channels)
        EXPECT_EQ (c.ticked, c.id == 1005) << c.text;

    editor->midiChosen (1016);
    EXPECT_EQ (midi.channel.load(), 16);
    // OMNI is stored as channel 0, which is 1000 - 1000.
    editor->midiChosen (1000);
    EXPECT_EQ (midi.channel.load(), 0);
    EXPECT_EQ (editor->getStatus(), "MIDI  |  OMNI  |  PROGRAM CHANGE ON");
    EXPECT_EQ (find (menuRows(), "LISTENS ON:")->text, "LISTENS ON:  OMNI");

    // This id is a toggle: the first choice turns the setting off, the second one below turns it
    // on again.
    editor->midiChosen (1020);
    EXPECT_FALSE (midi.programChange.load());
    EXPECT_EQ (editor->getStatus(), "MIDI  |  OMNI  |  PROGRAM CHANGE OFF");
    EXPECT_FALSE (find (menuRows(), "PROGRAM CHANGE PICKS")->ticked);
    editor->midiChosen (1020);
    EXPECT_TRUE (midi.programChange.load());
}

TEST_F (EditorMidiMenu, DismissedOrUnknownChoicesChangeNothing)
{
    ASSERT_TRUE (processor.midiMap->linkUser (oruk::MidiMap::Source::cc, 1, 7, 40));
    // Neither OMNI nor an end of the range, so a wrong id taken for a channel would show as a
    // change.
    processor.midiSettings.channel = 3;
    // A dismissed popup menu gives 0. The values 999 and 1017 lie just outside the channel ids
    // 1000 to 1016, and 1063 is the disabled PORTS row.
    for (int r : { 0, -1, 2, 999, 1017, 1041, 1063 })
        editor->midiChosen (r);
    EXPECT_EQ (processor.midiSettings.channel.load(), 3);
    EXPECT_EQ (processor.midiMap->getLinks().size(), 1u);
    EXPECT_TRUE (editor->getStatus().isEmpty());
}

TEST_F (EditorMidiMenu, RightClicksNeverPressTheLearnableHeaderKeys)
{
    auto& e = *editor;
    int pressed = 0;
    for (auto* key : { (juce::Button*) &e.prevPresetKey, (juce::Button*) &e.nextPresetKey,
                       (juce::Button*) &e.randomKey, (juce::Button*) &e.undoKey, (juce::Button*) &e.redoKey,
                       (juce::Button*) &e.historyKey, (juce::Button*) &e.resetKey })
    {
        // Gives the key a size that holds the event's point at 10, 10; outside the key, a release
        // would not count as a click anyway.
        key->setBounds (0, 0, 30, 30);
        // Replaces the key's real action, so a press is only counted. All seven keys share the one
        // counter.
        key->onClick = [&pressed] { ++pressed; };
        const juce::MouseEvent right (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f },
                                      juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), 0.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, key, key, juce::Time::getCurrentTime(), { 10.0f, 10.0f },
                                      juce::Time::getCurrentTime(), 1, false);
        // juce::Button overrides the mouse methods as protected while Component has them public;
        // the virtual call still reaches the key's own override.
        auto* asComponent = static_cast<juce::Component*> (key);
        asComponent->mouseDown (right);
        asComponent->mouseUp (right);
    }
    EXPECT_EQ (pressed, 0);
}
