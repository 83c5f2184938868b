// The per-block flow: MIDI channel filter, sub-block split and event timing, notes
// from the window picture, LFO modulation, heard values and odd host buffers.
#include "model/Lfo.h"
#include "model/ParamTable.h"
#include "processor/BlockFlow.h"
#include "processor/OrukQuarinProcessor.h"

#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using oruk::quarin::getParamSpec;
namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::setPlain;
// Sample rate for the fixture's prepare() and the expected clock values: a block of n samples
// lasts n * bpm / 60 / kRate beats.
constexpr double kRate = 48000.0;

// A MIDI event that owns its bytes, so it can still be compared after the buffer it came from has
// been cleared or refilled.
struct Event
{
    int position;
    std::vector<juce::uint8> bytes;
};

// Copies the events out in buffer order. The iterator's data pointer refers to memory inside the
// MidiBuffer, so the bytes are copied rather than kept as a pointer.
std::vector<Event> eventsOf (const juce::MidiBuffer& buffer)
{
    std::vector<Event> list;
    for (const auto e : buffer)
        list.push_back ({ e.samplePosition, std::vector<juce::uint8> (e.data, e.data + e.numBytes) });
    return list;
}

// GoogleTest builds a new fixture for each test, so the processor starts from its default
// parameters and settings. A test calls prepare(), or sets a bus layout and calls prepareToPlay()
// itself, before it renders.
struct Flow : ::testing::Test
{
    OrukQuarinProcessor processor;

    // The channel counts, rate and block size are set before prepareToPlay(), which can then size
    // its buffers from them.
    void prepare (int block = 512, int inputs = 2, int outputs = 2)
    {
        processor.setPlayConfigDetails (inputs, outputs, kRate, block);
        processor.prepareToPlay (kRate, block);
    }

    // Renders one block over silent audio. The MIDI buffer is taken by reference because
    // processBlock() empties it, and several tests check that.
    void run (int samples, juce::MidiBuffer& midi, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    void run (int samples, int channels = 2)
    {
        juce::MidiBuffer midi;
        run (samples, midi, channels);
    }
};

/** A host play head with a settable position. */
struct TestPlayHead : juce::AudioPlayHead
{
    bool playing = false;
    double ppq = 0.0;
    double bpm = 120.0;
    int numerator = 4;

    // The position is built from the public fields at the call, so changing a field between two
    // run() calls moves the host for the next block. The Optional is filled even while playing is
    // false.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        // The denominator is fixed at 4, so the numerator equals the number of quarter-note beats
        // in a bar.
        info.setTimeSignature (TimeSignature { numerator, 4 });
        return info;
    }
};
} // namespace

