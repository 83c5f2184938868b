// One control per table parameter, bound through the parameter state, with its caption,
// properties, tooltip and place in the editor's lists.

#include "EditorFixture.h"
#include "model/ParamIndex.h"

#include <map>
#include <set>

namespace pid = oruk::quarin::pid;

using oruk::quarin::getParamSpec;

namespace
{
// The three typed pointers are casts of the same control, so the kinds it is not stay null. A
// default Bound, all null, is how controlOf reports that it has no single answer.
struct Bound
{
    juce::Component* control = nullptr;
    juce::Slider* knob = nullptr;
    juce::Button* toggle = nullptr;
    juce::ComboBox* box = nullptr;
};

class EditorControls : public oruk::test::EditorFixture
{
protected:
    /** Every control on the canvas that carries a parameter index as its MIDI target. */
    std::map<int, std::vector<Bound>> controlsByIndex() const
    {
        std::map<int, std::vector<Bound>> found;
        for (auto* c : oruk::quarin::edit::controlsOn (editor->content))
        {
            // A pointer tells a missing property from a stored 0, which is a valid parameter
            // index.
            const auto* target = c->getProperties().getVarPointer ("midiTarget");
            // Targets outside the table's 0 to 117 are passed over, so a control marked 100005, as
            // in the last test, never counts as a parameter's control.
            if (target == nullptr || (int) *target < 0 || (int) *target > 117)
                continue;
            Bound b;
            b.control = c;
            b.knob = dynamic_cast<juce::Slider*> (c);
            b.toggle = dynamic_cast<juce::Button*> (c);
            b.box = dynamic_cast<juce::ComboBox*> (c);
            // Duplicates are kept side by side rather than overwritten, so that a test can see
            // when two controls claim one index.
            found[(int) *target].push_back (b);
        }
        return found;
    }

    // Scans the whole canvas again on each call, so it sees controls added since the last one. It
    // gives an empty Bound when the index has no control and also when it has several, so callers
    // check for null before they use it.
    Bound controlOf (int index) const
    {
        auto all = controlsByIndex();
        return all.count (index) != 0 && all[index].size() == 1 ? all[index].front() : Bound {};
    }
};

// Indices whose control must carry the "bipolar" property. The captions test also requires that
// the other controls lack it.
const std::set<int> kBipolar { 7, 18, 78, 92, 114, 58, 63, 68 };
// Knobs whose "side" property must read "text"; the other knobs must read "roll".
const std::set<int> kTextSide { 38, 39, 40, 49, 51, 52 };
} // namespace

TEST_F (EditorControls, EveryTableParameterHasExactlyOneControlOfItsKind)
{
    const auto all = controlsByIndex();
    // The map only admits keys 0 to 117, so 118 entries mean that no index is missing and the at()
    // calls below cannot throw.
    ASSERT_EQ (all.size(), 118u);
    int knobs = 0, toggles = 0, boxes = 0;
    for (int i = 0; i < 118; ++i)
    {
        SCOPED_TRACE ("parameter " + std::to_string (i));
        ASSERT_EQ (all.at (i).size(), 1u);
        const auto& b = all.at (i).front();
        // Kind 2 is a switch and kind 3 a choice; whatever else the table holds is expected to be
        // a knob.
        switch (getParamSpec (i).kind)
        {
            case 2:
                EXPECT_NE (b.toggle, nullptr);
                ++toggles;
                break;
            case 3:
                EXPECT_NE (b.box, nullptr);
                ++boxes;
                break;
            default:
                EXPECT_NE (b.knob, nullptr);
                ++knobs;
                break;
        }
    }
    EXPECT_EQ (toggles, 23);
    EXPECT_EQ (knobs, 77);
    EXPECT_EQ (boxes, 18);
    // One attachment per control: 77 + 23 + 18 = 118. A control placed without its binding, or
    // bound twice, would upset these sizes.
    EXPECT_EQ (editor->sliderAttachments.size(), 77u);
    EXPECT_EQ (editor->buttonAttachments.size(), 23u);
    EXPECT_EQ (editor->comboAttachments.size(), 18u);
    for (const auto& a : editor->sliderAttachments)
        EXPECT_NE (a, nullptr);
    for (const auto& a : editor->buttonAttachments)
        EXPECT_NE (a, nullptr);
    for (const auto& a : editor->comboAttachments)
        EXPECT_NE (a, nullptr);
}

