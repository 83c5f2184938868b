// The fixed tooltips of the parameter controls.

#include "EditorFixture.h"
#include "model/ParamIndex.h"

#include <set>

namespace pid = oruk::quarin::pid;

namespace
{
// Searches the controls under the editor's content for the first that can hold a tooltip and whose
// "midiTarget" property equals the index. A control without the property reads as -1, which
// matches no parameter. If nothing matches, the fallback text has no colon, so the caller's
// ASSERT_GT ends the test at that index.
juce::String tipOf (const OrukQuarinEditor& e, int index)
{
    for (auto* c : oruk::quarin::edit::controlsOn (e.content))
        if (auto* tip = dynamic_cast<juce::SettableTooltipClient*> (c))
            if ((int) c->getProperties().getWithDefault ("midiTarget", -1) == index)
                return tip->getTooltip();
    return "(no control)";
}

// Texts with accents go through fromUTF8 because juce::String's plain char constructor expects
// ASCII.
juce::String utf8 (const char* s) { return juce::String::fromUTF8 (s); }

class EditorTooltips : public oruk::test::EditorFixture
{
};
} // namespace

TEST_F (EditorTooltips, EveryControlShowsItsFixedTextThatStartsWithANameInCapitals)
{
    // Collects the texts met so far, so a repeated one shows up as a failed insert.
    std::set<juce::String> seen;
    for (int i = 0; i < 118; ++i)
    {
        SCOPED_TRACE ("parameter " + std::to_string (i));
        const auto tip = tipOf (*editor, i);
        EXPECT_EQ (tip, OrukQuarinEditor::controlTip (i));
        const int colon = tip.indexOfChar (':');
        // An ASSERT, since the substring below needs a colon with at least one character before
        // it; a missing colon gives -1.
        ASSERT_GT (colon, 0) << tip;
        // The name may carry a note in brackets: "REPEAT (feedback):", "SCAN (STRETCH):".
        const auto name = tip.substring (0, colon).upToFirstOccurrenceOf (" (", false, false);
        EXPECT_EQ (name, name.toUpperCase());
        // The upper-case comparison alone would also pass for an empty name or one made of digits,
        // so at least one letter is required too.
        EXPECT_TRUE (name.containsAnyOf ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        // At least ten characters must follow the colon: with the colon at 4 the length must be 15
        // or more.
        EXPECT_GT (tip.length(), colon + 10);
        // 0xfffd is the Unicode replacement character, the usual trace of text decoded wrongly.
        EXPECT_FALSE (tip.containsChar (0xfffd));
        // Only the three LFOs share texts.
        const bool lfoShared = i >= 55 && i <= 68 && (i - 54) % 5 != 0;
        // The first LFO's shared texts (55 to 58) are entered once, while their repeats at 60 to
        // 63 and 65 to 68 are skipped. 59 and 64 give a remainder of 0, so they must still be
        // unique.
        if (! lfoShared || i < 60)
        {
            EXPECT_TRUE (seen.insert (tip).second) << tip;
        }
    }
}

// Whole texts are compared here, so any change of wording must be made in both places. The last
// two checks fix only the opening of the text.
TEST_F (EditorTooltips, QuotedTextsAreExact)
{
    EXPECT_EQ (OrukQuarinEditor::controlTip (pid::hold),
               "HOLD: the notes keep sounding after you let go. Play a new chord (with no key down) and the old one "
               "lets go. Press again (or Esc, or double-click the window) to let everything go. No preset holds or "
               "lets go");
    EXPECT_EQ (OrukQuarinEditor::controlTip (pid::model),
               utf8 ("MODEL: CORO (a choir: breath through vowels, straight tone), ÓRGANO (pipes in stone), CRISTAL "
                     "(bowed glass), ALIENTO (wind through the nave), HALO (a cloud of sines). No FM anywhere"));
    EXPECT_EQ (OrukQuarinEditor::controlTip (pid::vaivenPos),
               utf8 ("VAIVÉN: where the ferry goes, from shore A to the last shore of the route. It gets there in "
                     "CROSSING time"));
    EXPECT_EQ (OrukQuarinEditor::controlTip (pid::spaceType),
               "TYPE: HALL, ROOM, PLATE, SPRING, SHIMMER (an octave up, fed back), CLOUD (the suite's spaces)");
    EXPECT_EQ (OrukQuarinEditor::controlTip (pid::celosiaOn),
               utf8 ("CELOSÍA: the filter, every voice its own (after EL VIDRIO). Named for the carved lattice that "
                     "filters a church's light. OFF keeps every setting. In the window: the lattice on the land, "
                     "under the light"));
    EXPECT_EQ (OrukQuarinEditor::controlTip (pid::lfo3Target),
               "TARGET: the knob this LFO moves. Two LFOs on one knob add up. A module's knob moves only while "
               "that module is ON");
    EXPECT_TRUE (OrukQuarinEditor::controlTip (pid::peregrinoFeedback).startsWith ("REPEAT (feedback):"));
    EXPECT_TRUE (OrukQuarinEditor::controlTip (pid::spacePre).startsWith ("PRE-DELAY:"));
}

TEST_F (EditorTooltips, TheLfoSwitchesDifferOnlyInTheirDigit)
{
    const auto one = OrukQuarinEditor::controlTip (pid::lfo1On);
    EXPECT_EQ (one, utf8 ("LFO 1: on / off (OFF keeps every setting). It moves its TARGET up and down, locked to the "
                          "song, on top of the knob (and of VAIVÉN): the knob's lit ring shows where it is"));
    // Only the leading "LFO 1:" is swapped, so any other difference between the switches' texts
    // fails.
    EXPECT_EQ (OrukQuarinEditor::controlTip (pid::lfo2On), one.replace ("LFO 1:", "LFO 2:"));
    EXPECT_EQ (OrukQuarinEditor::controlTip (pid::lfo3On), one.replace ("LFO 1:", "LFO 3:"));
    // The three LFOs lie five indices apart: row 1 compares 55 with 60 and 65, row 4 compares 58
    // with 63 and 68. Row 0 is left out because those texts carry the LFO's digit.
    for (int row = 1; row < 5; ++row)
    {
        EXPECT_EQ (OrukQuarinEditor::controlTip (54 + row), OrukQuarinEditor::controlTip (59 + row));
        EXPECT_EQ (OrukQuarinEditor::controlTip (54 + row), OrukQuarinEditor::controlTip (64 + row));
    }
}

TEST_F (EditorTooltips, ControlsPlayedInTheWindowSayWhere)
{
    // The knobs the window picture's objects move, and every module switch.
    const int inWindow[] = { 20, 21, 22, 25, 35, 37, 70, 71, 74, 75, 78, 79, 83, 84, 87, 88, 91, 92,
                             95, 96, 99, 100, 103, 104, 107, 108, 112, 113, 69, 73, 77, 81, 86, 90, 94, 98,
                             102, 106, 110 };
    // The check below works both ways: a listed index must have the phrase and an unlisted one
    // must not. A control that gains or loses its place in the window needs a change both here and
    // in its text.
    std::set<int> listed (std::begin (inWindow), std::end (inWindow));
    for (int i = 0; i < 118; ++i)
        EXPECT_EQ (OrukQuarinEditor::controlTip (i).contains ("In the window: "), listed.count (i) == 1) << i;
}

TEST_F (EditorTooltips, RangesAreGivenWhereTheParameterHasAUnit)
{
    for (int i = 0; i < 118; ++i)
    {
        const auto& spec = oruk::quarin::getParamSpec (i);
        // TEMPO's text is about the clock, not its range.
        if (spec.kind == 0 && spec.unit.isNotEmpty() && spec.unit != "%" && i != 49)
        {
            EXPECT_TRUE (OrukQuarinEditor::controlTip (i).contains (" .. ")) << i;
        }
    }
}

TEST_F (EditorTooltips, TheVaivenStripExplainsTheShores)
{
    EXPECT_EQ (editor->vaivenPanel.vaivenStrip.getTooltip(),
               "THE SHORES. A is always the knobs. Click B .. H to take a preset (or the knobs as they are now) as a "
               "shore. Drag along the line to send the ferry between them: the sound crosses, the knobs never move. "
               "Shores live in the song, not in presets");
    // The strip must have its callback connected once the editor is built.
    EXPECT_TRUE (editor->vaivenPanel.vaivenStrip.say != nullptr);
}