//==============================================================================
TEST (MidiFilter, ChannelAndProgramChangeCases)
{
    using oruk::quarin::flow::passesMidiFilter;
    // The first four fields are the input and passes is the expected answer. Channels count from 1
    // to 16, and 0 listens to all of them.
    struct Case
    {
        const char* what;
        std::vector<juce::uint8> bytes;
        int channel;
        bool programChange;
        bool passes;
    };
    // The low four bits of a channel status hold the channel minus one: 0x92 is a note on for
    // channel 3 and 0x9f one for channel 16. Statuses from 0xf0 up carry no channel, so clock and
    // system exclusive pass whatever the channel setting.
    const Case cases[] = {
        { "note on channel 3, listening to 3", { 0x92, 60, 100 }, 3, false, true },
        { "note on channel 4, listening to 3", { 0x93, 60, 100 }, 3, false, false },
        { "program change on 3 while program changes are off", { 0xc2, 5 }, 3, false, false },
        { "program change on 3 while allowed", { 0xc2, 5 }, 3, true, true },
        { "program change on 4 while allowed, listening to 3", { 0xc3, 5 }, 3, true, false },
        { "clock always passes", { 0xf8 }, 3, false, true },
        { "system exclusive always passes", { 0xf0, 0x7e, 0xf7 }, 5, false, true },
        { "controller on any channel, listening to all", { 0xbf, 7, 100 }, 0, false, true },
        { "program change, all channels, not allowed", { 0xc0, 1 }, 0, false, false },
        { "channel 16", { 0x9f, 60, 1 }, 16, false, true },
        { "data byte without a status", { 0x3c, 0x40 }, 0, false, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (passesMidiFilter (c.bytes.data(), (int) c.bytes.size(), c.channel, c.programChange), c.passes) << c.what;
    // With no bytes there is no status to read. The most permissive settings are used here, so the
    // refusal can come only from the empty message.
    EXPECT_FALSE (passesMidiFilter (nullptr, 0, 0, true));
}

TEST_F (Flow, ChannelFilterKeepsPassingEventsAtTheirPositions)
{
    prepare();
    // A single channel with program changes off makes the processor filter into midiScratch, which
    // is what the test reads afterwards.
    processor.midiSettings.channel = 3;
    processor.midiSettings.programChange = false;

    juce::MidiBuffer midi;
    // Of the five events, the one at 11 fails on its channel and the one at 12 on its type. Those
    // at 10, 13 and 300 remain.
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 10);
    midi.addEvent (juce::MidiMessage::noteOn (4, 62, (juce::uint8) 100), 11);
    midi.addEvent (juce::MidiMessage::programChange (3, 7), 12);
    midi.addEvent (juce::MidiMessage::midiClock(), 13);
    midi.addEvent (juce::MidiMessage::noteOff (3, 60), 300);
    run (512, midi);

    // midiScratch still holds the last block's events after run(). Their positions count from the
    // start of the whole block, not of a sub-block: the note off stays at 300 although it lies in
    // the fifth piece of 64.
    const auto passed = eventsOf (processor.midiScratch);
    ASSERT_EQ (passed.size(), 3u);
    EXPECT_EQ (passed[0].position, 10);
    EXPECT_EQ (passed[0].bytes, (std::vector<juce::uint8> { 0x92, 60, 100 }));
    EXPECT_EQ (passed[1].position, 13);
    EXPECT_EQ (passed[1].bytes, (std::vector<juce::uint8> { 0xf8 }));
    EXPECT_EQ (passed[2].position, 300);
    EXPECT_TRUE (midi.isEmpty()) << "the processor produces no MIDI";
}

TEST_F (Flow, AllChannelsWithProgramChangesCopiesNothing)
{
    // midiSettings stays at its defaults, so this test also depends on those letting both events
    // through. An empty scratch buffer then means that no copy was made.
    prepare();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (9, 60, (juce::uint8) 100), 5);
    midi.addEvent (juce::MidiMessage::programChange (2, 7), 6);
    run (256, midi);
    EXPECT_TRUE (processor.midiScratch.isEmpty()) << "events are read from the host's buffer in place";
    EXPECT_TRUE (midi.isEmpty());
}

//==============================================================================
TEST (SubBlocks, A150SampleBlockSplitsAs64And64And22)
{
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 70);
    events.addEvent (juce::MidiMessage::noteOff (1, 60), 140);

    // What one pass of the loop saw: its range in the block and the event positions relative to
    // that range.
    struct Piece
    {
        int offset, length;
        std::vector<int> positions;
    };
    std::vector<Piece> pieces;
    juce::MidiBuffer sub;
    // One buffer serves all three passes, so copySubBlock() has to replace its content. If it
    // appended, the last piece would list 6 as well as 12.
    sub.ensureSize (1024);
    const int n = 150;
    for (int offset = 0; offset < n; offset += oruk::quarin::flow::kSubBlock)
    {
        // The last piece takes what remains: min (64, 150 - 128) = 22.
        const int len = std::min (oruk::quarin::flow::kSubBlock, n - offset);
        oruk::quarin::flow::copySubBlock (events, offset, len, sub);
        Piece piece { offset, len, {} };
        for (const auto e : sub)
            piece.positions.push_back (e.samplePosition);
        pieces.push_back (piece);
    }

    ASSERT_EQ (pieces.size(), 3u);
    EXPECT_EQ (pieces[0].length, 64);
    EXPECT_EQ (pieces[1].length, 64);
    EXPECT_EQ (pieces[2].length, 22);
    EXPECT_TRUE (pieces[0].positions.empty());
    // Positions become relative to the piece: 70 - 64 = 6 in the second and 140 - 128 = 12 in the
    // third.
    EXPECT_EQ (pieces[1].positions, std::vector<int> { 6 });
    EXPECT_EQ (pieces[2].positions, std::vector<int> { 12 });
}

