// Note handling of the engine, seen through its voice slots: allocation and stealing, HOLD, the
// sustain pedal, all-notes-off, pitch bend, sample-accurate starts, and the prepare step.
#include "EngineHarness.h"

#include <gtest/gtest.h>

using namespace enginetest;
using oruk::quarin::Engine;

namespace
{
/** Processes one sub-block whose events all sit at its very end, so the renderer runs before them
    and nothing after them: the slot fields show exactly what the events did. */
void handle (Engine& engine, const Values& values, std::initializer_list<juce::MidiMessage> messages, int n = 16)
{
    juce::AudioBuffer<float> out (2, n);
    juce::MidiBuffer midi;
    // Events at the same position keep the order in which they were added. Tests rely on this when
    // they send a pedal change and a note-off in one call.
    for (auto& m : messages)
        midi.addEvent (m, n);
    engine.process (values, out, nullptr, midi, {});
}

int countActive (const Engine& e)
{
    int n = 0;
    for (auto& v : e.voices)
        n += v.active ? 1 : 0;
    return n;
}
} // namespace

TEST (EngineNotes, PrepareDefaultsAndKeptState)
{
    Engine engine;
    // These four fields are set before prepare to show which ones it resets: the pedal and the
    // bend target go back, the last velocity and the current gain stay.
    engine.lastVelocity = 0.3f;
    engine.gainNow = 0.5f;
    engine.pedal = true;
    engine.bendTarget = 1.0f;
    // A rate of 0 falls back to 48000, and a block of 32 is raised to 64; the work buffers must
    // follow the raised size, not the requested one.
    engine.prepare (0.0, 32);
    EXPECT_EQ (engine.sampleRate.load(), 48000.0);
    EXPECT_EQ (engine.maxChunk, 64);
    EXPECT_EQ (engine.workLeft.size(), 64u);
    EXPECT_EQ (engine.wetRight.size(), 64u);
    EXPECT_FALSE (engine.pedal);
    EXPECT_EQ (engine.bendTarget, 0.0f);
    EXPECT_EQ (engine.lastVelocity, 0.3f); // kept across prepare
    EXPECT_EQ (engine.gainNow, 0.5f);

    engine.prepare (44100.0, 512);
    EXPECT_EQ (engine.sampleRate.load(), 44100.0);
    EXPECT_EQ (engine.maxChunk, 512);
    for (auto& v : engine.voices)
    {
        EXPECT_FALSE (v.active);
        EXPECT_EQ (v.note, 60);
        EXPECT_EQ (v.velocity, 1.0f);
        EXPECT_EQ (v.noise, 1u);
        // -1 means that no note is waiting in the slot. 0 could not serve, as it is a valid MIDI
        // note.
        EXPECT_EQ (v.pendingNote, -1);
    }
}

TEST (EngineNotes, NotesFillSlotsInOrderWithVelocityAndStartTime)
{
    Harness h;
    const auto values = dryValues();
    h.run (values, 64, { { 37, on (60, 127) }, { 50, on (64, 64) } });
    auto& e = *h.engine;
    ASSERT_TRUE (e.voices[0].active);
    ASSERT_TRUE (e.voices[1].active);
    EXPECT_EQ (e.voices[0].note, 60);
    EXPECT_EQ (e.voices[1].note, 64);
    EXPECT_FLOAT_EQ (e.voices[1].velocity, 64.0f / 127.0f);
    // Sample-accurate: each note starts at its own position within the sub-block.
    EXPECT_EQ (e.voices[0].age, 37);
    // The field holds the sample time at which the note started, not how long it has sounded;
    // elapsed time at the end of the 64 samples would be 27 and 14.
    EXPECT_EQ (e.voices[1].age, 50);
    EXPECT_TRUE (e.voices[0].keyDown);
    EXPECT_FLOAT_EQ (e.lastVelocity, 64.0f / 127.0f);
}

