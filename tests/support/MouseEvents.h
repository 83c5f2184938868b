#pragma once
// Synthetic mouse and wheel events, for calling a component's mouse handlers headless.
#include <juce_gui_basics/juce_gui_basics.h>

namespace oruk::test
{
/** A mouse event on `c` at `at` (component coordinates) for a press that began at
    `downAt`, from the main mouse source at the default pressure, stamped `time`. */
inline juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods,
                                    juce::Point<float> downAt, int clicks = 1, bool dragged = false,
                                    juce::Time time = juce::Time::getCurrentTime())
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, time, downAt, time, clicks, dragged);
}

/** A wheel movement of (dx, dy), never inertial. */
inline juce::MouseWheelDetails wheelOf (float dx, float dy, bool smooth = false, bool reversed = false)
{
    juce::MouseWheelDetails w;
    w.deltaX = dx;
    w.deltaY = dy;
    w.isReversed = reversed;
    w.isSmooth = smooth;
    w.isInertial = false;
    return w;
}
} // namespace oruk::test