TEST_F (EditorControls, MovingEachControlMovesItsParameterAndTheParameterMovesTheControl)
{
    for (int i = 0; i < 118; ++i)
    {
        SCOPED_TRACE ("parameter " + std::to_string (i) + " " + getParamSpec (i).name.toStdString());
        const auto b = controlOf (i);
        const auto& spec = getParamSpec (i);
        ASSERT_NE (b.control, nullptr);

        if (b.knob != nullptr)
        {
            // The knob takes the parameter's own range.
            EXPECT_DOUBLE_EQ (b.knob->getMinimum(), spec.min);
            EXPECT_DOUBLE_EQ (b.knob->getMaximum(), spec.max);
            // Picks the end of the range farther from the current value, so the move is a real
            // change. With a range of 0 to 1 and a value of 0.3, the midpoint is 0.5 and the
            // target is 1.
            const double target = plain (i) > (spec.min + spec.max) / 2 ? spec.min : spec.max;
            b.knob->setValue (target, juce::sendNotificationSync);
            // The tolerance scales with the range, as the value passes through the parameter's
            // normalised float form and back.
            EXPECT_NEAR (plain (i), target, 1e-4 * (spec.max - spec.min));

            const float back = spec.def;
            setPlain (i, back);
            EXPECT_NEAR (b.knob->getValue(), back, 1e-3 * (spec.max - spec.min));
        }
        else if (b.toggle != nullptr)
        {
            const bool was = plain (i) >= 0.5f;
            EXPECT_EQ (b.toggle->getToggleState(), was);
            // triggerClick only posts the click as a message, so the toggle changes once the
            // message loop has run.
            b.toggle->triggerClick();
            oruk::test::pump (10);
            EXPECT_EQ (plain (i) >= 0.5f, ! was);
            setPlain (i, was ? 1.0f : 0.0f);
            EXPECT_EQ (b.toggle->getToggleState(), was);
        }
        else
        {
            ASSERT_NE (b.box, nullptr);
            const int last = spec.choices.size() - 1;
            // Takes the last choice, or the first if the last is already selected, so the
            // selection does change. With five choices, 4 is picked from any other value and 0
            // from 4.
            const int pick = (int) plain (i) == last ? 0 : last;
            // Item ids are the choice index plus one, because the combo box keeps id 0 for
            // "nothing selected".
            b.box->setSelectedId (pick + 1, juce::sendNotificationSync);
            EXPECT_EQ ((int) std::lround (plain (i)), pick);
            // Choice index 1 must show as id 2, so each choice parameter needs at least two
            // entries.
            setPlain (i, 1.0f);
            EXPECT_EQ (b.box->getSelectedId(), 2);
        }
    }
}

