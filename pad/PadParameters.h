#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace oruk::pad
{

/** One parameter as the pad uses it: its value normalised to 0..1, its texts for the panel,
    and the host's change gesture around a move. */
class Parameter
{
public:
    virtual ~Parameter() = default;

    virtual juce::String getParameterID() const = 0;
    virtual juce::String getName (int maximumLength) const = 0;
    virtual juce::String getLabel() const = 0;
    /** The display text of a normalised value. */
    virtual juce::String getText (float normalisedValue, int maximumLength) const = 0;
    virtual int getNumSteps() const = 0;
    virtual float getValue() const = 0;
    virtual float getDefaultValue() const = 0;
    /** Sets the value and tells the host and the listeners, as a move of its control does. */
    virtual void setValueNotifyingHost (float normalisedValue) = 0;
    virtual void beginChangeGesture() = 0;
    virtual void endChangeGesture() = 0;
};

/** What the pad engine uses of the instrument's parameters: finding one by id, hearing
    its changes, and the state tree with its undo history, where the pad keeps its settings. */
class Parameters
{
public:
    /** Hears the new plain value of a parameter; may be called on the audio thread. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void parameterChanged (const juce::String& parameterID, float newValue) = 0;
    };

    virtual ~Parameters() = default;

    /** The parameter with this id, or nullptr. */
    virtual Parameter* getParameter (const juce::String& parameterID) = 0;
    virtual void addParameterListener (const juce::String& parameterID, Listener* listener) = 0;
    virtual void removeParameterListener (const juce::String& parameterID, Listener* listener) = 0;
    /** The state tree itself: a listener on it hears a state load as a redirect. */
    virtual juce::ValueTree& getState() = 0;
    /** The one undo history, or nullptr. */
    virtual juce::UndoManager* getUndoManager() = 0;
};

} // namespace oruk::pad
