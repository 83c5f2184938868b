// The audio thread neither allocates nor locks, with every part of the sound active,
// at block sizes 1, 64, 512 and 8192, while the message thread swaps samples,
// publishes shores, restores the state, arms MIDI learn, plays window-picture notes
// and runs its timers.
//
// The one exception is JUCE's: AudioProcessorParameter::setValueNotifyingHost, which
// the MIDI map calls for a mapped controller, NRPN or note, locks the parameter's
// listener lock, and when the value changed also the lock of the parameter state's
// listener list (AudioProcessorValueTreeState's adapter). The test measures both on
// this machine: each call takes one or two locks, all of them on those per-parameter
// mutexes, and a block without mapped MIDI takes none. Every lock taken in a block must
// be one of them.
#include "support/AllocationCounter.h"

#include "tests/robust/Rig.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <thread>
#include <vector>

using namespace oruk::test::robust;

namespace
{
constexpr double kRate = 48000.0;

/** Counts parameter notifications made on the thread that counts. */
struct NotifyCounter : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        if (std::this_thread::get_id() == countedThread.load())
            ++notifications;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::atomic<std::thread::id> countedThread {};
    std::atomic<long> notifications { 0 };
};

/** What one thread of blocks saw. */
struct AudioTally
{
    long blocks = 0, allocations = 0, frees = 0, locks = 0, foreignLocks = 0, unloggedLocks = 0;
    long blocksWithoutMapLocks = 0; // blocks with no notification that still locked
    OutputCheck output;
};

/** The mutexes that setValueNotifyingHost locks, measured on a counting thread: each
    parameter's value set to something else and back. Also gives the most locks any one
    call took. */
std::vector<const void*> measureListenerLocks (OrukQuarinProcessor& p, std::size_t& mostPerCall, std::size_t& fewestPerCall)
{
    std::vector<const void*> found;
    found.reserve (4 * 122);
    mostPerCall = 0;
    fewestPerCall = 1000;
    std::thread probe ([&] {
        auto& all = p.getParameters();
        for (auto* param : all)
        {
            const float was = param->getValue();
            const float other = was < 0.5f ? 1.0f : 0.0f;
            for (float v : { other, was, was })
            {
                std::size_t locks = 0;
                const void* seen[8] {};
                {
                    oruk::test::AllocationCounter counter;
                    param->setValueNotifyingHost (v);
                    locks = counter.locks();
                    for (std::size_t i = 0; i < std::min<std::size_t> (locks, 8); ++i)
                        seen[i] = counter.lockedMutex (i);
                }
                mostPerCall = std::max (mostPerCall, locks);
                fewestPerCall = std::min (fewestPerCall, locks);
                for (std::size_t i = 0; i < std::min<std::size_t> (locks, 8); ++i)
                    found.push_back (seen[i]);
            }
        }
    });
    probe.join();
    std::sort (found.begin(), found.end());
    found.erase (std::unique (found.begin(), found.end()), found.end());
    return found;
}
} // namespace

TEST (RealtimeSafety, SetValueNotifyingHostTakesOnlyJuceListenerLocks)
{
    if (! oruk::test::AllocationCounter::countsLocks())
        GTEST_SKIP() << "locks are not counted under ThreadSanitizer";

    OrukQuarinProcessor p;
    std::size_t most = 0, fewest = 0;
    const auto locks = measureListenerLocks (p, most, fewest);
    // One lock when nothing changed (the parameter's listener lock), two when the value
    // changed (also the parameter state's listener list); nothing else, and every
    // parameter has locks of its own.
    EXPECT_EQ (fewest, 1u);
    EXPECT_EQ (most, 2u);
    EXPECT_EQ (locks.size(), 2u * p.getParameters().size());
    RecordProperty ("listenerLocksPerChangedValue", (int) most);
}

