// LA VOZ heard through the engine with generated samples: pitch in every mode, the loop and its
// crossfades, the grain count, mono samples and samples that cannot play.
#include "EngineHarness.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using namespace testsignals;

namespace
{
constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// Each channel is a sine peaking at 0.5, its frequency counted against the sample's own rate. With
// one channel, rightHz goes unused. The tests hand the engine a raw pointer to the result, so the
// returned owner has to outlive its use there.
std::unique_ptr<oruk::quarin::Sample> sineSample (double rate, double seconds, double leftHz, double rightHz,
                                                  int channels = 2)
{
    auto s = std::make_unique<oruk::quarin::Sample>();
    s->rate = rate;
    const int frames = (int) (rate * seconds);
    s->audio.setSize (channels, frames);
    for (int i = 0; i < frames; ++i)
    {
        s->audio.setSample (0, i, 0.5f * (float) std::sin (2.0 * kPi * leftHz * i / rate));
        if (channels > 1)
            s->audio.setSample (1, i, 0.5f * (float) std::sin (2.0 * kPi * rightHz * i / rate));
    }
    s->makeOverview();
    return s;
}

/** LA VOZ alone: LUZ off, no glass, no drift, quick envelope. */
Values vozOnly (int mode)
{
    auto v = dryValues();
    v[pid::luzOn] = 0.0f;
    v[pid::vozMode] = (float) mode;
    v[pid::glassOn] = 0.0f;
    v[pid::drift] = 0.0f;
    v[pid::attack] = 0.005f;
    v[pid::output] = -6.0f;
    return v;
}

// Positive when hz is sharp of the reference: 1001 Hz against 1000 Hz gives about 1.73 cents.
double centsOff (double hz, double reference) { return 1200.0 * std::log2 (hz / reference); }

// Largest jump between neighbouring samples, starting with the pair at from and from + 1; 0 when
// no pair is left. A clean 1 kHz sine at 48 kHz moves at most 2 sin (pi / 48), about 0.13 of its
// amplitude, per sample.
double maxStep (const std::vector<float>& x, size_t from)
{
    double m = 0.0;
    for (size_t i = from + 1; i < x.size(); ++i)
        m = std::max (m, (double) std::abs (x[i] - x[i - 1]));
    return m;
}
} // namespace

TEST (EngineVoz, LoopPlaysAtItsOwnSpeedAtTheRootAndTransposes)
{
    // Played at 48 kHz without rate conversion, this 44.1 kHz sample would sound 147 cents sharp,
    // far outside the 1 cent allowed. The two different tones expose swapped or merged channels.
    auto sample = sineSample (44100.0, 2.0, 1000.0, 1500.0);
    struct Case
    {
        int note;
        float tune;
        int bend;
        double semitones;
    };
    // Note 60 is the root and 8192 the centred wheel. In the last case the note gives -5 semitones
    // and the wheel at its lowest must add -2 to reach -7.
    for (auto c : { Case { 60, 0.0f, 8192, 0.0 }, Case { 72, 0.0f, 8192, 12.0 }, Case { 60, 7.0f, 8192, 7.0 },
                    Case { 55, 0.0f, 0, -7.0 } })
    {
        SCOPED_TRACE (c.semitones);
        Harness h (kRate);
        h.engine->sample.store (sample.get());
        auto values = vozOnly (0);
        values[pid::vozTune] = c.tune;
        values[pid::start] = 0.0f;
        values[pid::length] = 1.0f;
        std::vector<float> right;
        // The wheel message precedes the note at sample 0, so the bend is in place when the voice
        // starts.
        const auto left = h.run (values, (int) (1.0 * kRate),
                                 { { 0, juce::MidiMessage::pitchWheel (1, c.bend) }, { 0, on (c.note) } }, &right);
        // Expected peaks run from 667 Hz (left, -7) to 3000 Hz (right, +12), inside the 300 to
        // 6000 Hz searched.
        const double ratio = std::pow (2.0, c.semitones / 12.0);
        EXPECT_NEAR (centsOff (peakFrequency (left, kRate, 300.0, 6000.0, 12000, 36000), 1000.0 * ratio), 0.0, 1.0);
        EXPECT_NEAR (centsOff (peakFrequency (right, kRate, 300.0, 6000.0, 12000, 36000), 1500.0 * ratio), 0.0, 1.0);
    }
}