TEST (SubBlocks, EdgesAndOrderWithinASubBlock)
{
    juce::MidiBuffer events;
    events.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 63);
    events.addEvent (juce::MidiMessage::noteOn (1, 61, (juce::uint8) 1), 64);
    events.addEvent (juce::MidiMessage::noteOn (1, 62, (juce::uint8) 1), 64);
    events.addEvent (juce::MidiMessage::noteOn (1, 63, (juce::uint8) 1), 127);
    events.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 1), 128);

    juce::MidiBuffer sub;
    // The range is half open, 64 up to but not including 128. The events at 63 and 128 stay out,
    // 64 becomes 0 and 127 becomes 63.
    oruk::quarin::flow::copySubBlock (events, 64, 64, sub);
    const auto list = eventsOf (sub);
    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[0].position, 0);
    // Notes 61 and 62 share a position and must keep the order in which they were added. Swapping
    // simultaneous events could turn a note off and a following note on into a silent note.
    EXPECT_EQ (list[0].bytes[1], 61);
    EXPECT_EQ (list[1].position, 0);
    EXPECT_EQ (list[1].bytes[1], 62);
    EXPECT_EQ (list[2].position, 63);
}

//==============================================================================
TEST_F (Flow, WindowPictureNotesArriveAtSampleZeroOnChannelOne)
{
    prepare();
    // The processor listens to channel 5, while notes from the window picture are sent on channel
    // 1. They still arrive, so they must be added after the channel filter and not run through it.
    processor.midiSettings.channel = 5;
    ASSERT_TRUE (processor.postNote (64, true));
    // The second argument chooses between note on and note off. No matching note on is needed
    // first: the release is passed on as it is.
    ASSERT_TRUE (processor.postNote (60, false));

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (5, 50, (juce::uint8) 90), 0);
    midi.addEvent (juce::MidiMessage::noteOn (6, 51, (juce::uint8) 90), 0);
    run (128, midi);

    const auto list = eventsOf (processor.midiScratch);
    // Three events remain: the host's channel 5 note and the two posted ones. The host's channel 6
    // note is filtered out.
    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[0].bytes, (std::vector<juce::uint8> { 0x94, 50, 90 })) << "incoming events at 0 come first";
    EXPECT_EQ (list[1].position, 0);
    // A posted note on carries the fixed velocity 96, and a note off uses status 0x80 with
    // velocity 0.
    EXPECT_EQ (list[1].bytes, (std::vector<juce::uint8> { 0x90, 64, 96 }));
    EXPECT_EQ (list[2].position, 0);
    EXPECT_EQ (list[2].bytes, (std::vector<juce::uint8> { 0x80, 60, 0 }));
    EXPECT_EQ (processor.noteFifo.getNumReady(), 0) << "the ring empties every block";

    // A second block without new input must be empty, otherwise posted notes would be triggered
    // again.
    run (128);
    EXPECT_TRUE (processor.midiScratch.isEmpty());
}

TEST_F (Flow, WindowPictureNotesAreAddedAlsoWithoutFiltering)
{
    prepare();
    // 200 is 0xc8, and 0xc8 & 0x7f = 72, so the number stays a valid MIDI data byte.
    ASSERT_TRUE (processor.postNote (200, true)); // only bits 0-6 are the note
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::programChange (1, 3), 0);
    run (64, midi);
    const auto list = eventsOf (processor.midiScratch);
    // The filter would leave this block in the host's buffer, but a waiting note needs a place to
    // be added. The host's events are therefore copied to midiScratch first, with the posted note
    // behind them.
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].bytes, (std::vector<juce::uint8> { 0xc0, 3 }));
    EXPECT_EQ (list[1].bytes, (std::vector<juce::uint8> { 0x90, 200 & 0x7f, 96 }));
}

TEST_F (Flow, AFullNoteRingDropsTheNote)
{
    prepare();
    int written = 0;
    for (int i = 0; i < 300; ++i)
        written += processor.postNote (60, (i % 2) == 0) ? 1 : 0;
    // 255 of the 300 writes succeed, which fits a ring of 256 slots that keeps one free to tell
    // full from empty. The remaining 45 calls return false and do not overwrite older notes.
    EXPECT_EQ (written, 255);
    run (64);
    // One block of 64 samples drains the whole ring, so the next postNote() finds room again.
    EXPECT_EQ (eventsOf (processor.midiScratch).size(), 255u);
    EXPECT_TRUE (processor.postNote (61, true));
}

