/*
 * Drives the knob by calling its mouse, wheel, key and timer handlers directly with synthetic
 * events, then compares the value, the drag and wheel flags and the order of recorded callbacks
 * with worked results. The fixture puts a wrapped knob at 0.2 on a 0 to 1 range inside a parent,
 * and its journal collects listener calls and wheel hooks in one list, so their relative order can
 * be checked. Time is simulated by moving the knob's own time stamps back and calling its timer
 * callback. The last tests go through a parameter attachment to a real processor, and through the
 * same wrapper around a text button.
 */
#include "controls/FeelSlider.h"
#include "controls/Learnable.h"
#include "processor/OrukQuarinProcessor.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using oruk::feel::Slider;
using Knob = oruk::quarin::ui::Learnable<oruk::feel::Slider>;
using Mods = juce::ModifierKeys;
namespace pid = oruk::quarin::pid;

namespace
{
constexpr auto kLeft = Mods::leftButtonModifier;
constexpr auto kShift = Mods::shiftModifier;

/** A synthetic mouse event on a component; every call gets a fresh event time. */
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> pos, int mods, juce::Point<float> downPos = {})
{
    // Shared by all calls and raised by one millisecond each time, so two events never carry the
    // same time. AWheelEventDeliveredTwiceMovesOnce depends on this: it sends one stored event
    // twice, and only there may a step be dropped as a repeat.
    static juce::int64 clock = 1000000;
    return oruk::test::mouseEvent (c, pos, Mods (mods), downPos, 1, false, juce::Time (++clock));
}

using oruk::test::wheelOf;

/** Records what the knob tells its listeners and hooks, in order. */
struct Journal : juce::Slider::Listener
{
    // Changes are counted apart from the events, so an exact comparison of the event list does not
    // depend on how many value changes a drag produces.
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    void sliderDragStarted (juce::Slider*) override { events.push_back ("gesture+"); }
    void sliderDragEnded (juce::Slider*) override { events.push_back ("gesture-"); }

    int count (const std::string& what) const { return (int) std::count (events.begin(), events.end(), what); }

    std::vector<std::string> events;
    int changes = 0;
};

/** A knob as the editor makes one, in a parent, with its hooks journalled. */
class KnobTest : public ::testing::Test
{
protected:
    // The value is set silently and before the listener is added, so each test starts with an
    // empty journal. Without a text box the whole 60 by 60 area belongs to the knob.
    void SetUp() override
    {
        parent.setBounds (0, 0, 300, 200);
        parent.addAndMakeVisible (knob);
        knob.setBounds (100, 50, 60, 60);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setRange (0.0, 1.0);
        knob.setValue (0.2, juce::dontSendNotification);
        knob.addListener (&journal);
        knob.onWheelStart = [this] { journal.events.push_back ("wheelStart"); };
        knob.onWheelEnd = [this] { journal.events.push_back ("wheelEnd"); };
    }

    // The journal is declared after the knob and so is destroyed before it. A knob still in a
    // wheel burst reports the end of its gesture from its destructor, which would reach a dead
    // listener if it were not removed here.
    void TearDown() override { knob.removeListener (&journal); }

    // Only the press passes its position as the event's down position; drag and release leave that
    // at (0, 0). The expected values below therefore count travel from the press the knob
    // received, not from what the drag event claims.
    void press (juce::Point<float> at, int mods = kLeft) { knob.mouseDown (mouseAt (knob, at, mods, at)); }
    void drag (juce::Point<float> to, int mods = kLeft) { knob.mouseDrag (mouseAt (knob, to, mods)); }
    void release (juce::Point<float> at, int mods = kLeft) { knob.mouseUp (mouseAt (knob, at, mods)); }
    // Sent at the knob's centre and, by default, with no button held; a held button takes another
    // path in the knob.
    void wheel (float dx, float dy, int mods = 0, bool smooth = false, bool reversed = false)
    {
        knob.mouseWheelMove (mouseAt (knob, { 30, 30 }, mods), wheelOf (dx, dy, smooth, reversed));
    }

