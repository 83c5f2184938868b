// The map shared by a message thread that reads, forgets and arms while an audio thread
// applies and learns: every link anyone can see stays a usable one.

#include "MidiMapRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using oruk::MidiMap;
using namespace oruk::test;

// One thread plays a fixed buffer into the map without pause while this one reloads, arms, forgets
// and reads, for 300 rounds or until a bad link shows. The closing reload runs with the audio
// thread gone, so its counts are exact.
TEST (MidiMapThreads, ReadsForgetsAndLearnsRaceWithoutBadLinks)
{
    Rig rig;
    rig.map->persist = false; // thousands of forgets: no file each time

    juce::String xml = "<MIDI_MAP>";
    for (int n = 0; n < 64; ++n)
        xml << "<LINK channel=\"" << (1 + n % 16) << "\" cc=\"" << n << "\" param=\"" << idOf (n) << "\" mode=\"" << (n % 2 ? "14bit" : "absolute") << "\"/>";
    xml << "<NRPNS>";
    for (int n = 0; n < 100; ++n)
        xml << "<LINK channel=\"1\" cc=\"" << (n * 37) << "\" param=\"" << idOf (n) << "\"/>";
    xml << "</NRPNS><NOTES><LINK channel=\"1\" cc=\"60\" action=\"3\"/></NOTES></MIDI_MAP>";
    const auto parsed = juce::parseXML (xml);
    const auto tree = juce::ValueTree::fromXml (*parsed);

    // Since 16 divides 128, a CC number keeps one channel: CC n comes on channel 1 + n % 16, just
    // as the first 64 links expect. CC 64 to 127 match none of them, which leaves unlinked
    // controllers for learning.
    juce::MidiBuffer buffer;
    for (int i = 0; i < 512; ++i)
    {
        const int ch = 1 + i % 16;
        buffer.addEvent (cc (ch, i % 128, (i * 7) % 128), i);
        if (i % 8 == 0)
            buffer.addEvent (noteOn (1, 60), i);
    }

    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        while (! stop.load())
            rig.map->process (buffer);
    });

    bool allGood = true;
    for (int round = 0; round < 300 && allGood; ++round)
    {
        rig.map->fromTree (tree, false);
        rig.map->armLearn (round % 122);
        rig.map->forget ((round * 5) % 122);
        if (round % 50 == 49)
            rig.map->forgetAll();
        for (const auto& link : rig.map->getLinks())
            allGood = allGood && rig.map->isTarget (link.target) && link.channel >= 1 && link.channel <= 16
                      && link.number >= 0 && link.number <= 16383;
        // No tick runs here to empty the mailbox, so the loop does it.
        rig.map->learnedSlot.exchange (0);
    }
    // Must precede the join, as the audio loop ends on nothing else.
    stop = true;
    audio.join();
    EXPECT_TRUE (allGood);

    rig.map->fromTree (tree, false);
    EXPECT_EQ (rig.map->nrpnCount.load(), 100);
    EXPECT_EQ ((int) rig.map->getLinks().size(), 64 + 100 + 1);
}
