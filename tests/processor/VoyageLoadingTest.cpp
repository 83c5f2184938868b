// Factory voyage loading: shores built from the knobs' sound by edit lines and preset lines,
// the VAIVÉN settings, the step's accented name, one undo step, and the roll memories.
#include "model/Bitacora.h"
#include "model/FactoryPresets.h"
#include "model/ParamTable.h"
#include "model/StepNames.h"
#include "model/Voyages.h"
#include "processor/OrukQuarinProcessor.h"

#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using oruk::bitacora::Voyage;
using oruk::quarin::getParamSpec;
using Values = OrukQuarinProcessor::Values;
using Set = std::array<std::optional<OrukQuarinProcessor::Shore>, 8>;
namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::close;
using oruk::test::plainValues;
using oruk::test::setPlain;
constexpr int kNum = oruk::quarin::kNumParams;

// Throws when the name is missing, which GoogleTest reports as a failure of the calling test. The
// name is decoded from UTF-8 first, because some voyages have accented names.
const Voyage& factory (const char* utf8Name)
{
    const auto& list = oruk::quarin::voyages::getFactoryVoyages();
    const auto name = juce::String::fromUTF8 (utf8Name);
    const auto it = std::find_if (list.begin(), list.end(), [&] (const Voyage& v) { return v.name == name; });
    if (it == list.end())
        throw std::runtime_error ("no factory voyage of that name");
    return *it;
}

// Entries of the INIT bank are passed over, so a name can match a bank preset only.
const oruk::quarin::Preset& presetNamed (const juce::String& name)
{
    const auto& presets = oruk::quarin::getFactoryPresets();
    const auto it = std::find_if (presets.begin(), presets.end(),
                                  [&] (const auto& pr) { return pr.name == name && pr.bank != "INIT"; });
    if (it == presets.end())
        throw std::runtime_error ("no factory preset of that name");
    return *it;
}

// Newest step first, so entry 0 is the latest load.
juce::StringArray labels (const OrukQuarinProcessor& p)
{
    juce::StringArray out;
    for (const auto& n : p.undoManager.getUndoDescriptions())
        out.add (oruk::quarin::steps::labelOf (n));
    return out;
}

/** A processor whose knobs hold INIT, with an empty history. */
struct AtInit : ::testing::Test
{
    OrukQuarinProcessor p;
    void SetUp() override
    {
        // The load files an undo step itself, so the history is cleared after it and not before.
        // Tests can then count steps from zero.
        p.loadFactoryPreset (0);
        p.undoManager.clearUndoHistory();
    }
};

using VoyageLoad = AtInit;

// Builds a voyage from up to seven lines, where the first line belongs to slot 1 and the seventh
// to slot 7. An empty string leaves its slot without a shore.
Voyage custom (const juce::String& name, std::initializer_list<const char*> lines)
{
    auto v = oruk::bitacora::line (name.toRawUTF8(), "", 8, true, 5, 1, 3, lines);
    v.pos = 0.25f;
    return v;
}
} // namespace

