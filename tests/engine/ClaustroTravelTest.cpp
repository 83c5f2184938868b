// ASCENSIÓN's rising grains and PEREGRINO's tempo-locked echo.
#include "ClaustroRig.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace claustrotest;
using oruk::quarin::ClaustroProbe;

namespace
{
// The position must lie inside the buffer, so count has to be greater than at.
std::vector<float> impulse (size_t count, size_t at = 0, float height = 1.0f)
{
    std::vector<float> x (count, 0.0f);
    x[at] = height;
    return x;
}

// Switches PEREGRINO on with MIX 1. The time is an index, not a length: in the tests below 0 is
// half a beat, 2 one beat, 4 two beats, 6 one bar and 7 two bars.
Rig& echoOn (Rig& rig, int time, float feedback, float walk)
{
    rig.set (pid::peregrinoOn, 1.0f);
    rig.set (pid::peregrinoTime, (float) time);
    rig.set (pid::peregrinoFeedback, feedback);
    rig.set (pid::peregrinoWalk, walk);
    rig.set (pid::peregrinoMix, 1.0f);
    return rig;
}

// Looks from the first index up to but not including the last, and stops at the end of the buffer.
// Equal peaks give the earliest one, and a silent or empty stretch gives -1.
long peakIndex (const std::vector<float>& x, size_t from, size_t to)
{
    long best = -1;
    float level = 0.0f;
    for (size_t i = from; i < to && i < x.size(); ++i)
        if (std::abs (x[i]) > level)
        {
            level = std::abs (x[i]);
            best = (long) i;
        }
    return best;
}
} // namespace

TEST (ClaustroAscension, AFrozenPhaseShiftsEachSideByItsVoices)
{
    // Phase 0: the left voices sit at 0 (silent) and half an octave; the right ones at a quarter
    // and three quarters of an octave, both at gain sin(pi/4). Grains repeat |1 - ratio| / W times
    // a second, and the shifted tone lands on the nearest line of that comb.
    for (const float height : { 0.0f, 1.0f })
    {
        Rig rig;
        rig.set (pid::ascensionOn, 1.0f);
        rig.set (pid::ascensionRise, 0.0f);
        rig.set (pid::ascensionHeight, height);
        rig.set (pid::ascensionMix, 1.0f);
        const auto tone = testsignals::sine (440.0, 48000.0, 96000, 0.3f);
        // The first pass lets the mix settle. Its 96000 samples hold exactly 880 periods of 440
        // Hz, so the second pass carries the sine on without a jump.
        rig.through (tone);
        std::vector<float> right;
        const auto left = rig.through (tone, &right);

        const double octave = height == 0.0f ? 1.0 : 2.0;
        // The grain window is 0.09 s, or 4320 samples. A ratio of 1.414 repeats grains about 4.6
        // times a second, and that spacing is the tolerance for the measured pitch.
        auto grainRate = [&] (double ratio) { return std::abs (1.0 - ratio) / (0.09 * 48000.0) * 48000.0; };
        double binHz = 0.0;
        const auto bins = testsignals::spectrum (right, 48000.0, binHz);
        // Takes the strongest bin within 3 % of the pitch, because the shifted tone sits on a comb
        // line near it and not exactly on it.
        auto bandPeak = [&] (double hz) {
            double best = 0.0;
            for (size_t k = (size_t) (hz * 0.97 / binHz); k <= (size_t) (hz * 1.03 / binHz); ++k)
                best = std::max (best, bins[k]);
            return best;
        };
        SCOPED_TRACE (height);
        const double half = octave * 440.0 * std::sqrt (2.0);
        EXPECT_NEAR (testsignals::peakFrequency (left, 48000.0, 300.0, 4000.0), half, grainRate (octave * std::sqrt (2.0)));
        // At HEIGHT 0 the two right voices are expected near 523 and 740 Hz; HEIGHT 1 doubles
        // both. Each is searched for in its own narrow band so that the other cannot win.
        for (double step : { 0.25, 0.75 })
        {
            const double ratio = octave * std::pow (2.0, step);
            EXPECT_NEAR (testsignals::peakFrequency (right, 48000.0, 440.0 * ratio * 0.97, 440.0 * ratio * 1.03), 440.0 * ratio,
                         grainRate (ratio));
        }
        const double quarter = bandPeak (octave * 440.0 * std::pow (2.0, 0.25));
        const double threeQuarters = bandPeak (octave * 440.0 * std::pow (2.0, 0.75));
        EXPECT_NEAR (quarter / threeQuarters, 1.0, 0.5);
        // The half-octave voice belongs to the left side, so the right spectrum must be much
        // weaker there.
        EXPECT_GT (quarter, 3.0 * bandPeak (half));
        EXPECT_EQ (rig.chain.meters()[13], 0.0f);
    }
}