TEST_F (EditorControls, CaptionsStylesSidesAndBipolarRings)
{
    for (int i = 0; i < 118; ++i)
    {
        SCOPED_TRACE ("parameter " + std::to_string (i));
        const auto b = controlOf (i);
        ASSERT_NE (b.control, nullptr);
        const auto& props = b.control->getProperties();
        EXPECT_EQ ((int) props["midiTarget"], i);
        EXPECT_EQ (props.contains ("bipolar"), kBipolar.count (i) == 1);
        if (b.toggle != nullptr)
        {
            EXPECT_TRUE (b.toggle->getClickingTogglesState());
            EXPECT_EQ (props["style"].toString(), (i == 53 || i == 50) ? "pill" : "roll");
            // Index 53 is the one switch whose caption differs from its name in the table.
            EXPECT_EQ (b.toggle->getButtonText(), i == 53 ? juce::String ("LOCK") : getParamSpec (i).name);
            EXPECT_FALSE (props.contains ("side"));
        }
        if (b.knob != nullptr)
        {
            EXPECT_EQ (props["side"].toString(), kTextSide.count (i) == 1 ? "text" : "roll");
            EXPECT_FALSE (props.contains ("style"));
            EXPECT_EQ (b.knob->getTextBoxPosition(), juce::Slider::NoTextBox);
            const auto style = i == 51   ? juce::Slider::LinearHorizontal
                               : i == 52 ? juce::Slider::LinearVertical
                                         : juce::Slider::RotaryHorizontalVerticalDrag;
            EXPECT_EQ (b.knob->getSliderStyle(), style);
            EXPECT_TRUE (b.knob->isDoubleClickReturnEnabled());
            EXPECT_DOUBLE_EQ (b.knob->getDoubleClickReturnValue(), (double) getParamSpec (i).def);
        }
        if (b.box != nullptr)
        {
            EXPECT_FALSE (props.contains ("style"));
            EXPECT_FALSE (props.contains ("side"));
        }
    }
    // Literal captions, because the loop above compares with the table and would not notice a
    // wrong name there.
    EXPECT_EQ (editor->lfoPanel.lfoToggles[1].getButtonText(), "LFO 2");
    EXPECT_EQ (editor->vaivenPanel.vaivenToggle.getButtonText(), juce::String::fromUTF8 ("VAIVÉN"));
}

TEST_F (EditorControls, ChoiceItemsFollowTheTableFromIdOne)
{
    for (int i = 0; i < 118; ++i)
    {
        if (getParamSpec (i).kind != 3)
            continue;
        SCOPED_TRACE ("parameter " + std::to_string (i));
        const auto* box = controlOf (i).box;
        ASSERT_NE (box, nullptr);
        const auto& names = getParamSpec (i).choices;
        // Stops here on a mismatch, so the loop below does not index past the end of the box's
        // items.
        ASSERT_EQ (box->getNumItems(), names.size());
        for (int k = 0; k < names.size(); ++k)
        {
            EXPECT_EQ (box->getItemId (k), k + 1);
            EXPECT_EQ (box->getItemText (k), names[k]);
        }
    }
    EXPECT_EQ (editor->luzPanel.modelBox.getItemText (0), "CORO");
    EXPECT_EQ (editor->luzPanel.modelBox.getItemId (0), 1);
    EXPECT_EQ (editor->luzPanel.modelBox.getItemText (1), juce::String::fromUTF8 ("ÓRGANO"));
}

TEST_F (EditorControls, HeardListsLeaveOutTheVaivenBlockAndKnobLabelsFollowTheTable)
{
    // The block is indices 42 to 52: 4 knobs, 3 toggles and 4 choices, which leaves 73, 20 and 14.
    // The label list drops only the two pad knobs, 77 - 2 = 75.
    EXPECT_EQ (editor->heardKnobs.size(), 73u);
    EXPECT_EQ (editor->heardToggles.size(), 20u);
    EXPECT_EQ (editor->heardChoices.size(), 14u);
    EXPECT_EQ (editor->knobLabels.size(), 75u);

    std::set<int> heard;
    // Each entry must lie outside the block, point to the one control bound to its index, and name
    // an index not met before in any of the three lists; insert reports a repeat as false.
    auto check = [&heard, this] (juce::Component* c, int index) {
        EXPECT_FALSE (index >= 42 && index <= 52) << index;
        EXPECT_EQ (controlOf (index).control, c) << index;
        EXPECT_TRUE (heard.insert (index).second) << index;
    };
    for (auto& [c, i] : editor->heardKnobs)
        check (c, i);
    for (auto& [c, i] : editor->heardToggles)
        check (c, i);
    for (auto& [c, i] : editor->heardChoices)
        check (c, i);
    EXPECT_EQ (heard.size(), 118u - 11u);

    // Construction order: the mixer first, the LFOs last.
    EXPECT_EQ (editor->heardToggles.front().second, 41);
    EXPECT_EQ (editor->heardKnobs.front().second, 38);
    EXPECT_EQ (editor->heardKnobs.back().second, 68);
    EXPECT_EQ (editor->heardChoices.front().second, 1);

    // Keyed by component, so a knob labelled twice would collapse into one entry and the size
    // would fall below 75.
    std::map<juce::Component*, juce::String> labels (editor->knobLabels.begin(), editor->knobLabels.end());
    EXPECT_EQ (labels.size(), 75u);
    EXPECT_EQ (labels.count (&editor->vaivenPanel.padXKnob), 0u);
    EXPECT_EQ (labels.count (&editor->vaivenPanel.padYKnob), 0u);
    const std::pair<int, const char*> someLabels[] = { { 38, "LUZ" }, { 49, "TEMPO" }, { 34, "SIZE" }, { 36, "PRE" }, { 43, "FERRY" }, { 83, "REPEAT" }, { 113, "RES" }, { 117, "KEY" }, { 103, "VOWEL" }, { 72, "MIX" }, { 24, "LOW CUT" }, { 63, "DEPTH" } };
    for (auto [index, label] : someLabels)
        EXPECT_EQ (labels[controlOf (index).control], label) << index;
    EXPECT_EQ (editor->knobLabels.front().second, "LUZ");
}