    juce::Component parent;
    Knob knob;
    Journal journal;
};

const juce::Point<float> kMid { 30.0f, 30.0f };
} // namespace

//==============================================================================
TEST_F (KnobTest, ConstructedWithTheFixedArcAndRelativeDragging)
{
    // A fresh slider is examined, because SetUp has already changed the style and range of the
    // fixture's knob.
    Slider plain;
    const auto arc = plain.getRotaryParameters();
    // Angles run clockwise from the top, so the arc covers 1.5 pi, or 270 degrees, from lower left
    // to lower right, with its middle at 2 pi, straight up.
    EXPECT_FLOAT_EQ (arc.startAngleRadians, juce::MathConstants<float>::pi * 1.25f);
    EXPECT_FLOAT_EQ (arc.endAngleRadians, juce::MathConstants<float>::pi * 2.75f);
    EXPECT_TRUE (arc.stopAtEnd);
    EXPECT_FALSE (plain.getVelocityBasedMode());
    EXPECT_FALSE (plain.getSliderSnapsToMousePosition());
    EXPECT_EQ (plain.getMouseDragSensitivity(), 250);
    EXPECT_FALSE (plain.getWantsKeyboardFocus());
    EXPECT_FALSE (plain.captionShowing());
}

// Travel is divided by 250 pixels and added to the starting 0.2. Horizontal styles see 50 / 250 =
// 0.2 and end at 0.4, vertical ones 80 / 250 = 0.32 and end at 0.52, and the two-way knob adds
// both, 130 / 250 = 0.52, to reach 0.72.
TEST_F (KnobTest, EachStyleMovesByItsOwnDirection)
{
    struct Row
    {
        juce::Slider::SliderStyle style;
        double expected; // after 50 px right and 80 px up, from 0.2
    };
    const Row rows[] = {
        { juce::Slider::LinearHorizontal, 0.4 },
        { juce::Slider::LinearBar, 0.4 },
        { juce::Slider::RotaryHorizontalDrag, 0.4 },
        { juce::Slider::LinearVertical, 0.52 },
        { juce::Slider::LinearBarVertical, 0.52 },
        { juce::Slider::RotaryVerticalDrag, 0.52 },
        { juce::Slider::RotaryHorizontalVerticalDrag, 0.72 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.style);
        knob.setSliderStyle (row.style);
        knob.setValue (0.2, juce::dontSendNotification);
        // The journal is shared by all rows, and the check at the end of a pass expects exactly
        // one gesture.
        journal.events.clear();

        press (kMid);
        EXPECT_TRUE (knob.dragging);
        EXPECT_NEAR (knob.getValue(), 0.2, 1e-9) << "a press never moves the value";
        // From the press at (30, 30) this is 50 pixels right and 80 up; y grows downwards, so up
        // is the smaller number.
        drag ({ 80.0f, -50.0f });
        EXPECT_NEAR (knob.getValue(), row.expected, 1e-9);
        release ({ 80.0f, -50.0f });
        EXPECT_FALSE (knob.dragging);
        EXPECT_EQ (journal.events, (std::vector<std::string> { "gesture+", "gesture-" }));
    }
}

// Right counts as plus and down as minus, so 10 - 10 leaves no travel and the value stays.
TEST_F (KnobTest, DiagonalOppositeMovesCancelOnTheTwoWayKnob)
{
    press (kMid);
    drag ({ 40.0f, 40.0f }); // 10 right, 10 down
    EXPECT_NEAR (knob.getValue(), 0.2, 1e-9);
}

