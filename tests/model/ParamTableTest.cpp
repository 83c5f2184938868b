/*
 * Checks the parameter table row by row against a documented copy, then the rules and functions
 * that rest on it. Rows are reached by index through getParamSpec, and the pid names stand for
 * those indices, so row order is part of what is tested. The skew tests cover the mapping between
 * a parameter's plain value and its position from 0 to 1. The nudge tests then measure random
 * moves in those same positions. Random sources are seeded with fixed numbers, so each run sees
 * the same draws.
 */
#include "model/Lfo.h"
#include "model/ParamIndex.h"
#include "model/ParamTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <set>

namespace oruk::quarin
{
namespace
{

juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// A second, hand-written copy of a table row. It is kept apart from the real table so that a
// change there has to be made here on purpose.
struct Row
{
    int index;
    const char* id;
    const char* name;
    const char* unit;
    // 0 is continuous, 1 a whole number, 2 a switch held as 0 or 1, and 3 a choice held as a
    // position in a list.
    int kind;
    // The centre is the plain value that sits at position 0.5, and it bends the scale only when it
    // lies strictly inside the range and off its midpoint. So 0 does not simply mean "none": for
    // output, from -24 to 12, it is a real centre.
    float min, max, def, centre;
};

// Every row as the instrument documents it to users and hosts.
const Row rows[] = {
    { 0, "luzOn", u8"LUZ", "", 2, 0.0f, 1.0f, 1.0f, 0.0f },
    { 1, "model", u8"MODEL", "", 3, 0.0f, 4.0f, 0.0f, 0.0f },
    { 2, "form", u8"FORM", "", 0, 0.0f, 1.0f, 0.25f, 0.0f },
    { 3, "voices", u8"VOICES", "", 1, 1.0f, 8.0f, 5.0f, 0.0f },
    { 4, "spread", u8"SPREAD", "ct", 0, 0.0f, 40.0f, 9.0f, 10.0f },
    { 5, "breath", u8"BREATH", "", 0, 0.0f, 1.0f, 0.25f, 0.0f },
    { 6, "motion", u8"MOTION", "", 0, 0.0f, 1.0f, 0.35f, 0.0f },
    { 7, "octave", u8"OCTAVE", "oct", 1, -2.0f, 2.0f, 0.0f, 0.0f },
    { 8, "vozOn", u8"VOZ", "", 2, 0.0f, 1.0f, 1.0f, 0.0f },
    { 9, "vozMode", u8"MODE", "", 3, 0.0f, 3.0f, 1.0f, 0.0f },
    { 10, "start", u8"START", "", 0, 0.0f, 1.0f, 0.1f, 0.0f },
    { 11, "length", u8"LENGTH", "", 0, 0.02f, 1.0f, 0.6f, 0.0f },
    { 12, "scan", u8"SCAN", "", 0, 0.0f, 1.0f, 0.12f, 0.15f },
    { 13, "grain", u8"GRAIN", "ms", 0, 20.0f, 1000.0f, 180.0f, 160.0f },
    { 14, "smear", u8"SMEAR", "", 0, 0.0f, 1.0f, 0.2f, 0.0f },
    { 15, "density", u8"DENSITY", "", 0, 0.0f, 1.0f, 0.55f, 0.0f },
    { 16, "xfade", u8"XFADE", "", 0, 0.0f, 0.5f, 0.25f, 0.0f },
    { 17, "root", u8"ROOT", "note", 1, 24.0f, 96.0f, 60.0f, 0.0f },
    { 18, "vozTune", u8"TUNE", "st", 0, -24.0f, 24.0f, 0.0f, 0.0f },
    { 19, "glassOn", u8"VIDRIO", "", 2, 0.0f, 1.0f, 1.0f, 0.0f },
    { 20, "tint", u8"TINT", "Hz", 0, 200.0f, 4000.0f, 900.0f, 900.0f },
    { 21, "depth", u8"DEPTH", "", 0, 0.0f, 1.0f, 0.3f, 0.0f },
    { 22, "light", u8"LIGHT", "Hz", 0, 300.0f, 18000.0f, 5200.0f, 3000.0f },
    { 23, "bloom", u8"BLOOM", "", 0, 0.0f, 1.0f, 0.35f, 0.0f },
    { 24, "lowCut", u8"LOW CUT", "Hz", 0, 20.0f, 600.0f, 60.0f, 120.0f },
    { 25, "attack", u8"ATTACK", "s", 0, 0.005f, 20.0f, 1.6f, 1.5f },
    { 26, "decay", u8"DECAY", "s", 0, 0.05f, 20.0f, 3.0f, 2.5f },
    { 27, "sustain", u8"SUSTAIN", "", 0, 0.0f, 1.0f, 0.85f, 0.0f },
    { 28, "release", u8"RELEASE", "s", 0, 0.05f, 30.0f, 4.5f, 4.0f },
    { 29, "velocity", u8"VELOCITY", "", 0, 0.0f, 1.0f, 0.4f, 0.0f },
    { 30, "drift", u8"DRIFT", "", 0, 0.0f, 1.0f, 0.3f, 0.0f },
    { 31, "width", u8"WIDTH", "", 0, 0.0f, 1.0f, 0.7f, 0.0f },
    { 32, "spaceOn", u8"ESPACIO", "", 2, 0.0f, 1.0f, 1.0f, 0.0f },
    { 33, "spaceType", u8"SPACE TYPE", "", 3, 0.0f, 5.0f, 5.0f, 0.0f },
    { 34, "spaceSize", u8"SPACE SIZE", "", 0, 0.0f, 1.0f, 0.75f, 0.0f },
    { 35, "spaceDecay", u8"SPACE DECAY", "s", 0, 0.5f, 30.0f, 7.0f, 5.0f },
    { 36, "spacePre", u8"PRE-DELAY", "ms", 0, 0.0f, 250.0f, 30.0f, 40.0f },
    { 37, "spaceMix", u8"SPACE MIX", "", 0, 0.0f, 1.0f, 0.4f, 0.0f },
    { 38, "luzLevel", u8"LUZ LEVEL", "", 0, 0.0f, 1.0f, 0.8f, 0.0f },
    { 39, "vozLevel", u8"VOZ LEVEL", "", 0, 0.0f, 1.0f, 0.8f, 0.0f },
    { 40, "output", u8"OUT", "dB", 0, -24.0f, 12.0f, 0.0f, 0.0f },
    { 41, "hold", u8"HOLD", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 42, "vaivenOn", u8"VAIVÉN", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 43, "vaivenPos", u8"VAIVÉN POSITION", "", 0, 0.0f, 1.0f, 0.0f, 0.0f },
    { 44, "vaivenRoute", u8"ROUTE", "", 3, 0.0f, 6.0f, 0.0f, 0.0f },
    { 45, "vaivenTide", u8"TIDE", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 46, "vaivenTideRate", u8"TIDE RATE", "", 3, 0.0f, 8.0f, 6.0f, 0.0f },
    { 47, "vaivenTideShape", u8"TIDE SHAPE", "", 3, 0.0f, 3.0f, 0.0f, 0.0f },
    { 48, "vaivenCrossing", u8"CROSSING", "", 3, 0.0f, 8.0f, 5.0f, 0.0f },
    { 49, "tempo", u8"TEMPO", "BPM", 0, 40.0f, 240.0f, 80.0f, 110.0f },
    { 50, "vaivenPad", u8"PAD", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 51, "vaivenPadX", u8"PAD X", "", 0, 0.0f, 1.0f, 0.0f, 0.0f },
    { 52, "vaivenPadY", u8"PAD Y", "", 0, 0.0f, 1.0f, 0.0f, 0.0f },
    { 53, "mixLock", u8"MIX LOCK", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 54, "lfo1On", u8"LFO 1", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 55, "lfo1Wave", u8"LFO 1 WAVE", "", 3, 0.0f, 6.0f, 6.0f, 0.0f },
    { 56, "lfo1Rate", u8"LFO 1 RATE", "", 3, 0.0f, 11.0f, 10.0f, 0.0f },
    { 57, "lfo1Target", u8"LFO 1 TARGET", "", 3, 0.0f, 31.0f, 0.0f, 0.0f },
    { 58, "lfo1Depth", u8"LFO 1 DEPTH", "%", 0, -1.0f, 1.0f, 0.3f, 0.0f },
    { 59, "lfo2On", u8"LFO 2", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 60, "lfo2Wave", u8"LFO 2 WAVE", "", 3, 0.0f, 6.0f, 0.0f, 0.0f },
    { 61, "lfo2Rate", u8"LFO 2 RATE", "", 3, 0.0f, 11.0f, 9.0f, 0.0f },
    { 62, "lfo2Target", u8"LFO 2 TARGET", "", 3, 0.0f, 31.0f, 9.0f, 0.0f },
    { 63, "lfo2Depth", u8"LFO 2 DEPTH", "%", 0, -1.0f, 1.0f, 0.3f, 0.0f },
    { 64, "lfo3On", u8"LFO 3", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 65, "lfo3Wave", u8"LFO 3 WAVE", "", 3, 0.0f, 6.0f, 6.0f, 0.0f },
    { 66, "lfo3Rate", u8"LFO 3 RATE", "", 3, 0.0f, 11.0f, 11.0f, 0.0f },
    { 67, "lfo3Target", u8"LFO 3 TARGET", "", 3, 0.0f, 31.0f, 11.0f, 0.0f },
    { 68, "lfo3Depth", u8"LFO 3 DEPTH", "%", 0, -1.0f, 1.0f, 0.3f, 0.0f },
    { 69, "eolicaOn", u8"EÓLICA", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 70, "eolicaRing", u8"RING", "s", 0, 0.5f, 20.0f, 6.0f, 5.0f },
    { 71, "eolicaBright", u8"BRIGHT", "", 0, 0.0f, 1.0f, 0.45f, 0.0f },
    { 72, "eolicaMix", u8"EÓLICA MIX", "", 0, 0.0f, 1.0f, 0.35f, 0.0f },
    { 73, "cortejoOn", u8"CORTEJO", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 74, "cortejoDepth", u8"CORTEJO DEPTH", "", 0, 0.0f, 1.0f, 0.5f, 0.0f },
    { 75, "cortejoRate", u8"CORTEJO RATE", "", 0, 0.0f, 1.0f, 0.35f, 0.0f },
    { 76, "cortejoMix", u8"CORTEJO MIX", "", 0, 0.0f, 1.0f, 0.5f, 0.0f },
    { 77, "ascensionOn", u8"ASCENSIÓN", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 78, "ascensionRise", u8"RISE", "%", 0, -1.0f, 1.0f, 0.35f, 0.0f },
    { 79, "ascensionHeight", u8"HEIGHT", "", 0, 0.0f, 1.0f, 0.0f, 0.0f },
    { 80, "ascensionMix", u8"ASCENSIÓN MIX", "", 0, 0.0f, 1.0f, 0.3f, 0.0f },
    { 81, "peregrinoOn", u8"PEREGRINO", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 82, "peregrinoTime", u8"ECHO TIME", "", 3, 0.0f, 7.0f, 3.0f, 0.0f },
    { 83, "peregrinoFeedback", u8"FEEDBACK", "", 0, 0.0f, 0.95f, 0.55f, 0.0f },
    { 84, "peregrinoWalk", u8"WALK", "", 0, 0.0f, 1.0f, 0.5f, 0.0f },
    { 85, "peregrinoMix", u8"ECHO MIX", "", 0, 0.0f, 1.0f, 0.3f, 0.0f },
    { 86, "mantoOn", u8"MANTO", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 87, "mantoBlur", u8"BLUR", "s", 0, 0.1f, 12.0f, 2.5f, 2.0f },
    { 88, "mantoShimmer", u8"SHIMMER", "", 0, 0.0f, 1.0f, 0.35f, 0.0f },
    { 89, "mantoMix", u8"MANTO MIX", "", 0, 0.0f, 1.0f, 0.4f, 0.0f },
    { 90, "susurroOn", u8"SUSURRO", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 91, "susurroDome", u8"DOME", "", 0, 0.0f, 1.0f, 0.5f, 0.0f },
    { 92, "susurroTurn", u8"TURN", "%", 0, -1.0f, 1.0f, 0.3f, 0.0f },
    { 93, "susurroMix", u8"SUSURRO MIX", "", 0, 0.0f, 1.0f, 0.3f, 0.0f },
    { 94, "campanarioOn", u8"CAMPANARIO", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 95, "campanarioToll", u8"TOLL", "s", 0, 1.0f, 20.0f, 7.0f, 6.0f },
    { 96, "campanarioBronze", u8"BRONZE", "", 0, 0.0f, 1.0f, 0.5f, 0.0f },
    { 97, "campanarioMix", u8"BELL MIX", "", 0, 0.0f, 1.0f, 0.3f, 0.0f },
    { 98, "respiroOn", u8"RESPIRO", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 99, "respiroPace", u8"PACE", "", 0, 0.0f, 1.0f, 0.35f, 0.0f },
    { 100, "respiroDepth", u8"BREATH DEPTH", "", 0, 0.0f, 1.0f, 0.45f, 0.0f },
    { 101, "respiroOpen", u8"OPEN", "", 0, 0.0f, 1.0f, 0.5f, 0.0f },
    { 102, "bocaOn", u8"BOCA", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 103, "bocaVowel", u8"MOUTH VOWEL", "", 0, 0.0f, 1.0f, 0.5f, 0.0f },
    { 104, "bocaMove", u8"MOVE", "", 0, 0.0f, 1.0f, 0.2f, 0.0f },
    { 105, "bocaMix", u8"BOCA MIX", "", 0, 0.0f, 1.0f, 0.6f, 0.0f },
    { 106, "veladoraOn", u8"VELADORA", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 107, "veladoraFlame", u8"FLAME", "", 0, 0.0f, 1.0f, 0.4f, 0.0f },
    { 108, "veladoraDraft", u8"DRAFT", "", 0, 0.0f, 1.0f, 0.3f, 0.0f },
    { 109, "veladoraGlow", u8"GLOW", "", 0, 0.0f, 1.0f, 0.3f, 0.0f },
    { 110, "celosiaOn", u8"CELOSÍA", "", 2, 0.0f, 1.0f, 0.0f, 0.0f },
    { 111, "celosiaType", u8"FILTER TYPE", "", 3, 0.0f, 4.0f, 0.0f, 0.0f },
    { 112, "celosiaCutoff", u8"CUTOFF", "Hz", 0, 20.0f, 20000.0f, 900.0f, 1200.0f },
    { 113, "celosiaRes", u8"RESONANCE", "", 0, 0.0f, 1.0f, 0.25f, 0.0f },
    { 114, "celosiaEnv", u8"FILTER ENV", "%", 0, -1.0f, 1.0f, 0.4f, 0.0f },
    { 115, "celosiaAttack", u8"FILTER ATTACK", "s", 0, 0.005f, 20.0f, 2.5f, 1.5f },
    { 116, "celosiaRelease", u8"FILTER RELEASE", "s", 0, 0.05f, 30.0f, 5.0f, 4.0f },
    { 117, "celosiaKey", u8"KEY TRACK", "", 0, 0.0f, 1.0f, 0.5f, 0.0f },
};

// The size is asserted first, so a row added to the table but not to this list fails at once.
// Floats are compared exactly because both sides come from plain constants. Choice lists must be
// present for kind 3 and empty for the others.
TEST (ParamTable, EveryRowHasItsIdNameUnitKindRangeDefaultAndCentre)
{
    ASSERT_EQ (std::size (rows), (size_t) kNumParams);
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        const auto& s = getParamSpec (r.index);
        EXPECT_EQ (s.id, juce::String (r.id));
        EXPECT_EQ (s.name, utf8 (r.name));
        EXPECT_EQ (s.unit, juce::String (r.unit));
        EXPECT_EQ (s.kind, r.kind);
        EXPECT_EQ (s.min, r.min);
        EXPECT_EQ (s.max, r.max);
        EXPECT_EQ (s.def, r.def);
        EXPECT_EQ (s.centre, r.centre);
        EXPECT_EQ (s.choices.isEmpty(), r.kind != 3);
    }
}

// Insertion into a set reports a duplicate by returning false. Ids are limited to ASCII letters
// and digits, while names may carry accents.
TEST (ParamTable, IdsAndNamesAreUniqueAndIdsAreAscii)
{
    std::set<juce::String> ids, names;
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& s = getParamSpec (i);
        EXPECT_TRUE (ids.insert (s.id).second) << s.id;
        EXPECT_TRUE (names.insert (s.name).second) << s.name;
        EXPECT_TRUE (s.id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) << s.id;
        EXPECT_EQ (s.name, s.name.toUpperCase()) << s.name;
    }
}

