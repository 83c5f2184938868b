// Playing the engine and listening: stolen voices hand over to the new note, the pedal and HOLD
// keep notes sounding, released notes fall silent.
#include "EngineHarness.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using namespace testsignals;

namespace
{
constexpr double kRate = 48000.0;

double noteHz (int note) { return 440.0 * std::pow (2.0, (note - 69) / 12.0); }

/** Sine-like voices: HALO, one slot, no drift, motion or glass, quick attack. */
Values sines()
{
    auto v = dryValues();
    v[pid::model] = 4.0f;
    v[pid::form] = 0.0f;
    v[pid::voices] = 1.0f;
    v[pid::motion] = 0.0f;
    v[pid::drift] = 0.0f;
    v[pid::glassOn] = 0.0f;
    v[pid::attack] = 0.005f;
    v[pid::decay] = 0.05f;  // quick decay to
    v[pid::sustain] = 0.4f; // a steady sustain
    v[pid::output] = -12.0f;
    return v;
}

/** Spectral magnitude near a frequency relative to the strongest peak of the stretch. */
double presence (const std::vector<float>& x, double hz, size_t from, long count)
{
    double binHz = 0.0;
    const auto mags = spectrum (x, kRate, binHz, from, count);
    double strongest = 0.0, here = 0.0;
    for (size_t k = 1; k < mags.size(); ++k)
    {
        strongest = std::max (strongest, mags[k]);
        if (std::abs ((double) k * binHz - hz) < 3.0 * binHz)
            here = std::max (here, mags[k]);
    }
    return strongest > 0.0 ? here / strongest : 0.0;
}

int slotPlaying (const oruk::quarin::Engine& e, int note)
{
    for (int i = 0; i < 12; ++i)
        if (e.voices[i].active && e.voices[i].note == note)
            return i;
    return -1;
}
} // namespace

TEST (EnginePlay, AStolenVoiceFadesForTwentyMillisecondsThenPlaysTheNewNote)
{
    Harness h (kRate);
    auto values = sines();
    values[pid::attack] = 2.0f; // slow attack: the last note started is the quietest
    std::vector<Event> chord;
    for (int i = 0; i < 12; ++i)
        chord.push_back ({ i * 480, on (i < 11 ? 36 + 2 * i : 77) }); // 77 is no low partial of the others
    h.run (values, (int) (0.5 * kRate), chord);
    ASSERT_EQ (h.engine->activeVoices.load(), 12);

    const int64_t at = h.rendered;
    const auto out = h.run (values, (int) (0.5 * kRate), { { h.at (0.0), on (96, 100) } });
    const int slot = slotPlaying (*h.engine, 96);
    ASSERT_EQ (slot, 11);
    // The old note sounds 959 more samples; the new one is started inside the chunk where the
    // fade ends (its age is that chunk's start) and sounds from the next chunk on.
    const auto& v = h.engine->voices[slot];
    EXPECT_GE (v.age, at + 960 - 64);
    EXPECT_LE (v.age, at + 960);
    EXPECT_GT (presence (out, noteHz (96), (size_t) (0.2 * kRate), (long) (0.3 * kRate)), 0.05);
    EXPECT_LT (presence (out, noteHz (77), (size_t) (0.2 * kRate), (long) (0.3 * kRate)), 0.02);
    EXPECT_GT (presence (out, noteHz (56), (size_t) (0.2 * kRate), (long) (0.3 * kRate)), 0.3);
}

TEST (EnginePlay, AReleaseEndingInsideTheStealFadeStillStartsTheWaitingNote)
{
    Harness h (kRate);
    auto values = sines();
    values[pid::release] = 0.05f; // release: -60 dB in 50 ms, the end mark about 66 ms after the key
    std::vector<Event> events;
    for (int i = 0; i < 12; ++i)
        events.push_back ({ 0, on (40 + i) });
    events.push_back ({ (int) (0.1 * kRate), off (40) });
    events.push_back ({ (int) (0.15 * kRate), on (90) }); // steals the fading slot 0
    const auto out = h.run (values, (int) (0.6 * kRate), events);
    EXPECT_EQ (slotPlaying (*h.engine, 90), 0);
    EXPECT_EQ (h.engine->activeVoices.load(), 12);
    EXPECT_GT (presence (out, noteHz (90), (size_t) (0.3 * kRate), (long) (0.3 * kRate)), 0.3);
}

