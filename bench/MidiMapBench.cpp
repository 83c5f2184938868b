// The MIDI-map step on a block crowded with controller, NRPN and note events.

#include "processor/MidiMap.h"
#include "support/BareProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// Times how fast a MIDI map works through one prepared block of controller events. The class
// supplies 122 parameters for the map to drive; the benchmark links them to 120 plain controllers
// and 128 NRPN numbers, builds the block once, and times only the processing.
class MapBenchProcessor : public oruk::test::BareProcessor
{
public:
    MapBenchProcessor() : oruk::test::BareProcessor ("bench"), apvts (*this, nullptr, "BENCH", layout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        for (int i = 0; i < 122; ++i)
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("b" + juce::String (i), 1), "B" + juce::String (i),
                                                                juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
        return l;
    }


    juce::AudioProcessorValueTreeState apvts;
};

void midiMapFlood (benchmark::State& state)
{
    MapBenchProcessor processor;
    std::vector<juce::RangedAudioParameter*> targets;
    // The count must match layout(), since getParameter gives null for an ID that was never added.
    for (int i = 0; i < 122; ++i)
        targets.push_back (processor.apvts.getParameter ("b" + juce::String (i)));
    // The targets belong to the processor's tree, so the processor is declared first and outlives
    // the map.
    oruk::MidiMap map (targets, "MidiMapBench");
    map.persist = false;

    juce::ValueTree tree ("MIDI_MAP");
    for (int n = 0; n < 120; ++n)
    {
        juce::ValueTree link ("LINK");
        link.setProperty ("channel", 1 + n % 16, nullptr).setProperty ("cc", n, nullptr).setProperty ("param", "b" + juce::String (n), nullptr);
        tree.appendChild (link, nullptr);
    }
    juce::ValueTree nrpns ("NRPNS");
    for (int n = 0; n < 128; ++n)
    {
        juce::ValueTree link ("LINK");
        // 128 links share 122 parameters, so the numbers wrap: n = 122 to 127 lead back to b0 to
        // b5.
        link.setProperty ("channel", 1, nullptr).setProperty ("cc", 1000 + n, nullptr).setProperty ("param", "b" + juce::String (n % 122), nullptr);
        nrpns.appendChild (link, nullptr);
    }
    tree.appendChild (nrpns, nullptr);
    map.fromTree (tree, false);

    const int events = (int) state.range (0);
    juce::MidiBuffer buffer;
    for (int i = 0; i < events; ++i)
    {
        if (i % 4 == 3)
            buffer.addEvent (juce::MidiMessage::controllerEvent (1, 6, i % 128), i / 8); // NRPN data: a full key search
        else
            buffer.addEvent (juce::MidiMessage::controllerEvent (1 + i % 16, i % 120, i % 128), i / 8);
    }

    for (auto _ : state)
        map.process (buffer);
    state.SetItemsProcessed (state.iterations() * events);
}
} // namespace

BENCHMARK (midiMapFlood)->Arg (64)->Arg (4096);
