#pragma once
// The window picture's touchable objects and the state of the touch that works them.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace oruk::anima
{
struct Touch;

/** One movement step handed to a zone. */
struct Drag
{
    juce::Point<float> start;  // the press position (view coordinates)
    juce::Point<float> offset; // drag: rounded offset from the press (times `fine` with shift); wheel: (0, delta)
    juce::Point<float> now;    // start + offset for a drag, the pointer for a wheel step
    int axis = 0;              // 0 not chosen, 1 up/down, 2 sideways; a wheel step is 1
    bool wheel = false;        // a wheel step always takes the up/down branch
};

/** One touchable object: a record of functions with a name, a tip, a knob flag and a cursor. */
struct Zone
{
    juce::String name;
    juce::String tip;
    std::function<bool (juce::Point<float>)> hit;       // view coordinates
    bool knob = false;                                  // two axes: the first movement picks one
    int cursor = juce::MouseCursor::DraggingHandCursor; // StandardCursorType; 2 keeps the normal cursor
    std::function<void (juce::Point<float>)> press;
    std::function<void (const Drag&, Touch&)> drag;
    std::function<juce::String (int axis)> label;
    std::function<juce::RangedAudioParameter*(int axis)> param;
};

/** The picture's touch state. */
struct Touch
{
    std::vector<Zone> zones;                          // in hit-test order: the first hit wins
    std::function<void (const juce::String&)> onName; // names the next undo step
    std::function<void()> onHold;                     // toggles HOLD
    std::function<void (juce::RangedAudioParameter*, const juce::MouseEvent&)> onMidi;
    juce::String text;   // label, two spaces, value text of the last change; empty between touches
    float fine = 0.25f;  // movement factor while shift is held
    float wheel = 60.0f; // pixels of up/down movement per unit of wheel delta
    Zone* hover = nullptr;
    Zone* active = nullptr;
    bool begun = false; // moved past the threshold, undo step opened
    Drag drag;
    juce::Array<juce::RangedAudioParameter*> gestures; // begun and not yet ended, each once
};
} // namespace oruk::anima
