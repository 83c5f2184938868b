// Silence that costs nothing: once the voices are gone and every tail has fallen below the floor,
// the engine sets the tails to zero and skips the chain and the reverb. Skipping must leave them as
// rendering silence would, bit for bit; whole renders move by no more than the floor.
#include "EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace
{
using namespace enginetest;

struct Stage
{
    Values values;
    double seconds;
    std::vector<int> notesOn, notesOff; // at the stage's start
};

struct Render
{
    std::vector<float> left, right;
    std::vector<float> meters;
    int64_t skipped = 0;
};

Render render (const std::vector<Stage>& stages, bool skip, float floor, double rate = 48000.0, int block = 128)
{
    const juce::ScopedNoDenormals noDenormals; // as the processor renders
    Harness h (rate, block);
    h.engine->skipSilence = skip;
    h.engine->setQuietFloor (floor);
    Render out;
    for (const auto& stage : stages)
    {
        std::vector<Event> events;
        for (int note : stage.notesOff)
            events.push_back ({ h.at (0.0), off (note) });
        for (int note : stage.notesOn)
            events.push_back ({ h.at (0.0), on (note, 100) });
        std::vector<float> right;
        const auto left = h.run (stage.values, (int) (stage.seconds * rate), events, &right);
        out.left.insert (out.left.end(), left.begin(), left.end());
        out.right.insert (out.right.end(), right.begin(), right.end());
        for (const auto& m : h.engine->meters)
            out.meters.push_back (m.load());
    }
    out.skipped = h.engine->skippedSamples;
    return out;
}

Values everythingOn()
{
    Values v = defaults();
    for (int on : { pid::eolicaOn, pid::cortejoOn, pid::ascensionOn, pid::peregrinoOn, pid::mantoOn, pid::susurroOn,
                    pid::campanarioOn, pid::respiroOn, pid::bocaOn, pid::veladoraOn, pid::celosiaOn })
        v[(size_t) on] = 1.0f;
    v[pid::attack] = 0.05f;
    v[pid::release] = 0.1f;
    return v;
}

double largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    double worst = 0.0;
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        worst = std::max (worst, (double) std::abs (a[i] - b[i]));
    return worst;
}
} // namespace

namespace
{
using oruk::SpaceReverb;
using oruk::quarin::Claustro;

/** Two copies of one chain or reverb, both silenced by flush(): one renders chunks of zeros in full,
    the other skips them; then both hear the same sound. */
template <typename Thing, typename Full, typename Skip, typename Loud>
void expectSkipLikeFull (Thing& a, Full full, Skip skip, Loud loud, int silentChunks)
{
    a.flush();
    Thing b = a;
    std::vector<float> l (128), r (128), bl (128), br (128);
    for (int k = 0; k < silentChunks; ++k)
    {
        const int n = 37 + (k * 29) % 92; // chunk lengths of every phase against the 16- and 32-sample ticks
        std::fill (l.begin(), l.end(), 0.0f);
        std::fill (r.begin(), r.end(), 0.0f);
        full (a, l.data(), r.data(), n, k);
        skip (b, n, k);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (l[(size_t) i] == 0.0f && r[(size_t) i] == 0.0f) << "silence in, silence out: chunk " << k;
    }
    if constexpr (std::is_same_v<Thing, Claustro>)
        b.wake();
    for (int k = 0; k < 400; ++k)
    {
        const int n = 64;
        loud (l.data(), r.data(), n, k);
        bl = l;
        br = r;
        full (a, l.data(), r.data(), n, k == 0 ? -1 : 100000 + k); // a note on at the first loud chunk
        full (b, bl.data(), br.data(), n, k == 0 ? -1 : 100000 + k);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (std::memcmp (&l[(size_t) i], &bl[(size_t) i], sizeof (float)) == 0
                         && std::memcmp (&r[(size_t) i], &br[(size_t) i], sizeof (float)) == 0)
                << "after the silence, chunk " << k << " sample " << i << ": " << l[(size_t) i] << " against " << bl[(size_t) i];
    }
}

void noiseChunk (float* l, float* r, int n, int k)
{
    std::uint32_t seed = 977u + (std::uint32_t) k;
    for (int i = 0; i < n; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        l[i] = 0.3f * ((float) (seed >> 8) / 8388608.0f - 1.0f);
        r[i] = 0.5f * l[i];
    }
}
} // namespace

