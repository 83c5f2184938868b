/*
 * Turns drags, wheel steps and keys into value changes, each inside a drag gesture that listeners
 * can see. A drag uses the base class's press and release for its gesture but works out the value
 * itself; `nudge` opens a wheel gesture that stays open across steps until `endWheel`, and
 * `keySet` opens and closes one per key. A press or key first ends an open wheel gesture, so
 * gestures do not nest. One timer serves both waits: it closes a wheel burst that has gone quiet,
 * then takes the caption down when its hold runs out.
 */
#include "controls/FeelSlider.h"

#include <cmath>

namespace oruk::feel
{

namespace
{
std::uint32_t now() noexcept { return juce::Time::getMillisecondCounter(); }

constexpr double kRate = 0.004;     // of the travel per pixel: 250 pixels end to end
constexpr double kFineRate = 0.001; // with shift: 1000 pixels
constexpr double kStep = 0.02;      // a wheel notch or an arrow key
constexpr double kFineStep = 0.005;
constexpr double kSmoothWheel = 0.15; // of the travel per unit of trackpad delta
} // namespace

Slider::Slider()
{
    // A sweep of 270 degrees clockwise, from lower left to lower right, stopping at the ends.
    setRotaryParameters (juce::MathConstants<float>::pi * 1.25f,
                         juce::MathConstants<float>::pi * 2.75f,
                         true);
    setVelocityBasedMode (false);
    // The `false` keeps any modifier key from switching a drag to velocity mode.
    setVelocityModeParameters (1.0, 1, 0.0, false,
                               (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier
                                                            | juce::ModifierKeys::altModifier
                                                            | juce::ModifierKeys::commandModifier));
    setSliderSnapsToMousePosition (false);
    setMouseDragSensitivity (250);
}

Slider::~Slider()
{
    stopTimer();
    // Close the host gesture without the owner's hook: the owner is going away too.
    wheelGesture.reset();
}

// Decides whether this class or the base handles a drag or wheel move. A style added here also
// needs its axis in `mouseDrag`, or it takes the sum of both.
bool Slider::handlesStyle() const noexcept
{
    switch (getSliderStyle())
    {
        case LinearHorizontal:
        case LinearVertical:
        case LinearBar:
        case LinearBarVertical:
        case RotaryHorizontalDrag:
        case RotaryVerticalDrag:
        case RotaryHorizontalVerticalDrag:
            return true;
        default:
            return false;
    }
}

bool Slider::captionShowing() const noexcept
{
    if (dragging || wheeling)
        return true;
    // Counted as the time left of the hold, so the counter's wrap (and a knob that never
    // held its caption) cannot leave the caption up.
    const auto left = captionUntil - now();
    // Once the hold is over the unsigned difference wraps to a huge number: 1000 - 1001 gives
    // 4294967295, far above 800.
    return left != 0 && left <= kCaptionHoldMs;
}

juce::Rectangle<int> Slider::captionArea() const
{
    if (auto* parent = getParentComponent())
        return getBounds().expanded (24, 18).getIntersection (parent->getLocalBounds());
    return {};
}

// The caption reaches beyond the slider's own bounds, so the parent has to redraw that area as
// well.
void Slider::repaintWithCaption()
{
    repaint();
    if (auto* parent = getParentComponent())
    {
        const auto area = captionArea();
        if (! area.isEmpty())
            parent->repaint (area);
    }
}

void Slider::holdCaption()
{
    // Set before the repaint, since `captionShowing` reads it. The timer started below is what
    // later removes the caption.
    captionUntil = now() + kCaptionHoldMs;
    repaintWithCaption();
    startTimer (kTickMs);
}

//==============================================================================
void Slider::mouseDown (const juce::MouseEvent& e)
{
    // Must come before the base's press handling, which starts a gesture of its own.
    endWheel();

    // Alt with double-click-to-value is the owner's single-click reset, left to the base.
    const bool altReset = e.mods.isAltDown() && isDoubleClickReturnEnabled();

    juce::Slider::mouseDown (e);

    dragging = false;
    if (isEnabled() && handlesStyle())
    {
        const bool popupClick = e.mods.isPopupMenu() || e.mods.isCtrlDown();
        dragging = ! popupClick && ! altReset;
        if (dragging)
        {
            dragFrom = e.position;
            // Read after the base has handled the press, so a value it changed is the one the drag
            // starts from.
            dragFromProportion = valueToProportionOfLength (getValue());
            dragFine = e.mods.isShiftDown();
        }
    }
    repaintWithCaption();
}

void Slider::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
    {
        // With a handled style, a press that did not start a drag, such as a popup click, makes
        // the movement do nothing.
        if (! handlesStyle() && isEnabled())
            juce::Slider::mouseDrag (e);
        return;
    }

    const bool fine = e.mods.isShiftDown();
    if (fine != dragFine)
    {
        // Continue from where the value is now, so a change of rate never jumps.
        dragFrom = e.position;
        dragFromProportion = valueToProportionOfLength (getValue());
        dragFine = fine;
    }

