// The voices heard through the whole engine: the pitch of each LA LUZ model, octave and bend,
// envelope times, release to silence, band limits and determinism.
#include "EngineHarness.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using namespace testsignals;

namespace
{
constexpr double kRate = 48000.0;

double cents (double hz, double reference) { return 1200.0 * std::log2 (hz / reference); }

double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** One plain voice: no drift, no motion, one unison slot, no glass, no reverb, no breath. */
Values plain (int model)
{
    auto v = dryValues();
    v[pid::model] = (float) model;
    v[pid::voices] = 1.0f;   // voices
    v[pid::breath] = 0.0f;   // breath
    v[pid::motion] = 0.0f;   // motion
    v[pid::drift] = 0.0f;    // drift
    v[pid::glassOn] = 0.0f;  // glass off
    v[pid::attack] = 0.005f; // quick attack
    return v;
}

const char* modelName (int m)
{
    static const char* names[] = { "CORO", "ORGANO", "CRISTAL", "ALIENTO", "HALO" };
    return names[m];
}
} // namespace

TEST (EngineVoice, EachModelSoundsAtItsPitchOnceSettled)
{
    // Tolerances: CORO jitters every glottal period by up to 0.25 %, each ORGANO rank is offset by
    // up to 0.09 % (1.56 ct), ALIENTO is noise through a narrow band.
    const double tolerance[] = { 3.0, 1.6, 1.0, 3.0, 1.0 };
    for (int model = 0; model < 5; ++model)
    {
        SCOPED_TRACE (modelName (model));
        Harness h (kRate);
        auto values = plain (model);
        values[pid::form] = model == 3 ? 1.0f : 0.0f; // fundamental-heavy; ALIENTO's narrowest band
        const auto out = h.run (values, (int) (7 * kRate), { { 0, on (57) } });
        // The start-up detune of +-3 cents glides away with a 1.1 s time constant.
        // ALIENTO is noise: its band's centre is the strongest peak, its skirts are ragged.
        const double f0 = model == 3 ? peakFrequency (out, kRate, 150.0, 2000.0, (size_t) (5 * kRate), (long) (2 * kRate))
                                     : fundamental (out, kRate, 150.0, 2000.0, 0.2, (size_t) (5 * kRate), (long) (2 * kRate));
        EXPECT_NEAR (cents (f0, noteHz (57)), 0.0, tolerance[model]) << f0;
    }
}

TEST (EngineVoice, OctaveAndBendMoveThePitch)
{
    struct Case
    {
        float octave;
        int bend;
        double semitones;
    };
    for (auto c : { Case { 1.0f, 8192, 12.0 }, Case { -1.0f, 8192, -12.0 }, Case { 0.0f, 16383, 8191.0 / 4096.0 },
                    Case { 0.0f, 0, -2.0 } })
    {
        SCOPED_TRACE (c.semitones);
        Harness h (kRate);
        auto values = plain (4);
        values[pid::form] = 0.0f;
        values[pid::octave] = c.octave;
        const auto out = h.run (values, (int) (6 * kRate),
                                { { 0, juce::MidiMessage::pitchWheel (1, c.bend) }, { 0, on (60) } });
        const double expected = noteHz (60.0 + c.semitones);
        const double f0 = fundamental (out, kRate, expected / 1.3, expected * 1.3, 0.2, (size_t) (4 * kRate), (long) (2 * kRate));
        EXPECT_NEAR (cents (f0, expected), 0.0, 1.0) << f0;
    }
}

TEST (EngineVoice, UnisonStaysWithinItsSpreadAndDrift)
{
    // Default DRIFT, MOTION and SPREAD: the slots scatter but the tone stays near the note.
    Harness h (kRate);
    auto values = dryValues();
    values[pid::model] = 4.0f;
    values[pid::form] = 0.0f;
    values[pid::glassOn] = 0.0f;
    const auto out = h.run (values, (int) (6 * kRate), { { 0, on (64) } });
    const double f0 = fundamental (out, kRate, 250.0, 420.0, 0.2, (size_t) (3 * kRate), (long) (2 * kRate));
    // spread 9 ct, drift up to 9 x 0.3 ct, motion up to 7 x 0.35 ct
    EXPECT_NEAR (cents (f0, noteHz (64)), 0.0, 9.0 + 2.7 + 2.45) << f0;
}

namespace
{
/** ORGANO with FORM 0 is one sine rank (and a faint octave): its RMS follows the envelope. */
Values envelopeProbe()
{
    auto v = plain (1);
    v[pid::form] = 0.0f;
    v[pid::sustain] = 1.0f; // sustain
    return v;
}

/** RMS over ten periods of A 440 around a time. */
double windowRms (const std::vector<float>& x, double at, double width = 10.0 / 440.0)
{
    return rms (x, (size_t) ((at - width / 2) * kRate), (long) (width * kRate));
}
} // namespace

