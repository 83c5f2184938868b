// Voices rendered side by side in lanes give the very samples and states of the same voices rendered
// one after another: more voices than one group holds, voices that end inside a chunk (a release, a
// steal handing over to a waiting note), a voice that is silent from the start, and chunks longer
// than a group takes; on every instruction set the processor offers.
#include "EngineHarness.h"
#include "model/ParamIndex.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace enginetest;
using Engine = oruk::quarin::Engine;

constexpr int kVoices = 21; // more than one group of lanes

struct Rig
{
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<Engine::Voice> voices = std::vector<Engine::Voice> (kVoices);

    Rig (const Values& values)
    {
        engine->prepare (48000.0, 512);
        for (int k = 0; k < kVoices; ++k)
            if (k != 5) // one slot stays silent
                engine->startVoice (voices[(size_t) k], values, 36 + 3 * k, 0.3f + 0.03f * (float) k);
    }

    /** Sets some voices toward their end: a fast release and a steal with a waiting note. */
    void endSome()
    {
        for (int k : { 2, 9, 17 })
            voices[(size_t) k].envStage = 2;
        for (int k : { 3, 12, 20 })
        {
            voices[(size_t) k].stealCountdown = 40 + 7 * k;
            voices[(size_t) k].pendingNote = 90 - k;
            voices[(size_t) k].pendingVelocity = 0.7f;
        }
    }
};

TEST (VoiceGroup, LanesPlayWhatOneVoiceAfterAnotherPlays)
{
    struct Case
    {
        const char* name;
        int model, celosiaType;
        bool glass, celosia;
    };
    const Case cases[] = {
        { "CORO, glass, LOW 24", 0, 0, true, true },
        { "ORGANO, glass, high-pass", 1, 3, true, true },
        { "CRISTAL, notch, no glass", 2, 4, false, true },
        { "ALIENTO, glass only", 3, 0, true, false },
        { "HALO, band-pass", 4, 2, true, true },
    };
    for (const int64_t target : hwy::SupportedAndGeneratedTargets())
        for (const auto& c : cases)
        {
            SCOPED_TRACE (hwy::TargetName (target));
            SCOPED_TRACE (c.name);
            hwy::SetSupportedTargetsForTest (target);
            auto values = defaults();
            values[pid::model] = (float) c.model;
            values[pid::voices] = 8.0f;
            values[pid::release] = 0.02f;
            values[pid::attack] = 0.01f;
            values[pid::glassOn] = c.glass ? 1.0f : 0.0f;
            values[pid::celosiaOn] = c.celosia ? 1.0f : 0.0f;
            values[pid::celosiaType] = (float) c.celosiaType;
            values[pid::celosiaRes] = 0.6f;
            values[pid::celosiaEnv] = 0.7f;

            Rig lanes (values), single (values);
            std::vector<Engine::Voice*> list;
            for (auto& v : lanes.voices)
                list.push_back (&v);

            // Chunks of several lengths, the last longer than a group takes.
            const int chunks[] = { 64, 256, 1, 31, 200, 256, 97, 256, 256, 700 };
            int chunk = 0;
            for (const int n : chunks)
            {
                SCOPED_TRACE ("chunk " + std::to_string (chunk));
                if (chunk == 2)
                {
                    lanes.endSome();
                    single.endSome();
                }
                std::vector<float> l1 ((size_t) n, 0.0f), r1 ((size_t) n, 0.0f), l2 ((size_t) n, 0.0f), r2 ((size_t) n, 0.0f);
                lanes.engine->renderVoiceGroup (list.data(), kVoices, values, n, l1.data(), r1.data());
                for (auto& v : single.voices)
                    single.engine->renderVoice (v, values, n, l2.data(), r2.data());
                ASSERT_EQ (std::memcmp (l1.data(), l2.data(), l1.size() * sizeof (float)), 0);
                ASSERT_EQ (std::memcmp (r1.data(), r2.data(), r1.size() * sizeof (float)), 0);
                ASSERT_EQ (lanes.engine->rng, single.engine->rng);
                for (int k = 0; k < kVoices; ++k)
                {
                    const auto& a = lanes.voices[(size_t) k];
                    const auto& b = single.voices[(size_t) k];
                    SCOPED_TRACE ("voice " + std::to_string (k));
                    ASSERT_EQ (a.active, b.active);
                    ASSERT_EQ (a.note, b.note);
                    ASSERT_EQ (a.envLevel, b.envLevel);
                    ASSERT_EQ (a.energy[0], b.energy[0]);
                    ASSERT_EQ (a.lowCutRight.s1, b.lowCutRight.s1);
                    ASSERT_EQ (a.celosiaLeft[1].s2, b.celosiaLeft[1].s2);
                    ASSERT_EQ (a.glassRight[2].s2, b.glassRight[2].s2);
                }
                ++chunk;
            }
            // The performance did what it was set up to do.
            EXPECT_FALSE (lanes.voices[2].active);
            EXPECT_TRUE (lanes.voices[3].active);
            EXPECT_EQ (lanes.voices[3].note, 87);
        }
    hwy::SetSupportedTargetsForTest (0);
}

} // namespace