    const double right = e.position.x - dragFrom.x;
    // Screen y grows downwards, so this is turned round to make upward movement raise the value.
    const double up = dragFrom.y - e.position.y;
    double movement = 0.0;
    switch (getSliderStyle())
    {
        case LinearHorizontal:
        case LinearBar:
        case RotaryHorizontalDrag:
            movement = right;
            break;
        case LinearVertical:
        case LinearBarVertical:
        case RotaryVerticalDrag:
            movement = up;
            break;
        default:
            movement = right + up;
            break;
    }

    // Measured from the press point, not added up event by event, so slow movement is not lost to
    // snapping on a stepped range. From 0.5, moving 100 pixels gives 0.9, or 0.6 with shift.
    const double proportion = juce::jlimit (0.0, 1.0, dragFromProportion + movement * (dragFine ? kFineRate : kRate));
    setValue (snapValue (proportionOfLengthToValue (proportion), absoluteDrag), juce::sendNotificationSync);
}

void Slider::mouseUp (const juce::MouseEvent& e)
{
    // The base ends the drag gesture it opened on the press; the caption then passes from
    // `dragging` to the timed hold.
    juce::Slider::mouseUp (e);
    if (dragging)
    {
        dragging = false;
        holdCaption();
    }
}

void Slider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled() || ! isScrollWheelEnabled() || ! handlesStyle() || e.mods.isAnyMouseButtonDown())
    {
        juce::Slider::mouseWheelMove (e, wheel);
        return;
    }

    // Some systems deliver one wheel event twice.
    if (e.eventTime == lastWheelTime)
        return;
    lastWheelTime = e.eventTime;

    // The axis with the larger movement counts, with the horizontal one negated.
    float amount = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
    if (wheel.isReversed)
        amount = -amount;
    if (amount == 0.0f)
        return;

    const bool fine = e.mods.isShiftDown();
    double step = 0.0;
    // Trackpad movement scales with its size: 0.2 moves 0.03 of the travel, or 0.0075 with shift.
    // For a notched wheel only the direction matters.
    if (wheel.isSmooth)
        step = amount * kSmoothWheel / (fine ? 4.0 : 1.0);
    else
        step = (amount > 0.0f ? 1.0 : -1.0) * (fine ? kFineStep : kStep);
    nudge (step);
}

bool Slider::keyPressed (const juce::KeyPress& key)
{
    const double step = key.getModifiers().isShiftDown() ? kFineStep : kStep;
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        keySet (moved (step));
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        keySet (moved (-step));
    else if (code == juce::KeyPress::homeKey)
        keySet (getMinimum());
    else if (code == juce::KeyPress::endKey)
        keySet (getMaximum());
    else
        return juce::Slider::keyPressed (key);
    return true;
}

void Slider::valueChanged()
{
    if (captionShowing())
        repaintWithCaption();
}

void Slider::timerCallback()
{
    if (wheeling)
    {
        // The unsigned difference stays right when the counter wraps. Each wheel step renews the
        // wait.
        if (now() - lastWheelStep <= kWheelEndMs)
            return;
        endWheel();
        // The end hook may have opened a new wheel gesture, which then keeps the timer.
        if (wheeling)
            return;
    }
    if (captionShowing())
        return;
    // Reached once the hold has expired; this last repaint wipes the caption.
    stopTimer();
    repaintWithCaption();
}

//==============================================================================
void Slider::endWheel()
{
    if (! wheeling)
        return;
    // The gesture closes before the hook runs, mirroring `nudge`, where the start hook runs before
    // the gesture opens. The hooks thus enclose it.
    wheelGesture.reset();
    wheeling = false;
    if (onWheelEnd)
        onWheelEnd();
    holdCaption();
}

double Slider::moved (double step)
{
    const double v = getValue();
    const double p = juce::jlimit (0.0, 1.0, valueToProportionOfLength (v) + step);
    double n = proportionOfLengthToValue (p);

    const double interval = getInterval();
    // On a range of 0 to 10 in whole steps, 0.02 from 5 gives 5.2, which would snap back to 5;
    // this makes it 6. The limit below holds it at the ends.
    if (interval > 0.0 && std::abs (n - v) < interval)
        n = step > 0.0 ? v + interval : v - interval;

    return snapValue (juce::jlimit (getMinimum(), getMaximum(), n), notDragging);
}

void Slider::keySet (double value)
{
    endWheel();
    // Starts the gesture here and ends it when the function returns, so the value change falls
    // inside it.
    ScopedDragNotification gesture (*this);
    setValue (value, juce::sendNotificationSync);
    holdCaption();
}

void Slider::nudge (double step)
{
    if (! wheeling)
    {
        wheeling = true;
        if (onWheelStart)
            onWheelStart();
        wheelGesture.reset();
        wheelGesture.emplace (*this);
    }
    lastWheelStep = now();
    setValue (moved (step), juce::sendNotificationSync);
    repaintWithCaption();
    startTimer (kTickMs);
}

} // namespace oruk::feel