TEST (EnginePlay, PedalKeepsTheNoteUntilItGoesUp)
{
    Harness h (kRate);
    auto values = sines();
    values[pid::release] = 0.3f;
    const auto out = h.run (values, (int) (2.0 * kRate),
                            { { 0, on (69) }, { (int) (0.2 * kRate), cc (64, 127) }, { (int) (0.5 * kRate), off (69) } });
    const double held = rms (out, (size_t) (0.3 * kRate), (long) (0.1 * kRate));
    EXPECT_NEAR (rms (out, (size_t) (1.8 * kRate), (long) (0.1 * kRate)) / held, 1.0, 0.05);
    const auto tail = h.run (values, (int) (1.0 * kRate), { { h.at (0.0), cc (64, 0) } });
    EXPECT_LT (rms (tail, (size_t) (0.3 * kRate), (long) (0.1 * kRate)) / held, 0.01);
    EXPECT_EQ (h.engine->activeVoices.load(), 0);
}

TEST (EnginePlay, HoldLatchesAChordAndTheNextChordReplacesIt)
{
    Harness h (kRate);
    auto values = sines();
    values[pid::release] = 0.2f;
    values[pid::hold] = 1.0f;
    const auto first = h.run (values, (int) (1.5 * kRate),
                              { { 0, on (60) }, { 0, on (64) }, { (int) (0.3 * kRate), off (60) }, { (int) (0.3 * kRate), off (64) } });
    EXPECT_GT (presence (first, noteHz (64), (size_t) (1.0 * kRate), (long) (0.5 * kRate)), 0.5);
    EXPECT_EQ (h.engine->activeVoices.load(), 2);

    const auto second = h.run (values, (int) (1.5 * kRate), { { h.at (0.0), on (72) } });
    EXPECT_EQ (h.engine->activeVoices.load(), 1);
    EXPECT_GT (presence (second, noteHz (72), (size_t) (1.0 * kRate), (long) (0.5 * kRate)), 0.5);
    EXPECT_LT (presence (second, noteHz (64), (size_t) (1.0 * kRate), (long) (0.5 * kRate)), 0.01);

    // HOLD off lets the latched note go.
    values[pid::hold] = 0.0f;
    h.run (values, (int) (0.2 * kRate), { { h.at (0.0), off (72) } });
    h.run (values, (int) (1.5 * kRate));
    EXPECT_EQ (h.engine->activeVoices.load(), 0);
}

TEST (EnginePlay, NotesStartOnTheirSample)
{
    Harness h (kRate);
    auto values = sines();
    values[pid::attack] = 0.005f;
    const auto out = h.run (values, 256, { { 100, on (81, 127) } });
    EXPECT_EQ (firstNonZero (out), 100);
}

TEST (EnginePlay, MetersFollowTheVoices)
{
    Harness h (kRate);
    const auto values = sines();
    h.run (values, (int) (0.5 * kRate), { { 0, on (62) }, { 0, on (74) }, { 0, on (67) } });
    auto& e = *h.engine;
    EXPECT_EQ (e.activeVoices.load(), 3);
    EXPECT_NEAR (e.pitchClassLevels[2].load(), 0.8f, 0.01f); // two D's add up
    EXPECT_NEAR (e.pitchClassLevels[7].load(), 0.4f, 0.01f);
    EXPECT_EQ (e.pitchClassLevels[0].load(), 0.0f);
    EXPECT_GT (e.voiceEnergy[0].load(), 0.0f);
    EXPECT_EQ (e.voiceEnergy[1].load(), 0.0f);
    EXPECT_GT (e.outputPeak.load(), 0.0f);
    EXPECT_EQ (e.playPosition.load(), -1.0f);
}
