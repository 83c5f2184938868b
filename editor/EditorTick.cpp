// The 33 ms tick: the editor catches up with the audio thread and the processor.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

void OrukQuarinEditor::timerCallback()
{
    statusTimeOut();
}

juce::String OrukQuarinEditor::hintFor() const
{
    return {};
}

void OrukQuarinEditor::updateHeardMarks() {}
