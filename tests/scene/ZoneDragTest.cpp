// Zone drags and wheel steps: the laws that turn movement into parameter values, the
// movement thresholds, the change gestures, the knob readout and the undo steps they open.
#include "WindowFixture.h"

using oruk::test::GestureCount;
using oruk::test::WindowFixture;
namespace pid = oruk::quarin::pid;

namespace
{
// Press points in the fixture's 576 x 282 picture, one on each object. They are fixed pixels, so
// moving or resizing a zone means moving its point as well.
const juce::Point<float> kLips { 0.83f * 576.0f, 0.13f * 282.0f };
const juce::Point<float> kEchoes { 400.0f, 60.0f };
const juce::Point<float> kHarp { 60.0f, 150.0f };
const juce::Point<float> kShafts { 300.0f, 200.0f };
const juce::Point<float> kSky { 520.0f, 20.0f };

// Puts the picture in a state where a press on one of the points above reaches its zone and turns
// a parameter, with nothing from the preparation left to file.
class ZoneDrag : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The base comes first: it creates the view and the zones and links the pane to the
        // processor.
        WindowFixture::SetUp();
        set (pid::light, 18000.0f); // the sun out of the candle's way
        // The modules on, so presses reach the zones instead of switching modules on.
        for (int module : { 69, 73, 77, 81, 86, 90, 94, 98, 102, 106, 110 })
            set (module, 1.0f);
        // Files the preparation as finished, so that it does not end up in the undo step of a
        // test's first drag.
        processor.flushParameterTree();
    }

    // Holds for LIGHT at 18000, the sun's highest place: y = 242.5 - 4 - 150.4, about 88.
    juce::Point<float> sunAt() const { return { 0.88f * W, hz * H - 4.0f - 0.62f * hz * H }; }

    // The tolerance grows with the expected value: 0.001 around 0, about 18 around 18000. One
    // helper can thus serve unit ranges and LIGHT alike.
    static bool near (float value, float expected) { return std::abs (value - expected) <= 1.0e-3f * (1.0f + std::abs (expected)); }
};
} // namespace

