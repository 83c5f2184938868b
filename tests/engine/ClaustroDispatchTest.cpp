// The chain's SIMD lanes give the same samples on every instruction set the processor offers: every
// module on, a chord heard, noise in, rendered once per available Highway target (forced one after
// another) at three rates and chunk sizes and compared bit for bit, the meters too.
#include "ClaustroRig.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace claustrotest;

TEST (ClaustroDispatch, EveryTargetRendersTheSameSamples)
{
    const auto targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE (targets.empty());
    const auto inL = noise (48000, 0.4f, 5), inR = noise (48000, 0.4f, 6);
    // Chunks that split the modules' blocks of lanes unevenly, and one longer than every block.
    const struct
    {
        double rate;
        int chunk;
    } cases[] = { { 48000.0, 53 }, { 96000.0, 200 }, { 44100.0, 7 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz in chunks of " << c.chunk);
        std::vector<float> firstL, firstR, firstMeters;
        for (const int64_t target : targets)
        {
            SCOPED_TRACE (hwy::TargetName (target));
            hwy::SetSupportedTargetsForTest (target);
            Rig rig (c.rate);
            for (const auto& m : modules())
                rig.set (m.on, 1.0f);
            rig.set (pid::eolicaBright, 0.8f);
            rig.set (pid::peregrinoTime, 0.0f);
            rig.set (pid::peregrinoFeedback, 0.9f);
            rig.hearing.levels[0] = rig.hearing.levels[4] = rig.hearing.levels[7] = rig.hearing.levels[10] = 0.8f;
            rig.hearing.lowest = 48;
            rig.hearing.onsets = 1;
            rig.chunk = c.chunk;
            std::vector<float> outR;
            const auto outL = rig.through (inL, &outR, &inR);
            const std::vector<float> meters (rig.chain.meters().begin(), rig.chain.meters().end());
            if (firstL.empty())
            {
                firstL = outL;
                firstR = outR;
                firstMeters = meters;
                continue;
            }
            EXPECT_EQ (std::memcmp (outL.data(), firstL.data(), outL.size() * sizeof (float)), 0) << "differs from " << hwy::TargetName (targets.front());
            EXPECT_EQ (std::memcmp (outR.data(), firstR.data(), outR.size() * sizeof (float)), 0);
            EXPECT_EQ (std::memcmp (meters.data(), firstMeters.data(), meters.size() * sizeof (float)), 0);
        }
    }
    hwy::SetSupportedTargetsForTest (0);
    std::printf ("%zu targets compared\n", targets.size());
}

// The saturation in lanes gives the very floats of tanhOr0 on every target: a sweep through the
// whole range where it bends (every 977th float from 0 to 10, both signs) and its edges (the series
// and the flat ends, zeros, subnormals, infinities, not-a-number).
TEST (ClaustroDispatch, TheSaturationInLanesIsTanhOr0OnEveryTarget)
{
    std::vector<float> values = { 0.0f, -0.0f, 1.0e-45f, -1.0e-38f, 0.0625f, -0.0625f, std::nextafter (0.0625f, 0.0f),
                                  9.0f, -9.0f, std::nextafter (9.0f, 0.0f), 9.5f, 1.0e30f, -1.0e30f,
                                  std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN() };
    for (std::uint32_t bits = 0;; bits += 977)
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        if (! (x <= 10.0f))
            break;
        values.push_back (x);
        values.push_back (-x);
    }
    values.resize ((values.size() + 15) / 16 * 16, 0.5f);
    for (const int64_t target : hwy::SupportedAndGeneratedTargets())
    {
        SCOPED_TRACE (hwy::TargetName (target));
        hwy::SetSupportedTargetsForTest (target);
        auto shaped = values;
        oruk::quarin::claustro::saturate (shaped.data(), (int) shaped.size());
        size_t wrong = 0;
        for (size_t i = 0; i < values.size(); ++i)
        {
            const float want = oruk::quarin::claustro::tanhOr0 (values[i]);
            if (std::memcmp (&want, &shaped[i], sizeof want) != 0 && wrong++ < 5)
                ADD_FAILURE() << "tanh of " << values[i] << ": " << shaped[i] << " against " << want;
        }
        EXPECT_EQ (wrong, 0u) << "of " << values.size();
    }
    hwy::SetSupportedTargetsForTest (0);
}