TEST (RealtimeSafety, EveryPartActiveNoAllocationNoLockOnTheAudioThread)
{
    OrukQuarinProcessor p;
    PlayHead head;
    p.setPlayHead (&head);
    p.setPlayConfigDetails (2, 2, kRate, 512);
    p.prepareToPlay (kRate, 512);

    p.midiMap->fromTree (mapTree(), false);
    const auto sampleA = makeSample (kRate, 220.0f, "swell a");
    const auto sampleB = makeSample (44100.0, 330.0f, "swell b");
    // As files, so a restored state that names the other one reads it again.
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("robust");
    ASSERT_TRUE (writeSampleFile (*sampleA, folder.getChildFile ("swell a.wav")));
    ASSERT_TRUE (writeSampleFile (*sampleB, folder.getChildFile ("swell b.wav")));
    p.swapSample (sampleA, "SAMPLE");
    p.putShores (threeShores (0));
    p.pad->setDrive (true);

    std::size_t most = 0, fewest = 0;
    const bool countLocks = oruk::test::AllocationCounter::countsLocks();
    const auto listenerLocks = countLocks ? measureListenerLocks (p, most, fewest) : std::vector<const void*>();

    NotifyCounter notify;
    p.addListener (&notify);

    // Five models, four LA VOZ modes and six space types, each met at least once.
    const int phases = std::max ({ choiceCount (pid::model), choiceCount (pid::vozMode), choiceCount (pid::spaceType) });
    ASSERT_GE (phases, 6);

    struct Size
    {
        int samples, blocks;
    };
    const Size sizes[] = { { 1, 384 }, { 64, 48 }, { 512, 12 }, { 8192, 3 } };

    juce::AudioBuffer<float> buffer (2, 8192);
    juce::MidiBuffer midi;
    midi.ensureSize (16384);
    Traffic traffic (0x5eed);
    AudioTally tally;
    long notificationsSeen = 0;

    for (int phase = 0; phase < phases; ++phase)
    {
        switchEverythingOn (p, phase % choiceCount (pid::model), phase % choiceCount (pid::vozMode),
                            phase % choiceCount (pid::spaceType));
        // Every third phase filters the MIDI into the processor's own buffer.
        p.midiSettings.channel = phase % 3 == 2 ? 1 : 0;
        p.midiSettings.programChange = phase % 2 == 0;
        juce::MemoryBlock state;
        p.getStateInformation (state);

        std::atomic<bool> done { false };
        std::thread audio ([&] {
            notify.countedThread = std::this_thread::get_id();
            for (const auto& size : sizes)
            {
                for (int b = 0; b < size.blocks; ++b)
                {
                    traffic.fill (midi, size.samples, std::min (size.samples, 24));
                    juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, size.samples);
                    view.clear();
                    const long notifiedBefore = notify.notifications.load();

                    std::size_t allocations = 0, frees = 0, locks = 0, foreign = 0;
                    {
                        oruk::test::AllocationCounter counter;
                        p.processBlock (view, midi);
                        allocations = counter.allocations();
                        frees = counter.frees();
                        locks = counter.locks();
                        for (std::size_t i = 0; i < locks && i < 1024; ++i)
                            if (! std::binary_search (listenerLocks.begin(), listenerLocks.end(), counter.lockedMutex (i)))
                                ++foreign;
                    }
                    const long notified = notify.notifications.load() - notifiedBefore;
                    ++tally.blocks;
                    tally.allocations += (long) allocations;
                    tally.frees += (long) frees;
                    tally.locks += (long) locks;
                    tally.foreignLocks += (long) foreign;
                    tally.unloggedLocks += locks > 1024 ? (long) locks - 1024 : 0;
                    if (notified == 0 && locks > 0)
                        ++tally.blocksWithoutMapLocks;
                    notificationsSeen += notified;
                    tally.output.add (view, 2, size.samples);
                    head.advance (size.samples, kRate);
                }
            }
            notify.countedThread = std::thread::id();
            done = true;
        });

        // The message thread at work meanwhile.
        int k = 0;
        while (! done.load())
        {
            switch (k++ % 6)
            {
                case 0: p.swapSample (k % 12 < 6 ? sampleB : sampleA, "SAMPLE"); break;
                case 1: p.putShores (threeShores (k)); break;
                case 2: p.setStateInformation (state.getData(), (int) state.getSize()); break;
                case 3: p.midiMap->armLearn (pid::bloom); break;
                case 4: p.postNote (60 + k % 12, (k / 6) % 2 == 0); break;
                default: setPlain (p, pid::depth, (float) (k % 10) / 10.0f); break;
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil (3);
        }
        audio.join();
    }
    p.removeListener (&notify);

    EXPECT_EQ (tally.allocations, 0) << "heap allocations on the audio thread";
    EXPECT_EQ (tally.frees, 0) << "heap frees on the audio thread";
    EXPECT_EQ (tally.output.nonFinite, 0);
    EXPECT_EQ (tally.output.subnormal, 0);
    EXPECT_GT (tally.output.peak, 0.0f) << "the set-up must sound";

    if (countLocks)
    {
        EXPECT_EQ (tally.foreignLocks, 0) << "a lock other than JUCE's parameter listener locks";
        EXPECT_EQ (tally.unloggedLocks, 0) << "more locks in one block than the log holds";
        EXPECT_EQ (tally.blocksWithoutMapLocks, 0) << "a block without parameter notifications locked";
        EXPECT_GT (notificationsSeen, 0) << "the map must have moved parameters";
        EXPECT_LE (tally.locks, notificationsSeen * (long) most);
        std::printf ("audio thread: %ld blocks, %ld parameter notifications by the MIDI map, %ld listener locks\n",
                     tally.blocks, notificationsSeen, tally.locks);
        RecordProperty ("audioThreadNotifications", (int) notificationsSeen);
        RecordProperty ("audioThreadListenerLocks", (int) tally.locks);
    }
    RecordProperty ("blocks", (int) tally.blocks);
}