// Skipping a chunk of silence leaves every module as rendering it would: the chain's output after
// the silence (echoes, grains, bells, the veil's frames, the breath and the flicker, the random
// draws they share) and its meters are the same bit for bit, for every module on and for a few
// switched off during the silence.
TEST (SilenceSkip, TheChainSkipsSilenceAsItWouldRenderIt)
{
    for (int variant = 0; variant < 3; ++variant)
    {
        SCOPED_TRACE (variant);
        Claustro chain;
        chain.prepare (48000.0);
        Values v = everythingOn();
        if (variant == 2)
            v[pid::campanarioOn] = v[pid::mantoOn] = 0.0f; // switched on during the silence
        Values later = everythingOn();
        if (variant == 1)
        {
            later[pid::susurroOn] = 0.0f;
            later[pid::peregrinoOn] = 0.0f;
            later[pid::respiroOn] = 0.0f;
            later[pid::cortejoMix] = 0.1f;
        }
        Claustro::Hearing hearing;
        hearing.bpm = 97.0;
        // Sound first, so glides and phases are on their way, then silence until every tail is
        // within the floor (the echo's long rings hold the most).
        std::vector<float> l (64), r (64);
        for (int k = 0; k < 300; ++k)
        {
            noiseChunk (l.data(), r.data(), 64, k);
            chain.process (v, l.data(), r.data(), 64, hearing);
        }
        int waited = 0;
        for (; waited < 48000 * 60 && ! (waited % 4800 == 0 && chain.isQuiet()); waited += 64)
        {
            std::fill (l.begin(), l.end(), 0.0f);
            std::fill (r.begin(), r.end(), 0.0f);
            chain.process (v, l.data(), r.data(), 64, hearing);
        }
        ASSERT_LT (waited, 48000 * 60) << "the tails never fell below the floor";
        const auto valuesOf = [&] (int k) -> const Values& { return k > 200 ? later : v; };
        expectSkipLikeFull (
            chain,
            [&] (Claustro& c, float* cl, float* cr, int n, int k) {
                const bool loud = k < 0 || k >= 100000;
                Claustro::Hearing h = hearing;
                h.onsets = k < 0 ? 1 : 0;
                h.lowest = 48;
                h.velocity = 0.7f;
                h.levels[0] = h.levels[7] = loud ? 0.8f : 0.0f;
                c.process (loud ? later : valuesOf (k), cl, cr, n, h);
            },
            [&] (Claustro& c, int n, int k) { c.skip (valuesOf (k), n, hearing); },
            noiseChunk, 1500);
    }
}

// The same for the reverb, every space type: silence skipped, then sound.
TEST (SilenceSkip, TheReverbSkipsSilenceAsItWouldRenderIt)
{
    for (int type = 0; type < 6; ++type)
    {
        SCOPED_TRACE (type);
        SpaceReverb space;
        space.prepare (48000.0);
        SpaceReverb::Params params { type, 0.8f, 4.0f, 20.0f };
        std::vector<float> l (64), r (64), wl (64), wr (64);
        for (int k = 0; k < 200; ++k)
        {
            noiseChunk (l.data(), r.data(), 64, k);
            space.process (l.data(), r.data(), wl.data(), wr.data(), 64, params);
        }
        params.size = 0.3f; // the size glides on through the silence
        expectSkipLikeFull (
            space,
            [&] (SpaceReverb& s, float* cl, float* cr, int n, int) {
                std::vector<float> in (cl, cl + n), inR (cr, cr + n);
                std::fill (cl, cl + n, 0.0f);
                std::fill (cr, cr + n, 0.0f);
                s.process (in.data(), inR.data(), cl, cr, n, params);
            },
            [&] (SpaceReverb& s, int n, int) { s.skip (n, params); }, noiseChunk, 2000);
    }
}

// Whole renders: a chord, its release, a long silence and notes again. With the skip allowed the
// engine skips most of the silence; its output moves by no more than the floor.
TEST (SilenceSkip, WithTheDefaultFloorTheOutputMovesByNoMoreThanTheFloor)
{
    for (int spaceType : { 0, 4 })
    {
        SCOPED_TRACE (spaceType);
        Values v = everythingOn();
        v[pid::spaceType] = (float) spaceType;
        v[pid::spaceDecay] = 3.0f;
        v[pid::mantoBlur] = 0.5f;
        const std::vector<Stage> stages {
            { v, 0.5, { 48, 60, 64, 67 }, {} },
            { v, 60.0, {}, { 48, 60, 64, 67 } },
            { v, 2.0, { 50, 57 }, {} },
        };
        const auto full = render (stages, false, 1.0e-8f);
        const auto skipped = render (stages, true, 1.0e-8f);
        EXPECT_GT (skipped.skipped, (int64_t) (4.0 * 48000.0)) << "the skip never started";
        EXPECT_LE (largestDifference (full.left, skipped.left), 1.0e-7);
        EXPECT_LE (largestDifference (full.right, skipped.right), 1.0e-7);
        ASSERT_EQ (full.meters.size(), skipped.meters.size());
        EXPECT_LE (largestDifference (full.meters, skipped.meters), 1.0e-7);
    }
}

// A voice that is still sounding, however quietly, keeps the engine rendering in full.
TEST (SilenceSkip, NothingIsSkippedWhileAVoiceSounds)
{
    Values v = everythingOn();
    v[pid::release] = 30.0f;
    const std::vector<Stage> stages { { v, 0.3, { 60 }, {} }, { v, 6.0, {}, { 60 } } };
    EXPECT_EQ (render (stages, true, 1.0e-8f).skipped, 0);
}
