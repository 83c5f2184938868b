#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class OrukQuarinProcessor;

/** The instrument's window. Until the painted editor lands it shows JUCE's generic
    parameter editor; it owns the status line the processor speaks to. */
class OrukQuarinEditor : public juce::GenericAudioProcessorEditor
{
public:
    explicit OrukQuarinEditor (OrukQuarinProcessor&);
    ~OrukQuarinEditor() override;

    /** Shows a status text at once. */
    void say (const juce::String& text);
    const juce::String& getStatus() const noexcept { return status; }

private:
    OrukQuarinProcessor& processor;
    juce::String status;
};