//==============================================================================
TEST_F (Flow, TwoLfosOnOneTargetAddUpAndClampAtTheTop)
{
    prepare();
    // Both LFOs square (+1 at phase 0) on CUTOFF (target 30) at full depth.
    for (int k : { 0, 1 })
    {
        // The matching parameters of neighbouring LFOs lie 5 indexes apart, so + 5 * k reaches the
        // same control of LFO 2. Reordering the parameter table would break this.
        setPlain (processor, pid::lfo1On + 5 * k, 1.0f);
        setPlain (processor, pid::lfo1Wave + 5 * k, 2.0f);
        setPlain (processor, pid::lfo1Target + 5 * k, 30.0f);
        setPlain (processor, pid::lfo1Depth + 5 * k, 1.0f);
    }
    run (64);
    // The next test shows depth 0.5 moving the target by 0.25 of its travel. On that scale two
    // LFOs at +1 and full depth add 1.0, which reaches the top from any starting value, so the
    // result does not depend on the default cutoff.
    EXPECT_FLOAT_EQ (processor.heardValues[pid::celosiaCutoff].load(), 20000.0f);
    EXPECT_FLOAT_EQ (processor.lfoNow[0].load(), 1.0f);
    EXPECT_FLOAT_EQ (processor.lfoNow[1].load(), 1.0f);
    // The snapshot itself is not changed: the parameter keeps its value.
    EXPECT_NEAR (processor.rawValues[pid::celosiaCutoff]->load(), getParamSpec (pid::celosiaCutoff).def, 1.0e-3f);
}

TEST_F (Flow, LfoMovesAlongTheSkewedScale)
{
    prepare();
    // LFO 1 square (+1) on SPREAD (target 1) at depth 0.5: +0.25 of the normalised travel.
    setPlain (processor, pid::lfo1On, 1.0f);
    // Choice parameters are set by index as a plain value: 2 is the square wave here, as 3 is SAW
    // and 4 is RAMP further down.
    setPlain (processor, pid::lfo1Wave, 2.0f);
    setPlain (processor, pid::lfo1Target, 1.0f);
    setPlain (processor, pid::lfo1Depth, 0.5f);
    setPlain (processor, pid::spread, 2.5f); // SPREAD at position 0.25
    run (64);
    auto* spread = processor.params[pid::spread];
    // Modulation is added to the normalised position: 0.25 + 0.25 = 0.5. In plain units the same
    // step goes from 2.5 to 10, which fits 40 * position * position, so adding to the plain value
    // would give another result.
    EXPECT_NEAR (spread->convertTo0to1 (processor.heardValues[pid::spread].load()), 0.5f, 1.0e-5f);
    EXPECT_NEAR (processor.heardValues[pid::spread].load(), 10.0f, 1.0e-3f);

    // Negative depth pushes the other way.
    setPlain (processor, pid::lfo1Depth, -0.5f);
    run (64);
    // 0.25 - 0.25 = 0, the bottom of the range. The parameter itself still holds 2.5, so the
    // offset starts from there and not from the 10 heard in the previous block.
    EXPECT_NEAR (spread->convertTo0to1 (processor.heardValues[pid::spread].load()), 0.0f, 1.0e-5f);
}

TEST_F (Flow, LfoOutputsAreReportedEvenWhenSwitchedOffButOnlyWhileOneRuns)
{
    prepare();
    run (64);
    EXPECT_EQ (processor.lfoNow[2].load(), 0.0f) << "no LFO runs: nothing is computed";

    setPlain (processor, pid::lfo1On, 1.0f); // LFO 1 on; LFO 3 (DRIFT, seed 23757) is off but computed
    run (64);
    // The arguments are wave, phase and seed. Phase 0 is expected because the block before left
    // the clock at its start.
    EXPECT_FLOAT_EQ (processor.lfoNow[2].load(), oruk::quarin::lfoValue (6, 0.0, 23757));
    // Zero is also what an LFO that was not computed reports, so this makes sure the comparison
    // above proves something.
    EXPECT_NE (processor.lfoNow[2].load(), 0.0f);
}

