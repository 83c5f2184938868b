// The processor's timer tick: what it says and does for learned links, hints, program
// changes and MIDI actions, with MIDI arriving through processBlock.

#include "model/FactoryPresets.h"
#include "model/ParamTable.h"
#include "processor/OrukQuarinProcessor.h"

#include <gtest/gtest.h>

namespace pid = oruk::quarin::pid;

namespace
{
// A real processor driven by hand: block() plays the audio thread and tick() the timer, both on
// the test's own thread, so MIDI sent with block() is waiting for the next tick() without any
// sleeping. The callback set in the constructor holds `this`, so a rig must stay where it was
// built and not be copied.
struct TimerRig
{
    TimerRig()
    {
        processor.prepareToPlay (48000.0, 256);
        processor.onSay = [this] (const juce::String& text) { said.add (text); };
    }

    // Sends the messages in one silent block of 256 frames. Each gets its own sample position (0,
    // 1, 2 and so on), so the processor meets them in the order of the list.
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

    // Clears the list before running the callback, so the result holds the texts of this tick
    // alone. It is returned as a copy, and a later tick leaves it unchanged.
    juce::StringArray tick()
    {
        said.clear();
        processor.timerCallback();
        return said;
    }

    // The parameter in its own units: the stored 0 to 1 value is mapped back through the
    // parameter's range.
    float plain (int index)
    {
        auto* p = processor.params[(size_t) index];
        return p->convertFrom0to1 (p->getValue());
    }

    OrukQuarinProcessor processor;
    juce::StringArray said;
};

// Valid preset numbers run from 0 to kPresets - 1, so kPresets itself is the first one out of
// range.
const int kPresets = (int) oruk::quarin::getFactoryPresets().size();

/** Hands the engine a finished take of `frames` frames with sound over [from, to). */
void finishRecording (OrukQuarinProcessor& p, int frames, int from, int to)
{
    auto& engine = p.engine;
    engine.take.setSize (2, frames);
    engine.take.clear();
    for (int i = from; i < to; ++i)
    {
        engine.take.setSample (0, i, 0.3f);
        engine.take.setSample (1, i, 0.2f);
    }
    // The whole buffer counts as recorded, quiet edges included; trimming them is left to the
    // tick.
    engine.takeWritePos = frames;
    // State 3 makes the next tick collect the take. The tests see the engine back at 0 afterwards,
    // and at 1 while it waits for sound.
    engine.takeState = 3;
}

// The folder beside the user presets, worked out from the processor's own path so that it follows
// if that one moves.
juce::File takesFolder()
{
    return OrukQuarinProcessor::getUserPresetFolder().getParentDirectory().getChildFile ("Takes");
}
} // namespace

TEST (ProcessorTimer, LearnedLinkIsSavedAndReportedThenTheProgramChangeIsCarriedOut)
{
    TimerRig rig;
    // Learning has to be armed before the block: the controller then becomes a link for luzOn. The
    // program change in the same block needs no arming.
    rig.processor.midiMap->armLearn (pid::luzOn);
    rig.block ({ juce::MidiMessage::controllerEvent (3, 74, 20), juce::MidiMessage::programChange (3, 5) });

    // Both messages are reported by a single tick, the link first and the program second, whatever
    // else the block held.
    const auto texts = rig.tick();
    const auto name = oruk::quarin::getFactoryPresets()[5].name.toUpperCase();
    ASSERT_EQ (texts.size(), 2);
    EXPECT_EQ (texts[0], "MIDI  |  " + oruk::quarin::getParamSpec (pid::luzOn).name.toUpperCase() + "  <  CC 74, CHANNEL 3");
    EXPECT_EQ (texts[1], "MIDI  |  PROGRAM 5  |  " + name);
    EXPECT_EQ (rig.processor.held.factory, 5);

    const auto file = rig.processor.midiMap->defaultFile();
    // The file names the parameter by its id from the table, not by its index or its displayed
    // name.
    EXPECT_TRUE (file.loadFileAsString().contains ("cc=\"74\" param=\"" + oruk::quarin::getParamSpec (pid::luzOn).id + "\""));
    EXPECT_TRUE (rig.tick().isEmpty()); // nothing left in the mailboxes
    // A new processor loads this file, so a link left here would turn up in the tests that follow.
    file.deleteFile();
}

