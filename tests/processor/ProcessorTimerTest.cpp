// The processor's timer tick: what it says and does for learned links, hints, program
// changes and MIDI actions, with MIDI arriving through processBlock.

#include "model/FactoryPresets.h"
#include "model/ParamTable.h"
#include "processor/OrukQuarinProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct TimerRig
{
    TimerRig()
    {
        processor.prepareToPlay (48000.0, 256);
        processor.onSay = [this] (const juce::String& text) { said.add (text); };
    }

    void block (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        juce::MidiBuffer midi;
        int pos = 0;
        for (auto& m : messages)
            midi.addEvent (m, pos++);
        processor.processBlock (audio, midi);
    }

    juce::StringArray tick()
    {
        said.clear();
        processor.timerCallback();
        return said;
    }

    float plain (int index)
    {
        auto* p = processor.params[(size_t) index];
        return p->convertFrom0to1 (p->getValue());
    }

    OrukQuarinProcessor processor;
    juce::StringArray said;
};

const int kPresets = (int) oruk::quarin::getFactoryPresets().size();
} // namespace

TEST (ProcessorTimer, LearnedLinkIsSavedAndReportedThenTheProgramChangeIsCarriedOut)
{
    TimerRig rig;
    rig.processor.midiMap->armLearn (0);
    rig.block ({ juce::MidiMessage::controllerEvent (3, 74, 20), juce::MidiMessage::programChange (3, 5) });

    const auto texts = rig.tick();
    const auto name = oruk::quarin::getFactoryPresets()[5].name.toUpperCase();
    ASSERT_EQ (texts.size(), 2);
    EXPECT_EQ (texts[0], "MIDI  |  " + oruk::quarin::getParamSpec (0).name.toUpperCase() + "  <  CC 74, CHANNEL 3");
    EXPECT_EQ (texts[1], "MIDI  |  PROGRAM 5  |  " + name);
    EXPECT_EQ (rig.processor.held.factory, 5);

    const auto file = rig.processor.midiMap->defaultFile();
    EXPECT_TRUE (file.loadFileAsString().contains ("cc=\"74\" param=\"" + oruk::quarin::getParamSpec (0).id + "\""));
    EXPECT_TRUE (rig.tick().isEmpty());  // nothing left in the mailboxes
}

TEST (ProcessorTimer, ProgramsBeyondTheListAreIgnored)
{
    TimerRig rig;
    rig.processor.midiMap->pendingProgram = kPresets;
    EXPECT_TRUE (rig.tick().isEmpty());
    EXPECT_EQ (rig.processor.held.factory, 0);
}

TEST (ProcessorTimer, NextAndPreviousPresetWrapAround)
{
    TimerRig rig;
    auto& map = *rig.processor.midiMap;
    map.linkUser (oruk::MidiMap::Source::note, 1, 60, oruk::MidiMap::kFirstAction + 1);
    map.linkUser (oruk::MidiMap::Source::note, 1, 62, oruk::MidiMap::kFirstAction + 2);

    rig.block ({ juce::MidiMessage::noteOn (1, 62, (juce::uint8) 100) });
    auto texts = rig.tick();
    EXPECT_EQ (rig.processor.held.factory, kPresets - 1);
    ASSERT_EQ (texts.size(), 1);
    EXPECT_EQ (texts[0], "MIDI  |  " + oruk::quarin::getFactoryPresets().back().name.toUpperCase());

    rig.block ({ juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) });
    texts = rig.tick();
    EXPECT_EQ (rig.processor.held.factory, 0);
    EXPECT_EQ (texts[0], "MIDI  |  INIT");
}

TEST (ProcessorTimer, TideFlipsAndRandomRaisesTheRollRequest)
{
    TimerRig rig;
    auto& map = *rig.processor.midiMap;
    const float before = rig.plain (45);

    map.pendingAction = 4;
    auto texts = rig.tick();
    ASSERT_EQ (texts.size(), 1);
    EXPECT_EQ (texts[0], before > 0.5f ? "MIDI  |  TIDE OFF" : "MIDI  |  TIDE ON");
    EXPECT_NE (rig.plain (45) > 0.5f, before > 0.5f);
    map.pendingAction = 4;
    EXPECT_EQ (rig.tick()[0], before > 0.5f ? "MIDI  |  TIDE ON" : "MIDI  |  TIDE OFF");

    map.pendingAction = 0;
    EXPECT_TRUE (rig.tick().isEmpty());
    EXPECT_TRUE (rig.processor.rollRequest);

    for (int ignored : { 6, 99 })
    {
        map.pendingAction = ignored;
        EXPECT_TRUE (rig.tick().isEmpty());
    }
}

TEST (ProcessorTimer, SilenceHintFourSecondsAfterArming)
{
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    {
        TimerRig rig;
        auto& map = *rig.processor.midiMap;
        map.armLearn (10);
        EXPECT_TRUE (rig.tick().isEmpty());
        map.learnStartMs -= 4000;
        const auto texts = rig.tick();
        ASSERT_EQ (texts.size(), 1);
        EXPECT_EQ (texts[0], "MIDI LEARN  |  NO MIDI REACHES QUARIN  |  TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS");

        map.armLearn (10);
        rig.processor.midiSettings.channel = 7;
        map.learnStartMs -= 4000;
        EXPECT_EQ (rig.tick()[0], "MIDI LEARN  |  NOTHING ON CHANNEL 7  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL");
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
}

TEST (ProcessorTimer, WorksWithoutAStatusCallback)
{
    TimerRig rig;
    rig.processor.onSay = nullptr;
    rig.processor.midiMap->pendingProgram = 2;
    rig.processor.timerCallback();
    EXPECT_EQ (rig.processor.held.factory, 2);
}

TEST (ProcessorTimer, MidiTargetTexts)
{
    OrukQuarinProcessor p;
    EXPECT_EQ (p.describeMidiTarget (0), oruk::quarin::getParamSpec (0).name.toUpperCase());
    EXPECT_EQ (p.describeMidiTarget (117), oruk::quarin::getParamSpec (117).name.toUpperCase());
    EXPECT_EQ (p.describeMidiTarget (118), "WXYZ X");
    EXPECT_EQ (p.describeMidiTarget (121), "WXYZ W");
    EXPECT_EQ (p.describeMidiTarget (100000), "RANDOM");
    EXPECT_EQ (p.describeMidiTarget (100004), "TIDE");
    for (int none : { -1, 122, 99999, 100006 })
        EXPECT_TRUE (p.describeMidiTarget (none).isEmpty()) << none;
    EXPECT_EQ (OrukQuarinProcessor::getMidiActionName (1), "NEXT PRESET");
    EXPECT_TRUE (OrukQuarinProcessor::getMidiActionName (-1).isEmpty());
}