TEST_F (Flow, StoppedHostHoldsTheLfosAndAPlayingHostLeadsThem)
{
    TestPlayHead head;
    processor.setPlayHead (&head);
    prepare();
    // LFO 1 SAW at 1/4 (one cycle per beat).
    setPlain (processor, pid::lfo1On, 1.0f);
    setPlain (processor, pid::lfo1Wave, 3.0f);
    setPlain (processor, pid::lfo1Rate, 5.0f);

    head.playing = false;
    // A stopped host still reports a position. The clock must stay at 0 and not take over 0.25.
    head.ppq = 0.25;
    run (512);
    const float stopped = processor.lfoNow[0].load();
    run (512);
    EXPECT_EQ (processor.lfoNow[0].load(), stopped);
    EXPECT_EQ (processor.lfoClock, 0.0);

    head.playing = true;
    head.ppq = 0.25;
    run (64);
    // One cycle lasts one beat at this rate, so beat 0.25 is phase 0.25. lfoNow holds the value
    // taken at the start of the last sub-block, here the only one.
    EXPECT_FLOAT_EQ (processor.lfoNow[0].load(), oruk::quarin::lfoValue (3, 0.25, 7919));
    // After the block the clock stands at its end: 64 samples at 120 bpm are 64 * 2 / 48000, about
    // 0.00267 beats past 0.25.
    EXPECT_NEAR (processor.lfoClock, 0.25 + 64 * 120.0 / 60.0 / kRate, 1.0e-12);

    // Back to bar 1: in phase with the song again.
    head.ppq = 0.0;
    run (64);
    // The clock was already past 0.25, so it follows the host backwards too. SAW starts its cycle
    // at +1.
    EXPECT_FLOAT_EQ (processor.lfoNow[0].load(), 1.0f);

    // Across sub-blocks the clock advances by the tempo.
    head.ppq = 0.0;
    head.bpm = 90.0;
    run (128);
    // 128 samples make two sub-blocks, and the reported value belongs to the second. That one
    // starts 64 samples in, at 64 * 1.5 / 48000 = 0.002 beats.
    const double phase = 64 * 90.0 / 60.0 / kRate;
    EXPECT_FLOAT_EQ (processor.lfoNow[0].load(), oruk::quarin::lfoValue (3, phase, 7919));
    // The processor keeps only a pointer to the play head. The fixture's processor outlives this
    // local object, so the pointer is taken back before the object goes.
    processor.setPlayHead (nullptr);
}

TEST_F (Flow, BarRatesUseTheHostsBeatsPerBar)
{
    TestPlayHead head;
    head.playing = true;
    head.numerator = 3;
    head.ppq = 1.5;
    processor.setPlayHead (&head);
    prepare();
    setPlain (processor, pid::lfo1On, 1.0f);
    setPlain (processor, pid::lfo1Wave, 4.0f); // RAMP
    setPlain (processor, pid::lfo1Rate, 7.0f); // 1 BAR = 3 beats here
    run (64);
    // 1.5 beats into a bar of 3 is phase 0.5. With a fixed 4 beats it would be 0.375 and the ramp
    // would give another value.
    EXPECT_FLOAT_EQ (processor.lfoNow[0].load(), oruk::quarin::lfoValue (4, 0.5, 7919));
    processor.setPlayHead (nullptr);
}

TEST_F (Flow, ANonFiniteHostTempoOrPositionCountsAsNotGiven)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    TestPlayHead head;
    head.playing = true;
    processor.setPlayHead (&head);
    prepare();
    setPlain (processor, pid::lfo1On, 1.0f); // LFO 1 on FORM: the clock reaches a parameter

    // ppq and bpm are what the host reports; clock and padBpm are what must result after one block
    // of 64 samples.
    struct Case
    {
        double ppq, bpm, clock, padBpm;
    };
    // A bad position counts as beat 0 and a bad tempo as 120, each on its own, so the other value
    // is still used. The third case must start from 0 again, although the second left the clock
    // just past 0.5.
    const Case cases[] = { { nan, 90.0, 64 * 90.0 / 60.0 / kRate, 90.0 },
                           { 0.5, inf, 0.5 + 64 * 120.0 / 60.0 / kRate, 120.0 },
                           { -inf, nan, 64 * 120.0 / 60.0 / kRate, 120.0 } };
    for (const auto& c : cases)
    {
        head.ppq = c.ppq;
        head.bpm = c.bpm;
        run (64);
        EXPECT_NEAR (processor.lfoClock, c.clock, 1.0e-12) << c.ppq << " " << c.bpm;
        EXPECT_EQ (processor.pad->bpm.load(), c.padBpm);
        EXPECT_TRUE (std::isfinite (processor.pad->ppq.load()));
        EXPECT_TRUE (std::isfinite (processor.lfoNow[0].load()));
        // Checking the whole table catches a NaN that reaches a parameter through the modulation,
        // not just one in the clock.
        for (int i = 0; i < oruk::quarin::kNumParams; ++i)
            ASSERT_TRUE (std::isfinite (processor.heardValues[(size_t) i].load())) << i;
    }
    processor.setPlayHead (nullptr);
}

//==============================================================================
TEST_F (Flow, HeardValuesAreTheLastSubBlocksValuesWithAStamp)
{
    prepare();
    setPlain (processor, pid::form, 0.7f);
    // Read before the block is rendered, so the stamp written during it cannot be earlier.
    const auto before = juce::Time::getMillisecondCounter();
    // 200 samples give three pieces of 64 and a last one of 8, and the last one's values are
    // reported.
    run (200);
    EXPECT_NEAR (processor.heardValues[pid::form].load(), 0.7f, 1.0e-6f);
    EXPECT_GE (processor.heardAt.load(), before);
}