// One situation for the choice of a slot. The arrays are indexed by slot and written straight into
// the voices, and expected is the slot that has to give way.
struct StealCase
{
    const char* name;
    std::array<float, 12> levels;
    std::array<bool, 12> released;
    std::array<int, 12> countdown;
    int expected;
};

// Fills the twelve slots, overwrites their level, release flag and countdown, and sends a
// thirteenth note. The cases pin the order of the rules: in the second one slot 7 is the loudest
// of all but released, and it is taken before slot 2 at level 0.
TEST (EngineNotes, StealingPrefersReleasedThenQuietestThenLowerSlot)
{
    const std::array<bool, 12> none {};
    const std::array<int, 12> free {};
    std::array<int, 12> allStolen;
    allStolen.fill (500); // long enough not to end during the sub-block
    std::array<int, 12> firstTwoStolen {};
    firstTwoStolen[0] = firstTwoStolen[1] = 300;
    std::array<bool, 12> seventhReleased {};
    seventhReleased[7] = true;

    const StealCase cases[] = {
        { "quietest", { 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.1f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f }, none, free, 5 },
        { "released beats quieter", { 0.9f, 0.9f, 0.0f, 0.9f, 0.9f, 0.9f, 0.9f, 0.95f, 0.9f, 0.9f, 0.9f, 0.9f }, seventhReleased, free, 7 },
        { "tie gives lower slot", { 0.9f, 0.9f, 0.9f, 0.2f, 0.9f, 0.9f, 0.9f, 0.9f, 0.2f, 0.9f, 0.9f, 0.9f }, none, free, 3 },
        { "slots being stolen are skipped", { 0.0f, 0.0f, 0.5f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f }, none, firstTwoStolen, 2 },
        { "all being stolen takes slot 0", { 0.9f, 0.1f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f }, none, allStolen, 0 },
    };
    const auto values = dryValues();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Engine e;
        e.prepare (48000.0, 64);
        // One note per call puts note 40 + i into slot i, which the check of the old note further
        // down depends on.
        for (int i = 0; i < 12; ++i)
            handle (e, values, { on (40 + i) });
        ASSERT_EQ (countActive (e), 12);
        for (int i = 0; i < 12; ++i)
        {
            e.voices[i].envLevel = c.levels[(size_t) i];
            e.voices[i].released = c.released[(size_t) i];
            // The next call renders 16 samples before its event, so a countdown has to outlast
            // them to still count as being stolen. 300 and 500 both do.
            e.voices[i].stealCountdown = c.countdown[(size_t) i];
        }
        handle (e, values, { on (90, 127) });
        const auto& v = e.voices[c.expected];
        EXPECT_EQ (v.pendingNote, 90);
        EXPECT_FLOAT_EQ (v.pendingVelocity, 1.0f);
        // In the case where slot 0 is already being stolen, this also shows that its countdown
        // starts again in full.
        EXPECT_EQ (v.stealCountdown, 960);   // 20 ms at 48 kHz
        EXPECT_EQ (v.note, 40 + c.expected); // still the old note until its fade ends
        // The note may wait in one slot only; a second copy would sound twice.
        for (int i = 0; i < 12; ++i)
        {
            if (i != c.expected)
            {
                EXPECT_NE (e.voices[i].pendingNote, 90) << "slot " << i;
            }
        }
    }
}

// Without the cancel, note 90 would start once the fade ends although its key is already up, and
// no further note-off would come to end it.
TEST (EngineNotes, NoteOffCancelsTheNoteWaitingInAStolenSlot)
{
    Engine e;
    e.prepare (48000.0, 64);
    const auto values = dryValues();
    for (int i = 0; i < 12; ++i)
        handle (e, values, { on (40 + i) });
    handle (e, values, { on (90) });
    int stolen = -1;
    for (int i = 0; i < 12; ++i)
        if (e.voices[i].pendingNote == 90)
            stolen = i;
    // Stops the test here, because a slot number of -1 would index outside the voices below.
    ASSERT_GE (stolen, 0);
    handle (e, values, { off (90) });
    EXPECT_EQ (e.voices[stolen].pendingNote, -1);
}