//==============================================================================
TEST_F (VoyageLoad, ClaraboyaAtInitMatchesTheWorkedExampleValueByValue)
{
    // Taken before the load, as the voyage's edits start from these values.
    const Values knobs = plainValues (p);
    p.loadVoyage (factory ("Claraboya"));

    ASSERT_TRUE (p.shores[1].has_value());
    const auto& open = *p.shores[1];
    EXPECT_EQ (open.name, "OPEN");
    for (int i = 0; i < kNum; ++i)
    {
        if (i == pid::light || i == pid::bloom)
            continue;
        // Compared exactly: a value that no edit names has to be copied as it is, without a detour
        // through its 0..1 position.
        EXPECT_EQ (open.values[(size_t) i], knobs[(size_t) i]) << getParamSpec (i).name;
    }
    // LIGHT and BLOOM move by their 0..1 positions: LIGHT is skewed, so not by 0.3 of its Hz.
    const auto& light = getParamSpec (pid::light);
    const auto& bloom = getParamSpec (pid::bloom);
    // The edit adds to the position and stops at 1, so the expected value is built the same way
    // and compared as a position.
    EXPECT_NEAR (oruk::quarin::toNormalised (light, open.values[pid::light]),
                 std::min (1.0f, oruk::quarin::toNormalised (light, knobs[pid::light]) + 0.3f), 1.0e-5f);
    EXPECT_NEAR (oruk::quarin::toNormalised (bloom, open.values[pid::bloom]),
                 std::min (1.0f, oruk::quarin::toNormalised (bloom, knobs[pid::bloom]) + 0.25f), 1.0e-5f);
    EXPECT_GT (open.values[pid::light], 5200.0f);
    EXPECT_NEAR (open.values[pid::bloom], 0.6f, 1.0e-5f);
    // Slot 0 has no line of its own, since lines start at slot 1, and this voyage has a single
    // line.
    for (int slot : { 0, 2, 3, 4, 5, 6, 7 })
        EXPECT_FALSE (p.shores[(size_t) slot].has_value()) << slot;

    const Values after = plainValues (p);
    const std::pair<int, float> vaiven[] = { { pid::vaivenOn, 1 }, { pid::vaivenPos, 0 }, { pid::vaivenRoute, 0 }, { pid::vaivenTide, 1 }, { pid::vaivenTideRate, 4 }, { pid::vaivenTideShape, 0 }, { pid::vaivenCrossing, 4 }, { pid::vaivenPad, 0 }, { pid::vaivenPadX, 0 }, { pid::vaivenPadY, 0 } };
    for (const auto& [index, value] : vaiven)
        EXPECT_EQ (after[(size_t) index], value) << getParamSpec (index).name;
    // Loading moves the ferry settings and nothing else on the knobs; the sound edits go into the
    // shores alone.
    for (int i = 0; i < kNum; ++i)
        if (std::none_of (std::begin (vaiven), std::end (vaiven), [i] (const auto& e) { return e.first == i; }))
        {
            EXPECT_EQ (after[(size_t) i], knobs[(size_t) i]) << getParamSpec (i).name;
        }

    EXPECT_EQ (p.voyageName, "Claraboya");
    // A list with exactly one label also shows that knobs, shores and name travel in a single undo
    // step.
    EXPECT_EQ (labels (p), juce::StringArray { juce::String::fromUTF8 ("BITÁCORA  CLARABOYA") });
}

TEST_F (VoyageLoad, PresetLinesTakeThePresetsValuesExceptWhatAVoyageMayNotMove)
{
    // Knobs away from the presets where a voyage may not move them.
    setPlain (p, pid::root, 40.0f);
    setPlain (p, pid::output, -6.0f);
    setPlain (p, pid::tempo, 133.0f);
    setPlain (p, pid::lfo1Target, 20.0f);
    const Values knobs = plainValues (p);

    p.loadVoyage (factory ("Maitines"));

    // In the order of the voyage's lines, so names[0] belongs to slot 1.
    const char* names[] = { "Vigilia", "Monodia", "Lumen" };
    for (int slot = 1; slot <= 3; ++slot)
    {
        ASSERT_TRUE (p.shores[(size_t) slot].has_value()) << slot;
        const auto& shore = *p.shores[(size_t) slot];
        EXPECT_EQ (shore.name, names[slot - 1]);
        const auto& preset = presetNamed (names[slot - 1]);
        for (int i = 0; i < kNum; ++i)
        {
            // Relies on the order of the parameter indices: everything from luzLevel to lfo3Depth
            // counts as kept. A parameter inserted between those two joins the block, and this
            // test then expects voyages to leave it alone.
            const bool kept = i == pid::root || (i >= pid::luzLevel && i <= pid::lfo3Depth);
            EXPECT_EQ (shore.values[(size_t) i], kept ? knobs[(size_t) i] : preset.values[(size_t) i])
                << shore.name << " " << getParamSpec (i).name;
        }
    }
    EXPECT_FALSE (p.shores[4].has_value());
}

//==============================================================================
// Every factory voyage: its ferry settings, and a shore for every one of its lines.

class EveryFactoryVoyage : public ::testing::TestWithParam<int>
{};

