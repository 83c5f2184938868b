// The audio path allocates nothing: blocks of many sizes, with MIDI, notes from the
// window picture and the LFOs running, make no heap call on the audio thread.
#include "processor/OrukQuarinProcessor.h"
#include "support/AllocationCounter.h"

#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::setPlain;
// Refills the buffer with events whose positions all lie within 0 to samples - 1. The seed shifts
// the notes, so rounds differ.
void fillMidi (juce::MidiBuffer& midi, int samples, int seed)
{
    midi.clear();
    // About eight groups a block: 512 samples give steps of 64. The minimum of 1 keeps the loop
    // advancing when a block is shorter than eight samples.
    const int step = juce::jmax (1, samples / 8);
    for (int pos = 0, k = 0; pos < samples; pos += step, ++k)
    {
        const int note = 48 + (seed + k) % 24;
        // Channels cycle through 1, 2 and 3, so a processor set to channel 1 has events to keep
        // and events to drop.
        midi.addEvent (juce::MidiMessage::noteOn (1 + k % 3, note, (juce::uint8) 100), pos);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, k % 128), pos);
        // Clamped to the block: with 65 samples the step is 8, and the last note, at 64, would
        // otherwise end at 68.
        midi.addEvent (juce::MidiMessage::noteOff (1 + k % 3, note), juce::jmin (samples - 1, pos + step / 2));
    }
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 0);
    midi.addEvent (juce::MidiMessage::programChange (2, 4), 0);
    midi.addEvent (juce::MidiMessage::midiClock(), samples - 1);
}

int countDuringBlocks (OrukQuarinProcessor& processor, int channel, bool programChange)
{
    processor.midiSettings.channel = channel;
    processor.midiSettings.programChange = programChange;

    // A single sample, both sides of 64, the prepared 512, and 8192, sixteen times the prepared
    // size.
    const int sizes[] = { 1, 63, 64, 65, 512, 8192 };
    // Allocated once at the largest size, outside the counted stretch; each block uses a view of
    // its start.
    juce::AudioBuffer<float> buffer (2, 8192);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    int heapCalls = 0;
    for (int round = 0; round < 3; ++round)
    {
        for (int size : sizes)
        {
            fillMidi (midi, size, round);
            // Posted before the counter exists, so only what processBlock does with the notes is
            // counted.
            processor.postNote (60 + round, true);
            processor.postNote (60 + round, false);
            buffer.clear();
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, size);

            // Made last, after the MIDI, the notes and the view, so that the test's own
            // preparation stays out of the total.
            oruk::test::AllocationCounter counter;
            processor.processBlock (view, midi);
            heapCalls += (int) counter.total();
        }
    }
    return heapCalls;
}
} // namespace

TEST (AudioPathAllocations, CounterSeesAllocationsOnThisThreadOnly)
{
    {
        // The pointers escape, so the compiler cannot drop the calls.
        auto escape = [] (void* p) { asm volatile(""
                                                  :
                                                  : "g"(p)
                                                  : "memory"); };
        std::size_t allocations = 0, frees = 0;
        {
            oruk::test::AllocationCounter counter;
            auto* p = new int (3);
            escape (p);
            delete p;
            void* m = std::malloc (16);
            escape (m);
            m = std::realloc (m, 64);
            escape (m);
            std::free (m);
            void* c = std::calloc (4, 4);
            escape (c);
            std::free (c);
            // Copied out while the counter lives, so the checks below run after it has ended and
            // add nothing to the counts.
            allocations = counter.allocations();
            frees = counter.frees();
        }
        // new, malloc, realloc and calloc make four. The frees are one delete and two free calls,
        // as realloc counts as an allocation only.
        EXPECT_EQ (allocations, 4u);
#if defined(__SANITIZE_THREAD__)
        // The sanitizer's realloc that moves the block reports a free of the old one.
        EXPECT_GE (frees, 3u);
        EXPECT_LE (frees, 4u);
#else
        EXPECT_EQ (frees, 3u);
#endif
    }
    oruk::test::AllocationCounter counter;
    std::thread other ([] { delete new int (1); });
    // Joined before the total is read, so the other thread's new and delete have certainly
    // happened by then.
    other.join();
    // Starting a thread may allocate here; the other thread's own calls are not counted.
    EXPECT_LE (counter.total(), 8u);
}

TEST (AudioPathAllocations, ProcessBlockMakesNoHeapCalls)
{
    OrukQuarinProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    // Matching parameters of the three LFOs lie 5 ids apart.
    for (int k = 0; k < 3; ++k)
    {
        setPlain (processor, pid::lfo1On + 5 * k, 1.0f);
        setPlain (processor, pid::lfo1Depth + 5 * k, 0.7f);
    }

    // One processor serves all three runs, so changing the MIDI settings between blocks is covered
    // as well.
    EXPECT_EQ (countDuringBlocks (processor, 0, true), 0) << "all channels, no copy";
    EXPECT_EQ (countDuringBlocks (processor, 1, false), 0) << "filtered into the reserved buffer";
    EXPECT_EQ (countDuringBlocks (processor, 0, false), 0);
}