// The name is spelt out in bytes, so the check does not depend on how this source file is encoded.
// The eight bytes make seven characters.
TEST (ParamTable, AccentedNamesAreUtf8)
{
    // "CELOSÍA" as raw bytes: C3 8D is Í.
    const char bytes[] = { 'C', 'E', 'L', 'O', 'S', (char) 0xC3, (char) 0x8D, 'A', 0 };
    EXPECT_EQ (getParamSpec (pid::celosiaOn).name, juce::String::fromUTF8 (bytes));
    EXPECT_EQ (getParamSpec (pid::celosiaOn).name.length(), 7);
    EXPECT_EQ (getParamSpec (pid::vaivenOn).name, utf8 (u8"VAIVÉN"));
    EXPECT_EQ (getParamSpec (pid::model).choices[1], utf8 (u8"ÓRGANO"));
}

// Every default must lie inside its range. A choice row's maximum is its list length minus one, so
// adding a choice means raising the maximum too. Discrete rows have centre 0 and so keep a
// straight scale.
TEST (ParamTable, RowKindsFollowTheirRules)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& s = getParamSpec (i);
        SCOPED_TRACE (s.id);
        EXPECT_LE (s.min, s.def);
        EXPECT_LE (s.def, s.max);
        if (s.kind == 2)
        {
            EXPECT_EQ (s.min, 0.0f);
            EXPECT_EQ (s.max, 1.0f);
            EXPECT_TRUE (s.def == 0.0f || s.def == 1.0f);
            EXPECT_TRUE (s.unit.isEmpty());
        }
        if (s.kind == 3)
        {
            EXPECT_EQ (s.min, 0.0f);
            EXPECT_EQ (s.max, (float) (s.choices.size() - 1));
            EXPECT_TRUE (s.unit.isEmpty());
        }
        if (s.kind != 0)
        {
            EXPECT_EQ (s.def, std::round (s.def));
            EXPECT_EQ (s.centre, 0.0f);
        }
    }
}