TEST (ProcessorTimer, ProgramsBeyondTheListAreIgnored)
{
    TimerRig rig;
    // Put straight into the mailbox, so the tick's own range check is tested whatever the length
    // of the preset list.
    rig.processor.midiMap->pendingProgram = kPresets;
    EXPECT_TRUE (rig.tick().isEmpty());
    EXPECT_EQ (rig.processor.held.factory, 0);
}

TEST (ProcessorTimer, NextAndPreviousPresetWrapAround)
{
    TimerRig rig;
    auto& map = *rig.processor.midiMap;
    // Actions are stored as targets counted from kFirstAction: + 1 is the next preset and + 2 the
    // previous one.
    map.linkUser (oruk::MidiMap::Source::note, 1, 60, oruk::MidiMap::kFirstAction + 1);
    map.linkUser (oruk::MidiMap::Source::note, 1, 62, oruk::MidiMap::kFirstAction + 2);

    // The rig starts on preset 0, so "previous" from note 62 has to wrap to the last one, kPresets
    // - 1. Note 60 then steps forward from there and wraps back to 0, which is INIT.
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
    // The expected texts are chosen from this starting value, so the test holds whether the table
    // has the tide on or off by default.
    const float before = rig.plain (pid::vaivenTide);

    map.pendingAction = 4;
    auto texts = rig.tick();
    ASSERT_EQ (texts.size(), 1);
    EXPECT_EQ (texts[0], before > 0.5f ? "MIDI  |  TIDE OFF" : "MIDI  |  TIDE ON");
    EXPECT_NE (rig.plain (pid::vaivenTide) > 0.5f, before > 0.5f);
    // The same action again has to bring back the first state, which shows a flip and not a fixed
    // value being set.
    map.pendingAction = 4;
    EXPECT_EQ (rig.tick()[0], before > 0.5f ? "MIDI  |  TIDE ON" : "MIDI  |  TIDE OFF");

    // Action 0 (RANDOM) changes nothing visible in the tick itself: it says nothing and only
    // leaves rollRequest set.
    map.pendingAction = 0;
    EXPECT_TRUE (rig.tick().isEmpty());
    EXPECT_TRUE (rig.processor.rollRequest);

    // The actions end at 5, so 6 is the first number past them and 99 lies far out. Both are
    // dropped without a text.
    for (int ignored : { 6, 99 })
    {
        map.pendingAction = ignored;
        EXPECT_TRUE (rig.tick().isEmpty());
    }
}

TEST (ProcessorTimer, SilenceHintFourSecondsAfterArming)
{
    // The wrapper type is a static shared by the whole test program, so it is kept here and put
    // back at the end. The inner scope makes sure the rig is gone before that happens.
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    {
        TimerRig rig;
        auto& map = *rig.processor.midiMap;
        map.armLearn (pid::start);
        EXPECT_TRUE (rig.tick().isEmpty());
        // Moves the start of learning 4000 ms into the past instead of waiting. The tick just
        // before, right after arming, had to stay silent.
        map.learnStartMs -= 4000;
        const auto texts = rig.tick();
        ASSERT_EQ (texts.size(), 1);
        EXPECT_EQ (texts[0], "MIDI LEARN  |  NO MIDI REACHES QUARIN  |  TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS");

        map.armLearn (pid::start);
        // With the input limited to one channel, the likely cause of silence is the channel, so
        // the hint names 7 and points to OMNI instead of the audio settings.
        rig.processor.midiSettings.channel = 7;
        map.learnStartMs -= 4000;
        EXPECT_EQ (rig.tick()[0], "MIDI LEARN  |  NOTHING ON CHANNEL 7  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL");
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
}

// As a VST3 or LV2 plug-in in a host other than Live, the silence hint points at the track's
// MIDI routing, and the LV2 build has no side input (its wrapper cannot leave one unconnected).
TEST (ProcessorTimer, SilenceHintInAPluginHostPointsAtTheTrack)
{
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    for (auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_LV2 })
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
        // JUCE gives this type to a processor while it is being constructed, so it must be set
        // before the rig exists. Setting it afterwards would leave wrapperType, and the bus layout
        // tested below, unchanged.
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        {
            TimerRig rig;
            EXPECT_EQ (rig.processor.wrapperType, type);
            EXPECT_EQ (rig.processor.getBusCount (true), type == juce::AudioProcessor::wrapperType_LV2 ? 1 : 2);
            auto& map = *rig.processor.midiMap;
            map.armLearn (pid::start);
            map.learnStartMs -= 4000;
            const auto texts = rig.tick();
            ASSERT_EQ (texts.size(), 1);
            EXPECT_EQ (texts[0], "MIDI LEARN  |  NO MIDI REACHES QUARIN  |  CHECK YOUR CONTROLLER SENDS TO THIS TRACK");
        }
        // Back to undefined, or processors built by later tests would still take the plug-in type.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    }
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
}

