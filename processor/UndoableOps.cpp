// HOLD and REC IN, the two switches the editor, the window picture and MIDI actions flip.

#include "processor/OrukQuarinProcessor.h"

#include "model/ParamIndex.h"
#include "model/StepNames.h"

namespace pid = oruk::quarin::pid;

void OrukQuarinProcessor::toggleHold()
{
    auto& hold = *params[(size_t) pid::hold];
    const bool turnOn = hold.convertFrom0to1 (hold.getValue()) < 0.5f;

    beginStep (oruk::quarin::steps::name (turnOn ? "HOLD  ON" : "HOLD  OFF"));
    hold.beginChangeGesture();
    hold.setValueNotifyingHost (hold.convertTo0to1 (turnOn ? 1.0f : 0.0f));
    hold.endChangeGesture();

    // Written into the tree now, so the change is filed in this step and not in
    // whichever step is open when the parameter state's timer next runs.
    flushParameterTree();
}

void OrukQuarinProcessor::toggleRecording()
{
    using Action = oruk::quarin::Engine::TakeAction;

    // The engine changes the recorder's state by compare-and-exchange only, so a take
    // that starts recording meanwhile gets the stop request instead of being let go.
    // A finished take that the timer has not written yet is never thrown away: the
    // press leaves it for the next tick, which writes and reports it.
    const auto action = engine.toggleTake();

    juce::String text;
    if (action == Action::cancelled)
        text = "REC IN  |  LET GO  |  NOTHING WAS RECORDED";
    else if (action == Action::armed)
        text = "REC IN  |  WAITING FOR SOUND ON THE INPUT (OR SIDE IN)  |  PRESS AGAIN TO KEEP IT";

    if (text.isNotEmpty() && onSay)
        onSay (text);
}