// Compares the settings after the load with the voyage's own fields, with switches read as 0 or 1
// and choices as whole floats.
TEST_P (EveryFactoryVoyage, SetsItsFerryAndFillsOneSlotPerLine)
{
    const auto& v = oruk::quarin::voyages::getFactoryVoyages()[(size_t) GetParam()];
    OrukQuarinProcessor p;
    p.loadVoyage (v);
    const Values after = plainValues (p);

    EXPECT_EQ (after[pid::vaivenOn], 1.0f);
    EXPECT_EQ (after[pid::vaivenPos], v.pos);
    EXPECT_EQ (after[pid::vaivenRoute], (float) v.route);
    EXPECT_EQ (after[pid::vaivenTide], v.tide ? 1.0f : 0.0f);
    EXPECT_EQ (after[pid::vaivenTideRate], (float) v.tideRate);
    EXPECT_EQ (after[pid::vaivenTideShape], (float) v.tideShape);
    EXPECT_EQ (after[pid::vaivenCrossing], (float) v.crossing);
    EXPECT_EQ (after[pid::vaivenPad], v.pad ? 1.0f : 0.0f);
    EXPECT_EQ (after[pid::vaivenPadX], v.padX);
    EXPECT_EQ (after[pid::vaivenPadY], v.padY);

    int lines = 0;
    for (int i = 0; i < 7; ++i)
    {
        const bool hasLine = v.lines[(size_t) i].isNotEmpty();
        lines += hasLine ? 1 : 0;
        // Line i fills slot i + 1, and an empty line must leave that slot empty.
        EXPECT_EQ (p.shores[(size_t) i + 1].has_value(), hasLine) << v.name << " line " << i;
    }
    // The route counts from zero: route 0 has one line, and route 6 has all seven.
    EXPECT_EQ (lines, v.route + 1) << v.name;
    EXPECT_EQ (p.voyageName, v.name);
}

// The end is exclusive, so this covers indices 0 to 24. The number has to follow the factory list:
// a voyage added beyond it would not be tested, and a shorter list would be read past its end.
INSTANTIATE_TEST_SUITE_P (VoyageLoad, EveryFactoryVoyage, ::testing::Range (0, 25));

TEST (VoyageLoadSettings, NamedCasesOfRouteTideAndPad)
{
    struct Case
    {
        const char* name;
        float route, tide, pad, padX, padY;
        int shores;
    };
    // The accented name is written as two literals because a hex escape takes in all hex digits
    // that follow: the b of "bside" would otherwise become part of \x81.
    const Case cases[] = {
        { "Compostela", 3, 1, 0, 0, 0, 4 },
        { "\xc3\x81"
          "bside",
          2, 1, 1, 0.5f, 0.5f, 3 },
        { "Vidriero", 2, 0, 1, 0, 0, 3 },
    };
    for (const auto& c : cases)
    {
        OrukQuarinProcessor p;
        p.loadVoyage (factory (c.name));
        const Values v = plainValues (p);
        EXPECT_EQ (v[pid::vaivenRoute], c.route) << c.name;
        EXPECT_EQ (v[pid::vaivenTide], c.tide) << c.name;
        EXPECT_EQ (v[pid::vaivenPad], c.pad) << c.name;
        EXPECT_EQ (v[pid::vaivenPadX], c.padX) << c.name;
        EXPECT_EQ (v[pid::vaivenPadY], c.padY) << c.name;
        int n = 0;
        // Counts all eight slots, so a shore wrongly put in slot 0 would show up too.
        for (const auto& s : p.shores)
            n += s.has_value() ? 1 : 0;
        EXPECT_EQ (n, c.shores) << c.name;
    }
}

//==============================================================================
// Names: the step keeps the accents in capitals, and a shore without a label is named
// after the voyage and its letter.

TEST_F (VoyageLoad, AccentedNamesAreUpperCasedWithTheirAccents)
{
    // Pairs of the voyage's name and the step label expected for it. Upper-casing has to reach the
    // accented letters as well: \xc3\xad (í) becomes \xc3\x8d (Í).
    const char* cases[][2] = {
        { "\xc3\x81"
          "bside",
          "BIT\xc3\x81"
          "CORA  \xc3\x81"
          "BSIDE" },
        { "V\xc3\xad"
          "speras",
          "BIT\xc3\x81"
          "CORA  V\xc3\x8d"
          "SPERAS" },
        { "\xc3\x81"
          "ngelus",
          "BIT\xc3\x81"
          "CORA  \xc3\x81"
          "NGELUS" },
        { "B\xc3\xb3"
          "veda",
          "BIT\xc3\x81"
          "CORA  B\xc3\x93"
          "VEDA" },
    };
    for (const auto& c : cases)
    {
        p.loadVoyage (factory (c[0]));
        // The loads share one processor and their steps pile up, so only the newest label belongs
        // to this case.
        EXPECT_EQ (labels (p)[0], juce::String::fromUTF8 (c[1]));
        EXPECT_EQ (p.voyageName, juce::String::fromUTF8 (c[0])); // as written, not in capitals
    }
}