TEST_F (KnobTest, WholeTravelIs250PixelsOr1000WithShift)
{
    knob.setSliderStyle (juce::Slider::LinearHorizontal);
    knob.setValue (0.0, juce::dontSendNotification);
    press ({ 0, 30 });
    drag ({ 125, 30 });
    EXPECT_NEAR (knob.getValue(), 0.5, 1e-9);
    drag ({ 250, 30 });
    EXPECT_NEAR (knob.getValue(), 1.0, 1e-9);
    release ({ 250, 30 });

    // The second half repeats the drag with shift held from the press: 500 pixels now give 500 /
    // 1000 = 0.5, the value that 125 pixels gave without it.
    knob.setValue (0.0, juce::dontSendNotification);
    press ({ 0, 30 }, kLeft | kShift);
    EXPECT_TRUE (knob.dragFine);
    drag ({ 500, 30 }, kLeft | kShift);
    EXPECT_NEAR (knob.getValue(), 0.5, 1e-9);
    drag ({ 1000, 30 }, kLeft | kShift);
    EXPECT_NEAR (knob.getValue(), 1.0, 1e-9);
}

// A change of shift makes the current pointer position and value the new starting point. 100 / 250
// gives 0.4; with shift, 100 more pixels add 100 / 1000 = 0.1; after letting go, 50 pixels add 50
// / 250 = 0.2, ending at 0.7. Measuring all travel from the press at the new rate would make the
// value jump.
TEST_F (KnobTest, ShiftInMidDragContinuesFromTheCurrentValue)
{
    knob.setSliderStyle (juce::Slider::LinearHorizontal);
    knob.setValue (0.0, juce::dontSendNotification);
    press ({ 0, 30 });
    drag ({ 100, 30 });
    EXPECT_NEAR (knob.getValue(), 0.4, 1e-9);
    // The pointer stands still here, so any change in the value could come only from the switch to
    // fine dragging.
    drag ({ 100, 30 }, kLeft | kShift);
    EXPECT_NEAR (knob.getValue(), 0.4, 1e-9) << "pressing shift makes no jump";
    drag ({ 200, 30 }, kLeft | kShift);
    EXPECT_NEAR (knob.getValue(), 0.5, 1e-9);
    drag ({ 200, 30 });
    EXPECT_NEAR (knob.getValue(), 0.5, 1e-9) << "letting shift go makes no jump";
    drag ({ 250, 30 });
    EXPECT_NEAR (knob.getValue(), 0.7, 1e-9);
}

// Travel is kept unclamped and only the resulting value is limited. 400 pixels mean 1.6 and 300
// mean 1.2, both shown as 1.0; only at 200 pixels, 0.8, does the value come away from the end.
TEST_F (KnobTest, AnOvershootMustBeTakenBackBeforeTheValueLeavesTheEnd)
{
    knob.setSliderStyle (juce::Slider::LinearHorizontal);
    knob.setValue (0.0, juce::dontSendNotification);
    press ({ 0, 30 });
    drag ({ 400, 30 });
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
    drag ({ 300, 30 });
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
    drag ({ 200, 30 });
    EXPECT_NEAR (knob.getValue(), 0.8, 1e-9);
}

TEST_F (KnobTest, SteppedRangesDragInWholeSteps)
{
    knob.setSliderStyle (juce::Slider::LinearHorizontal);
    knob.setRange (0.0, 4.0, 1.0);
    knob.setValue (0.0, juce::dontSendNotification);
    press ({ 0, 30 });
    drag ({ 30, 30 });
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.0);
    drag ({ 70, 30 });
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
}

TEST_F (KnobTest, DisabledKnobNeitherDragsNorWheels)
{
    // Disabling the parent must have the same effect, because a component counts as enabled only
    // while its parents are too. The flag is restored after each pass so that the second pass
    // tests the parent alone.
    for (auto* disabled : { static_cast<juce::Component*> (&knob), &parent })
    {
        disabled->setEnabled (false);
        press (kMid);
        EXPECT_FALSE (knob.dragging);
        drag ({ 130, -50 });
        release ({ 130, -50 });
        wheel (0.0f, 1.0f);
        EXPECT_DOUBLE_EQ (knob.getValue(), 0.2);
        EXPECT_FALSE (knob.wheeling);
        disabled->setEnabled (true);
    }
    // Never reset in the loop, so this covers both passes.
    EXPECT_EQ (journal.changes, 0);
}

