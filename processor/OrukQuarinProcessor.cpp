#include "processor/OrukQuarinProcessor.h"
#include "editor/OrukQuarinEditor.h"

OrukQuarinProcessor::OrukQuarinProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                                .withInput ("Side In", juce::AudioChannelSet::stereo(), false))
{
}

OrukQuarinProcessor::~OrukQuarinProcessor() = default;

juce::AudioProcessorEditor* OrukQuarinProcessor::createEditor() { return new OrukQuarinEditor (*this); }