TEST (EngineVoz, LoopWrapsWithoutAClickWhenItCrossfades)
{
    // 1 kHz at 48 kHz: 48 samples a period. The region is a quarter period longer than a whole
    // number of periods, so a plain wrap jumps from the crest to zero.
    auto sample = sineSample (48000.0, 2.0, 1000.0, 1000.0);
    // 24012 of the 96000 frames: 500 periods of 48 plus 12. Both starts used below, frames 0 and
    // 24000, fall on a period boundary, so the region begins at phase zero.
    const float length = 24012.0f / 96000.0f;
    struct Case
    {
        const char* name;
        float start;
        float xfade;
        bool smooth;
    };
    const Case cases[] = {
        { "borrowing the audio before the region", 0.25f, 0.25f, true },
        { "borrowing the audio after the region", 0.0f, 0.25f, true },
        { "no crossfade", 0.25f, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Harness h (kRate);
        h.engine->sample.store (sample.get());
        auto values = vozOnly (0);
        values[pid::start] = c.start;
        values[pid::length] = length;
        values[pid::xfade] = c.xfade;
        const auto out = h.run (values, (int) (2.0 * kRate), { { 0, on (60) } });
        const size_t from = (size_t) (0.6 * kRate); // after the first wrap at 0.5 s
        // A sine's peak is sqrt (2) times its RMS, so the jump becomes a fraction of the wave's
        // own amplitude and the limits hold at whatever level the engine plays.
        const double amplitude = std::sqrt (2.0) * rms (out, from);
        const double jump = maxStep (out, from) / amplitude;
        // A plain wrap drops from phase 11/48, 0.99 of the amplitude, to 0, while the undisturbed
        // sine needs only 0.13 per sample; both limits lie between the two.
        if (c.smooth)
            EXPECT_LT (jump, 0.25);
        else
            EXPECT_GT (jump, 0.6);
        // The loop keeps sounding region after region.
        EXPECT_GT (rms (out, (size_t) (1.5 * kRate)), 0.5 * rms (out, (size_t) (0.1 * kRate), (long) (0.3 * kRate)));
        // The position is a fraction of the whole sample, and the 1e-4 of slack is under 10 of its
        // 96000 frames.
        const float pos = h.engine->playPosition.load();
        EXPECT_GE (pos, c.start);
        EXPECT_LT (pos, c.start + length + 1e-4f);
    }
}

TEST (EngineVoz, GrainModesPlayAtTheNotePitch)
{
    auto sample = sineSample (44100.0, 2.0, 1000.0, 1000.0);
    struct Case
    {
        const char* name;
        int mode;
        float smear;
        float scan;
        double tolerance;
    };
    // Tolerances are in cents. The two STRETCH cases differ only in scan, which must move through
    // the sample without shifting the pitch.
    const Case cases[] = {
        { "STRETCH", 1, 0.2f, 0.12f, 2.0 },
        { "STRETCH scanning fast", 1, 0.2f, 0.9f, 2.0 },
        // Identical grains repeating every 5938 samples: a comb of lines 8.1 Hz apart, so the
        // strongest line lies within 4 Hz (4.7 cents) of the note.
        { "FREEZE", 2, 0.0f, 0.12f, 5.0 },
        { "SMEAR", 3, 0.0f, 0.12f, 4.0 }, // each grain detuned by up to 4 cents
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Harness h (kRate);
        h.engine->sample.store (sample.get());
        auto values = vozOnly (c.mode);
        values[pid::smear] = c.smear;
        values[pid::scan] = c.scan;
        values[pid::grain] = 600.0f; // long grains: a narrow spectral line to measure
        const auto out = h.run (values, (int) (2.0 * kRate), { { 0, on (67) } });
        // Stops here on silence, where a strongest frequency would mean nothing.
        ASSERT_GT (rms (out, (size_t) kRate), 0.01);
        const double expected = 1000.0 * std::pow (2.0, 7.0 / 12.0);
        EXPECT_NEAR (centsOff (peakFrequency (out, kRate, 500.0, 4000.0, (size_t) (0.5 * kRate), (long) (1.5 * kRate)), expected),
                     0.0, c.tolerance);
    }
}

TEST (EngineVoz, ShortDenseGrainsKeepEightGoing)
{
    auto sample = sineSample (48000.0, 2.0, 1000.0, 1000.0);
    Harness h (kRate);
    h.engine->sample.store (sample.get());
    auto values = vozOnly (2);
    values[pid::grain] = 20.0f;  // 960-sample grains
    values[pid::density] = 1.0f; // one every 120 samples
    values[pid::smear] = 0.0f;
    // Fills the overlap first: eight starts 120 samples apart take 960 samples, and this runs
    // 4800.
    h.run (values, (int) (0.1 * kRate), { { 0, on (60) } });
    const auto& v = h.engine->voices[0];
    for (int block = 0; block < 40; ++block)
    {
        // 37 shares no factor with 120, so the checks land at shifting points of the grain cycle.
        // The 40 runs cover 1480 samples, longer than a whole grain.
        h.run (values, 37);
        int busy = 0;
        for (const auto& g : v.grains)
            busy += g.active ? 1 : 0;
        // 960 / 120 gives eight overlapping grains; seven is allowed for the moment when one has
        // ended and its successor has not begun.
        EXPECT_GE (busy, 7);
        EXPECT_LE (busy, 8);
        EXPECT_LE (v.grainCountdown, 120);
    }
}

TEST (EngineVoz, MonoSampleSoundsOnBothSides)
{
    auto sample = sineSample (44100.0, 1.0, 700.0, 0.0, 1);
    Harness h (kRate);
    h.engine->sample.store (sample.get());
    std::vector<float> right;
    const auto left = h.run (vozOnly (0), (int) (0.5 * kRate), { { 0, on (60) } }, &right);
    // Two silent channels would also compare equal, so sound is required first.
    ASSERT_GT (rms (left), 0.01);
    EXPECT_EQ (left, right);
}

TEST (EngineVoz, SamplesThatCannotPlayAreSilent)
{
    struct Case
    {
        const char* name;
        int channels;
        int frames;
    };
    for (auto c : { Case { "no channels", 0, 4800 }, Case { "64 frames", 2, 64 }, Case { "no frames", 2, 0 } })
    {
        SCOPED_TRACE (c.name);
        // Declared before the harness and therefore destroyed after it, so the engine's pointer
        // stays valid throughout.
        oruk::quarin::Sample s;
        s.audio.setSize (c.channels, c.frames);
        s.audio.clear();
        Harness h (kRate);
        h.engine->sample.store (&s);
        const auto out = h.run (vozOnly (0), 4800, { { 0, on (60) } });
        EXPECT_EQ (peak (out), 0.0);
        // The note still occupies a voice even though nothing is heard.
        EXPECT_EQ (h.engine->activeVoices.load(), 1);
        if (c.frames == 0)
        {
            EXPECT_EQ (h.engine->playPosition.load(), -1.0f);
        }
    }
}

TEST (EngineVoz, ASampleTakenAwayMidNoteIsNeverReadAgain)
{
    auto sample = sineSample (44100.0, 1.0, 700.0, 700.0);
    Harness h (kRate);
    h.engine->sample.store (sample.get());
    h.run (vozOnly (3), 4800, { { 0, on (60) } });
    // The engine keeps only a raw pointer, so it has to be cleared before the sample is freed. The
    // note is never released and stays held through the next run.
    h.engine->sample.store (nullptr);
    sample.reset(); // freed: the next sub-block must not reach it
    const auto out = h.run (vozOnly (3), 4800);
    // Only the output stage's DC blocker still rings out what was played before.
    EXPECT_LT (peak (out, 200), 1e-3);
    EXPECT_EQ (h.engine->playPosition.load(), -1.0f);
}