// Covers all 18 choice rows with numbers written out here, so a list and its maximum cannot drift
// together unnoticed. Eight route choices would fail, for example, because maximum 6 requires
// exactly seven.
TEST (ParamTable, ChoiceMaximaMatchTheirLists)
{
    const std::pair<int, float> cases[] = { { pid::model, 4 }, { pid::vozMode, 3 }, { pid::spaceType, 5 }, { pid::vaivenRoute, 6 }, { pid::vaivenTideRate, 8 }, { pid::vaivenTideShape, 3 }, { pid::vaivenCrossing, 8 }, { pid::lfo1Wave, 6 }, { pid::lfo1Rate, 11 }, { pid::lfo1Target, 31 }, { pid::lfo2Wave, 6 }, { pid::lfo2Rate, 11 }, { pid::lfo2Target, 31 }, { pid::lfo3Wave, 6 }, { pid::lfo3Rate, 11 }, { pid::lfo3Target, 31 }, { pid::peregrinoTime, 7 }, { pid::celosiaType, 4 } };
    for (auto [index, max] : cases)
    {
        EXPECT_EQ (getParamSpec (index).kind, 3) << index;
        EXPECT_EQ (getParamSpec (index).max, max) << index;
        EXPECT_EQ (getParamSpec (index).choices.size(), (int) max + 1) << index;
    }
}

