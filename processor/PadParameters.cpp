/*
 * Lets the pad engine read, move and listen to the parameters of a JUCE parameter state through
 * its own interfaces. Lookup by id ends in lookup by parameter, which makes a wrapper on first
 * demand and hands out the same one afterwards. Listeners are reached through relays registered
 * with the state, so the state must outlive this object, whose destructor still calls it.
 */
#include "processor/PadParameters.h"

#include <algorithm>

namespace oruk::quarin
{

class PadParameters::Forward final : public oruk::pad::Parameter
{
public:
    explicit Forward (juce::RangedAudioParameter& p) : param (p) {}

    juce::String getParameterID() const override { return param.paramID; }
    juce::String getName (int maximumLength) const override { return param.getName (maximumLength); }
    juce::String getLabel() const override { return param.getLabel(); }
    juce::String getText (float normalisedValue, int maximumLength) const override
    {
        return static_cast<const juce::AudioProcessorParameter&> (param).getText (normalisedValue, maximumLength);
    }
    int getNumSteps() const override { return static_cast<const juce::AudioProcessorParameter&> (param).getNumSteps(); }
    float getValue() const override { return param.getValue(); }
    float getDefaultValue() const override { return param.getDefaultValue(); }
    void setValueNotifyingHost (float normalisedValue) override { param.setValueNotifyingHost (normalisedValue); }
    void beginChangeGesture() override { param.beginChangeGesture(); }
    void endChangeGesture() override { param.endChangeGesture(); }

    juce::RangedAudioParameter& param;
};

/** Hands the state's calls for one id on to one pad listener; allocates nothing on the way. */
struct PadParameters::Relay final : juce::AudioProcessorValueTreeState::Listener
{
    Relay (juce::String idToUse, PadParameters::Listener* to) : id (std::move (idToUse)), listener (to) {}
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        listener->parameterChanged (parameterID, newValue);
    }

    const juce::String id;
    PadParameters::Listener* const listener;
};

PadParameters::PadParameters (juce::AudioProcessorValueTreeState& state) : apvts (state) {}

PadParameters::~PadParameters()
{
    // The state holds raw pointers to the relays, so they are unregistered before the vector frees
    // them.
    for (const auto& r : relays)
        apvts.removeParameterListener (r->id, r.get());
}

oruk::pad::Parameter* PadParameters::getParameter (const juce::String& parameterID)
{
    return of (apvts.getParameter (parameterID));
}

oruk::pad::Parameter* PadParameters::of (juce::RangedAudioParameter* parameter)
{
    // The address is compared as well as the id, so a parameter of another processor that shares
    // an id gives nullptr.
    if (parameter == nullptr || apvts.getParameter (parameter->paramID) != parameter)
        return nullptr;
    // The first lookup of an id inserts a null slot, filled just below. The map owns the wrapper.
    auto& slot = forwards[parameter->paramID];
    if (slot == nullptr)
        slot = std::make_unique<Forward> (*parameter);
    return slot.get();
}

void PadParameters::addParameterListener (const juce::String& parameterID, Listener* listener)
{
    // The relay lives on the heap because the state keeps its address, which must survive growth
    // of the vector. Adding the same pair twice makes two relays, and one removal takes away one
    // of them.
    relays.push_back (std::make_unique<Relay> (parameterID, listener));
    apvts.addParameterListener (parameterID, relays.back().get());
}

void PadParameters::removeParameterListener (const juce::String& parameterID, Listener* listener)
{
    const auto found = std::find_if (relays.begin(), relays.end(), [&] (const auto& r) { return r->id == parameterID && r->listener == listener; });
    if (found == relays.end())
        return;
    // Unregister first: erasing the entry destroys the relay.
    apvts.removeParameterListener (parameterID, found->get());
    relays.erase (found);
}

juce::ValueTree& PadParameters::getState() { return apvts.state; }

juce::UndoManager* PadParameters::getUndoManager() { return apvts.undoManager; }

} // namespace oruk::quarin