TEST_F (EditorControls, DoubleClickAndAltClickSetTheTableDefault)
{
    struct Row
    {
        int index;
        // A value that must differ from the default, or the checks would pass without a reset.
        float away;
    };
    for (auto [index, away] : { Row { 49, 150.0f }, Row { 40, -12.0f }, Row { 21, 0.9f }, Row { 51, 0.7f } })
    {
        SCOPED_TRACE (index);
        auto* knob = controlOf (index).knob;
        ASSERT_NE (knob, nullptr);

        setPlain (index, away);
        // Calls the knob's handler directly, with no press before it, so the reset comes from the
        // double click alone.
        knob->mouseDoubleClick (oruk::test::mouseOn (*knob, middleOf (*knob), kLeft, middleOf (*knob), 2));
        EXPECT_NEAR (plain (index), getParamSpec (index).def, 1e-4);

        // Moves away again, so the Alt-click cannot pass on the double click's result.
        setPlain (index, away);
        press (*knob, kLeft | juce::ModifierKeys::altModifier);
        release (*knob, kLeft | juce::ModifierKeys::altModifier);
        EXPECT_NEAR (plain (index), getParamSpec (index).def, 1e-4);
    }
    // Checks two defaults as plain numbers, since the loop only compares them with the table.
    EXPECT_NEAR (plain (pid::tempo), 80.0f, 1e-4);
    EXPECT_NEAR (plain (pid::output), 0.0f, 1e-4);
}

TEST_F (EditorControls, ToggleBuilderKeepsACaptionAndMidiTargetItFinds)
{
    oruk::quarin::edit::Toggle named { "MINE" };
    // Caption and target are set before the builder runs, which must leave both alone; the blank
    // toggle below gets them from the table and the index.
    named.getProperties().set ("midiTarget", 100005);
    editor->toggle (named, 41, "tip", "pill");
    EXPECT_EQ (named.getButtonText(), "MINE");
    EXPECT_EQ ((int) named.getProperties()["midiTarget"], 100005);
    EXPECT_EQ (named.getTooltip(), "tip");
    EXPECT_EQ (named.getProperties()["style"].toString(), "pill");

    oruk::quarin::edit::Toggle blank;
    editor->toggle (blank, 32, "", "roll");
    EXPECT_EQ (blank.getButtonText(), "ESPACIO");
    EXPECT_EQ ((int) blank.getProperties()["midiTarget"], 32);

    // Both are bound: the parameter follows them.
    const bool was = plain (pid::spaceOn) >= 0.5f;
    blank.triggerClick();
    oruk::test::pump (10);
    EXPECT_EQ (plain (pid::spaceOn) >= 0.5f, ! was);

    // Both toggles are locals that die before TearDown resets the editor, so the canvas,
    // attachments and heard list must let go of them first. The pops rely on the builder having
    // appended these two last.
    editor->content.removeChildComponent (&named);
    editor->content.removeChildComponent (&blank);
    editor->buttonAttachments.pop_back();
    editor->buttonAttachments.pop_back();
    editor->heardToggles.pop_back();
    editor->heardToggles.pop_back();
}
