// Keyboard shortcuts (the Escape chain, undo and redo) and sound files dropped on LA VOZ.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

bool OrukQuarinEditor::keyPressed (const juce::KeyPress&)
{
    return false;
}

bool OrukQuarinEditor::isInterestedInFileDrag (const juce::StringArray&)
{
    return false;
}

void OrukQuarinEditor::filesDropped (const juce::StringArray&, int, int) {}

void OrukQuarinEditor::fileDragEnter (const juce::StringArray&, int, int) {}

void OrukQuarinEditor::fileDragExit (const juce::StringArray&) {}