TEST_F (Flow, ANonFiniteParameterValuePlaysAsItsDefault)
{
    prepare();
    for (int index : { pid::form, pid::decay, pid::celosiaCutoff })
    {
        // Storing into the raw value bypasses the parameter's own conversion, so the block reads
        // exactly this NaN.
        processor.rawValues[(size_t) index]->store (std::numeric_limits<float>::quiet_NaN());
        run (64);
        EXPECT_EQ (processor.heardValues[(size_t) index].load(), getParamSpec (index).def) << index;
        processor.rawValues[(size_t) index]->store (std::numeric_limits<float>::infinity());
        run (64);
        EXPECT_EQ (processor.heardValues[(size_t) index].load(), getParamSpec (index).def) << index;
    }
    // The way a host gets there: a normalised NaN, which the parameter keeps.
    setPlain (processor, pid::spaceMix, 0.9f);
    // The value was 0.9 just before. The test expects the default, not the last finite value.
    processor.params[pid::spaceMix]->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    // If the parameter refused the NaN, the rest of the test would prove nothing, so this stops it
    // here.
    ASSERT_TRUE (std::isnan (processor.rawValues[pid::spaceMix]->load()));
    run (64);
    EXPECT_EQ (processor.heardValues[pid::spaceMix].load(), getParamSpec (pid::spaceMix).def);

    for (auto& v : processor.heardValues)
        EXPECT_TRUE (std::isfinite (v.load()));
}

TEST_F (Flow, ANonFiniteLfoTargetValueIsStillFiniteAfterModulation)
{
    prepare();
    setPlain (processor, pid::lfo1On, 1.0f);
    setPlain (processor, pid::lfo1Target, 30.0f);
    setPlain (processor, pid::lfo1Depth, 1.0f);
    processor.rawValues[pid::celosiaCutoff]->store (std::numeric_limits<float>::quiet_NaN());
    run (64);
    // Only finiteness is required here, as the exact result depends on the default, the LFO and
    // the clamp. A NaN has to be replaced before the modulation, because adding to it or clamping
    // it need not give a number.
    EXPECT_TRUE (std::isfinite (processor.heardValues[pid::celosiaCutoff].load()));
}

//==============================================================================
TEST_F (Flow, ABufferWithNoChannelsDoesNotCrash)
{
    prepare();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    juce::AudioBuffer<float> none (0, 256);
    processor.processBlock (none, midi);
    // The events are consumed even though there is no channel to render into.
    EXPECT_TRUE (midi.isEmpty());

    // A default-constructed buffer has no samples either, which covers a block of length zero.
    juce::AudioBuffer<float> empty;
    processor.processBlock (empty, midi);
    SUCCEED();
}

TEST_F (Flow, ABlockLargerThanPreparedIsRenderedWithinTheBuffer)
{
    // Prepared for 64 samples but called with 20000, so nothing in the processor may rely on the
    // announced block size as an upper limit.
    prepare (64);
    const int n = 20000; // beyond the capture length too
    // Guard samples after the audio show any write past the block.
    juce::HeapBlock<float> left (n + 64), right (n + 64), third (n + 64);
    for (auto* block : { &left, &right, &third })
        for (int i = 0; i < n + 64; ++i)
            (*block)[i] = 7.0f;
    // The AudioBuffer refers to this memory without owning it and is told about n samples only.
    // The 64 guard samples behind them are out of its sight and must still read 7.
    float* channels[] = { left.get(), right.get(), third.get() };
    juce::AudioBuffer<float> buffer (channels, 3, n);

    juce::MidiBuffer midi;
    // 19000 lies in the sub-block that starts at 18944, at position 56 within it, so event timing
    // is exercised far beyond the prepared size too.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 19000);
    processor.processBlock (buffer, midi);

    for (auto* block : { &left, &right, &third })
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (std::isfinite ((*block)[i]));
        for (int i = n; i < n + 64; ++i)
            ASSERT_EQ ((*block)[i], 7.0f);
    }
    for (int i = 0; i < n; ++i)
        ASSERT_EQ (third[i], 0.0f) << "channels beyond the engine's are cleared";
}