// A right click and a ctrl click are both popup clicks. The wrapped knob must swallow the whole
// press, drag and release, so that neither the value changes nor a listener sees a gesture start.
TEST_F (KnobTest, PopupClicksNeverMoveTheKnobNorOpenAGesture)
{
    for (int mods : { (int) Mods::rightButtonModifier, kLeft | (int) Mods::ctrlModifier })
    {
        press (kMid, mods);
        EXPECT_FALSE (knob.dragging);
        drag ({ 130, -50 }, mods);
        release ({ 130, -50 }, mods);
    }
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.2);
    EXPECT_TRUE (journal.events.empty());

    // Without the wrapper the knob still refuses to drag, though the toolkit opens its gesture.
    Slider bare;
    // The unwrapped slider is checked for its value and drag flag only; its gesture calls are not
    // looked at.
    bare.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    bare.setBounds (0, 0, 60, 60);
    bare.setValue (0.2, juce::dontSendNotification);
    bare.mouseDown (mouseAt (bare, kMid, Mods::rightButtonModifier, kMid));
    EXPECT_FALSE (bare.dragging);
    bare.mouseDrag (mouseAt (bare, { 130, -50 }, Mods::rightButtonModifier));
    bare.mouseUp (mouseAt (bare, { 130, -50 }, Mods::rightButtonModifier));
    EXPECT_DOUBLE_EQ (bare.getValue(), 0.2);
}

// With an alt modifier set for the return value, an alt press jumps to 0.5 at once. The press
// decides whether a drag exists, so later moves do nothing, even after alt has been let go.
TEST_F (KnobTest, AltPressResetsThroughTheBaseAndStartsNoDrag)
{
    knob.setDoubleClickReturnValue (true, 0.5, Mods::altModifier);
    press (kMid, kLeft | (int) Mods::altModifier);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    EXPECT_FALSE (knob.dragging);
    drag ({ 130, -50 }, kLeft | (int) Mods::altModifier);
    drag ({ 130, -50 });
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);

    // Alt without double-click-to-value is an ordinary drag.
    knob.setDoubleClickReturnValue (false, 0.5);
    press (kMid, kLeft | (int) Mods::altModifier);
    EXPECT_TRUE (knob.dragging);
}

TEST_F (KnobTest, CircularRotaryStyleIsLeftToTheToolkit)
{
    knob.setSliderStyle (juce::Slider::Rotary);
    // From the top of the knob to its right side: a quarter turn clockwise around the centre at
    // (30, 30).
    press ({ 30, 5 });
    EXPECT_FALSE (knob.dragging);
    drag ({ 55, 30 });
    EXPECT_NE (knob.getValue(), 0.2) << "the toolkit's circular drag follows the pointer";
    release ({ 55, 30 });
    EXPECT_FALSE (knob.captionShowing());

    // The value after the circular drag is not fixed by this test, so the wheel is compared with
    // whatever it was.
    const double before = knob.getValue();
    wheel (0.0f, 1.0f);
    EXPECT_FALSE (knob.wheeling);
    EXPECT_NE (knob.getValue(), before) << "and so is its wheel";
}

//==============================================================================
TEST_F (KnobTest, CaptionShowsThroughTheDragAndIsHeld800MsAfter)
{
    EXPECT_FALSE (knob.captionShowing());
    press (kMid);
    EXPECT_TRUE (knob.captionShowing());
    // While the button is down the drag itself keeps the caption up; the timer is needed only to
    // end the hold after the release.
    EXPECT_FALSE (knob.isTimerRunning());
    release (kMid);
    // Read after the release, so the remaining hold can be at most the full time. The 50 ms below
    // it allow for a slow machine.
    const auto now = juce::Time::getMillisecondCounter();
    EXPECT_LE (knob.captionUntil - now, Slider::kCaptionHoldMs);
    EXPECT_GE (knob.captionUntil - now, Slider::kCaptionHoldMs - 50);
    EXPECT_TRUE (knob.captionShowing());
    EXPECT_TRUE (knob.isTimerRunning());

    knob.timerCallback();
    EXPECT_TRUE (knob.isTimerRunning()) << "the hold keeps the timer going";

    // A hold that ends now already counts as over, so the next tick hides the caption and, with
    // nothing left to wait for, stops the timer.
    knob.captionUntil = juce::Time::getMillisecondCounter();
    knob.timerCallback();
    EXPECT_FALSE (knob.captionShowing());
    EXPECT_FALSE (knob.isTimerRunning());
}