TEST_F (VoyageLoad, ShoresWithoutALabelAreNamedAfterTheVoyageAndTheirLetter)
{
    // Letters follow the slot, not the count of filled shores: slot 1 is B, slot 4 is E and slot 7
    // is H, whatever lies empty between. A bar with nothing after it counts as no label.
    p.loadVoyage (custom (juce::String::fromUTF8 ("Celos\xc3\xad"
                                                  "a"),
                          { "light+0.1", "", "form=0.5 | MID", "bloom-0.1 |", "", "", "depth+0.2" }));
    ASSERT_TRUE (p.shores[1] && p.shores[3] && p.shores[4] && p.shores[7]);
    EXPECT_EQ (p.shores[1]->name, juce::String::fromUTF8 ("CELOS\xc3\x8d"
                                                          "A B"));
    EXPECT_EQ (p.shores[3]->name, "MID");
    EXPECT_EQ (p.shores[4]->name, juce::String::fromUTF8 ("CELOS\xc3\x8d"
                                                          "A E"));
    EXPECT_EQ (p.shores[7]->name, juce::String::fromUTF8 ("CELOS\xc3\x8d"
                                                          "A H"));
    EXPECT_FALSE (p.shores[2] || p.shores[5] || p.shores[6]);
}

//==============================================================================
// Edits: 0..1 moves from the knobs, clamped and rounded; a rejected line leaves its slot
// empty and nothing else.

TEST_F (VoyageLoad, EditsMovePositionsClampAndRoundForDiscreteParameters)
{
    setPlain (p, pid::model, 1.0f); // MODEL at position 0.25
    const Values knobs = plainValues (p);
    // A sign moves the knob's position, an equals sign sets the position outright, and both are
    // limited to 0..1 before the value is worked out.
    p.loadVoyage (custom ("Prueba", {
                                        "campanarioOn=1 | BELL",
                                        "model+0.3 | MODEL",
                                        "light=1.5 | TOP",
                                        "light-2 tint+5 | BOTTOM",
                                        "form+0.1 form-0.2 | LAST", // the last edit of an id wins, each from the knobs
                                        "spaceType+0.5 voices-0.2 | WHOLE",
                                        "light+ | SAME",
                                    }));
    ASSERT_TRUE (p.shores[1] && p.shores[2] && p.shores[3] && p.shores[4] && p.shores[5] && p.shores[6] && p.shores[7]);
    EXPECT_EQ (p.shores[1]->values[pid::campanarioOn], 1.0f);
    // MODEL sits at 0.25, the edit makes it 0.55, and over a range of 0 to 4 that is 2.2.
    EXPECT_EQ (p.shores[2]->values[pid::model], 2.0f); // 2.2 rounds to 2
    // 1.5 is limited to position 1, the top of LIGHT's range; in the next line, -2 ends at
    // position 0, its bottom.
    EXPECT_EQ (p.shores[3]->values[pid::light], 18000.0f);
    EXPECT_EQ (p.shores[4]->values[pid::light], 300.0f);
    EXPECT_EQ (p.shores[4]->values[pid::tint], 4000.0f);
    // The two edits do not add up to -0.1: the second replaces the first and starts again from the
    // knob.
    EXPECT_NEAR (p.shores[5]->values[pid::form], knobs[pid::form] - 0.2f, 1.0e-6f);
    EXPECT_EQ (p.shores[6]->values[pid::spaceType], 5.0f); // SPACE TYPE 5 stays at the top
    // VOICES runs from 1 to 8, so a position of 0.2 is worth 1.4 voices. A knob at 4 would come to
    // 2.6 and round to 3.
    EXPECT_EQ (p.shores[6]->values[pid::voices], std::round (1.0f + 7.0f * ((knobs[pid::voices] - 1.0f) / 7.0f - 0.2f)));
    // An edit without a number moves by nothing. The value still passes through LIGHT's skewed
    // position, hence close and not an exact comparison.
    EXPECT_TRUE (close (p.shores[7]->values[pid::light], knobs[pid::light]));
    for (int i = 0; i < kNum; ++i)
        if (i != pid::campanarioOn)
        {
            EXPECT_EQ (p.shores[1]->values[(size_t) i], knobs[(size_t) i]) << getParamSpec (i).name;
        }
}