TEST_F (Flow, MonoOutputRendersOneChannelAndClearsTheRest)
{
    OrukQuarinProcessor mono;
    juce::AudioProcessor::BusesLayout layout;
    // The layout needs an entry for each input bus, so the unused side input is listed as disabled
    // and not left out.
    layout.inputBuses = { juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled() };
    layout.outputBuses = { juce::AudioChannelSet::mono() };
    ASSERT_TRUE (mono.setBusesLayout (layout));
    mono.prepareToPlay (kRate, 128);

    // The buffer has one channel more than the mono layout. It is filled with 0.5, so a channel
    // that was merely left untouched would fail the check for zero.
    juce::AudioBuffer<float> buffer (2, 128);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 128; ++i)
            buffer.setSample (c, i, 0.5f);
    juce::MidiBuffer midi;
    mono.processBlock (buffer, midi);
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ (buffer.getSample (1, i), 0.0f);
}

TEST_F (Flow, CaptureSumsMainAndSideInputsAndDropsNonFiniteSamples)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() };
    layout.outputBuses = { juce::AudioChannelSet::stereo() };
    ASSERT_TRUE (processor.setBusesLayout (layout));
    // The fixture's prepare() is not used after a custom layout, because it sets the channels
    // again from two plain counts.
    processor.prepareToPlay (kRate, 64);

    juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), 64);
    ASSERT_EQ (buffer.getNumChannels(), 3);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, 0.25f);
        buffer.setSample (1, i, -0.25f);
        buffer.setSample (2, i, 0.5f); // side input, mono: both capture channels
    }
    // One bad sample in the main input and one in the side input, at different positions, show
    // that only the bad term of the sum is dropped.
    buffer.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (2, 11, std::numeric_limits<float>::infinity());
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    // Left is 0.25 + 0.5 = 0.75 and right is -0.25 + 0.5 = 0.25, as the mono side input goes to
    // both. At sample 10 only the side's 0.5 is left, and at sample 11 only the main input's 0.25
    // and -0.25.
    EXPECT_FLOAT_EQ (processor.capture.getSample (0, 0), 0.75f);
    EXPECT_FLOAT_EQ (processor.capture.getSample (1, 0), 0.25f);
    EXPECT_FLOAT_EQ (processor.capture.getSample (0, 10), 0.5f);
    EXPECT_FLOAT_EQ (processor.capture.getSample (0, 11), 0.25f);
    EXPECT_FLOAT_EQ (processor.capture.getSample (1, 11), -0.25f);
}

TEST_F (Flow, SideInputAloneIsCaptured)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() };
    layout.outputBuses = { juce::AudioChannelSet::stereo() };
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.prepareToPlay (kRate, 64);

    juce::AudioBuffer<float> buffer (4, 64);
    buffer.clear();
    for (int i = 0; i < 64; ++i)
    {
        // The main input on channels 0 and 1 stays silent. Different values on 2 and 3 show that a
        // stereo side input keeps left and right apart.
        buffer.setSample (2, i, 0.1f);
        buffer.setSample (3, i, 0.2f);
    }
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (processor.capture.getSample (0, 5), 0.1f);
    EXPECT_FLOAT_EQ (processor.capture.getSample (1, 5), 0.2f);
}

TEST_F (Flow, PrepareSizesTheCaptureAndTakesTheCurrentValues)
{
    setPlain (processor, pid::form, 0.8f);
    prepare (512);
    EXPECT_EQ (processor.capture.getNumChannels(), 2);
    EXPECT_EQ (processor.capture.getNumSamples(), 8192);
    // No block has been rendered yet, so these values must come from prepareToPlay() itself.
    EXPECT_NEAR (processor.blockValues[pid::form], 0.8f, 1.0e-6f);
    EXPECT_NEAR (processor.heardValues[pid::form].load(), 0.8f, 1.0e-6f);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    prepare (6000);
    // Both sizes fit the larger of 8192 and twice the block: 2 * 512 = 1024 stays below 8192,
    // while 2 * 6000 = 12000 exceeds it.
    EXPECT_EQ (processor.capture.getNumSamples(), 12000);
}