// The millisecond counter is 32 bits wide and wraps after about 49.7 days, so the hold has to be
// judged by the unsigned difference from now. One millisecond ago gives a huge difference, and so
// does a time half the range away; neither may count as a hold, while 500 ms ahead does.
TEST_F (KnobTest, CaptionHoldSurvivesTheCounterWrap)
{
    knob.captionUntil = juce::Time::getMillisecondCounter() - 1;
    EXPECT_FALSE (knob.captionShowing()) << "a hold that has run out";
    knob.captionUntil = juce::Time::getMillisecondCounter() + 0x80000000u;
    EXPECT_FALSE (knob.captionShowing()) << "a far-off time is no hold";
    knob.captionUntil = juce::Time::getMillisecondCounter() + 500;
    EXPECT_TRUE (knob.captionShowing());
}

// The bounds grow by 24 pixels left and right and 18 above and below: (100, 50, 60, 60) becomes
// (76, 32, 108, 96). At (10, 10) the grown left and top would be -14 and -8, so they are cut to 0
// while right and bottom stay at 74 and 68. Without a parent the area is empty.
TEST_F (KnobTest, CaptionAreaIsTheGrownBoundsClippedToTheParent)
{
    EXPECT_EQ (knob.captionArea(), juce::Rectangle<int> (76, 32, 108, 96));
    knob.setBounds (10, 10, 40, 40);
    EXPECT_EQ (knob.captionArea(), juce::Rectangle<int> (0, 0, 74, 68));
    Slider alone;
    alone.setBounds (0, 0, 40, 40);
    EXPECT_TRUE (alone.captionArea().isEmpty());
}

//==============================================================================
TEST_F (KnobTest, WheelNotchesAndTrackpadSteps)
{
    struct Row
    {
        float dx, dy;
        int mods;
        bool smooth, reversed;
        double delta;
    };
    // A notch counts as 0.02 of the travel whatever its size, as the 0.3 and 0.5 rows show, and a
    // smooth trackpad delta is multiplied by 0.15, so 0.1 gives 0.015. Shift divides either by
    // four, and the reversed flag turns the sign.
    const Row rows[] = {
        { 0.0f, 0.3f, 0, false, false, 0.02 },
        { 0.0f, -0.3f, 0, false, false, -0.02 },
        { 0.0f, 0.3f, kShift, false, false, 0.005 },
        { 0.0f, 0.3f, 0, false, true, -0.02 },
        { -0.5f, 0.1f, 0, false, false, 0.02 }, // the larger horizontal delta counts, turned
        { 0.0f, 0.1f, 0, true, false, 0.015 },
        { 0.0f, 0.1f, kShift, true, false, 0.00375 },
        { 0.1f, 0.0f, 0, true, false, -0.015 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.delta);
        knob.setValue (0.5, juce::dontSendNotification);
        wheel (row.dx, row.dy, row.mods, row.smooth, row.reversed);
        EXPECT_NEAR (knob.getValue(), 0.5 + row.delta, 1e-9);
        // Closes the burst, so that every row begins a wheel gesture of its own.
        knob.endWheel();
    }
}