TEST_F (ZoneDrag, LawsTurnMovementIntoValues)
{
    // One drag per row: the parameter at index begins at start, the mouse goes from at by move,
    // and the parameter must end at expected. Negative y is up. Rows for the sun leave at empty,
    // because its place depends on start.
    struct Case
    {
        const char* what;
        juce::Point<float> at;
        int index;
        float start;
        juce::Point<float> move;
        float expected;
    };
    // The sun's whole travel, about 150.4 px. A drag of 150 px up multiplies by 60^(150 / 150.4),
    // or about 59.4, and takes 300 to roughly 17,800.
    const float span = 0.62f * hz * H;
    const Case cases[] = {
        // Knob zones: one span crosses the whole range; right and up raise.
        { "lips MOVE full span up", kLips, pid::bocaMove, 0.0f, { 0.0f, -141.0f }, 1.0f },
        { "lips MOVE beyond", kLips, pid::bocaMove, 0.0f, { 0.0f, -400.0f }, 1.0f },
        { "lips MOVE down", kLips, pid::bocaMove, 1.0f, { 0.0f, 70.0f }, 1.0f - 70.0f / 141.0f },
        { "lips VOWEL right", kLips, pid::bocaVowel, 0.0f, { 86.0f, 0.0f }, 86.0f / (0.3f * 576.0f) },
        { "echoes REPEAT full span", kEchoes, pid::peregrinoFeedback, 0.0f, { 0.0f, -198.0f }, 0.95f },
        { "harp BRIGHT left to nothing", kHarp, pid::eolicaBright, 0.5f, { -200.0f, 0.0f }, 0.0f },
        // The sun multiplies LIGHT by 60 per 0.62 of the horizon's height.
        { "sun up", {}, pid::light, 300.0f, { 0.0f, -150.0f }, 300.0f * std::pow (60.0f, 150.0f / span) },
        { "sun down", {}, pid::light, 18000.0f, { 0.0f, 150.0f }, 18000.0f * std::pow (60.0f, -150.0f / span) },
        { "sun up past the top", {}, pid::light, 3000.0f, { 0.0f, -300.0f }, 18000.0f },
        // The heart: DEPTH adds 1 per 0.496 H up; TINT times 20 per 0.6 W right.
        { "heart DEPTH", { cx, cy }, pid::depth, 0.5f, { 0.0f, -35.0f }, 0.5f + 35.0f / (0.31f * H * 1.6f) },
        { "heart DEPTH full", { cx, cy }, pid::depth, 0.0f, { 0.0f, -140.0f }, 1.0f },
        { "heart TINT", { cx, cy }, pid::tint, 200.0f, { 173.0f, 1.0f }, 200.0f * std::pow (20.0f, 173.0f / (0.6f * W)) },
        { "heart TINT floor", { cx, cy }, pid::tint, 400.0f, { -400.0f, 0.0f }, 200.0f },
        // The falling light: SPACE MIX adds 1 per 0.45 H up; SPACE DECAY times 60 per 0.5 W.
        { "shafts MIX", kShafts, pid::spaceMix, 0.2f, { 0.0f, -30.0f }, 0.2f + 30.0f / (0.45f * H) },
        { "shafts DECAY", kShafts, pid::spaceDecay, 0.5f, { 150.0f, 0.0f }, 0.5f * std::pow (60.0f, 150.0f / (0.5f * W)) },
        // The sky: ATTACK times 4000 per 0.9 H up, from at least 0.005 s.
        { "sky whole range", kSky, pid::attack, 0.005f, { 0.0f, -254.0f }, 20.0f },
        { "sky down", kSky, pid::attack, 1.0f, { 0.0f, 127.0f }, std::pow (4000.0f, -127.0f / (0.9f * H)) },
    };
    for (const auto& c : cases)
    {
        set (c.index, c.start);
        // Index 22 is LIGHT itself, whose start value must survive; for the other rows the sun is
        // sent back up, out of the way of their press points.
        if (c.index != 22)
            set (pid::light, 18000.0f);
        // The press has to follow the sun. At 300 the logarithm is 0 and the sun sits at y =
        // 238.5; at 3000 it has risen 0.562 of its travel, to about y = 154.
        const auto at = c.index == pid::light ? juce::Point<float> { 0.88f * W, hz * H - 4.0f - 0.62f * hz * H * std::log (c.start / 300.0f) / std::log (60.0f) }
                                              : c.at;
        // Stops here if the point misses, since a drag on empty space would otherwise look like a
        // wrong law.
        ASSERT_NE (pane().zoneAt (at), nullptr) << c.what;
        stroke (at, c.move);
        EXPECT_TRUE (near (plain (c.index), c.expected)) << c.what << ": " << plain (c.index) << " for " << c.expected;
    }
}

