// The chain's frame: bypass, the switch-off fade, stability at the parameter extremes and
// recovery from non-finite input.
#include "ClaustroRig.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"
#include "engine/ClaustroShared.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace claustrotest;
using oruk::quarin::ClaustroProbe;
using oruk::quarin::getParamSpec;

namespace
{
// Sets levels, lowest note and velocity but leaves the onsets alone: Rig::run clears those after
// its first chunk, so a test sets them again before each render that should hear a strike.
void listenToChord (Rig& rig)
{
    rig.hearing.levels[0] = rig.hearing.levels[4] = rig.hearing.levels[7] = 0.8f;
    rig.hearing.lowest = 48;
    rig.hearing.velocity = 0.7f;
}

// Compares bit patterns, so 0.0 and -0.0 count as different although == would accept them. A
// failed ASSERT leaves this helper but not the test that called it.
void expectSame (const std::vector<float>& a, const std::vector<float>& b, const char* what)
{
    ASSERT_EQ (a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (std::memcmp (&a[i], &b[i], sizeof (float)), 0) << what << " differs at " << i;
}
} // namespace

// Each module is tried switched off and then switched on with MIX 0. Left and right carry
// different noise, so swapped or blended sides would show up too.
TEST (ClaustroFrame, EveryModuleOffOrAtMixZeroPassesTheSignalBitForBit)
{
    const auto inL = noise (48000, 0.5f, 1), inR = noise (48000, 0.5f, 2);
    for (const auto& m : modules())
    {
        for (int mixZero = 0; mixZero < 2; ++mixZero)
        {
            // RESPIRO and VELADORA have -1 in place of a MIX index, which must not reach Rig::set,
            // where it would index far outside the values.
            if (mixZero == 1 && m.mix < 0)
                continue;
            Rig rig;
            listenToChord (rig);
            rig.hearing.onsets = 1;
            // 61 does not divide 48000, so the render ends in a shorter chunk of 54 samples.
            rig.chunk = 61;
            if (mixZero == 1)
            {
                rig.set (m.on, 1.0f);
                rig.set (m.mix, 0.0f);
            }
            std::vector<float> outR;
            const auto outL = rig.through (inL, &outR, &inR);
            SCOPED_TRACE (m.name);
            expectSame (outL, inL, mixZero ? "MIX 0, left" : "off, left");
            expectSame (outR, inR, mixZero ? "MIX 0, right" : "off, right");
        }
    }
}

TEST (ClaustroFrame, ASwitchedOffModuleFadesThenPassesTheSignalUntouched)
{
    for (const auto& m : modules())
    {
        Rig rig;
        listenToChord (rig);
        rig.set (m.on, 1.0f);
        if (m.mix >= 0)
            rig.set (m.mix, 0.7f);
        rig.hearing.onsets = 1;
        // 14400 samples are ten mix time constants, enough to bring the module close to its full
        // amount before it is switched off.
        rig.through (noise (14400, 0.5f, 3));
        rig.set (m.on, 0.0f);

        const auto fading = noise (4800, 0.5f, 4);
        const auto faded = rig.through (fading);
        SCOPED_TRACE (m.name);
        EXPECT_NE (std::memcmp (faded.data(), fading.data(), 64 * sizeof (float)), 0) << "the tail must fade, not stop";

        // The fade takes about 13300 samples from a full mix, so a second of silence carries the
        // module past its end and into idling before the exact comparison.
        rig.silence (48000);
        const auto later = noise (9600, 0.5f, 5);
        std::vector<float> laterR;
        const auto outL = rig.through (later, &laterR);
        expectSame (outL, later, "left after the fade");
        expectSame (laterR, later, "right after the fade");
    }
}

// The mix is recomputed here sample by sample in the same float arithmetic, and the number of
// steps down to the threshold must equal the number of samples the module keeps running.
TEST (ClaustroFrame, TheFadeEndsWhenTheSmoothedMixReachesTheThreshold)
{
    // A meter that only idling sets to 0 marks the fade's end: EÓLICA's string meter (mix law,
    // runs while the mix is above 1e-4) and VELADORA's flicker (amount law, runs while the
    // amount is at least 1e-4).
    struct Case
    {
        int on, mix, meter;
        // True means the module still runs at exactly 1e-4, false that it has stopped there; the
        // loop that predicts the count picks its comparison by this.
        bool atLeast;
    };
    for (const Case c : { Case { pid::eolicaOn, pid::eolicaMix, 0, false }, Case { pid::veladoraOn, -1, 19, true } })
    {
        Rig rig;
        // One sample per call lets the meter be read after each sample, so the end of the fade is
        // located exactly and not to the nearest chunk.
        rig.chunk = 1;
        rig.hearing.levels[0] = 1.0f;
        rig.set (c.on, 1.0f);
        if (c.mix >= 0)
            rig.set (c.mix, 1.0f);
        rig.set (pid::veladoraFlame, 1.0f);
        const size_t onSamples = 24000;
        rig.through (noise (onSamples, 0.5f, 6));
        // A meter already at 0 would end the counting loop at once and make the result
        // meaningless.
        ASSERT_NE (rig.chain.meters()[c.meter], 0.0f);

        const float rate = ClaustroProbe::mixRate (rig.chain);
        EXPECT_FLOAT_EQ (rate, 1.0f - std::exp (-1.0f / (48000.0f * 0.03f)));
        float mix = 0.0f;
        // Repeats the fade-in for as many samples as the chain was given, because the mix comes
        // near 1 with its own rounding and the fade starts from that value.
        for (size_t i = 0; i < onSamples; ++i)
            mix += (1.0f - mix) * rate;
        int expected = 0;
        while (c.atLeast ? mix >= 1.0e-4f : mix > 1.0e-4f)
        {
            mix += (0.0f - mix) * rate;
            ++expected;
        }
        // 30 ms from full mix down to 1e-4 is about ln(1e4) time constants.
        EXPECT_NEAR (expected, std::log (1.0e4) * 0.03 * 48000.0, 3.0);

        rig.set (c.on, 0.0f);
        int ran = 0;
        std::vector<float> one (1, 0.0f), oneR (1, 0.0f);
        // The call that finds the module idle breaks out before the increment, so ran counts the
        // samples processed while it was still running. The limit of 20000 leaves room above the
        // expected 13263 or so and ends the loop if the meter stays up.
        for (; ran < 20000; ++ran)
        {
            // Rig::run overwrites its buffers, so the input has to be put back before each call.
            one[0] = oneR[0] = 0.1f;
            rig.run (one, oneR);
            if (rig.chain.meters()[c.meter] == 0.0f)
                break;
        }
        EXPECT_EQ (ran, expected) << "module " << c.on;
    }
}

TEST (ClaustroFrame, AllModulesStayBoundedWithLoudInputAtEveryExtreme)
{
    struct Case
    {
        double rate;
        double bpm;
        int seconds;
    };
    const Case cases[] = { { 48000.0, 20.0, 6 }, { 48000.0, 300.0, 6 }, { 22050.0, 20.0, 3 }, { 192000.0, 300.0, 2 } };
    for (const Case c : cases)
    {
        for (int extreme = 0; extreme < 2; ++extreme)
        {
            Rig rig (c.rate);
            for (int i = pid::eolicaOn; i <= pid::veladoraGlow; ++i)
                rig.set (i, extreme == 0 ? getParamSpec (i).min : getParamSpec (i).max);
            // This has to follow the sweep above, which also writes the on switches lying in its
            // range.
            for (const auto& m : modules())
                rig.set (m.on, 1.0f);
            for (auto& level : rig.hearing.levels)
                level = 1.0f;
            rig.hearing.bpm = c.bpm;
            rig.hearing.lowest = extreme == 0 ? 0 : 127;
            rig.hearing.velocity = 1.0f;

            float worst = 0.0f;
            const size_t second = (size_t) c.rate;
            for (int s = 0; s < c.seconds; ++s)
            {
                // Set again each second, because run clears the onsets after the first chunk.
                rig.hearing.onsets = 2;
                auto in = noise (second, 4.0f, 10u + (unsigned) s);
                // Every 4000 samples a burst of 200 replaces the noise with a square wave of
                // height 8. Bit 4 of the index flips the sign every 16 samples.
                for (size_t i = 0; i < in.size(); i += 4000)
                    for (size_t k = i; k < i + 200 && k < in.size(); ++k)
                        in[k] = (k & 16) != 0 ? 8.0f : -8.0f;
                std::vector<float> outR;
                const auto outL = rig.through (in, &outR);
                ASSERT_TRUE (testsignals::allFinite (outL) && testsignals::allFinite (outR))
                    << "rate " << c.rate << " extreme " << extreme << " second " << s;
                worst = std::max ({ worst, (float) testsignals::peak (outL), (float) testsignals::peak (outR) });
            }
            // The ceiling is 25 times the loudest input sample of 8: it catches runaway feedback,
            // not ordinary resonance.
            EXPECT_LT (worst, 200.0f) << "rate " << c.rate << " extreme " << extreme;
            for (float meter : rig.chain.meters())
                EXPECT_TRUE (std::isfinite (meter));
        }
    }
}

TEST (ClaustroFrame, NonFiniteInputLeavesNoTraceInAnyModule)
{
    Rig rig;
    for (const auto& m : modules())
        rig.set (m.on, 1.0f);
    rig.set (pid::peregrinoTime, 2.0f);
    listenToChord (rig);
    rig.hearing.onsets = 1;
    rig.through (noise (24000, 0.3f, 20));

    auto poisoned = noise (4800, 0.3f, 21);
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    // The three bad values take turns at 0, 97, 194 and so on, with ordinary noise between them,
    // and reach both sides since through copies the left input to the right.
    for (size_t i = 0; i < poisoned.size(); i += 97)
        poisoned[i] = bad[(i / 97) % 3];
    std::vector<float> outR;
    auto outL = rig.through (poisoned, &outR);
    EXPECT_TRUE (testsignals::allFinite (outL));
    EXPECT_TRUE (testsignals::allFinite (outR));

    for (int second = 0; second < 4; ++second)
    {
        rig.hearing.onsets = 1;
        outL = rig.through (noise (48000, 0.3f, 30u + (unsigned) second), &outR);
        ASSERT_TRUE (testsignals::allFinite (outL) && testsignals::allFinite (outR)) << "second " << second;
    }
    // A chain that had fallen silent would pass the finiteness checks, so the last second must
    // also carry a level.
    EXPECT_GT (testsignals::rms (outL), 0.01) << "the chain still sounds";
    for (float meter : rig.chain.meters())
        EXPECT_TRUE (std::isfinite (meter));
}

// prepare is called on a chain that has been running, at a new sample rate. The string meter must
// drop to 0 and the mix rate follow the new rate, while the vowel position and the random state
// carry over exactly.
TEST (ClaustroFrame, PrepareResetsLevelsButKeepsPositionsAndTheRandomState)
{
    Rig rig;
    EXPECT_EQ (ClaustroProbe::rng (rig.chain), 0x1234567u);
    EXPECT_FLOAT_EQ (rig.chain.meters()[18], 0.5f);
    rig.set (pid::bocaOn, 1.0f);
    rig.set (pid::bocaVowel, 1.0f);
    rig.set (pid::bocaMove, 0.0f);
    rig.set (pid::eolicaOn, 1.0f);
    rig.hearing.levels[2] = 1.0f;
    rig.through (noise (48000));
    const auto state = ClaustroProbe::rng (rig.chain);
    EXPECT_NE (state, 0x1234567u);
    EXPECT_GT (rig.chain.meters()[2], 0.0f);
    const float vowel = rig.chain.meters()[18];
    // The vowel meter started at 0.5; having it well away from there makes a reset to the starting
    // value visible after prepare.
    EXPECT_GT (vowel, 0.9f);

    rig.chain.prepare (44100.0);
    EXPECT_EQ (ClaustroProbe::rng (rig.chain), state);
    EXPECT_EQ (rig.chain.meters()[2], 0.0f);
    EXPECT_EQ (rig.chain.meters()[18], vowel);
    EXPECT_FLOAT_EQ (ClaustroProbe::mixRate (rig.chain), 1.0f - std::exp (-1.0f / (44100.0f * 0.03f)));
}

TEST (ClaustroFrame, ProcessingAllocatesNothingThroughStartsFadesAndIdling)
{
    Rig rig;
    listenToChord (rig);
    std::vector<float> l (64), r (64);
    const auto source = noise (64 * 64, 0.4f, 60);
    auto render = [&] (int chunks) {
        for (int c = 0; c < chunks; ++c)
        {
            std::copy (source.begin() + (c % 64) * 64, source.begin() + (c % 64 + 1) * 64, l.begin());
            std::copy (l.begin(), l.end(), r.begin());
            rig.hearing.onsets = (c % 50) == 0 ? 1 : 0;
            // Calls process directly on buffers made beforehand, because Rig::through copies
            // vectors and its allocations would be counted.
            rig.chain.process (rig.values, l.data(), r.data(), 64, rig.hearing);
        }
    };
    // Counting starts after the buffers and the source noise have been allocated.
    oruk::test::AllocationCounter counter;
    // The second round switches the modules on again from idle. Each render of 2000 chunks is
    // 128000 samples, far longer than the fade, so idling is covered as well.
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& m : modules())
            rig.set (m.on, 1.0f);
        render (2000);
        for (const auto& m : modules())
            rig.set (m.on, 0.0f);
        render (2000);
    }
    EXPECT_EQ (counter.total(), 0u);
}

TEST (ClaustroFrame, TheChainsTanhMatchesTheLibrarys)
{
    double worst = 0.0;
    // The sweep runs from -12 to 12 in steps of 6e-5, past the point at 9 where the values after
    // it probe the flat ends.
    for (int i = -200000; i <= 200000; ++i)
    {
        const float x = (float) i * 6.0e-5f;
        worst = std::max (worst, (double) std::abs (oruk::quarin::claustro::tanhOf (x) - std::tanh (x)));
    }
    for (float x : { 9.0f, 20.0f, -50.0f, 1.0e30f })
        EXPECT_NEAR (oruk::quarin::claustro::tanhOf (x), std::tanh (x), 1.0e-7f);
    EXPECT_LT (worst, 2.0e-7);
    EXPECT_EQ (oruk::quarin::claustro::tanhOr0 (std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
