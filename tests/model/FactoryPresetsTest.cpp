/*
 * Checks the built-in preset list against documented text and against rules that hold across the
 * whole list. Each preset is a name, a bank and one value per parameter, stored at that
 * parameter's index. The helpers turn fixture text into lines, ids into indices and names into
 * program numbers, and the tests then compare values exactly. A program number is a position in
 * the list, and several tests fix presets by number, so moving a preset breaks them even when its
 * values are unchanged.
 */
#include "DocumentedPresets.h"
#include "model/FactoryPresets.h"
#include "model/Lfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <thread>

namespace oruk::quarin
{
namespace
{

// The bytes go through CharPointer_UTF8 because the plain juce::String constructor expects ASCII
// and would not read accented names as UTF-8.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// Searches the table in order and gives -1 for an unknown id, which lets the caller report a
// misspelt id in the fixture.
int indexOfId (const juce::String& id)
{
    for (int i = 0; i < kNumParams; ++i)
        if (getParamSpec (i).id == id)
            return i;
    return -1;
}

// The documented values list only what differs from this base. It is the table defaults with vozOn
// turned from 1 to 0, so a preset that wants the sampler has to say so.
Values bankBase()
{
    auto v = defaultValues();
    v[pid::vozOn] = 0.0f;
    return v;
}

int programOf (const juce::String& name)
{
    const auto& presets = getFactoryPresets();
    for (size_t p = 0; p < presets.size(); ++p)
        if (presets[p].name == name)
            return (int) p;
    return -1;
}

// Dropping empty lines removes the one that a raw string leaves before its first row, so the line
// counts asserted by the tests are counts of rows.
juce::StringArray fixtureLines (const char* text)
{
    juce::StringArray lines;
    lines.addLines (utf8 (text));
    lines.removeEmptyStrings();
    return lines;
}

TEST (FactoryPresets, InitComesFirstWithTheTableDefaults)
{
    const auto& presets = getFactoryPresets();
    ASSERT_FALSE (presets.empty());
    EXPECT_EQ (presets[0].name, "INIT");
    EXPECT_EQ (presets[0].bank, "INIT");
    EXPECT_EQ (presets[0].values, defaultValues());
    EXPECT_EQ (presets[0].values[pid::vozOn], 1.0f);
}

// Each line carries its own program number, so it is checked against that position and not against
// its place in the text.
TEST (FactoryPresets, NamesAndBanksInProgramOrder)
{
    const auto& presets = getFactoryPresets();
    const auto lines = fixtureLines (fixture::presetNames);
    ASSERT_EQ (lines.size(), 157);
    ASSERT_EQ (presets.size(), (size_t) 157);
    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens (line, "|", "");
        ASSERT_EQ (fields.size(), 3) << line;
        const int program = fields[0].getIntValue();
        EXPECT_EQ (presets[(size_t) program].bank, fields[1]) << program;
        EXPECT_EQ (presets[(size_t) program].name, fields[2]) << program;
    }
}

// All parameters are compared, not just the listed ones, so a preset that changes something its
// line does not mention fails too.
TEST (FactoryPresets, DocumentedPresetsHoldExactlyTheirValues)
{
    const auto& presets = getFactoryPresets();
    const auto lines = fixtureLines (fixture::presetValues);
    ASSERT_EQ (lines.size(), 38);
    for (const auto& line : lines)
    {
        const auto fields = juce::StringArray::fromTokens (line, "|", "");
        ASSERT_EQ (fields.size(), 3) << line;
        const int program = fields[0].getIntValue();
        SCOPED_TRACE (fields[1]);
        // Ties the documented name to its number first. Without this, a shifted list would show up
        // as a long run of wrong values.
        ASSERT_EQ (programOf (fields[1]), program);

        auto expected = bankBase();
        for (const auto& item : juce::StringArray::fromTokens (fields[2], " ", ""))
        {
            const int index = indexOfId (item.upToFirstOccurrenceOf ("=", false, false));
            ASSERT_GE (index, 0) << item;
            // strtof rounds the decimal text straight to the nearest float, as the compiler does
            // for a float literal, so the exact comparison below can hold.
            expected[(size_t) index] = std::strtof (item.fromFirstOccurrenceOf ("=", false, false).toRawUTF8(), nullptr);
        }
        for (int i = 0; i < kNumParams; ++i)
            EXPECT_EQ (presets[(size_t) program].values[(size_t) i], expected[(size_t) i]) << getParamSpec (i).id;
    }
}

TEST (FactoryPresets, AccentedNamesAreUtf8)
{
    const auto& presets = getFactoryPresets();
    EXPECT_EQ (presets[2].name, utf8 (u8"Serafín"));
    EXPECT_EQ (presets[1].bank, utf8 (u8"ÁNGELES"));
    EXPECT_EQ (presets[118].name, utf8 (u8"Shōmyō"));
    // Six characters but eight bytes, since each ō takes two. A name decoded byte by byte would
    // have the wrong length.
    EXPECT_EQ (presets[118].name.length(), 6);
    EXPECT_EQ (presets[149].bank, utf8 (u8"CELOSÍA"));
    EXPECT_EQ (programOf ("Lumen"), 30);
}

TEST (FactoryPresets, EveryValueIsInRangeAndWholeWhereItMustBe)
{
    for (const auto& preset : getFactoryPresets())
        for (int i = 0; i < kNumParams; ++i)
        {
            const auto& s = getParamSpec (i);
            const float v = preset.values[(size_t) i];
            ASSERT_TRUE (std::isfinite (v)) << preset.name << " " << s.id;
            ASSERT_GE (v, s.min) << preset.name << " " << s.id;
            ASSERT_LE (v, s.max) << preset.name << " " << s.id;
            if (s.kind != 0)
            {
                ASSERT_EQ (v, std::round (v)) << preset.name << " " << s.id;
            }
        }
}

TEST (FactoryPresets, NamesAreUniqueAndOnlyTheFirstIsInit)
{
    std::set<juce::String> names;
    const auto& presets = getFactoryPresets();
    for (size_t p = 0; p < presets.size(); ++p)
    {
        EXPECT_TRUE (names.insert (presets[p].name).second) << presets[p].name;
        EXPECT_EQ (presets[p].bank == "INIT", p == 0) << presets[p].name;
        EXPECT_FALSE (presets[p].name.isEmpty());
    }
}

// These parameters may not be changed by a preset. The loop adds the whole run from vaivenOn to
// mixLock, tempo included, so a parameter placed between those two in the table becomes protected
// as well.
TEST (FactoryPresets, ProtectedParametersStayAtTheirDefaults)
{
    std::vector<int> fixed { pid::root, pid::vozTune, pid::glassOn, pid::velocity, pid::vozLevel, pid::hold,
                             pid::lfo2Depth, pid::lfo3On, pid::lfo3Wave, pid::lfo3Rate, pid::lfo3Target, pid::lfo3Depth };
    for (int i = pid::vaivenOn; i <= pid::mixLock; ++i)
        fixed.push_back (i);
    for (const auto& preset : getFactoryPresets())
        for (int i : fixed)
            EXPECT_EQ (preset.values[(size_t) i], getParamSpec (i).def) << preset.name << " " << getParamSpec (i).id;
}

// INIT is skipped because it has both sources on. Programs 39 to 46 use the sampler alone, 47 uses
// both sources, and the others use luz alone.
TEST (FactoryPresets, OnlyTheYourVoiceBankUsesTheSampler)
{
    const auto& presets = getFactoryPresets();
    for (size_t p = 1; p < presets.size(); ++p)
    {
        const auto& v = presets[p].values;
        const bool ownVoice = p >= 39 && p <= 46;
        const bool withChoir = p == 47;
        SCOPED_TRACE (presets[p].name);
        EXPECT_EQ (v[pid::vozOn], ownVoice || withChoir ? 1.0f : 0.0f);
        EXPECT_EQ (v[pid::luzOn], ownVoice ? 0.0f : 1.0f);
    }
}

// Kantor is the one preset with the second LFO on: wave 6, rate 11 and target 0, where the table
// defaults are 0, 9 and 9. Pulso Blanco is the one with the space off.
TEST (FactoryPresets, SingleUsesOfSpaceAndSecondLfo)
{
    const auto& presets = getFactoryPresets();
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name);
        EXPECT_EQ (preset.values[pid::spaceOn], preset.name == "Pulso Blanco" ? 0.0f : 1.0f);
        const bool kantor = preset.name == "Kantor";
        EXPECT_EQ (preset.values[pid::lfo2On], kantor ? 1.0f : 0.0f);
        EXPECT_EQ (preset.values[pid::lfo2Wave], kantor ? 6.0f : getParamSpec (pid::lfo2Wave).def);
        EXPECT_EQ (preset.values[pid::lfo2Rate], kantor ? 11.0f : getParamSpec (pid::lfo2Rate).def);
        EXPECT_EQ (preset.values[pid::lfo2Target], kantor ? 0.0f : getParamSpec (pid::lfo2Target).def);
    }
}