TEST (EngineNotes, HoldLatchesAndANewChordReleasesTheOld)
{
    Engine e;
    e.prepare (48000.0, 64);
    auto values = dryValues();
    values[pid::hold] = 1.0f; // HOLD
    handle (e, values, { on (60), on (64), on (67) });
    handle (e, values, { off (60), off (64), off (67) });
    // A latched voice is told by three flags together: held is set, the key is up and the release
    // has not begun.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (e.voices[i].active);
        EXPECT_TRUE (e.voices[i].held);
        EXPECT_FALSE (e.voices[i].keyDown);
        EXPECT_FALSE (e.voices[i].released);
    }

    // No key is down at this point, so the note counts as the start of a new chord and lets the
    // latched one go.
    handle (e, values, { on (72) });
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (e.voices[i].released) << i;
        // Stage 2 is the release stage of the envelope.
        EXPECT_EQ (e.voices[i].envStage, 2);
        EXPECT_FALSE (e.voices[i].held);
    }
    // Slots 0 to 2 are still fading out, so the new note takes the next free one.
    EXPECT_EQ (e.voices[3].note, 72);
    EXPECT_TRUE (e.voices[3].keyDown);

    // A second note while the first key is still down adds to the chord.
    handle (e, values, { on (76) });
    EXPECT_FALSE (e.voices[3].released);
    EXPECT_EQ (e.voices[4].note, 76);

    // HOLD off releases the latched notes at the next sub-block.
    handle (e, values, { off (72), off (76) });
    EXPECT_TRUE (e.voices[3].held);
    values[pid::hold] = 0.0f;
    // HOLD is a parameter and not a MIDI event, so a sub-block without messages is enough for the
    // engine to notice the change.
    handle (e, values, {});
    EXPECT_TRUE (e.voices[3].released);
    EXPECT_TRUE (e.voices[4].released);
}

// A voice can be kept by HOLD or by the pedal, and letting go of one must not end it while the
// other still applies.
TEST (EngineNotes, PedalKeepsNotesAndHoldOffWaitsForThePedal)
{
    Engine e;
    e.prepare (48000.0, 64);
    auto values = dryValues();
    values[pid::hold] = 1.0f;
    handle (e, values, { on (60) });
    // The order matters: with the pedal message first, it is already down when the key goes up.
    handle (e, values, { cc (64, 127), off (60) });
    values[pid::hold] = 0.0f;
    handle (e, values, {});
    EXPECT_FALSE (e.voices[0].released); // pedal still down
    EXPECT_TRUE (e.voices[0].held);
    // 63 is the highest value that counts as pedal up and 64, used below, the lowest that counts
    // as down.
    handle (e, values, { cc (64, 63) });
    EXPECT_FALSE (e.pedal);
    EXPECT_TRUE (e.voices[0].released);
    EXPECT_EQ (e.voices[0].envStage, 2);

    // The pedal alone: a key let go while it is down sounds on until it goes up.
    handle (e, values, { cc (64, 64), on (62), off (62) });
    EXPECT_TRUE (e.pedal);
    // The new note is in slot 1 because slot 0 is still active in its release.
    EXPECT_TRUE (e.voices[1].held);
    EXPECT_FALSE (e.voices[1].released);
    handle (e, values, { cc (64, 0) });
    EXPECT_TRUE (e.voices[1].released);
}

TEST (EngineNotes, PlainNoteOffAndVelocityZeroRelease)
{
    Engine e;
    e.prepare (48000.0, 64);
    const auto values = dryValues();
    handle (e, values, { on (60), on (62) });
    // The second message is built from raw bytes: a note-on with velocity 0, which MIDI defines as
    // a note-off.
    handle (e, values, { off (60), juce::MidiMessage (0x90, 62, 0) });
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE (e.voices[i].released);
        EXPECT_FALSE (e.voices[i].keyDown);
        EXPECT_EQ (e.voices[i].envStage, 2);
    }
}

