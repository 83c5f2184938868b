// The engine's voice path held against a plain, uncached rendering of the same rules: every model,
// unison count, FORM, the glass, every filter type, the envelope's release and a steal, and LA VOZ in
// all four modes. Same seeds, same random sequence, same samples.
#include "EngineHarness.h"
#include "PlainVoiceReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace enginetest;
using oruk::quarin::Engine;

namespace
{
constexpr double kRate = 48000.0;

std::unique_ptr<oruk::quarin::Sample> noiseSample (int frames, int channels)
{
    auto s = std::make_unique<oruk::quarin::Sample>();
    s->rate = 44100.0;
    s->audio.setSize (channels, frames);
    uint32_t x = 12345u;
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
        {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            s->audio.setSample (c, i, 0.3f * (float) std::sin (0.01 * i * (c + 1)) + 0.1f * ((float) (x >> 8) / 16777216.0f - 0.5f));
        }
    s->makeOverview();
    return s;
}

struct Case
{
    std::string name;
    Values values;
    int note = 60;
    float velocity = 0.8f;
    int chunks = 260;
    int releaseAt = 150; // chunk at which the key is let go
    int stealAt = -1;    // chunk at which a steal begins
    int changeAt = -1;   // chunk from which `later` replaces `values`
    Values later {};
};

void compare (const Case& cs, const oruk::quarin::Sample* sample, double rate = kRate)
{
    SCOPED_TRACE (cs.name);
    SCOPED_TRACE (rate);
    Engine e;
    e.prepare (rate, 64);
    e.sample.store (sample);
    {
        // One silent sub-block publishes the sample to the voices.
        juce::AudioBuffer<float> out (2, 1);
        juce::MidiBuffer midi;
        e.process (cs.values, out, nullptr, midi, {});
    }
    reviewref::Ref r;
    r.sr = rate;
    r.rng = e.rng;
    r.bend = e.bend;
    r.luzLevelNow = e.luzLevelNow;
    r.vozLevelNow = e.vozLevelNow;
    r.sample = sample;
    r.sampleClock = e.sampleClock;

    Engine::Voice ev, rv;
    e.startVoice (ev, cs.values, cs.note, cs.velocity);
    r.startVoice (rv, cs.values, cs.note, cs.velocity);
    ASSERT_EQ (e.rng, r.rng) << "after startVoice";

    float eL[64], eR[64], rL[64], rR[64];
    double loudest = 0.0;
    for (int chunk = 0; chunk < cs.chunks; ++chunk)
    {
        if (chunk == cs.releaseAt)
            for (auto* v : { &ev, &rv })
            {
                v->keyDown = false;
                v->released = true;
                v->envStage = 2;
            }
        if (chunk == cs.stealAt)
            for (auto* v : { &ev, &rv })
            {
                v->stealCountdown = std::max (1, (int) (0.02 * rate));
                v->pendingNote = cs.note + 7;
                v->pendingVelocity = 0.5f;
            }
        std::fill (eL, eL + 64, 0.0f);
        std::fill (eR, eR + 64, 0.0f);
        std::fill (rL, rL + 64, 0.0f);
        std::fill (rR, rR + 64, 0.0f);
        const Values& now = chunk >= cs.changeAt && cs.changeAt >= 0 ? cs.later : cs.values;
        e.renderVoice (ev, now, 64, eL, eR);
        r.renderVoice (rv, now, 64, rL, rR);
        ASSERT_EQ (e.rng, r.rng) << "random sequence parts at chunk " << chunk;
        ASSERT_EQ (ev.active, rv.active) << "chunk " << chunk;
        ASSERT_EQ (ev.noise, rv.noise) << "chunk " << chunk;
        for (int i = 0; i < 64; ++i)
        {
            const double dl = std::abs ((double) eL[i] - rL[i]), dr = std::abs ((double) eR[i] - rR[i]);
            const double tol = 1e-6 + 1e-4 * (std::abs (rL[i]) + std::abs (rR[i]));
            loudest = std::max (loudest, (double) std::abs (rL[i]) + std::abs (rR[i]));
            ASSERT_LE (dl, tol) << "left at chunk " << chunk << " sample " << i << ": " << eL[i] << " vs " << rL[i];
            ASSERT_LE (dr, tol) << "right at chunk " << chunk << " sample " << i << ": " << eR[i] << " vs " << rR[i];
        }
        ASSERT_NEAR (ev.envLevel, rv.envLevel, 1e-6f);
        ASSERT_NEAR (ev.energy[0], rv.energy[0], 1e-5f + 1e-3f * rv.energy[0]);
        ASSERT_NEAR (ev.energy[1], rv.energy[1], 1e-5f + 1e-3f * rv.energy[1]);
        if (! ev.active)
            break;
    }
    if (cs.releaseAt < cs.chunks)
    {
        EXPECT_FALSE (ev.active) << "the release must end within the run";
    }
    EXPECT_GT (loudest, 1e-4) << "the case must make a sound";
}

Values base()
{
    auto v = dryValues();
    v[pid::vozOn] = 0.0f;   // LA VOZ off unless a case turns it on
    v[pid::attack] = 0.02f; // quick attack
    v[pid::release] = 0.1f; // short release, so the voice ends within the run
    return v;
}
} // namespace