// Stored values are positions in these lists, so inserting an entry in the middle would change the
// meaning of saved numbers. The first and last entries are pinned for several lists.
TEST (ParamTable, ChoiceListsInOrder)
{
    struct Case
    {
        int index;
        int at;
        const char* name;
    };
    const Case cases[] = {
        { pid::model, 0, "CORO" },
        { pid::model, 4, "HALO" },
        { pid::vozMode, 0, "LOOP" },
        { pid::vozMode, 3, "SMEAR" },
        { pid::spaceType, 3, "SPRING" },
        { pid::spaceType, 5, "CLOUD" },
        { pid::vaivenRoute, 0, "2 SHORES" },
        { pid::vaivenRoute, 6, "8 SHORES" },
        { pid::vaivenTideRate, 0, "1/4" },
        { pid::vaivenTideRate, 8, "64 BARS" },
        { pid::vaivenTideShape, 3, "HOLD" },
        { pid::vaivenCrossing, 0, "CUT" },
        { pid::vaivenCrossing, 8, "16 BARS" },
        { pid::lfo1Wave, 5, "RANDOM" },
        { pid::lfo3Wave, 6, "DRIFT" },
        { pid::lfo1Rate, 2, "1/8T" },
        { pid::lfo2Rate, 11, "16 BARS" },
        { pid::lfo1Target, 18, "STRINGS MIX" },
        { pid::lfo3Target, 31, "RESONANCE" },
        { pid::peregrinoTime, 1, "1/8 ." },
        { pid::peregrinoTime, 7, "2 BARS" },
        { pid::celosiaType, 0, "LOW 24" },
        { pid::celosiaType, 4, "NOTCH" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (getParamSpec (c.index).choices[c.at], juce::String (c.name)) << c.index << " " << c.at;

    // The menu must be the very list that modulation uses, or the name shown would not match the
    // parameter that moves.
    EXPECT_EQ (getParamSpec (pid::lfo1Target).choices, getLfoTargetNames());
}

// The three LFOs share one five-row layout: on, wave, rate, target, depth. They differ in the
// defaults for wave, rate and target.
TEST (ParamTable, LfoRowsComeFromOneLayout)
{
    const int waves[] = { 6, 0, 6 }, rates[] = { 10, 9, 11 }, targets[] = { 0, 9, 11 };
    for (int n = 1; n <= 3; ++n)
    {
        // For n = 2 this is 54 + 5 × 1 = 59, the row of lfo2On.
        const int row = pid::lfo1On + 5 * (n - 1);
        const juce::String d (n);
        EXPECT_EQ (getParamSpec (row).id, "lfo" + d + "On");
        EXPECT_EQ (getParamSpec (row + 1).name, "LFO " + d + " WAVE");
        EXPECT_EQ (getParamSpec (row + 1).def, (float) waves[n - 1]);
        EXPECT_EQ (getParamSpec (row + 2).def, (float) rates[n - 1]);
        EXPECT_EQ (getParamSpec (row + 3).def, (float) targets[n - 1]);
        EXPECT_EQ (getParamSpec (row + 4).id, "lfo" + d + "Depth");
    }
}

// Addresses are compared to show that an index out of range gives the end row itself, not an equal
// copy. The lowest int is included because arithmetic on it before clamping could overflow. The
// count, 118, falls back to row 117.
TEST (ParamTable, IndicesAreClamped)
{
    EXPECT_EQ (&getParamSpec (-1), &getParamSpec (pid::luzOn));
    EXPECT_EQ (getParamSpec (-1).id, "luzOn");
    EXPECT_EQ (&getParamSpec (pid::count), &getParamSpec (pid::celosiaKey));
    EXPECT_EQ (getParamSpec (100000).id, "celosiaKey");
    EXPECT_EQ (getParamSpec (std::numeric_limits<int>::min()).id, "luzOn");
}

// Tries the first and last row of most parts, where a wrong bound would show. Unlike getParamSpec,
// partOf does not clamp: an index outside the table gives empty text. The rows from vaivenOn to
// mixLock belong to no part and also give empty text.
TEST (ParamTable, PartsCoverTheirRanges)
{
    struct Case
    {
        int index;
        const char* part;
    };
    const Case cases[] = {
        { pid::luzOn, "LUZ" },
        { pid::octave, "LUZ" },
        { pid::vozOn, "VOZ" },
        { pid::vozTune, "VOZ" },
        { pid::glassOn, "VIDRIO" },
        { pid::lowCut, "VIDRIO" },
        { pid::attack, "ALIENTO" },
        { pid::width, "ALIENTO" },
        { pid::spaceOn, "ESPACIO" },
        { pid::spaceMix, "ESPACIO" },
        { pid::luzLevel, "MIXER" },
        { pid::hold, "MIXER" },
        { pid::vaivenOn, "" },
        { pid::tempo, "" },
        { pid::mixLock, "" },
        { pid::lfo1On, "LFO" },
        { pid::lfo3Depth, "LFO" },
        { pid::eolicaOn, "CLAUSTRO" },
        { pid::veladoraGlow, "CLAUSTRO" },
        { pid::celosiaOn, "CELOSIA" },
        { pid::celosiaKey, "CELOSIA" },
        { -1, "" },
        { pid::count, "" },
        { 100000, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (partOf (c.index), juce::String (c.part)) << c.index;
}

// ---- skew rule

TEST (SkewRule, PositionsOfSkewedRows)
{
    struct Case
    {
        int index;
        float position;
        float plain;
        // Zero demands exact equality, which is used at the ends of the range, where no rounding
        // may creep in.
        float tolerance;
    };
    // The scale is a power curve. For spread, the centre 10 is a quarter of the way from 0 to 40,
    // and 0.25 to the power 0.5 is 0.5, so the power is 0.5. Going back, position 0.25 squared is
    // 0.0625 of the range, which is 2.5. For output, 0 lies two thirds of the way up, so the low
    // half of the travel covers 24 dB and the high half covers 12.
    const Case cases[] = {
        { pid::spread, 0.25f, 2.5f, 1e-4f },
        { pid::spread, 0.5f, 10.0f, 1e-4f },
        { pid::spread, 1.0f, 40.0f, 0.0f },
        { pid::spread, 0.0f, 0.0f, 0.0f },
        { pid::output, 0.25f, -8.0f, 0.01f },
        { pid::output, 0.5f, 0.0f, 1e-5f },
        { pid::output, 0.75f, 6.42f, 0.01f },
        { pid::output, 0.0f, -24.0f, 0.0f },
        { pid::output, 1.0f, 12.0f, 0.0f },
        { pid::celosiaCutoff, 0.5f, 1200.0f, 0.05f },
        { pid::tempo, 0.5f, 110.0f, 1e-3f },
        { pid::tint, 0.5f, 900.0f, 0.01f },
        { pid::attack, 0.5f, 1.5f, 1e-4f },
        { pid::spaceDecay, 0.5f, 5.0f, 1e-4f },
        { pid::grain, 0.5f, 160.0f, 1e-2f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (fromNormalised (getParamSpec (c.index), c.position), c.plain, c.tolerance)
            << getParamSpec (c.index).id << " at " << c.position;

    // -12 dB is one third of the way up the range, and 1/3 to the power 1.7095 is about 0.153.
    EXPECT_NEAR (toNormalised (getParamSpec (pid::output), -12.0f), 0.153f, 1e-3f);
    // 80 BPM is 0.2 of the range. The centre 110 is 0.35 of it, which makes the power about 0.66,
    // and 0.2 to that power is about 0.3455.
    EXPECT_NEAR (toNormalised (getParamSpec (pid::tempo), 80.0f), 0.3455f, 1e-4f);
    EXPECT_EQ (skewPower (getParamSpec (pid::spread)), 0.5f);
    EXPECT_NEAR (skewPower (getParamSpec (pid::output)), 1.7095f, 1e-4f);
}

// A power of exactly 1 marks a straight scale. The check runs both ways, so a row that gains or
// loses a bend by a change of its range or centre fails here.
TEST (SkewRule, ExactlyTheListedRowsAreSkewed)
{
    const std::set<int> skewed { pid::spread, pid::scan, pid::grain, pid::tint, pid::light,
                                 pid::lowCut, pid::attack, pid::decay, pid::release, pid::spaceDecay,
                                 pid::spacePre, pid::output, pid::tempo, pid::eolicaRing, pid::mantoBlur,
                                 pid::campanarioToll, pid::celosiaCutoff, pid::celosiaAttack, pid::celosiaRelease };
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ (skewPower (getParamSpec (i)) != 1.0f, skewed.count (i) == 1) << getParamSpec (i).id;
}

// Covers both ways of being straight. The tuning and bipolar rows have centre 0 at their exact
// midpoint, and form and voices have it at or below their minimum.
TEST (SkewRule, LinearRowsMapStraight)
{
    for (int index : { pid::vozTune, pid::octave, pid::lfo1Depth, pid::lfo2Depth, pid::lfo3Depth, pid::ascensionRise,
                       pid::susurroTurn, pid::celosiaEnv, pid::form, pid::voices, pid::vaivenTideRate })
    {
        const auto& s = getParamSpec (index);
        SCOPED_TRACE (s.id);
        // The mapping does not round discrete rows: voices, from 1 to 8, gives 4.5 at the middle.
        // Callers that need a whole number have to round it themselves.
        EXPECT_FLOAT_EQ (fromNormalised (s, 0.5f), (s.min + s.max) * 0.5f);
        EXPECT_FLOAT_EQ (fromNormalised (s, 0.25f), s.min + 0.25f * (s.max - s.min));
        EXPECT_FLOAT_EQ (toNormalised (s, s.min + 0.75f * (s.max - s.min)), 0.75f);
    }
}

TEST (SkewRule, ClampsAndRoundTrips)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& s = getParamSpec (i);
        SCOPED_TRACE (s.id);
        // Clamping has to come before the power. For spread, -100 would be -2.5 of the range, and
        // a fractional power of a negative number is not a number.
        EXPECT_EQ (toNormalised (s, s.min - 100.0f), 0.0f);
        EXPECT_EQ (toNormalised (s, s.max + 100.0f), 1.0f);
        EXPECT_EQ (fromNormalised (s, -0.5f), s.min);
        EXPECT_EQ (fromNormalised (s, 1.5f), s.max);
        // A position must survive the trip to a plain value and back. 0.37 is away from the ends
        // and the middle, where a wrong power could go unnoticed.
        EXPECT_NEAR (toNormalised (s, fromNormalised (s, 0.37f)), 0.37f, 1e-5f);
        if (skewPower (s) != 1.0f)
        {
            // Checked for bent rows only, since a straight row such as form has centre 0 at
            // position 0.
            EXPECT_NEAR (toNormalised (s, s.centre), 0.5f, 1e-5f);
        }
    }
}

TEST (ParamTable, DefaultValuesFollowTheTable)
{
    const auto v = defaultValues();
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ (v[(size_t) i], getParamSpec (i).def);
}

// ---- nudge

TEST (Nudge, DiscreteRowsGiveWholeNumbersInRange)
{
    juce::Random random (1234);
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& s = getParamSpec (i);
        if (s.kind == 0)
            continue;
        for (int trial = 0; trial < 200; ++trial)
        {
            // Steps through the amounts 0.0, 0.1 up to 1.0 and starts again, so 200 trials use
            // each amount at least 18 times.
            const float amount = (float) (trial % 11) / 10.0f;
            const float x = nudge (s.def, i, amount, random);
            // The result must already be whole when nudge returns it, with no rounding left to the
            // caller.
            ASSERT_EQ (x, std::round (x)) << s.id;
            ASSERT_GE (x, s.min) << s.id;
            ASSERT_LE (x, s.max) << s.id;
            if (s.kind == 2)
            {
                ASSERT_TRUE (x == 0.0f || x == 1.0f);
            }
        }
    }
}

// At amount 0.43 the largest move must still fall short of flipping a switch, from off or from on.
// A rise in the reach of small amounts would show up here first.
TEST (Nudge, SmallAmountsLeaveTogglesAlone)
{
    juce::Random random (99);
    for (int trial = 0; trial < 2000; ++trial)
    {
        EXPECT_EQ (nudge (0.0f, pid::luzOn, 0.43f, random), 0.0f);
        EXPECT_EQ (nudge (1.0f, pid::luzOn, 0.43f, random), 1.0f);
    }

    // A large amount does flip a toggle sometimes.
    bool flipped = false;
    // Stops at the first flip. It asks that a flip is possible at full amount, not how often it
    // happens.
    for (int trial = 0; trial < 200 && ! flipped; ++trial)
        flipped = nudge (0.0f, pid::luzOn, 1.0f, random) == 1.0f;
    EXPECT_TRUE (flipped);
}

// Even amount 0 moves a continuous value a little. The limit is 0.12 of the travel in positions,
// not in plain units, so a bent row such as celosiaCutoff moves by small steps in Hz at the low
// end and larger ones higher up.
TEST (Nudge, AmountZeroMovesAtMostATenthAndABitOfTheSkewedTravel)
{
    juce::Random random (7);
    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& s = getParamSpec (i);
        if (s.kind != 0)
            continue;
        const float start = toNormalised (s, s.def);
        for (int trial = 0; trial < 100; ++trial)
        {
            const float x = nudge (s.def, i, 0.0f, random);
            // The extra 1e-4 allows for rounding when the value is turned into a position and
            // back.
            ASSERT_LE (std::abs (toNormalised (s, x) - start), 0.12f + 1e-4f) << s.id;
        }
    }
}

// Starts in the middle and must land exactly on both ends. Exact equality works because moves that
// would pass an end are clamped to it.
TEST (Nudge, AmountOneCanReachTheWholeTravel)
{
    // Each starts at the opposite end, so the first draw replaces both.
    juce::Random random (5);
    float lowest = 1.0f, highest = 0.0f;
    const auto& s = getParamSpec (pid::sustain);
    for (int trial = 0; trial < 2000; ++trial)
    {
        const float x = nudge (0.5f, pid::sustain, 1.0f, random);
        lowest = std::min (lowest, x);
        highest = std::max (highest, x);
    }
    EXPECT_EQ (lowest, s.min);
    EXPECT_EQ (highest, s.max);
}

// Two generators with the same seed give the same draws, so any difference must come from the
// starting value. A value of 1000000 has to be pulled to 20000 before the move. If the clamp came
// only afterwards, the first result would stick at the maximum.
TEST (Nudge, StartsFromTheNearestBoundAndIsDeterministic)
{
    juce::Random a (42), b (42);
    for (int trial = 0; trial < 50; ++trial)
    {
        const float fromFar = nudge (1.0e6f, pid::celosiaCutoff, 0.2f, a);
        const float fromMax = nudge (20000.0f, pid::celosiaCutoff, 0.2f, b);
        EXPECT_EQ (fromFar, fromMax);
    }
    // Fresh generators repeat the check at the lower end, where -1000000 must act as 0.
    juce::Random c (42), d (42);
    for (int trial = 0; trial < 50; ++trial)
        EXPECT_EQ (nudge (-1.0e6f, pid::spread, 0.3f, c), nudge (0.0f, pid::spread, 0.3f, d));
}

// The number of draws is part of the contract: if one kind of row took more or fewer, everything
// drawn later from the same generator would change.
TEST (Nudge, TakesExactlyOneDrawPerCall)
{
    juce::Random random (31337), mirror (31337);
    // Rows 0 to 9 include all four kinds, so each path through nudge is counted.
    for (int i = 0; i < 10; ++i)
    {
        nudge (0.5f, i, 0.5f, random);
        mirror.nextFloat();
    }
    // The generators agree on their next number only if both have advanced equally far.
    EXPECT_EQ (random.nextInt(), mirror.nextInt());
}

// form is a straight row and 0.5 is its middle, so neither side has more room. A fair split of
// 4000 trials has a standard deviation of about 32, which makes the allowed 200 wide enough for
// chance but not for a real lean.
TEST (Nudge, MovesEvenlyUpAndDown)
{
    juce::Random random (2024);
    int up = 0, down = 0;
    for (int trial = 0; trial < 4000; ++trial)
    {
        const float x = nudge (0.5f, pid::form, 0.3f, random);
        // A result of exactly 0.5 counts for neither side, so the two totals need not add up to
        // 4000.
        up += x > 0.5f;
        down += x < 0.5f;
    }
    EXPECT_NEAR (up, 2000, 200);
    EXPECT_NEAR (down, 2000, 200);
}

} // namespace
} // namespace oruk::quarin

namespace oruk::quarin
{
namespace
{

TEST (ParamTable, NamedIndicesMatchTheIds)
{
// The macro applies this check to each id in the list. The # turns the name into text, so luzOn
// checks that row pid::luzOn has the id "luzOn". The semicolon is part of the macro, so the list
// needs no separators.
#define CHECK_PARAM_INDEX(name) EXPECT_EQ (getParamSpec (pid::name).id, juce::String (#name));
    ORUK_QUARIN_PARAM_IDS (CHECK_PARAM_INDEX)
#undef CHECK_PARAM_INDEX
    EXPECT_EQ (pid::count, kNumParams);
    // Pins the last index as a plain number. With the count check above, an added row has to be
    // acknowledged here.
    EXPECT_EQ (pid::celosiaKey, 117);
}

} // namespace
} // namespace oruk::quarin