TEST (EngineNotes, AllNotesOffAndAllSoundOffAreAlike)
{
    // Controller 123 is all notes off and 120 all sound off. Both must send the voices into their
    // release and drop latched and waiting notes, even with HOLD on.
    for (int controller : { 123, 120 })
    {
        SCOPED_TRACE (controller);
        Engine e;
        e.prepare (48000.0, 64);
        auto values = dryValues();
        values[pid::hold] = 1.0f;
        for (int i = 0; i < 12; ++i)
            handle (e, values, { on (40 + i) });
        // Note 40 stays latched through HOLD. Eleven other keys are still down, so note 90 joins
        // the chord instead of replacing it, and with the twelve slots taken it has to steal one.
        handle (e, values, { off (40), on (90) }); // slot 0 held, one slot being stolen
        handle (e, values, { cc (controller, 0) });
        for (int i = 0; i < 12; ++i)
        {
            const auto& v = e.voices[i];
            if (! v.active)
                continue;
            EXPECT_TRUE (v.released);
            EXPECT_FALSE (v.held);
            EXPECT_FALSE (v.keyDown);
            EXPECT_EQ (v.envStage, 2);
            EXPECT_EQ (v.pendingNote, -1);
        }
    }
}

// The wheel's centre is 8192 and 4096 steps make a semitone, so 4096 gives (4096 - 8192) / 4096 =
// -1. The top value 16383 ends just short of +2, at about 1.9998.
TEST (EngineNotes, PitchBendValues)
{
    struct Case
    {
        int value;
        float semitones;
    };
    for (auto c : { Case { 0, -2.0f }, Case { 8192, 0.0f }, Case { 16383, 8191.0f / 4096.0f }, Case { 4096, -1.0f } })
    {
        Engine e;
        e.prepare (48000.0, 64);
        handle (e, dryValues(), { juce::MidiMessage::pitchWheel (1, c.value) });
        EXPECT_FLOAT_EQ (e.bendTarget, c.semitones) << c.value;
    }
}

TEST (EngineNotes, BendIsSmoothedOncePerChunk)
{
    Harness h;
    const auto values = dryValues();
    h.run (values, 64, { { 0, juce::MidiMessage::pitchWheel (1, 16383) } });
    auto& e = *h.engine;
    // The event at 0 comes before the first chunk: one half step toward the target.
    EXPECT_NEAR (e.bend, 0.5f * e.bendTarget, 1e-6f);
    // If the remaining distance halves per chunk, 40 more chunks shrink it far below the
    // tolerance.
    h.run (values, 64 * 40);
    EXPECT_NEAR (e.bend, e.bendTarget, 1e-4f);
}

// One second at 120 beats a minute adds 2 beats. The hosted second must add nothing, and six
// seconds at a tempo of 0, raised to 1, add 0.1. The tempo comes from the transport here: the
// parameter's default of 80 would give 1.33 in the first second.
TEST (EngineNotes, BeatClockRunsOnlyWithoutAHost)
{
    Harness h;
    h.transport.bpm = 120.0;
    h.run (dryValues(), 48000);
    EXPECT_NEAR (h.engine->beatClock.load(), 2.0, 1e-9);
    h.transport.hosted = true;
    h.run (dryValues(), 48000);
    EXPECT_NEAR (h.engine->beatClock.load(), 2.0, 1e-9);
    h.transport.hosted = false;
    h.transport.bpm = 0.0; // at least one beat a minute
    h.run (dryValues(), 48000 * 6);
    EXPECT_NEAR (h.engine->beatClock.load(), 2.1, 1e-9);
}

TEST (EngineNotes, ActiveVoiceMeterCountsSlots)
{
    Harness h;
    // The three notes start within one sub-block, so the meter has to be counted after its events
    // have been handled.
    h.run (dryValues(), 64, { { 0, on (60) }, { 1, on (61) }, { 2, on (73) } });
    EXPECT_EQ (h.engine->activeVoices.load(), 3);
}
