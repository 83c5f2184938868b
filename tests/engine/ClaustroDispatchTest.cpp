// The chain's SIMD lanes give the same samples on every instruction set the processor offers: every
// module on, a chord heard, noise in, rendered once per available Highway target (forced one after
// another) and compared bit for bit, the meters too.
#include "ClaustroRig.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdio>
#include <cstring>

using namespace claustrotest;

TEST (ClaustroDispatch, EveryTargetRendersTheSameSamples)
{
    const auto targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE (targets.empty());
    const auto inL = noise (48000, 0.4f, 5), inR = noise (48000, 0.4f, 6);
    std::vector<float> firstL, firstR, firstMeters;
    for (const int64_t target : targets)
    {
        SCOPED_TRACE (hwy::TargetName (target));
        hwy::SetSupportedTargetsForTest (target);
        Rig rig;
        for (const auto& m : modules())
            rig.set (m.on, 1.0f);
        rig.set (pid::eolicaBright, 0.8f);
        rig.hearing.levels[0] = rig.hearing.levels[4] = rig.hearing.levels[7] = rig.hearing.levels[10] = 0.8f;
        rig.hearing.lowest = 48;
        rig.hearing.onsets = 1;
        rig.chunk = 53;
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
    hwy::SetSupportedTargetsForTest (0);
    std::printf ("%zu targets compared\n", targets.size());
}
