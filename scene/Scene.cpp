/*
 * Moves the picture on by one step and rebuilds its geometry. advance eases the puff levels and
 * the brightness towards the incoming sound, turns sudden loudness into jolts and flashes,
 * rebuilds strands and floor unless a freeze holds them, and places the sun. The builders read the
 * time, horizon, frame, jolt and puff levels that advance has just set, so they come late in the
 * step. Shapes and tears come from hashes of indices and the frame number, while flashes and
 * freezes draw on the seeded generator.
 */
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace oruk::anima
{
namespace
{
constexpr float kPi = 3.14159265358979f;

constexpr Scene::Puff puffs[16] = {
    { -0.78f, 0.25f, 0.55f },
    { -0.55f, -0.10f, 0.75f },
    { -0.30f, 0.30f, 0.70f },
    { -0.18f, -0.35f, 0.85f },
    { 0.05f, 0.15f, 0.95f },
    { 0.22f, -0.30f, 0.80f },
    { 0.42f, 0.22f, 0.75f },
    { 0.62f, -0.08f, 0.65f },
    { 0.82f, 0.28f, 0.50f },
    { -0.66f, 0.45f, 0.45f },
    { -0.05f, 0.50f, 0.60f },
    { 0.35f, 0.48f, 0.55f },
    { -0.40f, -0.45f, 0.55f },
    { 0.08f, -0.55f, 0.60f },
    { 0.52f, -0.40f, 0.50f },
    { 0.70f, 0.42f, 0.40f },
};

float clampf (float v, float lo, float hi) noexcept
{
    // NaN falls to the low end, so a damaged meter value cannot spread.
    return v > lo ? (v < hi ? v : hi) : lo;
}

// Truncation towards zero of a value known to lie in a small range, clamped to lo..hi.
int truncClamped (float v, int lo, int hi) noexcept
{
    if (! (v > (float) lo))
        return lo;
    if (v >= (float) hi)
        return hi;
    return (int) v;
}

int floorInt (float v) noexcept
{
    if (! (v > -2.0e9f))
        return -2000000000;
    if (v > 2.0e9f)
        return 2000000000;
    return (int) std::floor (v);
}

// Three octaves of noise over the floor, each at 2.03 times the last's frequency.
float floorFbm (float x, float y) noexcept
{
    const float x1 = 2.03f * x + 17.1f, y1 = 2.03f * y + 3.7f;
    const float x2 = 2.03f * x1 + 17.1f, y2 = 2.03f * y1 + 3.7f;
    return 0.5f * noise3 (x, y, 3.1f) + 0.25f * noise3 (x1, y1, 5.27f) + 0.125f * noise3 (x2, y2, 8.959f);
}
} // namespace

Scene::Puff Scene::puff (int i) noexcept
{
    return puffs[juce::jlimit (0, 15, i)];
}

std::uint32_t Scene::next() noexcept
{
    seed = (seed * 0x5DEECE66Dull + 11ull) & ((1ull << 48) - 1ull);
    return (std::uint32_t) (seed >> 16);
}

float Scene::uniform() noexcept
{
    // The factor is about 2^-32. The largest values round up to 2^32 as floats, so the cap is what
    // keeps the result below 1.
    return std::min ((float) next() * 2.3283064e-10f, 0.9999999f);
}

float Scene::tear (float y, float h) const noexcept
{
    const int band = truncClamped (y / std::max (h, 1.0f) * 24.0f, 0, 23);
    const float g = clampf (0.08f * glitch + jolt, 0.0f, 1.5f);
    // frame / 2 keeps a band's torn state for two steps, while the size of the shift changes at
    // each step. With no jolt g is 0.0024, so the threshold is about 0.02 and the shift at most
    // about 6 pixels for hashes between 0 and 1.
    if (hash3 (band, frame / 2, 7) <= 0.35f * g + 0.02f)
        return (50.0f * g + 6.0f) * (hash3 (band, frame, 3) - 0.5f) * 2.0f;
    return 0.0f;
}

void Scene::advance (float dt, const float* levels12, float peak, float w, float h, float lightHz)
{
    horizonFraction = 0.86f;
    sunFraction = 0.09f;
    glitch = 0.03f;

    const float dtS = clampf (dt, 0.0f, 0.2f);
    // A zero or invalid dt leaves time standing still, but loudness, jolt and flash still decay as
    // if 1/30 s had passed.
    const float dtX = dtS > 0.0f ? dtS : 1.0f / 30.0f;

    for (int i = 0; i < 16; ++i)
    {
        const float level = levels12 != nullptr ? levels12[i % 12] : 0.0f;
        const float target = std::max (0.0f, clampf (level * 0.25f + 0.03f, 0.0f, 1.0f));
        // Rising is quicker than falling: in 1/60 s a puff covers 20% of the gap upwards but about
        // 4% downwards. The cap of 1 in the next step prevents overshooting on long steps.
        const float rate = puffLevel[i] < target ? 12.0f : 2.5f;
        puffLevel[i] += std::min (rate * dtS, 1.0f) * (target - puffLevel[i]);
    }

    time += dtS;
    bright += std::min (4.0f * dtS, 1.0f) * (clampf (0.5f * peak + 0.12f, 0.0f, 1.0f) - bright);

    area = { 0.0f, 0.0f, w, h };
    horizon = std::round (0.86f * h);

    // Loudness onsets jolt the picture and, rarely, flash it.
    const float L = clampf (1.2f * peak, 0.0f, 1.0f);
    ++frame;
    // The first two steps take the level as it is, so a start in loud sound is no onset. Later,
    // with a loudness of 0.2, the level must pass 0.44.
    if (frame <= 2)
        loudness = L;
    else if (L > 1.9f * loudness + 0.06f)
    {
        const float a = 0.5f * L + 0.5f;
        jolt = std::max (jolt, clampf (1.6f * glitch, 0.0f, 1.0f) * a);
        if (0.25f * glitch * a > uniform())
            flash = 1.0f;
    }
    loudness += std::min (3.0f * dtX, 1.0f) * (L - loudness);

    jolt = std::max (0.0f, jolt - 2.5f * dtX);
    // paint shows a flash while this is above 0.5. At 1/30 s it drops from 1 to 0.6 in the step
    // that sets it and to 0.2 in the next, so one step flashes.
    flash = std::max (0.0f, flash - 12.0f * dtX);

    bool rebuild = true;
    if (freeze > 0)
    {
        --freeze;
        if (! points.empty())
            rebuild = false;
    }
    else if (0.05f * clampf (jolt + 0.08f * glitch, 0.0f, 1.5f) > uniform())
    {
        // The scaled random number is 0 to 4, so the freeze lasts 2 to 6 steps. It starts with the
        // next step; this one still rebuilds.
        freeze = (int) (((std::uint64_t) next() * 5u) >> 32) + 2;
    }

    if (rebuild && w >= 4.0f && h >= 4.0f)
    {
        buildStrands (w);
        buildFloor (w, h);
    }

    float s = 0.0f;
    // Logarithmic from 300 Hz to 18000 Hz, which is 300 times 60. With h = 500 the sun climbs from
    // y = 426 to about 159.
    if (lightHz > 300.0f)
        s = clampf (std::log (lightHz / 300.0f) / std::log (60.0f), 0.0f, 1.0f);
    sun = { 0.88f * w, horizonFraction * h - 4.0f - 0.62f * horizonFraction * h * s };
}

void Scene::buildStrands (float w)
{
    strands.clear();
    points.clear();

    const float h = area.getHeight();
    const float F = 1.0f / (0.22f * w);
    const float centreX = 0.5f * w, centreY = 0.42f * horizon;
    const float spreadX = 0.42f * w, spreadY = 0.3f * horizon;

    for (int i = 0; i < 16; ++i)
    {
        const float lvl = puffLevel[i];
        // A puff at level 0.03 sends out 7 strands of 17 points; at 0.28 it sends 15 strands of
        // 20.
        const int n = (int) (34.0f * lvl);
        const int m = (int) (14.0f * lvl);
        const auto p = puff (i);

        const float theta = (hash3 (i, 1, 1) - 0.5f) * 1.4f + 0.15f * std::sin (0.1f * time + (float) i);
        const float cx = centreX + spreadX * p.x, cy = centreY + spreadY * p.y;
        const float amp = (0.7f * lvl + 0.5f) * (0.45f * p.size + 0.1f) * spreadY;
        const float tz = 0.08f * time + 0.37f * (float) i;
        const float sinT = std::sin (theta), cosT = std::cos (theta);
        const int last = m + 16;

        for (int j = 0; j <= n + 5; ++j)
        {
            const float phi = (hash3 (i, j, 5) - 0.5f) * 0.35f + theta;
            const bool curl = bright > 0.05f && 0.3f * bright > hash3 (i, j, 6);
            const int tearAt = hash3 (i, j, frame / 2 + 9) < 0.5f ? (int) (hash3 (i, j, 8) * (float) last) : -1;
            const float width = j % 9 == 0 ? 0.55f * lvl + 0.3f : 0.3f * lvl + 0.08f;

            // Adding two hashes crowds the strands towards the middle of the stream. Steps are 4
            // pixels long, so starting 2 * last pixels back puts the puff near the middle of the
            // strand.
            const float across = (hash3 (i, j, 2) + hash3 (i, j, 3) - 1.0f) * amp;
            const float along = -2.0f * (float) last + (hash3 (i, j, 4) - 0.5f) * 0.21f * w * p.size;
            float x = cx - across * sinT + along * cosT;
            float y = cy + across * cosT + along * sinT;

            Strand strand;
            strand.first = (int) points.size();
            strand.count = last + 1;
            strand.width = width;

            float shift = 0.0f;
            for (int k = 0; k <= last; ++k)
            {
                const float v = (0.5f * noise3 (F * x, 1.6f * F * y, tz)
                                 + 0.25f * noise3 (2.03f * F * x + 17.1f, 2.03f * 1.6f * F * y + 3.7f, 1.7f * tz))
                                / 0.75f;
                float psi = (v - 0.5f) * 3.2f + phi;
                // y grows downwards, so -pi/2 is straight up: brightness bends the curling strands
                // upwards.
                if (curl)
                    psi += (-0.5f * kPi - psi) * 0.55f * bright;
                if (k > 0)
                {
                    x += 4.0f * std::cos (psi);
                    y += 4.0f * std::sin (psi);
                }
                // From here on the shift applies to the rest of the strand. It is added to the
                // stored points but not to x, so the path through the noise stays undisturbed.
                if (k == tearAt)
                    shift = tear (y, h);
                points.push_back ({ x + shift, y });
            }

            strand.torn = std::abs (shift) > 4.0f;
            strands.push_back (strand);
        }
    }
}

void Scene::buildFloor (float w, float h)
{
    floorLines.resize (24);

    // When q passes a whole number, f falls back to 0 and Q grows by one. Line i + 1 then stands
    // where line i was and has the same id, so the terrain rolls on without a jump.
    const float q = 0.6f * time;
    const float Qf = std::floor (q);
    const int Q = floorInt (q);
    const float f = q - Qf;

    for (int i = 0; i < 24; ++i)
    {
        auto& line = floorLines[(size_t) i];
        line.resize (64);

        const float t = (f + (float) i) / 24.0f;
        // Squaring t bunches the lines near the horizon, and the extra 30 pixels carry the nearest
        // one past the bottom edge.
        const float y0 = horizon + (h - horizon + 30.0f) * t * t;
        const float A = (0.55f * t + 0.05f) * (h - horizon);
        const float S = 1.6f * t + 0.9f;
        const int id = i - Q;
        const float r = 0.3f * (float) id;
        const float d = tear (y0, h);

        for (int p = 0; p < 64; ++p)
        {
            const float u = (float) p / 63.0f;
            const float x = 0.5f * w + (u - 0.5f) * w * S;
            const float e = std::min (std::abs (2.0f * x / w - 1.0f), 1.0f);
            const float ridge = std::pow (floorFbm (4.0f * u, r) / 0.875f, 1.6f) * (1.5f * std::pow (e, 1.8f) + 0.06f);
            // Puffs 0 to 7 raise bumps from the centre to the left edge, 8 to 15 from the centre
            // to the right. At e = 0.4375 on the left z is 3, the top of puff 3's bump; on the
            // right it is 11.
            const float z = 8.0f * e + (x < 0.5f * w ? 0.0f : 8.0f) - 0.5f;
            const int b = juce::jlimit (0, 15, (int) std::round (z));
            const float dz = z - (float) b;
            const float bump = std::exp (-5.0f * dz * dz);
            const float jit = hash3 (b, id, 41) * 0.6f + 0.4f;
            line[(size_t) p] = { x + d, y0 - (jit * (0.8f * e + 0.2f) * bump * 0.5f * puffLevel[b] + ridge) * A };
        }
    }
}
} // namespace oruk::anima