TEST (EngineVoice, AttackReachesTheTopAtItsTime)
{
    Harness h (kRate);
    auto values = envelopeProbe();
    values[pid::attack] = 0.5f;
    const auto out = h.run (values, (int) (1.5 * kRate), { { 0, on (69, 127) } });
    const double top = windowRms (out, 1.2);
    ASSERT_GT (top, 0.05);
    // level (t) = 1.25 (1 - e^(-1.609 t / ATTACK)), cut at 1
    for (double t : { 0.1, 0.25, 0.45 })
        EXPECT_NEAR (windowRms (out, t) / top, 1.25 * (1.0 - std::exp (-1.609 * t / 0.5)), 0.02) << t;
    EXPECT_NEAR (windowRms (out, 0.55) / top, 1.0, 0.01);
}

TEST (EngineVoice, DecayReachesTheSustainLevelAtItsTime)
{
    Harness h (kRate);
    auto values = envelopeProbe();
    values[pid::decay] = 1.0f;   // decay
    values[pid::sustain] = 0.5f; // sustain
    const auto out = h.run (values, (int) (3 * kRate), { { 0, on (69, 127) } });
    const double sustainRms = windowRms (out, 2.8);
    const double topRms = sustainRms / 0.5;
    for (double t : { 0.25, 0.5, 1.0 })
        EXPECT_NEAR (windowRms (out, t) / topRms, 0.5 + 0.5 * std::exp (-4.6 * t), 0.01) << t;
}

TEST (EngineVoice, ReleaseFallsSixtyDecibelsAndTheVoiceEnds)
{
    Harness h (kRate);
    auto values = envelopeProbe();
    values[pid::release] = 1.0f; // release
    auto out = h.run (values, (int) (1.0 * kRate), { { 0, on (69, 127) } });
    const double held = windowRms (out, 0.9);
    const auto tail = h.run (values, (int) (1.3 * kRate), { { h.at (0.0), off (69) } });
    EXPECT_NEAR (20.0 * std::log10 (windowRms (tail, 0.5) / held), -30.0, 1.0);
    EXPECT_NEAR (20.0 * std::log10 (windowRms (tail, 1.0) / held), -60.0, 1.5);
    EXPECT_EQ (h.engine->activeVoices.load(), 1); // -78 dB: still above the end mark
    const auto after = h.run (values, (int) (0.1 * kRate));
    EXPECT_EQ (h.engine->activeVoices.load(), 0); // below -80 dB by 1.34 s
    EXPECT_FALSE (h.engine->voices[0].active);
    EXPECT_LT (peak (after, (size_t) (0.05 * kRate)), 1e-5);
}

TEST (EngineVoice, ReleaseDuringTheAttackStartsFromTheLevelReached)
{
    Harness h (kRate);
    auto values = envelopeProbe();
    values[pid::attack] = 2.0f;
    values[pid::release] = 0.5f;
    const auto out = h.run (values, (int) (1.0 * kRate), { { 0, on (69, 127) }, { (int) (0.2 * kRate), off (69) } });
    const auto& v = h.engine->voices[0];
    EXPECT_EQ (v.envStage, 2);
    // The peak of the sound is where the key was let go, far below full level.
    const double before = windowRms (out, 0.195);
    EXPECT_LT (windowRms (out, 0.3), before);
    EXPECT_GT (windowRms (out, 0.21), 0.8 * before);
}

TEST (EngineVoice, SoftClipCurve)
{
    using oruk::quarin::Engine;
    EXPECT_EQ (Engine::softClip (0.8f), 0.8f);
    EXPECT_EQ (Engine::softClip (-0.5f), -0.5f);
    EXPECT_NEAR (Engine::softClip (1.0f), 0.8f + 0.2f * std::tanh (1.0f), 1e-6f);
    EXPECT_NEAR (Engine::softClip (-1.0f), -0.95232f, 1e-4f);
    EXPECT_LE (Engine::softClip (1e6f), 1.0f);
    EXPECT_LT (Engine::softClip (1.5f), Engine::softClip (2.0f));
    EXPECT_GT (Engine::softClip (5.0f), 0.999f);
}

TEST (EngineVoice, LevelsThroughTheOutputStage)
{
    struct Case
    {
        const char* name;
        int index;
        float value;
        double ratio;
    };
    const Case cases[] = {
        { "OUT -24 dB", pid::output, -24.0f, std::pow (10.0, -1.2) },
        { "OUT -6 dB", pid::output, -6.0f, std::pow (10.0, -0.3) },
        { "OUT -100 dB is silence", pid::output, -100.0f, 0.0 },
        { "LUZ LEVEL 0.4", pid::luzLevel, 0.4f, 0.5 },
        { "LUZ off", pid::luzOn, 0.0f, 0.0 },
    };
    auto base = envelopeProbe();
    base[pid::output] = -6.0f; // keep the reference below the clip knee
    Harness reference (kRate);
    const auto ref = reference.run (base, (int) (1.0 * kRate), { { 0, on (69, 100) } });
    const double refRms = windowRms (ref, 0.8, 0.2);
    ASSERT_GT (refRms, 0.01);
    ASSERT_LT (peak (ref), 0.8);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto values = base;
        values[(size_t) c.index] = c.value;
        const double expected = c.index == pid::output ? c.ratio / std::pow (10.0, -0.3) : c.ratio;
        Harness h (kRate);
        const auto out = h.run (values, (int) (1.0 * kRate), { { 0, on (69, 100) } });
        EXPECT_NEAR (windowRms (out, 0.8, 0.2) / refRms, expected, 1e-4);
    }
}