TEST_F (ZoneDrag, OffsetsAreWholePixelsAndShiftMovesAQuarter)
{
    set (pid::bocaMove, 0.0f);
    // The tolerance tells the two readings apart: 0.4 px is worth 0.0028 of the range, while near
    // allows about 0.0015 here.
    stroke (kLips, { 0.0f, -70.4f }); // 70 px
    EXPECT_TRUE (near (plain (pid::bocaMove), 70.0f / 141.0f));

    set (pid::bocaMove, 0.0f);
    // Shift is held at the press and during the drag; 100 px then count as 25.
    stroke (kLips, { 0.0f, -100.0f }, left (juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (near (plain (pid::bocaMove), 25.0f / 141.0f));
}

TEST_F (ZoneDrag, KnobZoneWaitsFivePixelsThenKeepsTheAxisItChose)
{
    set (pid::bocaVowel, 0.5f);
    set (pid::bocaMove, 0.5f);
    processor.flushParameterTree();
    const auto before = processor.undoManager.getUndoDescription();

    down (kLips);
    // Three pixels each way stay under the threshold, so there is no axis yet (0), no gesture and
    // no new undo step.
    dragTo (kLips + juce::Point<float> (3.0f, -3.0f));
    EXPECT_FALSE (pane().touch.begun);
    EXPECT_EQ (pane().touch.drag.axis, 0);
    EXPECT_EQ (lastStepLabel(), oruk::quarin::ui::HistoryPanel::labelOf (before));
    EXPECT_FLOAT_EQ (plain (pid::bocaMove), 0.5f);

    // 30 is more than 1.4 x 4 = 5.6, which picks the sideways axis (2).
    dragTo (kLips + juce::Point<float> (30.0f, -4.0f)); // sideways: |dx| > 1.4 |dy|
    EXPECT_EQ (pane().touch.drag.axis, 2);
    // The extra height is ignored because the axis was settled by the earlier movement. VOWEL ends
    // at 0.5 + 30 / 172.8, about 0.674, and MOVE stays where it was.
    dragTo (kLips + juce::Point<float> (30.0f, -100.0f));
    up (kLips + juce::Point<float> (30.0f, -100.0f));
    EXPECT_TRUE (near (plain (pid::bocaVowel), 0.5f + 30.0f / (0.3f * W)));
    EXPECT_FLOAT_EQ (plain (pid::bocaMove), 0.5f);
    EXPECT_EQ (lastStepLabel(), "MOUTH VOWEL");
}

TEST_F (ZoneDrag, DiagonalWithinTheRatioIsUpDown)
{
    set (pid::bocaVowel, 0.5f);
    set (pid::bocaMove, 0.5f);
    // The limit is 1.4 x 5 = 7, so 6 px sideways lose to 5 px up. All 5 px count: the waiting
    // distance is not taken off once the drag begins.
    stroke (kLips, { 6.0f, -5.0f }); // 6 is not more than 1.4 x 5
    EXPECT_FLOAT_EQ (plain (pid::bocaVowel), 0.5f);
    EXPECT_TRUE (near (plain (pid::bocaMove), 0.5f + 5.0f / 141.0f));
}

TEST_F (ZoneDrag, OneAxisZonesWaitTwoPixels)
{
    set (pid::attack, 1.0f);
    down (kSky);
    dragTo (kSky + juce::Point<float> (1.0f, -1.0f));
    EXPECT_FALSE (pane().touch.begun);
    // Sideways movement still passes the threshold and begins the touch, but with no height gained
    // the value stays at 1.
    dragTo (kSky + juce::Point<float> (50.0f, 0.0f)); // sideways moves nothing on the sky
    EXPECT_TRUE (pane().touch.begun);
    EXPECT_EQ (pane().touch.drag.axis, 1);
    EXPECT_TRUE (near (plain (pid::attack), 1.0f));
    up (kSky);
}

TEST_F (ZoneDrag, OneGesturePerParameterPerTouchAndTheReadoutFollows)
{
    auto& param = *processor.params[pid::bocaMove];
    // A local counter unhooks itself at the end of the test, before the fixture's processor goes.
    GestureCount gestures (param);
    set (pid::bocaMove, 0.2f);

    down (kLips);
    EXPECT_TRUE (pane().shownLabel.isEmpty());
    for (float dy : { -10.0f, -20.0f, -30.0f })
        dragTo (kLips + juce::Point<float> (0.0f, dy));
    // Three drag events share one begin; the end has to wait for the release, so that a host sees
    // a single continuous change.
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 0);
    EXPECT_EQ (pane().shownLabel, "MOVE");
    EXPECT_EQ (pane().knobCaption.text, "MOVE");
    EXPECT_EQ (pane().valueText, param.getCurrentValueAsText());
    EXPECT_EQ (pane().touch.text, "MOVE  " + param.getCurrentValueAsText());
    EXPECT_EQ (pane().touch.active->name, "lips");

    // The release closes the gesture and clears the readout, the active zone and the begun flag,
    // leaving nothing behind for the next press.
    up (kLips + juce::Point<float> (0.0f, -30.0f));
    EXPECT_EQ (gestures.ended, 1);
    EXPECT_TRUE (pane().touch.gestures.isEmpty());
    EXPECT_TRUE (pane().touch.text.isEmpty());
    EXPECT_TRUE (pane().shownLabel.isEmpty());
    EXPECT_EQ (pane().touch.active, nullptr);
    EXPECT_FALSE (pane().touch.begun);
}

TEST_F (ZoneDrag, SetKnobBeginsEachParameterOnceAndKeepsTheCaptionWhileTheLabelStays)
{
    GestureCount a (*processor.params[pid::tint]), b (*processor.params[pid::depth]);
    auto& touch = pane().touch;
    // Calls setKnob directly, without a press. Indices 20 and 21 are TINT and DEPTH, and the
    // touch's gesture list is what keeps a repeated call from beginning a second gesture.
    pane().setKnob (touch, "TINT", 20, 800.0f);
    pane().setKnob (touch, "TINT", 20, 900.0f);
    pane().setKnob (touch, "DEPTH", 21, 0.25f);
    pane().setKnob (touch, "DEPTH", 21, 0.75f);
    EXPECT_EQ (a.begun, 1);
    EXPECT_EQ (b.begun, 1);
    EXPECT_EQ (touch.gestures.size(), 2);
    EXPECT_EQ (pane().shownLabel, "DEPTH");
    EXPECT_TRUE (near (plain (pid::tint), 900.0f));
    EXPECT_TRUE (near (plain (pid::depth), 0.75f));
    // With no press there will be no release to close these gestures, and JUCE expects a matching
    // end for each begin.
    for (auto* p : touch.gestures)
        p->endChangeGesture();
    touch.gestures.clear();
}

TEST_F (ZoneDrag, CaptionDeciphersAgainAtEachPressAndWhenTheLabelChanges)
{
    // The switch lives outside the fixture, so the test sets it instead of relying on what ran
    // before.
    oruk::descifre::enabled() = true;
    auto& caption = pane().knobCaption;
    // The cells' start times: a restart at another moment gives other ones.
    auto starts = [&caption] {
        std::vector<double> s;
        for (const auto& cell : caption.cells)
            s.push_back (cell.start);
        return s;
    };

    down (kLips);
    dragTo (kLips + juce::Point<float> (0.0f, -10.0f));
    const auto first = starts();
    // Two empty lists would compare equal and make the checks below pass for nothing.
    ASSERT_FALSE (first.empty());
    // Lets the clock move on, so that a restarted caption gets different start times; without the
    // pause a restart within the same tick could go unnoticed.
    juce::Thread::sleep (3);
    dragTo (kLips + juce::Point<float> (0.0f, -20.0f));
    EXPECT_EQ (starts(), first); // same label: the caption keeps deciphering
    pane().setKnob (pane().touch, "MOUTH VOWEL", 103, 0.3f);
    EXPECT_EQ (caption.text, "MOUTH VOWEL"); // a new label starts again
    up (kLips);

    down (kLips);
    dragTo (kLips + juce::Point<float> (0.0f, -10.0f));
    EXPECT_EQ (caption.text, "MOVE");
    EXPECT_NE (starts(), first); // a new press restarts it even with the same label
    up (kLips);
}

TEST_F (ZoneDrag, EachDragIsOneUndoStepNamedAfterWhatItTurns)
{
    set (pid::peregrinoFeedback, 0.1f);
    set (pid::depth, 0.1f);
    processor.flushParameterTree();

    stroke (kEchoes, { 0.0f, -50.0f });
    // Reading the label also flushes the parameter tree, which files this drag before the next one
    // starts and keeps the two steps apart.
    EXPECT_EQ (lastStepLabel(), "REPEAT");
    const float afterEchoes = plain (pid::peregrinoFeedback);
    stroke ({ cx, cy }, { 0.0f, -30.0f });
    EXPECT_EQ (lastStepLabel(), "DEPTH");

    // Undo runs backwards: DEPTH returns first while REPEAT keeps its dragged value, then REPEAT
    // returns too.
    processor.undoManager.undo();
    EXPECT_TRUE (near (plain (pid::depth), 0.1f));
    EXPECT_TRUE (near (plain (pid::peregrinoFeedback), afterEchoes));
    processor.undoManager.undo();
    EXPECT_TRUE (near (plain (pid::peregrinoFeedback), 0.1f));
}

TEST_F (ZoneDrag, DragsWithoutAZoneOrWithThePopupButtonChangeNothing)
{
    const auto before = oruk::test::plainValues (processor);
    // The press lands outside the view, so there is no zone to turn.
    stroke ({ -20.0f, -20.0f }, { 0.0f, -100.0f });
    down (kLips);
    // The touch was opened with the left button, yet a drag event carrying the right button must
    // not move the parameter.
    dragTo (kLips + juce::Point<float> (0.0f, -60.0f), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    up (kLips);
    EXPECT_EQ (oruk::test::plainValues (processor), before);
}

TEST_F (ZoneDrag, WheelNotchIsOneUpDownStep)
{
    auto& attack = *processor.params[pid::attack];
    GestureCount gestures (attack);
    set (pid::attack, 1.0f);
    processor.flushParameterTree();

    // Events carry made-up times counted from here, so bursts and pauses are tested without
    // waiting.
    const auto start = juce::Time::getCurrentTime();
    // A full wheel unit equals 60 px, so 0.5 is 30 px and takes ATTACK from 1 s to about 2.67 s.
    // As a wheel has no release, the notch must begin and end its own gesture and clear the
    // readout.
    wheelAt (start, kSky, 0.5f); // up: slower light, like a 30 px drag upwards
    EXPECT_TRUE (near (plain (pid::attack), std::pow (4000.0f, 30.0f / (0.9f * H))));
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    EXPECT_EQ (lastStepLabel(), "ATTACK");
    EXPECT_TRUE (pane().touch.text.isEmpty());
    EXPECT_TRUE (pane().shownLabel.isEmpty());

    const float afterFirst = plain (pid::attack);
    // Half a second later: a burst of its own.
    wheelAt (start + juce::RelativeTime::milliseconds (500), kSky, -1.0f,
             juce::ModifierKeys (juce::ModifierKeys::shiftModifier)); // down, a quarter
    // One unit down is 60 px, and shift leaves a quarter of it: 15 px.
    EXPECT_TRUE (near (plain (pid::attack), afterFirst * std::pow (4000.0f, -15.0f / (0.9f * H))));
    processor.flushParameterTree();
    // Takes back the second notch alone, since 500 ms is beyond the 400 ms that join a burst.
    processor.undoManager.undo();
    EXPECT_TRUE (near (plain (pid::attack), afterFirst));
}

// A trackpad swipe is many wheel steps: one burst (steps less than 400 ms apart on one
// zone) is one undo step, so HISTORY shows one ATTACK, not five.
TEST_F (ZoneDrag, AWheelBurstIsOneUndoStep)
{
    set (pid::attack, 1.0f);
    processor.flushParameterTree();
    // Starts from an empty history, so that the final canUndo check proves there were exactly two
    // steps.
    processor.undoManager.clearUndoHistory();
    const float before = plain (pid::attack);

    const auto start = juce::Time::getCurrentTime();
    for (int i = 0; i < 5; ++i)
        wheelAt (start + juce::RelativeTime::milliseconds (60 * i), kSky, 0.25f);
    processor.flushParameterTree();
    EXPECT_EQ (lastStepLabel(), "ATTACK");
    // Five notches of 15 px bring ATTACK from 1 s to about 11.6 s. One more gives about 18.9 s,
    // still below the 20 s top, so the last notch has room to raise it.
    const float afterBurst = plain (pid::attack);
    EXPECT_GT (afterBurst, before);

    // After a pause, the next notch is a step of its own; undo takes back that notch, then
    // the whole burst at once.
    wheelAt (start + juce::RelativeTime::milliseconds (60 * 4 + 450), kSky, 0.25f);
    processor.flushParameterTree();
    EXPECT_GT (plain (pid::attack), afterBurst);
    processor.undoManager.undo();
    EXPECT_TRUE (near (plain (pid::attack), afterBurst));
    processor.undoManager.undo();
    EXPECT_TRUE (near (plain (pid::attack), before));
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (ZoneDrag, WheelTakesTheUpDownAxisOfAKnobZone)
{
    set (pid::bocaVowel, 0.5f);
    set (pid::bocaMove, 0.5f);
    // Wheel steps skip the choice of axis that a drag makes: 60 px go straight to MOVE, which ends
    // at about 0.926, short of its limit.
    wheel (kLips, 1.0f);
    EXPECT_FLOAT_EQ (plain (pid::bocaVowel), 0.5f);
    EXPECT_TRUE (near (plain (pid::bocaMove), 0.5f + 60.0f / 141.0f));
    EXPECT_EQ (lastStepLabel(), "MOVE");
}

TEST_F (ZoneDrag, WheelOverThePetalsOrOutsideDoesNothing)
{
    const auto before = oruk::test::plainValues (processor);
    // A stale readout is planted here to show that a wheel step clears it even where there is
    // nothing to turn.
    pane().shownLabel = "LEFT OVER";
    wheel (petal (3, kMid), 1.0f);
    EXPECT_TRUE (pane().shownLabel.isEmpty());
    wheel ({ -3.0f, 5.0f }, 1.0f);
    EXPECT_EQ (oruk::test::plainValues (processor), before);
    EXPECT_TRUE (drainNotes().empty());
}

TEST_F (ZoneDrag, DoubleClickTogglesHoldOnAnyZoneButThePetals)
{
    const float hold = plain (pid::hold);
    // Sends just the double-click event, without the presses that come before it in real use.
    doubleClick ({ cx, cy });
    EXPECT_NE (plain (pid::hold), hold);
    doubleClick (kSky);
    // A second toggle, on another zone, brings HOLD back to its first value.
    EXPECT_EQ (plain (pid::hold), hold);
    doubleClick (petal (2, kMid));
    doubleClick ({ -10.0f, -10.0f });
    EXPECT_EQ (plain (pid::hold), hold);
}

TEST_F (ZoneDrag, RightClickAsksForTheUpDownParameterOfTheObject)
{
    std::vector<int> asked;
    // Replaces the pane's own handler, so requests are recorded as parameter indices and the MIDI
    // map is left alone. A parameter that is not the processor's would show up as -1.
    pane().touch.onMidi = [this, &asked] (juce::RangedAudioParameter* p, const juce::MouseEvent&) {
        const auto it = std::find (processor.params.begin(), processor.params.end(), p);
        asked.push_back (it == processor.params.end() ? -1 : (int) (it - processor.params.begin()));
    };
    const juce::Point<float> places[] = { { cx, cy }, sunAt(), kShafts, kSky, kLips, kEchoes, petal (0, kMid) };
    for (const auto& at : places)
    {
        down (at, right());
        up (at);
    }
    // Seven places give six answers, in the order visited: DEPTH, LIGHT, SPACE MIX, ATTACK, MOVE
    // and REPEAT. The petal has no up-down parameter to ask for, and the right press on it plays
    // no note.
    EXPECT_EQ (asked, (std::vector<int> { 21, 22, 37, 25, 104, 83 }));
    EXPECT_EQ (pane().touch.active, nullptr);
    EXPECT_TRUE (drainNotes().empty());
}

TEST_F (ZoneDrag, MidiRequestForAForeignParameterDoesNothing)
{
    juce::AudioParameterFloat stranger ("stranger", "STRANGER", 0.0f, 1.0f, 0.5f);
    // Here -1 means that no parameter is waiting to learn; a foreign or null parameter must leave
    // it so.
    processor.midiMap->learnTarget = -1;
    pane().touch.onMidi (&stranger, event (kSky, kSky, right()));
    pane().touch.onMidi (nullptr, event (kSky, kSky, right()));
    EXPECT_EQ (processor.midiMap->learnTarget.load(), -1);
}