TEST (PlainVoiceReference, EveryModelMatchesThePlainRendering)
{
    std::vector<Case> cases;
    for (int model = 0; model <= 5; ++model)
        for (float voices : { 1.0f, 2.0f, 5.0f, 8.0f })
            for (float form : { 0.0f, 0.4f, 1.0f })
            {
                Case c;
                c.name = "model " + std::to_string (model) + " voices " + std::to_string ((int) voices) + " form "
                         + std::to_string (form);
                c.values = base();
                c.values[pid::model] = (float) model;
                c.values[pid::voices] = voices;
                c.values[pid::form] = form;
                c.values[pid::breath] = 0.6f;
                c.values[pid::motion] = 0.9f;
                c.values[pid::drift] = 1.0f;
                c.values[pid::spread] = 30.0f;
                c.note = 36 + 7 * model + (int) voices;
                cases.push_back (c);
            }
    for (auto& c : cases)
        compare (c, nullptr);
}

TEST (PlainVoiceReference, FiltersStealsAndExtremesMatchThePlainRendering)
{
    std::vector<Case> cases;
    for (int type = 0; type <= 4; ++type)
    {
        Case c;
        c.name = "celosia type " + std::to_string (type);
        c.values = base();
        c.values[pid::celosiaOn] = 1.0f;
        c.values[pid::celosiaType] = (float) type;
        c.values[pid::celosiaRes] = 0.8f;
        c.values[pid::celosiaEnv] = 0.7f;
        c.values[pid::celosiaAttack] = 0.05f;
        c.values[pid::celosiaRelease] = 0.2f;
        cases.push_back (c);
    }
    {
        Case c;
        c.name = "glass off";
        c.values = base();
        c.values[pid::glassOn] = 0.0f;
        cases.push_back (c);
    }
    {
        Case c;
        c.name = "steal";
        c.values = base();
        c.stealAt = 40;
        c.releaseAt = 120;
        cases.push_back (c);
    }
    {
        Case c;
        c.name = "high note";
        c.values = base();
        c.values[pid::octave] = 2.0f;
        c.note = 110;
        c.values[pid::model] = 0.0f;
        cases.push_back (c);
        c.values[pid::model] = 1.0f;
        c.name = "high organ";
        cases.push_back (c);
        c.values[pid::model] = 2.0f;
        c.name = "high glass";
        cases.push_back (c);
        c.values[pid::model] = 4.0f;
        c.name = "high halo";
        cases.push_back (c);
        c.values[pid::model] = 0.0f;
        c.note = 127;
        c.name = "coro above the rate";
        cases.push_back (c);
    }
    {
        Case c;
        c.name = "low note";
        c.values = base();
        c.values[pid::octave] = -2.0f;
        c.note = 5;
        for (int m = 0; m < 5; ++m)
        {
            c.values[pid::model] = (float) m;
            c.name = "low model " + std::to_string (m);
            cases.push_back (c);
        }
    }
    for (int from = 0; from < 5; ++from)
    {
        // The model and the unison count changed during the note: the states carry over.
        Case c;
        c.name = "model " + std::to_string (from) + " then " + std::to_string ((from + 2) % 5);
        c.values = base();
        c.values[pid::model] = (float) from;
        c.values[pid::voices] = 2.0f;
        c.later = c.values;
        c.later[pid::model] = (float) ((from + 2) % 5);
        c.later[pid::voices] = 7.0f;
        c.later[pid::form] = 0.8f;
        c.changeAt = 60;
        cases.push_back (c);
    }
    {
        // CORO's vowel moves during the note with FORM, then with the key (OCTAVE), each alone.
        Case c;
        c.values = base();
        c.values[pid::model] = 0.0f;
        c.values[pid::voices] = 3.0f;
        c.values[pid::form] = 0.3f;
        c.later = c.values;
        c.later[pid::form] = 0.7f;
        c.changeAt = 40;
        c.name = "coro, form moved";
        cases.push_back (c);
        c.later = c.values;
        c.later[pid::octave] = 1.0f;
        c.name = "coro, octave moved";
        cases.push_back (c);
    }
    for (auto& c : cases)
        compare (c, nullptr);
}