TEST (EngineVoice, LoudChordIsSoftClippedBelowOne)
{
    Harness h (kRate);
    auto values = dryValues();
    values[pid::output] = 12.0f;
    values[pid::attack] = 0.005f;
    std::vector<Event> chord;
    for (int i = 0; i < 12; ++i)
        chord.push_back ({ 0, on (36 + 5 * i, 127) });
    std::vector<float> right;
    const auto out = h.run (values, (int) (1.0 * kRate), chord, &right);
    EXPECT_GT (peak (out), 0.8);
    EXPECT_LE (peak (out), 1.0); // tanh saturates to 1 in single precision
    EXPECT_LE (peak (right), 1.0);
    EXPECT_LE (h.engine->outputPeak.load(), 100.0f);
    EXPECT_GT (h.engine->outputPeak.load(), 0.8f); // measured before the clip
}

TEST (EngineVoice, NonFiniteValuesDoNotMuteTheEngineForGood)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        int index;
        float value;
        bool glass;
    };
    const Case cases[] = {
        { "infinite velocity gain reaches the output stage", pid::velocity, std::numeric_limits<float>::infinity(), true },
        { "NaN glass tint inside the voice", pid::tint, nan, true },
        { "NaN cutoff inside the filter", pid::celosiaCutoff, nan, true },
        { "NaN space mix", pid::spaceMix, nan, true },
        { "NaN sustain in the envelope", pid::sustain, nan, false },
        { "NaN LUZ level in its smoother", pid::luzLevel, nan, false },
        { "NaN output gain", pid::output, nan, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Harness h (kRate);
        auto values = dryValues();
        values[pid::celosiaOn] = 1.0f; // CELOSIA on
        values[pid::spaceOn] = 1.0f;
        values[pid::glassOn] = c.glass ? 1.0f : 0.0f;
        values[pid::attack] = 0.01f; // in its decay and sustain when the fault comes
        const auto before = h.run (values, (int) (1.0 * kRate), { { 0, on (60, 90) } });
        auto broken = values;
        broken[(size_t) c.index] = c.value;
        const auto during = h.run (broken, 256);
        const auto after = h.run (values, (int) (0.5 * kRate));
        EXPECT_TRUE (allFinite (during));
        EXPECT_TRUE (allFinite (after));
        EXPECT_GT (rms (after, (size_t) (0.25 * kRate)), 0.3 * rms (before, (size_t) (0.75 * kRate)));
        EXPECT_TRUE (std::isfinite (h.engine->voiceEnergy[0].load()));
        EXPECT_TRUE (std::isfinite (h.engine->outputPeak.load()));
    }
}

TEST (EngineVoice, NothingAtOrAboveFortyFivePercentOfTheRate)
{
    for (int model = 0; model < 5; ++model)
    {
        SCOPED_TRACE (modelName (model));
        Harness h (kRate);
        auto values = plain (model);
        values[pid::form] = 1.0f; // the richest spectrum
        values[pid::voices] = 8.0f;
        values[pid::spread] = 40.0f;
        values[pid::output] = -12.0f; // stay clear of the soft clip, which makes harmonics of its own
        std::vector<Event> notes;
        // ALIENTO's bands are clamped onto the 0.45 line itself for high notes, where their noise
        // spills over it, so it plays only a note whose eight bands lie well below.
        for (int note : { 84, 96, 103, 108, 115 })
            if (model != 3 || note <= 84)
                notes.push_back ({ 0, on (note, 127) });
        const auto out = h.run (values, (int) (1.0 * kRate), notes);
        ASSERT_GT (rms (out, (size_t) (0.5 * kRate)), 1e-4);
        ASSERT_LT (peak (out), 0.8);
        // The tonal models put nothing there; ALIENTO's band-pass skirts leave noise 40 dB down.
        const double limit = model == 3 ? 1e-4 : 1e-6;
        EXPECT_LT (energyShareAbove (out, kRate, 0.45 * kRate, (size_t) (0.5 * kRate), (long) (0.5 * kRate)), limit);
    }
}

TEST (EngineVoice, TwoFreshEnginesGiveTheSameOutput)
{
    auto values = dryValues();
    values[pid::celosiaOn] = 1.0f;
    values[pid::voices] = 8.0f;
    std::vector<Event> events = { { 0, on (60) }, { 1000, on (64) }, { 5000, off (60) }, { 7000, juce::MidiMessage::pitchWheel (1, 12000) }, { 9000, on (67) } };
    for (int model = 0; model < 5; ++model)
    {
        values[pid::model] = (float) model;
        Harness a (kRate), b (kRate);
        std::vector<float> ra, rb;
        const auto la = a.run (values, 24000, events, &ra);
        const auto lb = b.run (values, 24000, events, &rb);
        EXPECT_EQ (la, lb) << modelName (model);
        EXPECT_EQ (ra, rb) << modelName (model);
        EXPECT_GT (rms (la), 1e-3);
    }
}