TEST_F (VoyageLoad, RejectedLinesLeaveTheirSlotsEmptyAndTheRestApplies)
{
    Set earlier;
    // Put in slot 6, whose line below is refused: the slot must end up empty and not hold on to
    // the old shore.
    earlier[6] = OrukQuarinProcessor::Shore { "OLD", oruk::quarin::defaultValues() };
    p.putShores (earlier);

    p.loadVoyage (custom ("Roto", {
                                      "preset:Lumen/LUZ", // no part names here
                                      "root+0.1 | ROOT",  // may not be voyaged
                                      "preset:INIT",
                                      "light+0.3 Light+0.1", // one bad piece rejects the whole line
                                      "preset: Lumen",       // a space after the colon is part of the name
                                      "tempo=0.5",
                                      "preset:Lumen",
                                  }));
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_FALSE (p.shores[(size_t) slot].has_value()) << slot;
    ASSERT_TRUE (p.shores[7].has_value());
    EXPECT_EQ (p.shores[7]->name, "Lumen");
    const Values v = plainValues (p);
    EXPECT_EQ (v[pid::vaivenOn], 1.0f);
    EXPECT_EQ (v[pid::vaivenPos], 0.25f);
    // Refused lines do not shorten the route, even though just one shore was filled.
    EXPECT_EQ (v[pid::vaivenRoute], 6.0f);
}

TEST_F (VoyageLoad, AVoyageWithNoGoodLineStillSwitchesVaivenOnAndEmptiesTheShores)
{
    Set earlier;
    earlier[2] = OrukQuarinProcessor::Shore { "OLD", oruk::quarin::defaultValues() };
    p.putShores (earlier);
    // Four ways for a line to fail: no edit at all, no parameter id, two signs, and a stray
    // character after the number.
    auto v = custom ("Nada", { "| ONLY A LABEL", "+0.3", "light+-0.3", "light+0.3x" });
    v.route = 12; // out of range: clamped
    p.loadVoyage (v);
    for (const auto& s : p.shores)
        EXPECT_FALSE (s.has_value());
    EXPECT_EQ (plainValues (p)[pid::vaivenOn], 1.0f);
    EXPECT_EQ (plainValues (p)[pid::vaivenRoute], 6.0f);
    // The step is the load's own: putShores files none, so it can prepare a state without touching
    // the history.
    EXPECT_EQ (labels (p).size(), 1);
}

//==============================================================================
TEST_F (VoyageLoad, OneUndoRestoresTheVaivenSettingsAndTheShores)
{
    p.loadVoyage (factory ("Kreuzgang"));
    const Values first = plainValues (p);
    // Copies, because the next load replaces the shores in the processor.
    const Set firstShores = p.shores;

    p.loadVoyage (factory ("\xc3\x81"
                           "bside"));
    ASSERT_EQ (labels (p).size(), 2);
    // The two voyages have to differ in a setting, or the undo below would prove nothing about it.
    ASSERT_NE (plainValues (p)[pid::vaivenPad], first[pid::vaivenPad]);

    ASSERT_TRUE (p.undoManager.undo());
    const Values undone = plainValues (p);
    // Walks the indices from vaivenOn to vaivenPadY, which works as long as the ferry parameters
    // stay next to each other in the table.
    for (int i = pid::vaivenOn; i <= pid::vaivenPadY; ++i)
        EXPECT_TRUE (close (undone[(size_t) i], first[(size_t) i])) << getParamSpec (i).name;
    for (int slot = 0; slot < 8; ++slot)
    {
        ASSERT_EQ (p.shores[(size_t) slot].has_value(), firstShores[(size_t) slot].has_value()) << slot;
        if (p.shores[(size_t) slot])
        {
            EXPECT_EQ (p.shores[(size_t) slot]->name, firstShores[(size_t) slot]->name);
            EXPECT_EQ (p.shores[(size_t) slot]->values, firstShores[(size_t) slot]->values);
        }
    }

    // The second undo takes back the first voyage and reaches the fixture's start: no shores and
    // VAIVEN off.
    ASSERT_TRUE (p.undoManager.undo());
    for (const auto& s : p.shores)
        EXPECT_FALSE (s.has_value());
    EXPECT_EQ (plainValues (p)[pid::vaivenOn], 0.0f);
}

TEST_F (VoyageLoad, ForgetsTheRollMemories)
{
    // A fixed seed makes the roll come out the same on each run.
    p.random.setSeed (4);
    p.roll ({ "LUZ" }, 1.0f);
    // Set by hand so that the load has a raised flag to clear; after a load, the memories of a
    // roll no longer fit the sound they were taken from.
    p.atOriginal = true;
    p.loadVoyage (factory ("Kor"));
    EXPECT_FALSE (p.beforeRoll.has_value());
    EXPECT_FALSE (p.rollBase.has_value());
    EXPECT_FALSE (p.atOriginal);
}
