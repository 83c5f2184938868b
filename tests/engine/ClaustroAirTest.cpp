// SUSURRO's circling echoes, RESPIRO's breath and VELADORA's flicker.
#include "ClaustroRig.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace claustrotest;

// An impulse goes through with MIX at 1, and each echo is checked for arrival time, pan and
// loudness against values worked out here. TURN 0 holds the angles still, so echo k keeps its own
// sixth of the circle.
TEST (ClaustroSusurro, SixEchoesAtTheDomeSpacingPannedAroundTheCircle)
{
    for (float dome : { 0.0f, 1.0f })
    {
        Rig rig;
        rig.set (pid::susurroOn, 1.0f);
        rig.set (pid::susurroDome, dome);
        rig.set (pid::susurroTurn, 0.0f);
        rig.set (pid::susurroMix, 1.0f);
        // Half a second is about 17 of the chain's 30 ms mix time constants, so the level has
        // settled before the impulse arrives.
        rig.silence (24000);

        // The spacing runs from 2400 samples at DOME 0 to 18240 at DOME 1. Seven spacings of input
        // leave room for the sixth echo, which lands at 6 * S - 1.
        const long S = std::lround ((0.05 + 0.33 * dome) * 48000.0);
        std::vector<float> in (7 * S, 0.0f), right;
        in[0] = 1.0f;
        const auto left = rig.through (in, &right);
        SCOPED_TRACE (dome);
        // Read one sample after the write, like every ring here: the first echo one sample early.
        EXPECT_EQ (testsignals::firstAbove (left, 1.0e-3f, 1), S - 1);

        const double pi = 3.14159265358979;
        // The first output of a one-pole fed a single impulse equals its coefficient, so the
        // cutoff shows directly in the echo's height: about 0.763 at 11 kHz and 0.288 at 2.6 kHz.
        const double bright = 1.0 - std::exp (-2.0 * pi * 11000.0 / 48000.0);
        const double dark = 1.0 - std::exp (-2.0 * pi * 2600.0 / 48000.0);
        double first = 0.0;
        for (int k = 0; k < 6; ++k)
        {
            const size_t at = (size_t) ((k + 1) * S - 1);
            // Phase 0, TURN 0: echo k sits at angle k/6 of a turn; sin > 0 is to the right, cos > 0
            // faces the listener (brighter and louder).
            const double s = std::sin (2.0 * pi * k / 6.0), c = std::cos (2.0 * pi * k / 6.0);
            // Dividing the sides cancels loudness and tone and leaves the equal-power pan. Echo 1
            // has s = 0.866, so left over right is sqrt (0.134 / 1.866), about 0.27.
            EXPECT_NEAR (left[at] / right[at], std::sqrt ((1.0 - s) / (1.0 + s)), 1.0e-3) << "echo " << k;
            const double tone = c > 0.0 ? bright : (c + 1.0) * (bright - dark) + dark;
            // Facing gain falls from 1 in front to 0.55 behind, and each repeat loses another
            // factor of 0.78. For echo 3, directly behind, that gives 0.55 * 0.475 * 0.288 against
            // 0.763 for echo 0, a ratio of about 0.099.
            const double level = ((0.5 * c + 0.5) * 0.45 + 0.55) * std::pow (0.78, k) * tone
                                 * (std::sqrt ((1.0 - s) / 2.0) + std::sqrt ((1.0 + s) / 2.0));
            if (k == 0)
                first = level;
            EXPECT_NEAR ((left[at] + right[at]) / (left[S - 1] + right[S - 1]), level / first, 0.02 * level / first)
                << "echo " << k;
        }
    }
}

TEST (ClaustroSusurro, TurnRotatesTheDomeEitherWay)
{
    for (float turn : { 1.0f, -0.5f, 0.0f })
    {
        Rig rig;
        rig.set (pid::susurroOn, 1.0f);
        rig.set (pid::susurroTurn, turn);
        rig.through (noise (48000, 0.2f));
        // One second at full TURN covers 0.35 of a circle. The meter wraps into 0..1, so TURN -0.5
        // moves by -0.175 and reads 0.825.
        const double expected = turn * 0.35;
        EXPECT_NEAR (rig.chain.meters()[15], expected - std::floor (expected), 1.0e-4) << turn;
    }
}

