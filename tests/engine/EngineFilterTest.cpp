// The glass and CELOSIA stages heard on one steady sine voice: each filter type, the glass's
// LIGHT and LOW CUT, and voices whose both halves are off.
#include "EngineHarness.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using namespace testsignals;

namespace
{
constexpr double kRate = 48000.0;

/** ORGANO at FORM 0: a sine at the note (with a faint octave), steady after the attack. */
Values sineVoice()
{
    auto v = dryValues();
    v[pid::model] = 1.0f;
    v[pid::form] = 0.0f;
    v[pid::voices] = 1.0f;
    v[pid::breath] = 0.0f;
    v[pid::motion] = 0.0f;
    v[pid::drift] = 0.0f;
    v[pid::glassOn] = 0.0f;
    v[pid::attack] = 0.005f;
    v[pid::sustain] = 1.0f;
    v[pid::output] = -6.0f;
    v[pid::celosiaEnv] = 0.0f; // no filter envelope
    v[pid::celosiaKey] = 0.0f; // no key tracking: the cutoff is the knob
    return v;
}

double levelDb (const Values& values, int note)
{
    Harness h (kRate);
    const auto out = h.run (values, (int) (1.0 * kRate), { { 0, on (note, 127) } });
    return 20.0 * std::log10 (rms (out, (size_t) (0.5 * kRate)) + 1e-12);
}
} // namespace

TEST (EngineFilter, CelosiaTypesShapeASine)
{
    const double reference = levelDb (sineVoice(), 69);
    struct Case
    {
        const char* name;
        int type;
        float cutoff;
        double lo, hi;
    };
    const Case cases[] = {
        { "LOW 24 two octaves below", 0, 110.0f, -60.0, -40.0 },
        { "LOW 12 two octaves below", 1, 110.0f, -30.0, -20.0 },
        { "LOW 24 far above", 0, 15000.0f, -0.5, 0.5 },
        { "HIGH two octaves below", 3, 110.0f, -1.0, 0.0 }, // Q 0.5: 16/17 at four times the cutoff
        { "HIGH two octaves above", 3, 1760.0f, -30.0, -20.0 },
        { "BAND on the note", 2, 440.0f, 2.0, 3.5 },      // 1.4 at the centre: +2.9 dB
        { "NOTCH on the note", 4, 440.0f, -40.0, -18.0 }, // only the faint octave is left
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto values = sineVoice();
        values[pid::celosiaOn] = 1.0f;
        values[pid::celosiaType] = (float) c.type;
        values[pid::celosiaCutoff] = c.cutoff;
        values[pid::celosiaRes] = 0.0f;
        const double change = levelDb (values, 69) - reference;
        EXPECT_GE (change, c.lo);
        EXPECT_LE (change, c.hi);
    }
}

TEST (EngineFilter, GlassLightAndLowCut)
{
    const double reference = levelDb (sineVoice(), 45); // 110 Hz
    struct Case
    {
        const char* name;
        float depth, light, lowCut;
        double lo, hi;
    };
    const Case cases[] = {
        { "DEPTH 0 and wide open", 0.0f, 18000.0f, 20.0f, -0.5, 0.5 },
        { "LOW CUT above the note", 0.0f, 18000.0f, 600.0f, -35.0, -22.0 },
        { "LIGHT below the note", 0.0f, 300.0f, 20.0f, -1.0, 1.0 }, // 110 Hz passes a 300 Hz low-pass
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto values = sineVoice();
        values[pid::glassOn] = 1.0f;
        values[pid::depth] = c.depth;
        values[pid::light] = c.light;
        values[pid::bloom] = 0.0f; // no bloom
        values[pid::lowCut] = c.lowCut;
        const double change = levelDb (values, 45) - reference;
        EXPECT_GE (change, c.lo);
        EXPECT_LE (change, c.hi);
    }
}

TEST (EngineFilter, AVoiceWithBothHalvesOffStillRunsItsEnvelope)
{
    Harness h (kRate);
    auto values = sineVoice();
    values[pid::luzOn] = 0.0f; // LUZ off, and no sample for LA VOZ
    values[pid::release] = 0.1f;
    const auto out = h.run (values, (int) (0.3 * kRate), { { 0, on (60) }, { (int) (0.1 * kRate), off (60) } });
    EXPECT_EQ (peak (out), 0.0);
    EXPECT_EQ (h.engine->activeVoices.load(), 0);
}
