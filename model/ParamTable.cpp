/*
 * Builds the table that describes every parameter and converts values between plain units and 0..1
 * positions. The row number ties everything together: buildTable, partOf, the LFO targets and the
 * pid enum all use the same numbers, so a row cannot move in one place alone. The table is filled
 * once and then only read through getParamSpec. Both conversions and nudge bend the travel with
 * the power from skewPower, which puts a parameter's centre value at half travel.
 */
#include "model/ParamTable.h"
#include "model/Lfo.h"

#include <initializer_list>
#include <math.h>
#include <vector>

namespace oruk::quarin
{
namespace
{

// JUCE's plain const char* constructor expects ASCII, so text with accents has to come through
// here to be decoded as UTF-8.
juce::String utf8 (const char* text)
{
    return text == nullptr ? juce::String() : juce::String (juce::CharPointer_UTF8 (text));
}

// A continuous parameter. The centre is the plain value at half travel and counts only when
// strictly between min and max; with a range of 0 to 1, passing 0 therefore means a straight line.
ParamSpec real (const juce::String& id, const juce::String& name, float min, float max, float def,
                const char* unit, float centre)
{
    ParamSpec s;
    s.id = id;
    s.name = name;
    s.unit = unit == nullptr ? juce::String() : juce::String (unit);
    s.kind = 0;
    s.min = min;
    s.max = max;
    s.def = def;
    s.centre = centre;
    return s;
}

// Whole-number values held as floats. The conversions leave this kind linear whatever its centre,
// so the steps stay evenly spaced.
ParamSpec integer (const juce::String& id, const juce::String& name, int min, int max, int def,
                   const char* unit)
{
    ParamSpec s;
    s.id = id;
    s.name = name;
    s.unit = unit == nullptr ? juce::String() : juce::String (unit);
    s.kind = 1;
    s.min = (float) min;
    s.max = (float) max;
    s.def = (float) def;
    s.centre = 0.0f;
    return s;
}

ParamSpec toggle (const juce::String& id, const juce::String& name, float def)
{
    ParamSpec s;
    s.id = id;
    s.name = name;
    s.kind = 2;
    s.min = 0.0f;
    s.max = 1.0f;
    s.def = def;
    return s;
}

// The plain value is the position in the list, so five names give a range of 0 to 4. At least two
// names are needed: with one, max would equal min and unitPosition would divide by zero.
ParamSpec choice (const juce::String& id, const juce::String& name, const juce::StringArray& names, int def)
{
    ParamSpec s;
    s.id = id;
    s.name = name;
    s.kind = 3;
    s.choices = names;
    s.min = 0.0f;
    s.max = (float) (names.size() - 1);
    s.def = (float) def;
    return s;
}

juce::StringArray list (std::initializer_list<const char*> items)
{
    juce::StringArray a;
    for (auto* item : items)
        a.add (utf8 (item));
    return a;
}

void buildTable (std::vector<ParamSpec>& t)
{
    // Every row exists before it is filled, so the assignments below could run in another order,
    // but each number must match its place in the pid list. A row without an assignment would keep
    // an empty id.
    t.assign ((size_t) kNumParams, ParamSpec());
    auto at = [&t] (int index) -> ParamSpec& { return t[(size_t) index]; };

    // LA LUZ
    at (0) = toggle ("luzOn", "LUZ", 1.0f);
    at (1) = choice ("model", "MODEL", list ({ "CORO", "ÓRGANO", "CRISTAL", "ALIENTO", "HALO" }), 0);
    at (2) = real ("form", "FORM", 0.0f, 1.0f, 0.25f, nullptr, 0.0f);
    at (3) = integer ("voices", "VOICES", 1, 8, 5, nullptr);
    at (4) = real ("spread", "SPREAD", 0.0f, 40.0f, 9.0f, "ct", 10.0f);
    at (5) = real ("breath", "BREATH", 0.0f, 1.0f, 0.25f, nullptr, 0.0f);
    at (6) = real ("motion", "MOTION", 0.0f, 1.0f, 0.35f, nullptr, 0.0f);
    at (7) = integer ("octave", "OCTAVE", -2, 2, 0, "oct");

    // LA VOZ
    at (8) = toggle ("vozOn", "VOZ", 1.0f);
    at (9) = choice ("vozMode", "MODE", list ({ "LOOP", "STRETCH", "FREEZE", "SMEAR" }), 1);
    at (10) = real ("start", "START", 0.0f, 1.0f, 0.1f, nullptr, 0.0f);
    at (11) = real ("length", "LENGTH", 0.02f, 1.0f, 0.6f, nullptr, 0.0f);
    at (12) = real ("scan", "SCAN", 0.0f, 1.0f, 0.12f, nullptr, 0.15f);
    at (13) = real ("grain", "GRAIN", 20.0f, 1000.0f, 180.0f, "ms", 160.0f);
    at (14) = real ("smear", "SMEAR", 0.0f, 1.0f, 0.2f, nullptr, 0.0f);
    at (15) = real ("density", "DENSITY", 0.0f, 1.0f, 0.55f, nullptr, 0.0f);
    at (16) = real ("xfade", "XFADE", 0.0f, 0.5f, 0.25f, nullptr, 0.0f);
    at (17) = integer ("root", "ROOT", 24, 96, 60, "note");
    at (18) = real ("vozTune", "TUNE", -24.0f, 24.0f, 0.0f, "st", 0.0f);

    // EL VIDRIO
    at (19) = toggle ("glassOn", "VIDRIO", 1.0f);
    at (20) = real ("tint", "TINT", 200.0f, 4000.0f, 900.0f, "Hz", 900.0f);
    at (21) = real ("depth", "DEPTH", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    at (22) = real ("light", "LIGHT", 300.0f, 18000.0f, 5200.0f, "Hz", 3000.0f);
    at (23) = real ("bloom", "BLOOM", 0.0f, 1.0f, 0.35f, nullptr, 0.0f);
    at (24) = real ("lowCut", "LOW CUT", 20.0f, 600.0f, 60.0f, "Hz", 120.0f);

    // EL ALIENTO
    at (25) = real ("attack", "ATTACK", 0.005f, 20.0f, 1.6f, "s", 1.5f);
    at (26) = real ("decay", "DECAY", 0.05f, 20.0f, 3.0f, "s", 2.5f);
    at (27) = real ("sustain", "SUSTAIN", 0.0f, 1.0f, 0.85f, nullptr, 0.0f);
    at (28) = real ("release", "RELEASE", 0.05f, 30.0f, 4.5f, "s", 4.0f);
    at (29) = real ("velocity", "VELOCITY", 0.0f, 1.0f, 0.4f, nullptr, 0.0f);
    at (30) = real ("drift", "DRIFT", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    at (31) = real ("width", "WIDTH", 0.0f, 1.0f, 0.7f, nullptr, 0.0f);

    // EL ESPACIO
    at (32) = toggle ("spaceOn", "ESPACIO", 1.0f);
    at (33) = choice ("spaceType", "SPACE TYPE",
                      list ({ "HALL", "ROOM", "PLATE", "SPRING", "SHIMMER", "CLOUD" }), 5);
    at (34) = real ("spaceSize", "SPACE SIZE", 0.0f, 1.0f, 0.75f, nullptr, 0.0f);
    at (35) = real ("spaceDecay", "SPACE DECAY", 0.5f, 30.0f, 7.0f, "s", 5.0f);
    at (36) = real ("spacePre", "PRE-DELAY", 0.0f, 250.0f, 30.0f, "ms", 40.0f);
    at (37) = real ("spaceMix", "SPACE MIX", 0.0f, 1.0f, 0.4f, nullptr, 0.0f);

    // Mixer
    at (38) = real ("luzLevel", "LUZ LEVEL", 0.0f, 1.0f, 0.8f, nullptr, 0.0f);
    at (39) = real ("vozLevel", "VOZ LEVEL", 0.0f, 1.0f, 0.8f, nullptr, 0.0f);
    // The 0 passed as centre lies inside -24..12, so here it does bend the travel: 0 dB is at
    // 24/36 of the range, the power is about 1.71, and the default sits at half travel.
    at (40) = real ("output", "OUT", -24.0f, 12.0f, 0.0f, "dB", 0.0f);
    at (41) = toggle ("hold", "HOLD", 0.0f);

    // VAIVÉN, tempo, pad and mix lock
    at (42) = toggle ("vaivenOn", utf8 ("VAIVÉN"), 0.0f);
    at (43) = real ("vaivenPos", utf8 ("VAIVÉN POSITION"), 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    at (44) = choice ("vaivenRoute", "ROUTE",
                      list ({ "2 SHORES", "3 SHORES", "4 SHORES", "5 SHORES", "6 SHORES", "7 SHORES", "8 SHORES" }), 0);
    at (45) = toggle ("vaivenTide", "TIDE", 0.0f);
    // These rates are numbered differently from the LFO ones: choice 2 is one bar here and 1/8T
    // there, so getLfoRateBeats does not fit them.
    at (46) = choice ("vaivenTideRate", "TIDE RATE",
                      list ({ "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS", "32 BARS", "64 BARS" }), 6);
    at (47) = choice ("vaivenTideShape", "TIDE SHAPE", list ({ "SINE", "RAMP", "STEP", "HOLD" }), 0);
    at (48) = choice ("vaivenCrossing", "CROSSING",
                      list ({ "CUT", "1/16", "1/4", "1/2", "1 BAR", "2 BARS", "4 BARS", "8 BARS", "16 BARS" }), 5);
    at (49) = real ("tempo", "TEMPO", 40.0f, 240.0f, 80.0f, "BPM", 110.0f);
    at (50) = toggle ("vaivenPad", "PAD", 0.0f);
    at (51) = real ("vaivenPadX", "PAD X", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    at (52) = real ("vaivenPadY", "PAD Y", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    at (53) = toggle ("mixLock", "MIX LOCK", 0.0f);

    // The three LFOs share one layout.
    {
        // Defaults for LFO 1, 2 and 3 as positions in the lists below: DRIFT over 8 bars on FORM,
        // SINE over 4 bars on TINT, DRIFT over 16 bars on LIGHT.
        static const int waves[] = { 6, 0, 6 };
        static const int rates[] = { 10, 9, 11 };
        static const int targets[] = { 0, 9, 11 };
        // The order must match the case numbers in lfoValue, where 5 and everything after it are
        // the random waves.
        const auto waveNames = list ({ "SINE", "TRIANGLE", "SQUARE", "SAW", "RAMP", "RANDOM", "DRIFT" });
        // The order must match getLfoRateBeats: the first seven are fixed lengths in beats, with
        // "1/4" as one beat, and the last five are multiples of the bar.
        const auto rateNames = list ({ "1/32", "1/16", "1/8T", "1/8", "1/4T", "1/4", "1/2", "1 BAR", "2 BARS",
                                       "4 BARS", "8 BARS", "16 BARS" });
        const auto targetNames = getLfoTargetNames();

        for (int n = 1; n <= 3; ++n)
        {
            // Five rows per LFO, starting at 54, 59 and 64. The last one written is 68, just
            // before EÓLICA at 69, so another row or another LFO would shift everything after it.
            const int row = 54 + 5 * (n - 1);
            const juce::String digit (n);
            at (row) = toggle ("lfo" + digit + "On", "LFO " + digit, 0.0f);
            at (row + 1) = choice ("lfo" + digit + "Wave", "LFO " + digit + " WAVE", waveNames, waves[n - 1]);
            at (row + 2) = choice ("lfo" + digit + "Rate", "LFO " + digit + " RATE", rateNames, rates[n - 1]);
            at (row + 3) = choice ("lfo" + digit + "Target", "LFO " + digit + " TARGET", targetNames, targets[n - 1]);
            // A signed range with its centre at 0 comes out with a power of 1, so zero depth is at
            // half travel and both directions are equally long.
            at (row + 4) = real ("lfo" + digit + "Depth", "LFO " + digit + " DEPTH", -1.0f, 1.0f, 0.3f, "%", 0.0f);
        }
    }

    // EL CLAUSTRO
    at (69) = toggle ("eolicaOn", utf8 ("EÓLICA"), 0.0f);
    at (70) = real ("eolicaRing", "RING", 0.5f, 20.0f, 6.0f, "s", 5.0f);
    at (71) = real ("eolicaBright", "BRIGHT", 0.0f, 1.0f, 0.45f, nullptr, 0.0f);
    at (72) = real ("eolicaMix", utf8 ("EÓLICA MIX"), 0.0f, 1.0f, 0.35f, nullptr, 0.0f);
    at (73) = toggle ("cortejoOn", "CORTEJO", 0.0f);
    at (74) = real ("cortejoDepth", "CORTEJO DEPTH", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    at (75) = real ("cortejoRate", "CORTEJO RATE", 0.0f, 1.0f, 0.35f, nullptr, 0.0f);
    at (76) = real ("cortejoMix", "CORTEJO MIX", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    at (77) = toggle ("ascensionOn", utf8 ("ASCENSIÓN"), 0.0f);
    at (78) = real ("ascensionRise", "RISE", -1.0f, 1.0f, 0.35f, "%", 0.0f);
    at (79) = real ("ascensionHeight", "HEIGHT", 0.0f, 1.0f, 0.0f, nullptr, 0.0f);
    at (80) = real ("ascensionMix", utf8 ("ASCENSIÓN MIX"), 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    at (81) = toggle ("peregrinoOn", "PEREGRINO", 0.0f);
    // The order must match getEchoTimeBeats; the default, 3, is the dotted quarter of 1.5 beats.
    at (82) = choice ("peregrinoTime", "ECHO TIME",
                      list ({ "1/8", "1/8 .", "1/4", "1/4 .", "1/2", "1/2 .", "1 BAR", "2 BARS" }), 3);
    at (83) = real ("peregrinoFeedback", "FEEDBACK", 0.0f, 0.95f, 0.55f, nullptr, 0.0f);
    at (84) = real ("peregrinoWalk", "WALK", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    at (85) = real ("peregrinoMix", "ECHO MIX", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    at (86) = toggle ("mantoOn", "MANTO", 0.0f);
    at (87) = real ("mantoBlur", "BLUR", 0.1f, 12.0f, 2.5f, "s", 2.0f);
    at (88) = real ("mantoShimmer", "SHIMMER", 0.0f, 1.0f, 0.35f, nullptr, 0.0f);
    at (89) = real ("mantoMix", "MANTO MIX", 0.0f, 1.0f, 0.4f, nullptr, 0.0f);
    at (90) = toggle ("susurroOn", "SUSURRO", 0.0f);
    at (91) = real ("susurroDome", "DOME", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    at (92) = real ("susurroTurn", "TURN", -1.0f, 1.0f, 0.3f, "%", 0.0f);
    at (93) = real ("susurroMix", "SUSURRO MIX", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    at (94) = toggle ("campanarioOn", "CAMPANARIO", 0.0f);
    at (95) = real ("campanarioToll", "TOLL", 1.0f, 20.0f, 7.0f, "s", 6.0f);
    at (96) = real ("campanarioBronze", "BRONZE", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    at (97) = real ("campanarioMix", "BELL MIX", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    at (98) = toggle ("respiroOn", "RESPIRO", 0.0f);
    at (99) = real ("respiroPace", "PACE", 0.0f, 1.0f, 0.35f, nullptr, 0.0f);
    at (100) = real ("respiroDepth", "BREATH DEPTH", 0.0f, 1.0f, 0.45f, nullptr, 0.0f);
    at (101) = real ("respiroOpen", "OPEN", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    at (102) = toggle ("bocaOn", "BOCA", 0.0f);
    at (103) = real ("bocaVowel", "MOUTH VOWEL", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
    at (104) = real ("bocaMove", "MOVE", 0.0f, 1.0f, 0.2f, nullptr, 0.0f);
    at (105) = real ("bocaMix", "BOCA MIX", 0.0f, 1.0f, 0.6f, nullptr, 0.0f);
    at (106) = toggle ("veladoraOn", "VELADORA", 0.0f);
    at (107) = real ("veladoraFlame", "FLAME", 0.0f, 1.0f, 0.4f, nullptr, 0.0f);
    at (108) = real ("veladoraDraft", "DRAFT", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);
    at (109) = real ("veladoraGlow", "GLOW", 0.0f, 1.0f, 0.3f, nullptr, 0.0f);

    // LA CELOSÍA
    at (110) = toggle ("celosiaOn", utf8 ("CELOSÍA"), 0.0f);
    at (111) = choice ("celosiaType", "FILTER TYPE", list ({ "LOW 24", "LOW 12", "BAND", "HIGH", "NOTCH" }), 0);
    // On a straight line half travel would be 10010 Hz; the centre brings it down to 1200 Hz and
    // leaves more of the travel to the low end.
    at (112) = real ("celosiaCutoff", "CUTOFF", 20.0f, 20000.0f, 900.0f, "Hz", 1200.0f);
    at (113) = real ("celosiaRes", "RESONANCE", 0.0f, 1.0f, 0.25f, nullptr, 0.0f);
    at (114) = real ("celosiaEnv", "FILTER ENV", -1.0f, 1.0f, 0.4f, "%", 0.0f);
    at (115) = real ("celosiaAttack", "FILTER ATTACK", 0.005f, 20.0f, 2.5f, "s", 1.5f);
    at (116) = real ("celosiaRelease", "FILTER RELEASE", 0.05f, 30.0f, 5.0f, "s", 4.0f);
    at (117) = real ("celosiaKey", "KEY TRACK", 0.0f, 1.0f, 0.5f, nullptr, 0.0f);
}

// The straight-line position, before any skew. A value outside the range counts as the nearest
// end, and max must be greater than min for the division.
float unitPosition (const ParamSpec& s, float plain) noexcept
{
    const float x = juce::jlimit (s.min, s.max, plain);
    return juce::jlimit (0.0f, 1.0f, (x - s.min) / (s.max - s.min));
}

} // namespace

const ParamSpec& getParamSpec (int index)
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the vector is not changed afterwards, so the returned reference stays valid. A wrong index
    // is not reported: -1 gives row 0 and 200 gives row 117.
    static const std::vector<ParamSpec> table = [] {
        std::vector<ParamSpec> t;
        buildTable (t);
        return t;
    }();
    return table[(size_t) juce::jlimit (0, kNumParams - 1, index)];
}

juce::String partOf (int index)
{
    struct Range
    {
        int first, last;
        const char* name;
    };
    // Both ends are inclusive and follow the numbering in buildTable, so these ranges have to move
    // with the rows.
    static constexpr Range parts[] = {
        { 0, 7, "LUZ" },
        { 8, 18, "VOZ" },
        { 19, 24, "VIDRIO" },
        { 25, 31, "ALIENTO" },
        { 32, 37, "ESPACIO" },
        { 38, 41, "MIXER" },
        { 54, 68, "LFO" },
        { 69, 109, "CLAUSTRO" },
        { 110, 117, "CELOSIA" },
    };
    for (const auto& r : parts)
        if (index >= r.first && index <= r.last)
            return r.name;
    return {};
}

float skewPower (const ParamSpec& spec) noexcept
{
    // Solves c^p = 0.5 for p, where c is the centre's straight-line position. SPREAD has its
    // centre at 10 of 40, so c is 0.25 and p is 0.5. The strict comparisons keep c between 0 and
    // 1: at 0 the logarithm is infinite, and at 1 it is zero and would be divided by.
    if (spec.min < spec.centre && spec.centre < spec.max)
        return -0.6931472f / logf ((spec.centre - spec.min) / (spec.max - spec.min));
    return 1.0f;
}

float toNormalised (const ParamSpec& spec, float plain) noexcept
{
    float n = unitPosition (spec, plain);
    // Only continuous parameters are skewed. SPREAD at 10 ct goes from 0.25 to 0.5, while choice 2
    // of the five models is simply 2/4.
    const float p = spec.kind == 0 ? skewPower (spec) : 1.0f;
    if (p != 1.0f)
        n = powf (n, p);
    return n;
}

float fromNormalised (const ParamSpec& spec, float position) noexcept
{
    float n = juce::jlimit (0.0f, 1.0f, position);
    const float p = spec.kind == 0 ? skewPower (spec) : 1.0f;
    // The inverse of toNormalised, n^(1/p) by way of the logarithm, which is why zero is left as
    // it is. SPREAD at 0.5 becomes 0.25 and then 10 ct. Nothing is rounded: position 0.3 of the
    // five models gives 1.2.
    if (n > 0.0f && p != 1.0f)
        n = expf (logf (n) / p);
    return (spec.max - spec.min) * n + spec.min;
}

Values defaultValues()
{
    Values v {};
    for (int i = 0; i < kNumParams; ++i)
        v[(size_t) i] = getParamSpec (i).def;
    return v;
}

float nudge (float value, int index, float amount, juce::Random& random)
{
    // The move is made along the skewed travel and then converted back, so a step of one size
    // covers fewer plain units where the curve is finer. Each call draws exactly one random
    // number, whatever the kind of parameter.
    const auto& spec = getParamSpec (index);
    const float p = skewPower (spec);
    const float q = unitPosition (spec, value);
    const float s = p == 1.0f ? q : powf (q, p);
    const float u = random.nextFloat();
    // The reach is 0.12 of the travel even at amount 0 and all of it at amount 1. At amount 0.5 it
    // is 0.56, so a draw of 0.75 moves by +0.28; SPREAD at 10 ct goes from 0.5 to 0.78, which
    // converts back to about 24.3 ct.
    float e = (amount * 0.88f + 0.12f) * (2.0f * u - 1.0f) + s;
    e = juce::jlimit (0.0f, 1.0f, e);
    if (e > 0.0f && p != 1.0f)
        e = expf (logf (e) / p);
    float x = (spec.max - spec.min) * e + spec.min;
    // Integers, toggles and choices land on whole values. A small reach can therefore change
    // nothing: at amount 0 a toggle that is off gets to 0.12 at most and rounds back to 0.
    if (spec.kind != 0)
        x = roundf (x);
    return x;
}

} // namespace oruk::quarin