// A target is stored as its position in the name list, as a float. The last two checks pin
// positions 30 and 31, so reordering the list cannot pass by moving the names and the presets
// together.
TEST (FactoryPresets, LatticeBankFindsItsTargetsByName)
{
    const auto names = getLfoTargetNames();
    const auto& presets = getFactoryPresets();
    for (const char* name : { "Persiana", "Ojo de Buey", u8"Vela tras Celosía" })
        EXPECT_EQ (presets[(size_t) programOf (utf8 (name))].values[pid::lfo1Target], (float) names.indexOf ("CUTOFF")) << name;
    EXPECT_EQ (presets[(size_t) programOf ("Piedra que Canta")].values[pid::lfo1Target], (float) names.indexOf ("RESONANCE"));
    EXPECT_EQ (presets[150].values[pid::lfo1Target], 30.0f);
    EXPECT_EQ (presets[154].values[pid::lfo1Target], 31.0f);
}

int differences (const Values& a, const Values& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// Leaves out INIT and compares each pair once, with q always above p. For 156 presets that is 156
// × 155 / 2 = 12090 pairs.
TEST (FactoryPresets, EveryBankPresetIsASoundOfItsOwn)
{
    const auto& presets = getFactoryPresets();
    const auto base = bankBase();
    for (size_t p = 1; p < presets.size(); ++p)
    {
        EXPECT_GE (differences (presets[p].values, base), 12) << presets[p].name;
        for (size_t q = p + 1; q < presets.size(); ++q)
            EXPECT_GE (differences (presets[p].values, presets[q].values), 10)
                << presets[p].name << " and " << presets[q].name;
    }
}

// A switched-off module may still hold settings of its own, ready for when it is turned on. The
// first and last indices form an inclusive run, which relies on a module's settings being adjacent
// in the table, as with mantoBlur, mantoShimmer and mantoMix.
TEST (FactoryPresets, SomePresetsCarryModuleSettingsSwitchedOff)
{
    struct Case
    {
        const char* name;
        int on;
        int first;
        int last;
    };
    const Case cases[] = {
        { "Roce Helado", pid::mantoOn, pid::mantoBlur, pid::mantoMix },
        { "Imperial", pid::peregrinoOn, pid::peregrinoTime, pid::peregrinoMix },
        { "Gyuto", pid::campanarioOn, pid::campanarioToll, pid::campanarioMix },
        { u8"Shōmyō", pid::susurroOn, pid::susurroDome, pid::susurroMix },
    };
    const auto& presets = getFactoryPresets();
    for (const auto& c : cases)
    {
        const int program = programOf (utf8 (c.name));
        ASSERT_GE (program, 0) << c.name;
        const auto& v = presets[(size_t) program].values;
        EXPECT_EQ (v[(size_t) c.on], 0.0f) << c.name;
        int changed = 0;
        for (int i = c.first; i <= c.last; ++i)
            changed += v[(size_t) i] != getParamSpec (i).def;
        EXPECT_GE (changed, 2) << c.name;
    }
}

// Two threads ask for the list at once and must get the same object. They race on the first build
// only when no earlier test in the process has built it. Each thread writes its own slot, and both
// are joined before the slots are read.
TEST (FactoryPresets, ListIsBuiltOnce)
{
    const std::vector<Preset>* seen[2] {};
    std::thread a ([&] { seen[0] = &getFactoryPresets(); });
    std::thread b ([&] { seen[1] = &getFactoryPresets(); });
    a.join();
    b.join();
    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (seen[0], &getFactoryPresets());
    EXPECT_GE (getFactoryPresets().capacity(), (size_t) 160);
}

} // namespace
} // namespace oruk::quarin