// With onSay empty the tick must skip the text but still carry out the program change; calling an
// empty std::function would throw.
TEST (ProcessorTimer, WorksWithoutAStatusCallback)
{
    TimerRig rig;
    rig.processor.onSay = nullptr;
    rig.processor.midiMap->pendingProgram = 2;
    rig.processor.timerCallback();
    EXPECT_EQ (rig.processor.held.factory, 2);
}

// Targets share one number line: parameters first, then 118 to 121 for WXYZ, then actions from
// 100000. The numbers just outside each group (-1, 122, 99999, 100006) must give an empty text.
TEST (ProcessorTimer, MidiTargetTexts)
{
    OrukQuarinProcessor p;
    EXPECT_EQ (p.describeMidiTarget (pid::luzOn), oruk::quarin::getParamSpec (pid::luzOn).name.toUpperCase());
    EXPECT_EQ (p.describeMidiTarget (pid::celosiaKey), oruk::quarin::getParamSpec (pid::celosiaKey).name.toUpperCase());
    EXPECT_EQ (p.describeMidiTarget (118), "WXYZ X");
    EXPECT_EQ (p.describeMidiTarget (121), "WXYZ W");
    EXPECT_EQ (p.describeMidiTarget (100000), "RANDOM");
    EXPECT_EQ (p.describeMidiTarget (100004), "TIDE");
    for (int none : { -1, 122, 99999, 100006 })
        EXPECT_TRUE (p.describeMidiTarget (none).isEmpty()) << none;
    // This one takes the bare action number, so 1 here is what describeMidiTarget knows as 100001.
    EXPECT_EQ (OrukQuarinProcessor::getMidiActionName (1), "NEXT PRESET");
    EXPECT_TRUE (OrukQuarinProcessor::getMidiActionName (-1).isEmpty());
}

// Action 3 switches HOLD on and, when repeated, off again, with a different text each way. Action
// 5 puts the engine in state 1, waiting for sound.
TEST (ProcessorTimer, HoldAndRecInActions)
{
    TimerRig rig;
    auto& map = *rig.processor.midiMap;
    map.pendingAction = 3;
    EXPECT_EQ (rig.tick(), juce::StringArray ("MIDI  |  HOLD  |  THE NOTES KEEP SOUNDING"));
    EXPECT_EQ (rig.plain (pid::hold), 1.0f);
    map.pendingAction = 3;
    EXPECT_EQ (rig.tick(), juce::StringArray ("MIDI  |  HOLD LET GO"));
    EXPECT_EQ (rig.plain (pid::hold), 0.0f);

    map.pendingAction = 5;
    EXPECT_EQ (rig.tick(), juce::StringArray ("REC IN  |  WAITING FOR SOUND ON THE INPUT (OR SIDE IN)  |  PRESS AGAIN TO KEEP IT"));
    EXPECT_EQ (rig.processor.engine.takeState.load(), 1);
}

TEST (ProcessorTimer, FinishedTakesAreWrittenNamedAndInstalled)
{
    TimerRig rig;
    takesFolder().deleteRecursively();

    // Three seconds are recorded, but the sound fills frames 4800 to 100799. Trimming leaves 96000
    // frames, and 96000 / 48000 gives the "2.0 S" in the text.
    finishRecording (rig.processor, 48000 * 3, 4800, 4800 + 96000);
    auto texts = rig.tick();
    ASSERT_EQ (texts.size(), 1);
    EXPECT_EQ (texts[0], "REC IN  |  2.0 S  |  KEPT IN TAKES, UNDO TAKES IT BACK");
    EXPECT_EQ (rig.processor.engine.takeState.load(), 0);
    ASSERT_NE (rig.processor.sample, nullptr);
    // Holds on to the first sample itself, so the undo below can be checked to bring back this
    // very object and not an equal copy.
    const auto first = rig.processor.sample;
    EXPECT_EQ (first->audio.getNumSamples(), 96000);
    EXPECT_EQ (first->rate, 48000.0);
    EXPECT_TRUE (first->name.startsWith ("TAKE "));
    EXPECT_TRUE (juce::File (first->path).existsAsFile());
    EXPECT_EQ (juce::File (first->path).getParentDirectory(), takesFolder());
    EXPECT_EQ (first->overview.size(), 256u);

    // A second take in the same second gets its own file.
    finishRecording (rig.processor, 4000, 0, 4000);
    texts = rig.tick();
    // 4000 frames at 48000 Hz are 0.083 seconds, shown as 0.1.
    EXPECT_EQ (texts[0], "REC IN  |  0.1 S  |  KEPT IN TAKES, UNDO TAKES IT BACK");
    EXPECT_NE (rig.processor.sample, first);
    EXPECT_TRUE (juce::File (first->path).existsAsFile());
    EXPECT_NE (rig.processor.sample->path, first->path);
    EXPECT_TRUE (juce::File (rig.processor.sample->path).existsAsFile());

    rig.processor.undoManager.undo(); // the take is one undo step
    EXPECT_EQ (rig.processor.sample, first);
    takesFolder().deleteRecursively();
}

