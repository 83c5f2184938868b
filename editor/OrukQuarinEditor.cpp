#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

OrukQuarinEditor::OrukQuarinEditor (OrukQuarinProcessor& p)
    : juce::GenericAudioProcessorEditor (p), processor (p)
{
    processor.onSay = [this] (const juce::String& text) { say (text); };
    setSize (700, 432);
}

OrukQuarinEditor::~OrukQuarinEditor()
{
    // First, so processor code never calls into a dying editor.
    processor.onSay = nullptr;
}

void OrukQuarinEditor::say (const juce::String& text)
{
    status = text;
    repaint();
}
