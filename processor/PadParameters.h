#pragma once

#include "pad/PadParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <vector>

namespace oruk::quarin
{

/** The pad engine's view of a parameter state: each parameter of the state stands for
    itself (a move, a gesture reach the host and the undo history exactly as a control's
    would), listeners are the state's own, and the state tree and undo history are its. */
class PadParameters final : public oruk::pad::Parameters
{
public:
    explicit PadParameters (juce::AudioProcessorValueTreeState& state);
    ~PadParameters() override;

    oruk::pad::Parameter* getParameter (const juce::String& parameterID) override;
    void addParameterListener (const juce::String& parameterID, Listener* listener) override;
    void removeParameterListener (const juce::String& parameterID, Listener* listener) override;
    juce::ValueTree& getState() override;
    juce::UndoManager* getUndoManager() override;

    /** The pad's view of a parameter of the state, or nullptr when it is none of them. */
    oruk::pad::Parameter* of (juce::RangedAudioParameter* parameter);

private:
    class Forward;
    struct Relay;

    juce::AudioProcessorValueTreeState& apvts;
    std::map<juce::String, std::unique_ptr<Forward>> forwards;
    std::vector<std::unique_ptr<Relay>> relays;

    JUCE_DECLARE_NON_COPYABLE (PadParameters)
};

} // namespace oruk::quarin