TEST (PlainVoiceReference, LaVozMatchesThePlainRendering)
{
    const auto stereo = noiseSample (30000, 2);
    const auto mono = noiseSample (20000, 1);
    std::vector<Case> cases;
    for (int mode = 0; mode <= 3; ++mode)
        for (float xfade : { 0.0f, 0.3f })
            for (float start : { 0.0f, 0.3f })
            {
                Case c;
                c.name = "voz mode " + std::to_string (mode) + " xfade " + std::to_string (xfade) + " start "
                         + std::to_string (start);
                c.values = base();
                c.values[pid::luzOn] = 0.0f;
                c.values[pid::vozOn] = 1.0f;
                c.values[pid::vozMode] = (float) mode;
                c.values[pid::xfade] = xfade;
                c.values[pid::start] = start;
                c.values[pid::length] = 0.2f;
                c.values[pid::grain] = 30.0f;
                c.values[pid::smear] = 0.6f;
                c.values[pid::density] = 0.8f;
                c.values[pid::scan] = 0.5f;
                c.note = 64;
                c.chunks = 480;
                c.releaseAt = 380;
                cases.push_back (c);
            }
    for (auto& c : cases)
        compare (c, stereo.get());
    for (int mode = 0; mode <= 3; ++mode)
    {
        Case c;
        c.name = "mono voz mode " + std::to_string (mode);
        c.values = base();
        c.values[pid::vozMode] = (float) mode;
        c.values[pid::vozOn] = 1.0f;
        c.values[pid::length] = 0.5f;
        c.values[pid::xfade] = 0.4f;
        c.values[pid::start] = 0.6f;
        cases.push_back (c);
        compare (c, mono.get());
    }
}

TEST (PlainVoiceReference, OtherRatesMatchThePlainRendering)
{
    const auto stereo = noiseSample (30000, 2);
    for (double rate : { 22050.0, 44100.0, 96000.0 })
        for (int model = 0; model <= 4; ++model)
        {
            Case c;
            c.name = "model " + std::to_string (model);
            c.values = base();
            c.values[pid::model] = (float) model;
            c.values[pid::vozOn] = 1.0f;
            c.values[pid::vozMode] = (float) (model % 4);
            c.values[pid::celosiaOn] = 1.0f;
            c.values[pid::celosiaType] = (float) model;
            c.stealAt = 30;
            c.releaseAt = 120;
            c.chunks = 400;
            compare (c, stereo.get(), rate);
            c.name += " top note";
            c.note = 127;
            c.values[pid::octave] = 2.0f;
            c.stealAt = -1;
            compare (c, stereo.get(), rate);
        }
}
