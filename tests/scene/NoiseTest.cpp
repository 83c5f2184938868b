#include <gtest/gtest.h>

#include <cmath>

#include "scene/Noise.h"

using oruk::anima::hash3;
using oruk::anima::noise3;

TEST (Hash3, GivesTheValuesOfItsWrappingIntegerMix)
{
    struct Case
    {
        int x, y, z;
        float expected;
    };
    // Worked out with 32-bit wrap-around; the large inputs only come out right when the
    // products wrap instead of overflowing.
    const Case cases[] = {
        { 0, 0, 0, 0.0f },
        { 1, 0, 0, 0.07986200600862503f },
        { 0, 1, 0, 0.6782859563827515f },
        { 0, 0, 1, 0.8250482082366943f },
        { -1, -1, -1, 0.897930920124054f },
        { 123, -456, 789, 0.06051672250032425f },
        { 2147483647, 5, -7, 0.37748557329177856f },
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (hash3 (c.x, c.y, c.z), c.expected) << c.x << " " << c.y << " " << c.z;
}

TEST (Hash3, SpreadsEvenlyOverTheUnitRange)
{
    double sum = 0.0;
    int below = 0, count = 0;
    for (int x = -20; x < 20; ++x)
        for (int y = -20; y < 20; ++y)
            for (int z = 0; z < 10; ++z)
            {
                const float v = hash3 (x, y, z);
                ASSERT_GE (v, 0.0f);
                ASSERT_LE (v, 1.0f);
                sum += v;
                below += v < 0.1f ? 1 : 0;
                ++count;
            }
    EXPECT_NEAR (sum / count, 0.5, 0.02);
    EXPECT_NEAR ((double) below / count, 0.1, 0.02);
    EXPECT_NE (hash3 (3, 4, 5), hash3 (4, 3, 5));
}

TEST (Noise3, EqualsTheHashAtLatticePointsAndBlendsBetweenThem)
{
    EXPECT_FLOAT_EQ (noise3 (0.0f, 0.0f, 0.0f), hash3 (0, 0, 0));
    EXPECT_FLOAT_EQ (noise3 (3.0f, -2.0f, 7.0f), hash3 (3, -2, 7));
    // The smoothstep is one half half-way, so the midpoint of an edge is the corners' mean.
    EXPECT_NEAR (noise3 (0.5f, 0.0f, 0.0f), 0.5f * (hash3 (0, 0, 0) + hash3 (1, 0, 0)), 1e-6f);
    EXPECT_NEAR (noise3 (2.0f, 0.5f, 1.0f), 0.5f * (hash3 (2, 0, 1) + hash3 (2, 1, 1)), 1e-6f);
    EXPECT_NEAR (noise3 (-4.0f, 1.0f, 0.5f), 0.5f * (hash3 (-4, 1, 0) + hash3 (-4, 1, 1)), 1e-6f);
    // A quarter of the way the smoothstep gives 0.15625.
    EXPECT_NEAR (noise3 (0.25f, 0.0f, 0.0f), hash3 (0, 0, 0) + 0.15625f * (hash3 (1, 0, 0) - hash3 (0, 0, 0)), 1e-6f);
}

TEST (Noise3, IsContinuousAcrossCellsAndStaysInRange)
{
    for (float x = -3.0f; x < 3.0f; x += 0.37f)
        for (float y = -3.0f; y < 3.0f; y += 0.41f)
        {
            const float v = noise3 (x, y, 0.3f);
            ASSERT_GE (v, 0.0f);
            ASSERT_LE (v, 1.0f);
        }
    // Either side of a cell edge the values meet.
    for (int edge = -3; edge <= 3; ++edge)
        EXPECT_NEAR (noise3 ((float) edge - 1e-4f, 0.7f, 0.2f), noise3 ((float) edge + 1e-4f, 0.7f, 0.2f), 1e-3f);
    // Between lattice points the value lies within its corners.
    const float v = noise3 (5.3f, 0.0f, 0.0f);
    EXPECT_GE (v, std::min (hash3 (5, 0, 0), hash3 (6, 0, 0)) - 1e-6f);
    EXPECT_LE (v, std::max (hash3 (5, 0, 0), hash3 (6, 0, 0)) + 1e-6f);
}