TEST (ClaustroRespiro, TheLevelDipsWithTheBreathByTheDepth)
{
    Rig rig;
    rig.chunk = 16;
    rig.set (pid::respiroOn, 1.0f);
    rig.set (pid::respiroPace, 1.0f); // a 2 s breath, stretched by 0.85 .. 1.15
    rig.set (pid::respiroDepth, 1.0f);
    rig.set (pid::respiroOpen, 0.0f);
    rig.through (std::vector<float> (48000, 0.5f));

    float lowest = 1.0f, highest = 0.0f;
    std::vector<float> chunk (16, 0.5f);
    // Three seconds hold at least one whole breath, since the longest stretch is 2 * 1.15 = 2.3 s.
    for (int i = 0; i < 3 * 48000 / 16; ++i)
    {
        std::vector<float> l (16, 0.5f), r (16, 0.5f);
        rig.run (l, r);
        const float w = rig.chain.meters()[17];
        lowest = std::min (lowest, w);
        highest = std::max (highest, w);
        // The meter gives the breath at the chunk's end, so it is matched with the last sample: w
        // = 0 leaves 15 % of the level, 0.075, and w = 1 the full 0.5.
        ASSERT_NEAR (l[15], 0.5f * (1.0f - 0.85f * (1.0f - w)), 2.0e-4f) << i;
    }
    EXPECT_EQ (lowest, 0.0f);
    EXPECT_GT (highest, 0.999f);
}

TEST (ClaustroRespiro, OpenClosesTheFilterAtTheBottomOfTheBreath)
{
    Rig rig;
    rig.chunk = 480;
    rig.set (pid::respiroOn, 1.0f);
    rig.set (pid::respiroPace, 1.0f);
    // DEPTH 0 takes the level dip out, so what changes the tone's level here is the filter.
    rig.set (pid::respiroDepth, 0.0f);
    rig.set (pid::respiroOpen, 1.0f);
    const auto tone = testsignals::sine (2000.0, 48000.0, 480 * 400, 0.5f);
    std::vector<float> right;
    const auto out = rig.through (tone, &right);
    double open = 0.0, closed = 1.0;
    for (size_t c = 10; c < 400; ++c)
    {
        // The 240 samples are ten whole periods of 2 kHz, so the reading does not depend on where
        // the window falls in the wave.
        const double level = testsignals::rms (out, c * 480 + 240, 240);
        open = std::max (open, level);
        closed = std::min (closed, level);
    }
    // 18 kHz at the top of the breath, 18000 / 64 = 281 Hz through two one-poles at the bottom.
    EXPECT_GT (open, 0.3);
    EXPECT_LT (closed, 0.03);
}

TEST (ClaustroVeladora, WithoutFlameTheToneIsFixedAndGlowWarmsIt)
{
    for (float glow : { 0.0f, 1.0f })
    {
        Rig rig;
        rig.set (pid::veladoraOn, 1.0f);
        rig.set (pid::veladoraFlame, 0.0f);
        rig.set (pid::veladoraGlow, glow);
        const auto out = rig.through (std::vector<float> (48000, 0.5f));
        const float y = 0.5f * 1.12f; // half dry, half low-passed (the same at DC), level trim
        // With GLOW 1, y = 0.56 becomes about 0.495: the tanh part takes off 0.102 and the square
        // adds 0.038.
        const float expected = y + glow * (0.9f * (std::tanh (1.6f * y) / 1.6f - y) + 0.12f * y * y);
        EXPECT_NEAR (out.back(), expected, 1.0e-5) << glow;
        EXPECT_EQ (rig.chain.meters()[19], 0.0f);
    }
}

TEST (ClaustroVeladora, TheFlameFlickers)
{
    Rig rig;
    rig.set (pid::veladoraOn, 1.0f);
    rig.set (pid::veladoraFlame, 1.0f);
    rig.set (pid::veladoraDraft, 1.0f);
    // Starting from the opposite ends of the range lets the first reading replace both. The meter
    // is then sampled every 20 ms for two seconds.
    float lo = 1.0f, hi = -1.0f;
    for (int i = 0; i < 100; ++i)
    {
        rig.through (noise (960, 0.2f, (unsigned) i));
        lo = std::min (lo, rig.chain.meters()[19]);
        hi = std::max (hi, rig.chain.meters()[19]);
    }
    EXPECT_GT (hi - lo, 0.3f);
    EXPECT_GE (lo, -1.0f);
    EXPECT_LE (hi, 1.0f);
}