// 0.02 of a range of 4 is 0.08, which would snap straight back to the old value. The step is
// therefore raised to one interval: 2 goes to 3, two notches down give 1, and at 4 it stays.
TEST_F (KnobTest, ANotchOnAFourStepRangeMovesOneWholeStep)
{
    knob.setRange (0.0, 4.0, 1.0);
    knob.setValue (2.0, juce::dontSendNotification);
    wheel (0.0f, 0.3f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 3.0);
    wheel (0.0f, -0.3f);
    wheel (0.0f, -0.3f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 1.0);
    knob.setValue (4.0, juce::dontSendNotification);
    wheel (0.0f, 0.3f);
    EXPECT_DOUBLE_EQ (knob.getValue(), 4.0) << "never past the end";
}

// An event without movement must not open a gesture, or the host would see an edit that changes
// nothing.
TEST_F (KnobTest, ZeroWheelAmountDoesNothing)
{
    wheel (0.0f, 0.0f);
    EXPECT_FALSE (knob.wheeling);
    EXPECT_TRUE (journal.events.empty());
}

// Three notches add 0.06 to 0.2 inside one open gesture. The hooks enclose the gesture: wheelStart
// comes before its beginning and wheelEnd after its end. The last step's time is moved back by
// hand so the test need not wait.
TEST_F (KnobTest, ABurstOfWheelStepsIsOneGesture)
{
    for (int i = 0; i < 3; ++i)
        wheel (0.0f, 0.3f);
    EXPECT_NEAR (knob.getValue(), 0.26, 1e-9);
    EXPECT_TRUE (knob.wheeling);
    EXPECT_TRUE (knob.captionShowing());
    EXPECT_TRUE (knob.isTimerRunning());
    EXPECT_EQ (journal.events, (std::vector<std::string> { "wheelStart", "gesture+" }));

    const auto now = juce::Time::getMillisecondCounter();
    knob.lastWheelStep = now - 300;
    knob.timerCallback();
    EXPECT_TRUE (knob.wheeling) << "300 ms after the last step the burst goes on";
    // The last check before the end leaves some room, because real milliseconds pass between
    // reading the counter and the callback.
    knob.lastWheelStep = now - 380;
    knob.timerCallback();
    EXPECT_TRUE (knob.wheeling) << "and 380 ms after";

    knob.lastWheelStep = juce::Time::getMillisecondCounter() - 401;
    knob.timerCallback();
    EXPECT_FALSE (knob.wheeling);
    EXPECT_EQ (journal.events, (std::vector<std::string> { "wheelStart", "gesture+", "gesture-", "wheelEnd" }));
    // Ending the burst starts the caption hold, so the timer that ended it has to keep running
    // until the hold is over too.
    EXPECT_TRUE (knob.captionShowing()) << "held after the burst";
    EXPECT_TRUE (knob.isTimerRunning());

    knob.captionUntil = juce::Time::getMillisecondCounter();
    knob.timerCallback();
    EXPECT_FALSE (knob.isTimerRunning());
    // The extra timer tick must not report the end of the burst a second time.
    EXPECT_EQ (journal.count ("wheelEnd"), 1);
}

TEST_F (KnobTest, AWheelEventDeliveredTwiceMovesOnce)
{
    // One event object, hence one event time, for both calls: the second delivery is ignored and
    // 0.2 grows by a single 0.02.
    const auto e = mouseAt (knob, kMid, 0);
    knob.mouseWheelMove (e, wheelOf (0.0f, 0.3f));
    knob.mouseWheelMove (e, wheelOf (0.0f, 0.3f));
    EXPECT_NEAR (knob.getValue(), 0.22, 1e-9);
}

TEST_F (KnobTest, AWheelWithAButtonHeldIsLeftToTheToolkit)
{
    wheel (0.0f, 0.3f, kLeft);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.2);
    EXPECT_FALSE (knob.wheeling);
    EXPECT_TRUE (journal.events.empty());
}