TEST (ClaustroAscension, RiseMovesThePhaseAQuarterOctavePerSecondAtFullRise)
{
    for (float rise : { 1.0f, -1.0f, 0.5f })
    {
        Rig rig;
        rig.set (pid::ascensionOn, 1.0f);
        rig.set (pid::ascensionRise, rise);
        rig.set (pid::ascensionMix, 0.5f);
        rig.through (noise (48000, 0.2f));
        // The speed follows the square of RISE and keeps its sign: 0.5 moves 0.0625 octave in a
        // second, and -1 moves -0.25, which the meter shows wrapped as 0.75.
        const double expected = rise * std::abs (rise) * 0.25;
        SCOPED_TRACE (rise);
        EXPECT_NEAR (rig.chain.meters()[13], expected - std::floor (expected), 1.0e-4);
    }
}

TEST (ClaustroPeregrino, EchoesArriveAtTheTempoDelayAndCrossSides)
{
    struct Case
    {
        double bpm;
        int time;
        int beatsPerBar;
        double beats;
    };
    for (const Case c : { Case { 120.0, 2, 4, 1.0 }, Case { 90.0, 0, 4, 0.5 }, Case { 150.0, 6, 3, 3.0 } })
    {
        Rig rig;
        echoOn (rig, c.time, 0.5f, 0.0f);
        rig.hearing.bpm = c.bpm;
        rig.hearing.beatsPerBar = c.beatsPerBar;
        // The echo starts from idle, so its delay is at the tempo value straight away; the half
        // second is for the mix to settle.
        rig.silence (24000);
        // The three cases give 24000, 16000 and 57600 samples.
        const long T = std::lround (c.beats * 60.0 / c.bpm * 48000.0);
        std::vector<float> right;
        // The right input stays silent, so whatever appears on the right has crossed over from the
        // left. The length leaves room for that second echo at 2 * T + 1015.
        const std::vector<float> quiet ((size_t) (2 * T + 4000), 0.0f);
        const auto left = rig.through (impulse (quiet.size(), 0), &right, &quiet);
        SCOPED_TRACE (c.bpm);
        // WALK 0: the diffusers are plain delays of 142 + 379 (left) and 163 + 331 samples (right).
        EXPECT_EQ (peakIndex (left, 1, (size_t) (2 * T)), T + 521);
        const float e = 1.0f - (float) std::exp (-2.0 * 3.14159265358979 * 12000.0 / 48000.0);
        // The peak is tanh (0.5) = 0.462 times the first output of the 12 kHz one-pole, 0.792,
        // which makes about 0.366.
        EXPECT_NEAR (left[(size_t) (T + 521)], std::tanh (0.5f) * e, 1.0e-4);
        // The crossed echo has been through the delay twice and through both diffusers: 521 + 494
        // = 1015 samples on top of 2 * T.
        EXPECT_EQ (testsignals::firstAbove (right, 1.0e-6f), 2 * T + 1015);
        EXPECT_GT (rig.chain.meters()[12], 0.0f);
    }
}

