/*
 * Gives the shared pad fixture a processor whose parameters live in an
 * AudioProcessorValueTreeState. makeLayout fills the state, and TestProcessor joins it to an undo
 * manager and to the PadParameters view. HostGestures listens to that same processor, so a gesture
 * begun on one of its parameters ends up in the gestures log. A test can pass a smaller layout of
 * its own.
 */
#pragma once
// The pad engine over a plug-in's parameter state: a plain processor with the table
// parameters and the four pad axes, seen through the processor's PadParameters, with the
// gestures its host hears logged.
#include "pad/PadFixture.h"
#include "processor/PadParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "support/BareProcessor.h"

namespace padtest
{

inline juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        const auto& s = oruk::quarin::getParamSpec (i);
        juce::NormalisableRange<float> range (s.min, s.max);
        // setSkewForCentre takes logarithms, so the centre must lie strictly between the ends. For
        // 0 to 100 with centre 25 the skew is log 0.5 / log 0.25 = 0.5, which puts 25 at the
        // normalised middle.
        if (s.kind == 0 && s.min < s.centre && s.centre < s.max)
            range.setSkewForCentre (s.centre);
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { s.id, 1 }, s.name, range, s.def,
            juce::AudioParameterFloatAttributes().withLabel (s.unit)));
    }
    // X and Y start in the middle, Z and W at 0.
    const float defaults[] = { 0.5f, 0.5f, 0.0f, 0.0f };
    for (int i = 0; i < 4; ++i)
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "pad" + oruk::pad::axisLetter (i), 1 }, "WXYZ " + oruk::pad::axisLetter (i),
            juce::NormalisableRange<float> (0.0f, 1.0f), defaults[i]));
    return layout;
}

/** Writes the change gestures the host hears, by parameter index, into a log. */
struct HostGestures : juce::AudioProcessorListener
{
    explicit HostGestures (GestureLog& logToUse) : log (logToUse) {}
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { log.begun.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { log.ended.push_back (index); }
    GestureLog& log;
};

class TestProcessor : public oruk::test::BareProcessor
{
public:
    explicit TestProcessor (juce::AudioProcessorValueTreeState::ParameterLayout layout = makeLayout())
        : oruk::test::BareProcessor ("PAD TEST"), apvts (*this, &undoManager, "ORUK_QUARIN", std::move (layout))
    {
        addListener (&heard);
    }
    // The listener is a member, so it has to be unhooked before the members are destroyed.
    ~TestProcessor() override { removeListener (&heard); }

    oruk::pad::Parameters& parameters() { return padParameters; }
    int hostIndex (const juce::String& id) { return apvts.getParameter (id)->getParameterIndex(); }
    juce::ValueTree copyState() { return apvts.copyState(); }
    void replaceState (const juce::ValueTree& state) { apvts.replaceState (state); }

    // Must stay above apvts, which takes its address and has to be destroyed first. For the same
    // reason gestures stays above heard.
    juce::UndoManager undoManager { 30000, 50 };
    juce::AudioProcessorValueTreeState apvts;
    oruk::quarin::PadParameters padParameters { apvts };
    GestureLog gestures;

private:
    HostGestures heard { gestures };
};

using HostedPadRig = PadRigOver<TestProcessor>;

} // namespace padtest