TEST (HostTime, WhatTheHostGivesAndWhatCountsAsNotGiven)
{
    using oruk::quarin::flow::hostTime;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto position = [] (double bpm, double ppq, int numerator, bool playing) {
        juce::AudioPlayHead::PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, 4 });
        info.setIsPlaying (playing);
        return juce::Optional<juce::AudioPlayHead::PositionInfo> (info);
    };
    // info, hosted and the TEMPO value of 133 passed below are the input; the other fields are the
    // expected result.
    struct Case
    {
        const char* what;
        juce::Optional<juce::AudioPlayHead::PositionInfo> info;
        bool hosted;
        double tempo, position;
        int beatsPerBar;
        bool hasPosition, playing;
    };
    // Missing or non-finite values fall back one by one: tempo to 120, position to 0. An infinite
    // position still counts as given, so hasPosition stays true. A bar has 4 beats without
    // information but at least 1 when the host says 0, which keeps it usable as a divisor.
    const Case cases[] = {
        { "no position at all", {}, true, 120.0, 0.0, 4, false, false },
        { "a playing host", position (96.0, 7.5, 3, true), true, 96.0, 7.5, 3, true, true },
        { "a stopped host", position (140.0, 2.0, 4, false), true, 140.0, 2.0, 4, true, false },
        { "a tempo that is not a number", position (nan, 1.0, 4, true), true, 120.0, 1.0, 4, true, true },
        { "an endless position", position (100.0, inf, 4, true), true, 100.0, 0.0, 4, true, true },
        { "no beats in a bar", position (100.0, 0.0, 0, true), true, 100.0, 0.0, 1, true, true },
        { "standalone takes TEMPO", position (96.0, 3.0, 4, true), false, 133.0, 3.0, 4, true, true },
        { "standalone without a play head", {}, false, 133.0, 0.0, 4, false, false },
    };
    for (const auto& c : cases)
    {
        // 133 differs from 120 and from the tempos in the table, so a result of 133 can only come
        // from TEMPO. Standalone replaces only the tempo; position, beats and playing still follow
        // the play head.
        const auto t = hostTime (c.info, c.hosted, 133.0);
        EXPECT_EQ (t.tempo, c.tempo) << c.what;
        EXPECT_EQ (t.position, c.position) << c.what;
        EXPECT_EQ (t.beatsPerBar, c.beatsPerBar) << c.what;
        EXPECT_EQ (t.hasPosition, c.hasPosition) << c.what;
        EXPECT_EQ (t.playing, c.playing) << c.what;
    }

    oruk::quarin::flow::HostTime still;
    still.tempo = 0.5;
    EXPECT_EQ (still.clockTempo(), 120.0) << "a tempo of 1 or less runs the clocks at 120";
    still.tempo = 1.5;
    EXPECT_EQ (still.clockTempo(), 1.5);
}

TEST (CaptureInputs, BusesSumMonoFeedsBothAndWhatDoesNotFitIsLeftOut)
{
    using oruk::quarin::flow::InputBus;
    // Channels: 0-1 a stereo bus, 2 a mono bus, 3 one channel of a bus said to have two.
    juce::AudioBuffer<float> buffer (4, 8);
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s < 8; ++s)
            buffer.setSample (c, s, (float) (c + 1) * 0.125f);
    buffer.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample (2, 5, std::numeric_limits<float>::infinity());

    juce::AudioBuffer<float> capture (2, 16);
    capture.clear();
    capture.setSample (0, 7, 9.0f);  // stale: cleared within the block
    capture.setSample (1, 12, 9.0f); // past the block: left alone

    // The fields are the first channel and the number of channels, so the second entry is the mono
    // bus on channel 2.
    const InputBus buses[2] = { { 0, 2 }, { 2, 1 } };
    oruk::quarin::flow::captureInputs (buffer, buses, capture, 8);
    for (int s = 0; s < 8; ++s)
    {
        // Left normally gets 0.125 + 0.375 = 0.5 and right 0.25 + 0.375 = 0.625. The NaN at sample
        // 3 removes only the left part of the stereo bus; the infinity at 5 removes the mono part
        // from both sides. Sample 7 also shows that the stale 9 was cleared and not added to.
        EXPECT_FLOAT_EQ (capture.getSample (0, s), (s == 3 ? 0.0f : 0.125f) + (s == 5 ? 0.0f : 0.375f)) << s;
        EXPECT_FLOAT_EQ (capture.getSample (1, s), 0.25f + (s == 5 ? 0.0f : 0.375f)) << s;
    }
    EXPECT_EQ (capture.getSample (1, 12), 9.0f);

    // A bus past the buffer's channels, one without channels and one with no place: nothing.
    const InputBus outside[2] = { { 3, 2 }, { -1, 2 } };
    oruk::quarin::flow::captureInputs (buffer, outside, capture, 8);
    // Without a channel to add, the block has to come out as zeros and not keep older content.
    const InputBus none[2] = { { 0, 0 }, {} };
    oruk::quarin::flow::captureInputs (buffer, none, capture, 8);
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ (capture.getSample (c, s), 0.0f) << c << " " << s;
}
