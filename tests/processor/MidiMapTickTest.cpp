// One processor-timer tick as the map sees it: the learned-link report, the learn hints,
// and the program change and action taken from the mailboxes.

#include "MidiMapRig.h"
#include "processor/MidiTick.h"

#include <gtest/gtest.h>

using oruk::MidiHost;
using oruk::MidiMap;
using oruk::takeMidiTick;
using namespace oruk::test;

namespace
{
// Arms learning and moves its start back past the four seconds the delayed hints wait for. The
// shift has to follow the arming, which starts the clock. A failed ASSERT leaves this helper only;
// the calling test runs on.
void armLongAgo (MidiMap& map, int target)
{
    ASSERT_TRUE (map.armLearn (target));
    map.learnStartMs -= 5000; // as if armed five seconds ago
}
} // namespace

// The program change comes first while learning is armed, yet it is not taken as the link: CC 74
// is, and the program waits in its own mailbox for the same tick. A value of -1 means nothing was
// waiting.
TEST (MidiMapTick, LearnedLinkIsSavedReportedAndFollowedByTheProgramChange)
{
    Rig rig ("ORUK QUARIN");
    rig.map->armLearn (1);
    rig.send ({ juce::MidiMessage::programChange (1, 12), cc (5, 74, 3) });

    const auto tick = takeMidiTick (*rig.map, 0, MidiHost::standalone);
    EXPECT_EQ (tick.linkReport, "MIDI  |  PARAM 1  <  CC 74, CHANNEL 5");
    EXPECT_TRUE (tick.hint.isEmpty());
    EXPECT_EQ (tick.program, 12);
    EXPECT_EQ (tick.action, -1);
    EXPECT_TRUE (rig.map->defaultFile().loadFileAsString().contains ("<LINK channel=\"5\" cc=\"74\" param=\"p1\"/>"));

    const auto next = takeMidiTick (*rig.map, 0, MidiHost::standalone); // the mailboxes are empty again
    EXPECT_TRUE (next.linkReport.isEmpty());
    EXPECT_EQ (next.program, -1);
}

// The first key-on makes the link and the second fires it, so one tick carries both the report and
// action 3, which is the target less kFirstAction.
TEST (MidiMapTick, NoteLinkIsReportedWithTheControllerWording)
{
    Rig rig;
    rig.map->armLearn (MidiMap::kFirstAction + 3);
    rig.send ({ noteOn (1, 60) });
    rig.send ({ noteOn (1, 60) }); // the linked key already fires HOLD before the tick
    const auto tick = takeMidiTick (*rig.map, 0, MidiHost::other);
    EXPECT_EQ (tick.linkReport, "MIDI  |  HOLD  <  CC 60, CHANNEL 1");
    EXPECT_EQ (tick.action, 3);

    // A caller's describer replaces the default PARAM wording. Note 0 on channel 16 pairs the
    // lowest number with the highest channel.
    const auto described = [] (int target) { return "TARGET " + juce::String (target); };
    rig.map->armLearn (2);
    rig.send ({ noteOn (16, 0) });
    EXPECT_EQ (takeMidiTick (*rig.map, 0, MidiHost::other, described).linkReport, "MIDI  |  TARGET 2  <  CC 0, CHANNEL 16");
}

TEST (MidiMapTick, KeyHintComesOnceAndBeforeTheDelayedHint)
{
    Rig rig;
    rig.map->armLearn (0);
    EXPECT_TRUE (takeMidiTick (*rig.map, 0, MidiHost::standalone).hint.isEmpty()); // nothing yet, not four seconds

    rig.send ({ noteOn (1, 64) }); // a key on a continuous target
    EXPECT_EQ (takeMidiTick (*rig.map, 0, MidiHost::standalone).hint,
               "MIDI LEARN  |  THAT WAS A KEY  |  MOVE A KNOB OR FADER  |  ESC LETS GO");
    rig.send ({ noteOn (1, 65) });
    EXPECT_TRUE (takeMidiTick (*rig.map, 0, MidiHost::standalone).hint.isEmpty());

    // Moving the start back ends the wait without sleeping. The text says MIDI arrives because two
    // keys came since arming; after the second arming nothing is sent, so it becomes NO MIDI
    // REACHES.
    rig.map->learnStartMs -= 4000;
    EXPECT_EQ (takeMidiTick (*rig.map, 0, MidiHost::standalone).hint,
               "MIDI LEARN  |  MIDI ARRIVES, NO KNOB YET  |  MOVE A KNOB, FADER OR BUTTON  |  ESC LETS GO");
    EXPECT_TRUE (takeMidiTick (*rig.map, 0, MidiHost::standalone).hint.isEmpty());

    rig.map->armLearn (0); // arming again clears both hints
    rig.map->learnStartMs -= 4000;
    EXPECT_TRUE (takeMidiTick (*rig.map, 0, MidiHost::standalone).hint.startsWith ("MIDI LEARN  |  NO MIDI REACHES "));
}

