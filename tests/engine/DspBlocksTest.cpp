// The engine's shared building blocks: ring reads, the random generator's sequence and ranges,
// power-of-two sizing and the two state-variable filter forms.
#include "engine/dsp/Math.h"
#include "engine/dsp/Ring.h"
#include "engine/dsp/Svf.h"
#include "engine/dsp/Xorshift.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace oruk::quarin::dsp;

TEST (DspBlocks, PowerOfTwoAtLeast)
{
    // Zero and negative requests give 1, exact powers stay as they are, and anything between goes
    // up: 600001 passes 524288 and becomes 1048576.
    const int cases[][2] = { { -5, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 1024, 1024 }, { 1025, 2048 }, { 600001, 1048576 } };
    for (const auto& c : cases)
        EXPECT_EQ (powerOfTwoAtLeast (c[0]), c[1]) << c[0];
}

TEST (DspBlocks, RingReadsBackWhatWasWrittenAcrossTheWrap)
{
    Ring ring;
    ring.size (5);
    // A request for 5 is rounded up to 8 places, so 13 writes go past the end and the newest eight
    // values, 6 to 13, remain.
    ASSERT_EQ (ring.data.size(), 8u);
    for (int i = 1; i <= 13; ++i)
        ring.push ((float) i);
    // Delay 1 is the newest value, 13, and delay 8 the oldest, 6, which uses the full length of
    // the ring.
    for (int delay = 1; delay <= 8; ++delay)
        EXPECT_EQ (ring.at (delay), (float) (14 - delay)) << delay;
    // The cubic read passes through the samples and follows a straight line between them.
    EXPECT_FLOAT_EQ (ring.cubic (3.0), 11.0f);
    // A quarter of the way from 11 at delay 3 to 10 at delay 4.
    EXPECT_FLOAT_EQ (ring.cubic (3.25), 10.75f);
    ring.clear();
    EXPECT_EQ (ring.pos, 0);
    for (float x : ring.data)
        EXPECT_EQ (x, 0.0f);
}

TEST (DspBlocks, XorshiftFollowsItsRecurrenceAndStaysInRange)
{
    Xorshift32 random { 1 };
    // By hand: 1 ^ 8192 = 8193, the right shift by 17 adds nothing, and 8193 ^ (8193 << 5) = 8193
    // ^ 262176 = 270369.
    EXPECT_EQ (random.next(), 270369u); // 1 ^ 1 << 13, then the shifts by 17 and 5
    Xorshift32 a { 0x1234567u }, b { 0x1234567u };
    float lo = 1.0f, hi = -1.0f, unitLo = 1.0f, unitHi = 0.0f;
    for (int i = 0; i < 100000; ++i)
    {
        const float x = a.bipolar();
        lo = std::min (lo, x);
        hi = std::max (hi, x);
        const float u = b.unit();
        unitLo = std::min (unitLo, u);
        unitHi = std::max (unitHi, u);
    }
    EXPECT_GE (lo, -1.0f);
    EXPECT_LT (hi, 1.0f);
    // The limits above would also hold for a range scaled too small. An even spread puts about 50
    // of the 100000 draws this close to either end.
    EXPECT_LT (lo, -0.999f);
    EXPECT_GT (hi, 0.999f);
    EXPECT_GE (unitLo, 0.0f);
    EXPECT_LT (unitHi, 1.0f);
    EXPECT_EQ (a.state, b.state); // both scalings take one step per draw
}

TEST (DspBlocks, BothFilterFormsPassDcThroughTheLowPassAndBlockItInTheHighPass)
{
    Svf svf;
    svf.set (1000.0f, 1.41421356f, 48000.0);
    // Copied before the first sample, so both filters share their coefficients but start from
    // untouched, separate states.
    Svf high = svf;
    const ButterworthSvf form (1000.0, 48000.0);
    ButterworthSvf::State low2, high2;
    // The starting values are the opposite of the expected results, so a loop that did nothing
    // could not pass.
    float lp = 0.0f, hp = 1.0f, lp2 = 0.0f, hp2 = 1.0f;
    for (int i = 0; i < 20000; ++i)
    {
        lp = svf.lowPass (1.0f);
        hp = high.highPass (1.0f);
        lp2 = form.low (low2, 1.0f);
        hp2 = form.high (high2, 1.0f);
    }
    EXPECT_NEAR (lp, 1.0f, 1.0e-5f);
    EXPECT_NEAR (hp, 0.0f, 1.0e-5f);
    EXPECT_NEAR (lp2, 1.0f, 1.0e-5f);
    EXPECT_NEAR (hp2, 0.0f, 1.0e-5f);

    // At the cutoff both forms give the Butterworth -3 dB.
    for (int form2 = 0; form2 < 2; ++form2)
    {
        Svf s;
        s.set (1000.0f, 1.41421356f, 48000.0);
        ButterworthSvf::State state;
        double peak = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            const float x = (float) std::sin (kTwoPi * 1000.0 * i / 48000.0);
            const float y = form2 == 0 ? s.lowPass (x) : form.low (state, x);
            // The first half second is skipped so that the switch-on transient does not count as
            // the peak.
            if (i > 24000)
                peak = std::max (peak, (double) std::abs (y));
        }
        // At 48 samples per cycle the largest sample can miss the true peak by up to 0.0015, which
        // the tolerance of 0.002 allows for.
        EXPECT_NEAR (peak, std::sqrt (0.5), 2.0e-3) << form2;
    }
}