// The open wheel gesture has to close before the next one begins, otherwise two gestures would
// overlap on the same parameter. A key step opens and closes its own gesture within the one call,
// so the list ends with a complete pair.
TEST_F (KnobTest, APressOrAKeyEndsTheWheelGestureFirst)
{
    wheel (0.0f, 0.3f);
    press (kMid);
    EXPECT_EQ (journal.events, (std::vector<std::string> { "wheelStart", "gesture+", "gesture-", "wheelEnd", "gesture+" }));
    release (kMid);

    journal.events.clear();
    wheel (0.0f, 0.3f);
    EXPECT_TRUE (knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (journal.events, (std::vector<std::string> { "wheelStart", "gesture+", "gesture-", "wheelEnd", "gesture+", "gesture-" }));
}

// The destructor still ends the gesture for the listeners, so none stays open, but leaves out
// onWheelEnd, whose captures may no longer be valid by then. No onWheelStart is set either, which
// shows that an empty hook is skipped.
TEST_F (KnobTest, DestroyedInMidWheelClosesTheGestureWithoutHooks)
{
    Journal j;
    int hooks = 0;
    {
        auto k = std::make_unique<Slider>();
        k->setBounds (0, 0, 60, 60);
        k->addListener (&j);
        k->onWheelEnd = [&] { ++hooks; };
        k->mouseWheelMove (mouseAt (*k, kMid, 0), wheelOf (0.0f, 0.3f));
        ASSERT_TRUE (k->wheeling);
    }
    EXPECT_EQ (j.events, (std::vector<std::string> { "gesture+", "gesture-" }));
    EXPECT_EQ (hooks, 0);
}

//==============================================================================
TEST_F (KnobTest, ArrowKeysStepAndHomeEndReachTheExactEnds)
{
    knob.setRange (20.0, 20000.0);
    knob.setSkewFactorFromMidPoint (1000.0);
    knob.setValue (1000.0, juce::dontSendNotification);
    // The skew puts 1000 at the middle of the travel, about 0.5. Key steps are measured in this
    // proportion and not in the value, so one step is the same distance on the control anywhere in
    // the range.
    const double mid = knob.valueToProportionOfLength (1000.0);

    struct Row
    {
        int key;
        int mods;
        double delta;
    };
    const Row rows[] = {
        { juce::KeyPress::upKey, 0, 0.02 },
        { juce::KeyPress::rightKey, 0, 0.02 },
        { juce::KeyPress::downKey, 0, -0.02 },
        { juce::KeyPress::leftKey, 0, -0.02 },
        { juce::KeyPress::upKey, kShift, 0.005 },
        { juce::KeyPress::leftKey, kShift, -0.005 },
    };
    for (const auto& row : rows)
    {
        knob.setValue (1000.0, juce::dontSendNotification);
        journal.events.clear();
        EXPECT_TRUE (knob.keyPressed (juce::KeyPress (row.key, Mods (row.mods), 0)));
        EXPECT_NEAR (knob.valueToProportionOfLength (knob.getValue()), mid + row.delta, 1e-9);
        EXPECT_EQ (journal.events, (std::vector<std::string> { "gesture+", "gesture-" }));
    }

    EXPECT_TRUE (knob.keyPressed (juce::KeyPress (juce::KeyPress::homeKey)));
    // Compared exactly: a trip through the skewed proportion and back could miss the end by a
    // rounding error.
    EXPECT_EQ (knob.getValue(), 20.0);
    EXPECT_TRUE (knob.keyPressed (juce::KeyPress (juce::KeyPress::endKey)));
    EXPECT_EQ (knob.getValue(), 20000.0);
    EXPECT_TRUE (knob.captionShowing());
    EXPECT_TRUE (knob.isTimerRunning());

    journal.events.clear();
    // An unused key is reported as not consumed, and opens no gesture.
    EXPECT_FALSE (knob.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (journal.events.empty());
}

// Only computes where a step would lead: 0.02 of the travel is less than an interval and becomes a
// whole one, 5.0 is limited to the top end, and a step down from 0 stays at 0. The knob's value
// and its listeners are left alone.
TEST_F (KnobTest, MovedChangesNothingAndStepsAtLeastOneInterval)
{
    knob.setRange (0.0, 4.0, 1.0);
    knob.setValue (2.0, juce::dontSendNotification);
    EXPECT_DOUBLE_EQ (knob.moved (0.02), 3.0);
    EXPECT_DOUBLE_EQ (knob.moved (-0.02), 1.0);
    EXPECT_DOUBLE_EQ (knob.moved (5.0), 4.0);
    EXPECT_DOUBLE_EQ (knob.getValue(), 2.0);
    knob.setValue (0.0, juce::dontSendNotification);
    EXPECT_DOUBLE_EQ (knob.moved (-0.02), 0.0);
    EXPECT_EQ (journal.changes, 0);
}

//==============================================================================
// Through the attachment the editor gives it, the knob opens and closes the parameter's
// host gesture and moves the parameter at once.
TEST (KnobOnAParameter, WheelAndDragReachTheParameterInsideOneHostGesture)
{
    OrukQuarinProcessor processor;
    struct Gestures : juce::AudioProcessorListener
    {
        // These two are pure virtual in the JUCE listener and need bodies, although only the
        // gesture calls are counted.
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }
        int begun = 0, ended = 0;
    } gestures;
    processor.addListener (&gestures);

    auto* model = processor.params[pid::model]; // five voice models: four whole steps
    model->setValueNotifyingHost (model->convertTo0to1 (1.0f));
    {
        Knob knob;
        knob.setBounds (0, 0, 60, 60);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // Declared after the knob, so it is destroyed first and lets go of a knob that still
        // exists. It also gives the knob the parameter's range and steps.
        juce::SliderParameterAttachment attachment (*model, knob, &processor.undoManager);

        knob.mouseWheelMove (mouseAt (knob, kMid, 0), wheelOf (0.0f, 0.3f));
        // The parameter already has its new value, one whole step from 1 to 2, while the gesture
        // is still open; endWheel closes it.
        EXPECT_FLOAT_EQ (model->convertFrom0to1 (model->getValue()), 2.0f);
        EXPECT_EQ (gestures.begun, 1);
        knob.endWheel();
        EXPECT_EQ (gestures.ended, 1);

        knob.mouseDown (mouseAt (knob, kMid, kLeft, kMid));
        // 125 of 250 pixels is half the travel, two of the four steps, so the model goes from 2 to
        // 4.
        knob.mouseDrag (mouseAt (knob, { 30.0f + 125.0f, 30.0f }, kLeft));
        EXPECT_FLOAT_EQ (model->convertFrom0to1 (model->getValue()), 4.0f);
        knob.mouseUp (mouseAt (knob, { 155.0f, 30.0f }, kLeft));
        EXPECT_EQ (gestures.begun, 2);
        EXPECT_EQ (gestures.ended, 2);
    }
    // The listener object is destroyed before the processor, which must not keep a pointer to it.
    processor.removeListener (&gestures);
}

//==============================================================================
TEST (LearnableControls, PopupClicksNeitherPressNorToggleAButton)
{
    oruk::quarin::ui::Learnable<juce::TextButton> button ("ON");
    button.setBounds (0, 0, 40, 20);
    // A JUCE button takes on its down state only while it is visible, so without this the ordinary
    // click at the end would not register.
    button.setVisible (true);
    button.setClickingTogglesState (true);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    const juce::Point<float> at { 10, 10 };

    for (int mods : { (int) Mods::rightButtonModifier, kLeft | (int) Mods::ctrlModifier })
    {
        button.mouseDown (mouseAt (button, at, mods, at));
        EXPECT_FALSE (button.isDown());
        button.mouseUp (mouseAt (button, at, mods, at));
    }
    EXPECT_EQ (clicks, 0);
    EXPECT_FALSE (button.getToggleState());

    // The same button in the same place does react to a plain left click, so the zero count above
    // is due to the popup modifiers and not to the setup.
    button.mouseDown (mouseAt (button, at, kLeft, at));
    button.mouseUp (mouseAt (button, at, 0, at));
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (button.getToggleState());
}
