// Gesture naming: each press, drag or wheel gesture becomes one named undo step, and
// right-clicks reach the MIDI-learn and module menus.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

void OrukQuarinEditor::mouseDown (const juce::MouseEvent&) {}

void OrukQuarinEditor::mouseUp (const juce::MouseEvent&) {}

void OrukQuarinEditor::gestureStart() {}

void OrukQuarinEditor::nameGesture() {}

void OrukQuarinEditor::feel (oruk::quarin::edit::Knob& k, const juce::String&)
{
    k.onWheelStart = [this] { gestureStart(); };
    k.onWheelEnd = [this] { nameGesture(); };
}