// Channel 0 listens to all channels, and there the host picks the advice. A set channel comes
// before the host, as 5 and 16 show. The name in the text is the folder's less its ORUK prefix, in
// capitals whichever case the folder uses.
TEST (MidiMapTick, SilenceHints)
{
    struct Case
    {
        const char* folder;
        int channel;
        MidiHost host;
        const char* text;
    };
    const Case cases[] = {
        { "ORUK QUARIN", 0, MidiHost::standalone, "MIDI LEARN  |  NO MIDI REACHES QUARIN  |  TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS" },
        { "ORUK QUARIN", 0, MidiHost::abletonLive, "MIDI LEARN  |  NO MIDI REACHES QUARIN  |  LIVE: ARM THIS TRACK OR SET MONITOR TO IN" },
        { "ORUK QUARIN", 0, MidiHost::other, "MIDI LEARN  |  NO MIDI REACHES QUARIN  |  CHECK YOUR CONTROLLER SENDS TO THIS TRACK" },
        { "oruk Quarin", 0, MidiHost::other, "MIDI LEARN  |  NO MIDI REACHES QUARIN  |  CHECK YOUR CONTROLLER SENDS TO THIS TRACK" },
        { "ORUK QUARIN", 5, MidiHost::standalone, "MIDI LEARN  |  NOTHING ON CHANNEL 5  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL" },
        { "ORUK QUARIN", 16, MidiHost::other, "MIDI LEARN  |  NOTHING ON CHANNEL 16  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL" },
    };
    for (const auto& c : cases)
    {
        Rig rig (c.folder);
        armLongAgo (*rig.map, MidiMap::kFirstAction);
        EXPECT_EQ (takeMidiTick (*rig.map, c.channel, c.host).hint, c.text);
    }

    Rig idle; // nothing armed: no hint however long ago
    idle.map->learnStartMs -= 10000;
    EXPECT_TRUE (takeMidiTick (*idle.map, 0, MidiHost::standalone).hint.isEmpty());
}

TEST (MidiMapTick, HintFollowsTheLinkReportOfTheSameTick)
{
    Rig rig;
    armLongAgo (*rig.map, 0);
    rig.send ({ cc (1, 7, 1) }); // links and ends learning before the tick
    const auto tick = takeMidiTick (*rig.map, 0, MidiHost::standalone);
    EXPECT_FALSE (tick.linkReport.isEmpty());
    EXPECT_TRUE (tick.hint.isEmpty()); // learning is over: no hint

    // Learning ends once a link is learned, so the slot is filled by hand to have a report waiting
    // while another target is armed. On channel 1 its value is the controller number plus one,
    // since 0 means empty. The four seconds are over as well, but the key hint wins.
    rig.map->linkUser (MidiMap::Source::cc, 1, 8, 4);
    rig.map->learnedSlot = 8 + 1;
    armLongAgo (*rig.map, 3);
    rig.send ({ noteOn (1, 1) });
    const auto both = takeMidiTick (*rig.map, 0, MidiHost::standalone);
    EXPECT_EQ (both.linkReport, "MIDI  |  PARAM 4  <  CC 8, CHANNEL 1");
    EXPECT_EQ (both.hint, "MIDI LEARN  |  THAT WAS A KEY  |  MOVE A KNOB OR FADER  |  ESC LETS GO");
}

// The wrapper type is a JUCE static shared by the whole test process, so it is put back at the
// end. EXPECT rather than ASSERT keeps a failure from skipping that line.
TEST (MidiMapTick, StandaloneWrapperIsRecognised)
{
    const auto previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    EXPECT_EQ (oruk::currentMidiHost(), MidiHost::standalone);
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    EXPECT_NE (oruk::currentMidiHost(), MidiHost::standalone);
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
}