TEST (ClaustroPeregrino, ANewTimeGlidesButAStartFromIdleJumps)
{
    Rig rig;
    echoOn (rig, 2, 0.3f, 0.2f);
    rig.silence (4800);
    EXPECT_DOUBLE_EQ (ClaustroProbe::echoDelay (rig.chain), 24000.0);

    rig.set (pid::peregrinoTime, 4.0f); // 1/2: 48000 samples
    rig.silence (64 * 90);              // 120 ms: about 63 % of the way
    const double halfway = ClaustroProbe::echoDelay (rig.chain);
    EXPECT_NEAR ((halfway - 24000.0) / 24000.0, 1.0 - std::exp (-1.0), 0.02);
    // Two more seconds are over 16 glide time constants, leaving far less than the 0.01 sample
    // allowed.
    rig.silence (96000);
    EXPECT_NEAR (ClaustroProbe::echoDelay (rig.chain), 48000.0, 0.01);

    rig.set (pid::peregrinoOn, 0.0f);
    rig.silence (48000);
    // Idling puts the delay back to 0. The next start then takes its target at once, which the
    // single chunk of 64 samples below confirms.
    EXPECT_EQ (ClaustroProbe::echoDelay (rig.chain), 0.0);
    rig.set (pid::peregrinoTime, 0.0f); // 1/8: 12000 samples, straight away
    rig.set (pid::peregrinoOn, 1.0f);
    rig.silence (64);
    EXPECT_DOUBLE_EQ (ClaustroProbe::echoDelay (rig.chain), 12000.0);
}

TEST (ClaustroPeregrino, TheWobbleNeverReadsPastTheRingAtTheLongestTime)
{
    // Two bars at 20 BPM are longer than the ring: the delay is held at its end, and the wobble
    // (at WALK 1, +-120 samples) must not carry the read around to the newest samples.
    Rig rig;
    echoOn (rig, 7, 0.95f, 1.0f);
    rig.hearing.bpm = 20.0;
    rig.silence (52000); // the wobble near its top after about 1.09 s
    std::vector<float> right;
    const auto left = rig.through (impulse (6000, 0, 1.0f), &right);
    // Starts at 1 to leave out the impulse's own sample. A read that wrapped round the ring would
    // bring the fresh impulse back within these samples instead of the old silence.
    for (size_t i = 1; i < left.size(); ++i)
    {
        ASSERT_EQ (left[i], 0.0f) << i;
        ASSERT_EQ (right[i], 0.0f) << i;
    }
    // The held delay stops 65 samples short of the ring's length. The wobble of 120 samples is
    // larger than that, so holding the delay does not by itself keep the read inside.
    EXPECT_NEAR (ClaustroProbe::echoDelay (rig.chain), ClaustroProbe::echoSize (rig.chain) - 1 - 64, 1.0e-6);
}

TEST (ClaustroPeregrino, GoingIdleClearsTheRingsOverSeveralChunksAndLeavesNoStaleEcho)
{
    Rig rig;
    echoOn (rig, 5, 0.9f, 0.3f);
    rig.through (noise (48000 * 3, 0.5f, 51));
    rig.set (pid::peregrinoOn, 0.0f);
    // Run the fade chunk by chunk until the module has gone idle.
    int guard = 0;
    // The meter is tested first, so guard stops counting once the module is idle. A thousand
    // chunks are 64000 samples, several times the length of the fade; reaching the limit fails the
    // assertion below.
    while (rig.chain.meters()[12] != 0.0f && guard++ < 1000)
        rig.silence (64);
    ASSERT_LT (guard, 1000);
    // The rings are wiped a part at a time to spread the work, so old noise must still be there
    // just after the module goes idle, and be gone 40 chunks later.
    EXPECT_FALSE (ClaustroProbe::echoRingsClean (rig.chain)) << "not all in one chunk";
    rig.silence (64 * 40);
    EXPECT_TRUE (ClaustroProbe::echoRingsClean (rig.chain));

    // Back on, fed silence: nothing of the old repeats returns.
    rig.set (pid::peregrinoOn, 1.0f);
    const auto out = rig.through (std::vector<float> (48000 * 2, 0.0f));
    EXPECT_EQ (testsignals::peak (out), 0.0);
}

// Unlike the test before, the module comes back while the rings still hold old noise. The output
// must be exactly 0 all the same, so a restart may not depend on the wipe having finished.
TEST (ClaustroPeregrino, SwitchedOnAgainWhileClearingStillStartsClean)
{
    Rig rig;
    echoOn (rig, 5, 0.9f, 0.3f);
    rig.through (noise (48000 * 3, 0.5f, 52));
    rig.set (pid::peregrinoOn, 0.0f);
    int guard = 0;
    while (rig.chain.meters()[12] != 0.0f && guard++ < 1000)
        rig.silence (64);
    rig.set (pid::peregrinoOn, 1.0f);
    const auto out = rig.through (std::vector<float> (48000 * 2, 0.0f));
    EXPECT_EQ (testsignals::peak (out), 0.0);
}