TEST (ProcessorTimer, TakesOfSilenceOrThatCannotBeWrittenAreNotKept)
{
    TimerRig rig;
    // 1000 frames fall short of the 1024 that a take needs, so nothing is installed, and the
    // engine still returns to 0, ready for another recording.
    finishRecording (rig.processor, 48000, 100, 1100); // 1000 frames of sound
    EXPECT_EQ (rig.tick(), juce::StringArray ("REC IN  |  NOTHING WAS HEARD"));
    EXPECT_EQ (rig.processor.sample, nullptr);
    EXPECT_EQ (rig.processor.engine.takeState.load(), 0);

    // The takes folder cannot be made: a file stands in its place.
    takesFolder().deleteRecursively();
    // The parent has to exist, or the blocking file itself could not be written.
    takesFolder().getParentDirectory().createDirectory();
    ASSERT_TRUE (takesFolder().replaceWithText ("not a folder"));
    finishRecording (rig.processor, 48000, 0, 48000);
    const auto texts = rig.tick();
    ASSERT_EQ (texts.size(), 1);
    EXPECT_EQ (texts[0], "REC IN  |  1.0 S  |  NOT KEPT, THE TAKES FOLDER CANNOT BE WRITTEN");
    EXPECT_FALSE (texts[0].contains ("KEPT IN TAKES"));
    EXPECT_EQ (rig.processor.sample, nullptr);
    EXPECT_EQ (rig.processor.engine.takeState.load(), 0);
    // Removes the blocking file, which would make every later take fail as well.
    takesFolder().deleteFile();
}

TEST (ProcessorTimer, TheMapFileOfOneRunIsTheMapOfTheNext)
{
    // Looks for the first parameter of kind 0, whose value is expected to follow the controller to
    // both ends: 127 gives 1.0 and 0 gives 0.0. The loop has no upper bound and relies on the
    // table having one.
    int knob = 0;
    while (oruk::quarin::getParamSpec (knob).kind != 0)
        ++knob;
    // A map left by an earlier run would add its own links and spoil the count of exactly one
    // below.
    juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Brisfold/ORUK QUARIN/MIDI Map.xml").deleteFile();
    {
        TimerRig rig;
        rig.processor.midiMap->armLearn (knob);
        rig.block ({ juce::MidiMessage::controllerEvent (2, 21, 0) });
        rig.tick(); // writes "MIDI Map.xml"
        rig.block ({ juce::MidiMessage::controllerEvent (2, 21, 127) });
        EXPECT_EQ (rig.processor.params[(size_t) knob]->getValue(), 1.0f);
    }
    // Built after the first rig is gone, so the link can only have come from the file.
    TimerRig next;
    const auto links = next.processor.midiMap->getLinks();
    ASSERT_EQ (links.size(), 1u);
    EXPECT_EQ (links[0].channel, 2);
    EXPECT_EQ (links[0].number, 21);
    EXPECT_EQ (links[0].target, knob);
    next.block ({ juce::MidiMessage::controllerEvent (2, 21, 0) });
    EXPECT_EQ (next.processor.params[(size_t) knob]->getValue(), 0.0f);

    // No tick runs between this and the third rig, so forgetting must reach the file at once and
    // not wait for the timer.
    next.processor.midiMap->forgetAll();
    TimerRig third;
    EXPECT_TRUE (third.processor.midiMap->getLinks().empty());
    third.processor.midiMap->defaultFile().deleteFile();
}
