// RANDOM roll: which parameters each part may move, the limits it keeps, the blend by
// strength, the step's name, the random shores of VAIVEN, one undo step, and the roll
// memories behind the ORIGINAL switch.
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
#include <functional>
#include <set>
#include <vector>

using oruk::quarin::getParamSpec;
using Values = OrukQuarinProcessor::Values;
using Set = std::array<std::optional<OrukQuarinProcessor::Shore>, 8>;
namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::close;
using oruk::test::plainValues;
using oruk::test::setPlain;
// Values is indexed by parameter id, so a loop from 0 to kNum - 1 visits the whole table,
// including the parameters that no part may roll.
constexpr int kNum = oruk::quarin::kNumParams;

// Both ends belong to the set, so a span such as model to octave relies on the ids between them
// being consecutive. A parameter inserted inside a span joins the part's expected set by itself,
// and the test then demands that a roll moves it.
std::set<int> range (int from, int to)
{
    std::set<int> s;
    for (int i = from; i <= to; ++i)
        s.insert (i);
    return s;
}

// The undo manager lists the newest step first, so index 0 is the step that undo would take back
// next. An empty history gives an empty string, which fails a comparison instead of reading
// outside the list.
juce::String lastLabel (const OrukQuarinProcessor& p)
{
    const auto names = p.undoManager.getUndoDescriptions();
    return names.isEmpty() ? juce::String() : oruk::quarin::steps::labelOf (names[0]);
}

// Counts filled slots wherever they lie, so a test can tell one restored shore from a restored
// shore plus leftovers of a roll.
int shoreCount (const OrukQuarinProcessor& p)
{
    int n = 0;
    for (const auto& s : p.shores)
        n += s.has_value() ? 1 : 0;
    return n;
}
} // namespace

//==============================================================================
// Each part moves only its own parameters, whatever the seed and the strength.

struct PartCase
{
    // Handed to roll as a list of one name, in exactly this spelling.
    const char* part;
    // Checked from both sides: nothing outside the set may change, and each id in it must change
    // at least once over the seeds.
    std::set<int> movable;
};

// GoogleTest finds this overload by the argument's type and uses it in its messages; without it
// the case would print as raw bytes.
void PrintTo (const PartCase& c, std::ostream* os) { *os << c.part; }

class RollParts : public ::testing::TestWithParam<PartCase>
{};

// One processor serves all seeds, so each roll starts from the sound the one before it left. That
// varies the starting points, and it also means that a failing seed has to be replayed from seed 1
// to meet the same sound.
TEST_P (RollParts, OnlyTheTickedPartsParametersChange)
{
    const auto& c = GetParam();
    OrukQuarinProcessor p;
    std::set<int> moved;

    for (int seed = 1; seed <= 150; ++seed)
    {
        p.random.setSeed (seed);
        const Values before = plainValues (p);
        // The strength cycles through 0.0 to 1.0 in tenths: seed 10 gives 1.0, seed 11 gives 0.0,
        // seed 12 gives 0.1. Weak rolls have to respect the same set as strong ones.
        p.roll ({ c.part }, (float) (seed % 11) / 10.0f);
        const Values after = plainValues (p);
        for (int i = 0; i < kNum; ++i)
        {
            // The comparison is exact because a parameter the roll leaves alone must read back
            // unchanged; a tolerance would hide a tiny unwanted write.
            if (after[(size_t) i] == before[(size_t) i])
                continue;
            moved.insert (i);
            EXPECT_EQ (c.movable.count (i), 1u) << c.part << " moved " << getParamSpec (i).name << " (" << i
                                                << ") at seed " << seed;
        }
    }
    // Over many rolls every parameter the part may move does move.
    EXPECT_EQ (moved, c.movable) << c.part;
}

// The two empty sets turn the test round: a name that roll does not match must move nothing at any
// seed. The index is appended to the part, giving names such as LUZ_0.
INSTANTIATE_TEST_SUITE_P (
    Roll, RollParts,
    ::testing::Values (PartCase { "LUZ", range (pid::model, pid::octave) },
                       PartCase { "VOZ", range (pid::vozMode, pid::xfade) },
                       PartCase { "VIDRIO", range (pid::glassOn, pid::lowCut) },
                       PartCase { "ALIENTO", { pid::attack, pid::decay, pid::sustain, pid::release, pid::drift, pid::width } },
                       PartCase { "ESPACIO", range (pid::spaceType, pid::spaceMix) },
                       PartCase { "CLAUSTRO", range (pid::eolicaOn, pid::veladoraGlow) },
                       PartCase { "CELOSIA", range (pid::celosiaOn, pid::celosiaKey) },
                       PartCase { "MIXER", { pid::luzLevel, pid::vozLevel } },
                       PartCase { "LFO", range (pid::lfo1On, pid::lfo3Depth) },
                       // POSITION is put at 0, where it starts
                       PartCase { "VAIVEN", { pid::vaivenOn, pid::vaivenRoute, pid::vaivenTide, pid::vaivenTideRate, pid::vaivenTideShape } },
                       PartCase { "luz", {} }, // names match exactly
                       PartCase { "SHORES", {} }),
    [] (const auto& info) { return std::string (info.param.part) + "_" + std::to_string (info.index); });

// Rolling one part at a time cannot show what a combination does, so this rolls the ten parts at
// once. The checked ids are listed by hand, so a new parameter that no part may move is covered
// here once it is added. The ferry's position is absent because a VAIVEN roll writes it to 0.
TEST (Roll, EveryPartTogetherNeverTouchesTheUnrolledParameters)
{
    OrukQuarinProcessor p;
    const juce::StringArray all { "LUZ", "VOZ", "VIDRIO", "ALIENTO", "ESPACIO", "CLAUSTRO", "CELOSIA", "MIXER", "LFO", "VAIVEN" };
    for (int seed = 1; seed <= 60; ++seed)
    {
        p.random.setSeed (seed);
        const Values before = plainValues (p);
        // Thresholds stay at or below 0.98, so at strength 1.0 each drawn target is applied whole
        // and a stray one would show.
        p.roll (all, 1.0f);
        const Values after = plainValues (p);
        for (int i : { pid::luzOn, pid::vozOn, pid::root, pid::vozTune, pid::velocity, pid::spaceOn,
                       pid::output, pid::hold, pid::vaivenCrossing, pid::tempo, pid::vaivenPad, pid::vaivenPadX,
                       pid::vaivenPadY, pid::mixLock })
            EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << getParamSpec (i).name << " at seed " << seed;
    }
}

//==============================================================================
// The limits the target keeps, seen at full strength where the target is applied whole.

struct Limit
{
    const char* part;
    // Picks the value to read and is also mixed into the seed.
    int index;
    // Plain units, not positions from 0 to 1, and both ends are allowed.
    float low, high;
};

// Each row rolls its part afresh at each seed and reads one parameter from the result, so rows
// that share a part do not share a roll.
TEST (Roll, FullStrengthTargetsKeepTheirLimits)
{
    const Limit limits[] = {
        { "VOZ", pid::length, 0.08f, 1.0f },
        { "VIDRIO", pid::light, 900.0f, 18000.0f },
        { "VIDRIO", pid::lowCut, 20.0f, 250.0f },
        { "ALIENTO", pid::attack, 0.3f, 20.0f },
        { "ALIENTO", pid::sustain, 0.45f, 1.0f },
        { "ALIENTO", pid::release, 1.5f, 30.0f },
        { "ALIENTO", pid::width, 0.3f, 1.0f },
        { "ESPACIO", pid::spaceDecay, 2.0f, 30.0f },
        { "ESPACIO", pid::spaceMix, 0.15f, 0.85f },
        { "CLAUSTRO", pid::mantoMix, 0.1f, 0.6f },
        { "CLAUSTRO", pid::susurroMix, 0.1f, 0.6f },
        { "CLAUSTRO", pid::campanarioMix, 0.1f, 0.6f },
        { "CLAUSTRO", pid::bocaMix, 0.1f, 0.6f },
        { "CLAUSTRO", pid::eolicaMix, 0.1f, 0.6f },
        { "CLAUSTRO", pid::cortejoMix, 0.1f, 0.6f },
        { "CLAUSTRO", pid::ascensionMix, 0.1f, 0.6f },
        { "CLAUSTRO", pid::peregrinoMix, 0.1f, 0.6f },
        { "CLAUSTRO", pid::peregrinoFeedback, 0.0f, 0.8f },
        { "CELOSIA", pid::celosiaCutoff, 200.0f, 12000.0f },
        { "CELOSIA", pid::celosiaRes, 0.0f, 0.8f },
        { "CELOSIA", pid::celosiaAttack, 0.2f, 20.0f },
        { "CELOSIA", pid::celosiaRelease, 1.0f, 30.0f },
        { "MIXER", pid::luzLevel, 0.4f, 1.0f },
        { "MIXER", pid::vozLevel, 0.4f, 1.0f },
        { "LFO", pid::lfo1Rate, 5.0f, 11.0f },
        { "LFO", pid::lfo2Rate, 5.0f, 11.0f },
        { "LFO", pid::lfo3Rate, 5.0f, 11.0f },
    };

    OrukQuarinProcessor p;
    for (int seed = 1; seed <= 80; ++seed)
    {
        for (const auto& l : limits)
        {
            // Start from the worst corner: every parameter of the part at its bottom.
            for (int i = 0; i < kNum; ++i)
                if (oruk::quarin::partOf (i) == l.part)
                    setPlain (p, i, getParamSpec (i).min);
            // For index 10, seed 1 gives 141 and seed 2 gives 272. Adding the index keeps two rows
            // of the same part from looking at the same draw.
            p.random.setSeed (seed * 131 + l.index);
            p.roll ({ l.part }, 1.0f);
            const float v = plainValues (p)[(size_t) l.index];
            // The slack grows with the limit because a large value loses more when it passes
            // through a float position and back: a limit of 900 allows about 0.09, one of 0.3
            // about 0.00013. The 1 inside the bracket leaves some slack where the limit is 0.
            EXPECT_GE (v, l.low - 1.0e-4f * (1.0f + std::abs (l.low))) << getParamSpec (l.index).name << " seed " << seed;
            // The same slack upwards: 18000 accepts values up to about 18001.8, and 0.8 up to
            // about 0.80018.
            EXPECT_LE (v, l.high + 1.0e-4f * (1.0f + std::abs (l.high))) << getParamSpec (l.index).name << " seed " << seed;
        }
    }
}

// From 2 the roll may stay or step down to 1. Reaching 3 or 0 fails, and so does a value between
// the steps.
TEST (Roll, OctaveStepsByOneAndStaysWithinOneOctave)
{
    OrukQuarinProcessor p;
    std::set<float> seen;
    for (int seed = 1; seed <= 120; ++seed)
    {
        // Put back for each seed; otherwise the steps would add up and a roll starting from 1
        // could land outside the two values checked here.
        setPlain (p, pid::octave, 2.0f);
        p.random.setSeed (seed);
        p.roll ({ "LUZ" }, 1.0f);
        const float octave = plainValues (p)[pid::octave];
        seen.insert (octave);
        EXPECT_TRUE (octave == 2.0f || octave == 1.0f) << octave << " at seed " << seed;
    }
    // Both outcomes have to occur, so a roll that leaves the octave alone for good does not pass.
    EXPECT_EQ (seen, (std::set<float> { 1.0f, 2.0f }));
}

//==============================================================================
// The blend between the current sound and the target.

TEST (Roll, StrengthBlendsContinuousPositionsAndGatesTheRestByThreshold)
{
    // VAIVEN is left out because its settings are written at any strength, even 0, which does not
    // follow the blend checked below.
    const juce::StringArray all { "LUZ", "VOZ", "VIDRIO", "ALIENTO", "ESPACIO", "CLAUSTRO", "CELOSIA", "MIXER", "LFO" };
    for (float a : { 0.0f, 0.3f, 0.5f, 0.9f, 1.0f })
    {
        // A new processor and the same seed for each strength, so the passes differ in the
        // strength alone.
        OrukQuarinProcessor p;
        p.random.setSeed (77);
        const Values before = plainValues (p);
        p.roll (all, a);
        // The reference taken next points into this optional, so it must hold a record first. A
        // load or a reset in between would clear it.
        ASSERT_TRUE (p.rollBase.has_value());
        const auto& work = *p.rollBase;
        const Values after = plainValues (p);

        int movedContinuous = 0;
        for (int i = 0; i < kNum; ++i)
        {
            const auto& spec = getParamSpec (i);
            EXPECT_EQ (work.base[(size_t) i], before[(size_t) i]) << i;
            // Thresholds strictly between 0 and 1 settle both ends: none lies below strength 0, so
            // nothing switches, and each lies below strength 1, so everything switches.
            EXPECT_GE (work.thresholds[(size_t) i], 0.02f);
            EXPECT_LE (work.thresholds[(size_t) i], 0.98f);

            float expected = work.base[(size_t) i];
            // A stepped parameter has nothing between its values to blend through, so it jumps
            // whole once the strength exceeds its threshold. With a threshold of 0.4, strength 0.3
            // keeps the base and 0.5 takes the target; a strength equal to the threshold still
            // keeps the base.
            if (spec.kind != 0)
                expected = work.thresholds[(size_t) i] < a ? work.target[(size_t) i] : work.base[(size_t) i];
            else
            {
                // The blend is worked out on positions from 0 to 1. Going from 0.2 to 0.6 at
                // strength 0.3 should end at 0.2 + 0.4 * 0.3 = 0.32.
                const float from = oruk::quarin::toNormalised (spec, work.base[(size_t) i]);
                const float to = oruk::quarin::toNormalised (spec, work.target[(size_t) i]);
                // Positions blend linearly, so a skewed parameter moves by its travel, not by Hz.
                EXPECT_NEAR (oruk::quarin::toNormalised (spec, after[(size_t) i]), from + (to - from) * a, 2.0e-5f)
                    << spec.name << " at strength " << a;
                // Counts where base and target differ, not what has moved, so the check after the
                // loop also holds at strength 0.
                movedContinuous += from != to ? 1 : 0;
                continue;
            }
            // Stepped parameters alone arrive here. Their value is taken over and not calculated,
            // so it has to match exactly.
            EXPECT_EQ (after[(size_t) i], expected) << spec.name << " at strength " << a;
        }
        EXPECT_GT (movedContinuous, 40); // the target really differs from the sound
        // The applied record is what the knobs now hold.
        for (int i = 0; i < kNum; ++i)
            EXPECT_EQ (work.applied[(size_t) i], after[(size_t) i]) << i;
    }
}

// The history is checked beside the values because a step that rewrites the same values would
// leave the sound alone and still cost the user an undo that does nothing.
TEST (Roll, StrengthZeroChangesNothingAndLeavesNoStep)
{
    OrukQuarinProcessor p;
    const Values before = plainValues (p);
    p.roll ({ "LUZ", "VOZ", "CLAUSTRO", "LFO" }, 0.0f);
    EXPECT_EQ (plainValues (p), before);
    EXPECT_FALSE (p.undoManager.canUndo());
}

//==============================================================================
// The step's name: the parts as given, two spaces, the strength word.

struct LabelCase
{
    juce::StringArray parts;
    float amount;
    const char* label;
};

TEST (Roll, StepNamesTheListAndTheStrengthWordAtItsThresholds)
{
    // A word starts at its threshold: 0.25 is already MILD, 0.5 BOLD and 0.8 WILD, while 0.2499,
    // 0.4999 and 0.7999 still carry the word below.
    const LabelCase cases[] = {
        { { "LUZ", "LFO" }, 0.6f, "RANDOM  LUZ LFO  (BOLD)" },
        { { "VAIVEN" }, 0.0f, "RANDOM  VAIVEN  (SUBTLE)" },
        { { "VAIVEN" }, 0.2499f, "RANDOM  VAIVEN  (SUBTLE)" },
        { { "VAIVEN" }, 0.25f, "RANDOM  VAIVEN  (MILD)" },
        { { "VAIVEN" }, 0.4999f, "RANDOM  VAIVEN  (MILD)" },
        { { "VAIVEN" }, 0.5f, "RANDOM  VAIVEN  (BOLD)" },
        { { "VAIVEN" }, 0.7999f, "RANDOM  VAIVEN  (BOLD)" },
        { { "VAIVEN" }, 0.8f, "RANDOM  VAIVEN  (WILD)" },
        { { "VAIVEN" }, 1.0f, "RANDOM  VAIVEN  (WILD)" },
        { { "LFO", "VAIVEN", "LUZ" }, 0.9f, "RANDOM  LFO VAIVEN LUZ  (WILD)" }, // in the given order
        { { "VAIVEN", "NONSENSE" }, 0.3f, "RANDOM  VAIVEN NONSENSE  (MILD)" },  // unknown names are named
    };

    // All cases but the first contain VAIVEN, which switches itself on even at strength 0. Without
    // it the case at 0.0 would change nothing, leave no step and have no name to read.
    OrukQuarinProcessor p;
    for (const auto& c : cases)
    {
        p.random.setSeed (5);
        // The descriptions cover what can still be undone, so the undo closing each pass takes the
        // count back to where it began.
        const int steps = p.undoManager.getUndoDescriptions().size();
        p.roll (c.parts, c.amount);
        EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), steps + 1) << c.label;
        EXPECT_EQ (lastLabel (p), juce::String (c.label));
        // Back to VAIVÉN off, so the next case changes something again.
        ASSERT_TRUE (p.undoManager.undo());
    }
}

//==============================================================================
// One undo step holding the parameters and the shores.

TEST (Roll, OneUndoRestoresEveryParameterAndTheShores)
{
    OrukQuarinProcessor p;
    Set earlier;
    // A VAIVEN roll fills at most slots 1 to 3 and empties the others, so a shore in slot 4 is
    // sure to vanish and gives undo something to bring back.
    earlier[4] = OrukQuarinProcessor::Shore { "MINE", oruk::quarin::defaultValues() };
    // This makes a step of its own, the first of the two counted after the roll.
    p.changeShores (earlier, "SHORE");
    const Values before = plainValues (p);

    p.random.setSeed (99);
    p.roll ({ "LUZ", "VOZ", "VIDRIO", "ALIENTO", "ESPACIO", "CLAUSTRO", "CELOSIA", "MIXER", "LFO", "VAIVEN" }, 0.7f);
    const Values rolled = plainValues (p);
    ASSERT_NE (rolled, before);
    ASSERT_FALSE (p.shores[4].has_value() && p.shores[4]->name == "MINE");
    // One step for the shore and one for the roll. Three would mean that the roll records its
    // parameters and its shores apart, and a single undo would then restore half of it.
    EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), 2);

    ASSERT_TRUE (p.undoManager.undo());
    // Values that have travelled through undo or redo are compared with close, not for equality.
    const Values undone = plainValues (p);
    for (int i = 0; i < kNum; ++i)
        EXPECT_TRUE (close (undone[(size_t) i], before[(size_t) i])) << getParamSpec (i).name;
    // The count rules out rolled shores left in slots 1 to 3; the slot and name checked next show
    // that MINE is back in its own place.
    EXPECT_EQ (shoreCount (p), 1);
    ASSERT_TRUE (p.shores[4].has_value());
    EXPECT_EQ (p.shores[4]->name, "MINE");

    ASSERT_TRUE (p.undoManager.redo());
    const Values redone = plainValues (p);
    for (int i = 0; i < kNum; ++i)
        EXPECT_TRUE (close (redone[(size_t) i], rolled[(size_t) i])) << getParamSpec (i).name;
}

//==============================================================================
// VAIVEN: the ferry's settings at any strength and ROUTE + 1 shores from factory presets.

TEST (Roll, VaivenFillsRoutePlusOneShoresFromFactoryPresetsOtherThanInit)
{
    const auto& presets = oruk::quarin::getFactoryPresets();
    OrukQuarinProcessor p;
    // Collect what was drawn over the seeds, for the check on variety after the loop.
    std::set<int> routes, tides;
    for (int seed = 1; seed <= 120; ++seed)
    {
        // Start from shores in every slot, so leftovers would show.
        Set full;
        for (int k = 1; k < 8; ++k)
            full[(size_t) k] = OrukQuarinProcessor::Shore { "OLD", oruk::quarin::defaultValues() };
        p.putShores (full);
        // Moved off 0 so that the roll putting the position back to 0 can be seen.
        setPlain (p, pid::vaivenPos, 0.7f);
        // The tide values in here come from earlier seeds, so staying unchanged is measured
        // against those and not against the defaults.
        const Values before = plainValues (p);

        p.random.setSeed (seed);
        // Seed 5 gives strength 0.0, seed 6 gives 0.25 and seed 9 gives 1.0. The checks below are
        // the same for all of them, since this part does not blend.
        const float amount = (float) (seed % 5) / 4.0f;
        p.roll ({ "VAIVEN" }, amount);
        const Values v = plainValues (p);

        EXPECT_EQ (v[pid::vaivenOn], 1.0f);
        EXPECT_EQ (v[pid::vaivenPos], 0.0f);
        // Asserted to be 0 to 2 before it is used to work out how many slots should be filled.
        const int route = (int) v[pid::vaivenRoute];
        ASSERT_GE (route, 0);
        ASSERT_LE (route, 2);
        routes.insert (route);
        tides.insert ((int) v[pid::vaivenTide]);
        // Rate and shape are drawn when the tide is on; when it is off they must keep their
        // earlier values.
        if (v[pid::vaivenTide] == 1.0f)
        {
            EXPECT_GE (v[pid::vaivenTideRate], 2.0f);
            EXPECT_LE (v[pid::vaivenTideRate], 7.0f);
            EXPECT_LE (v[pid::vaivenTideShape], 3.0f);
        }
        else
        {
            EXPECT_EQ (v[pid::vaivenTideRate], before[pid::vaivenTideRate]);
            EXPECT_EQ (v[pid::vaivenTideShape], before[pid::vaivenTideShape]);
        }

        EXPECT_FALSE (p.shores[0].has_value());
        for (int k = 1; k < 8; ++k)
        {
            // Route 0 expects slot 1 alone, route 2 expects slots 1 to 3. An OLD shore left in a
            // higher slot fails here.
            ASSERT_EQ (p.shores[(size_t) k].has_value(), k <= route + 1) << "slot " << k << " seed " << seed;
            if (! p.shores[(size_t) k])
                continue;
            const auto& shore = *p.shores[(size_t) k];
            EXPECT_NE (shore.name, presets.front().name);
            // The search starts after the first preset, so a shore made from that one counts as
            // not found.
            const auto found = std::find_if (presets.begin() + 1, presets.end(),
                                             [&] (const auto& pr) { return pr.name == shore.name; });
            ASSERT_NE (found, presets.end()) << shore.name;
            // Name and values must belong to the same preset, not just each to some preset.
            EXPECT_EQ (shore.values, found->values) << shore.name;
        }
    }
    // Each route and both tide states must turn up over the seeds; otherwise the range checks
    // could pass on a single repeated draw.
    EXPECT_EQ (routes, (std::set<int> { 0, 1, 2 }));
    EXPECT_EQ (tides, (std::set<int> { 0, 1 }));
}

//==============================================================================
// The memories behind ORIGINAL / BACK TO THE ROLL.

TEST (Roll, OriginalIsTheSoundBeforeTheFirstRollOfASeries)
{
    OrukQuarinProcessor p;
    p.loadFactoryPreset (3);
    const Values original = plainValues (p);
    // Kept as a copy, to be compared after the rolls have had their chance to change p.held.
    const auto heldBefore = p.held;

    p.random.setSeed (1);
    p.roll ({ "LUZ", "CLAUSTRO" }, 0.8f);
    EXPECT_EQ (p.afterRoll.values, plainValues (p));
    setPlain (p, pid::form, 0.123f); // a knob moved between the rolls
    // This roll continues the series, so beforeRoll must still hold the preset although a roll and
    // a knob move lie in between.
    p.roll ({ "VIDRIO" }, 0.8f);

    ASSERT_TRUE (p.beforeRoll.has_value());
    EXPECT_EQ (*p.beforeRoll, original);
    ASSERT_TRUE (p.beforeRollHeld.has_value());
    EXPECT_EQ (p.beforeRollHeld->presetName, heldBefore.presetName);
    EXPECT_EQ (p.beforeRollHeld->factory, heldBefore.factory);
    // Unlike beforeRoll, this memory moves on with each roll and matches the latest one.
    EXPECT_EQ (p.afterRoll.values, plainValues (p));
    EXPECT_EQ (p.afterRoll.held.presetName, p.held.presetName);
    EXPECT_EQ (p.held.presetName, heldBefore.presetName); // a roll never changes the identity
    EXPECT_FALSE (p.atOriginal);

    // The editor shows the ORIGINAL (with a knob moved there); a roll now starts a new series from it.
    p.setValues (*p.beforeRoll, oruk::quarin::steps::name ("ORIGINAL"));
    // Marks the series as finished. Without it the next roll would count as one more of the same
    // series, like the second roll above, and keep the older memory.
    p.atOriginal = true;
    const Values back = plainValues (p);
    for (int i = 0; i < kNum; ++i)
        EXPECT_TRUE (close (back[(size_t) i], original[(size_t) i])) << "ORIGINAL " << getParamSpec (i).name;
    // Makes the sound differ from the first original, so the check below can tell a new memory
    // from the old one.
    setPlain (p, pid::breath, 0.9f);
    const Values shown = plainValues (p);
    p.roll ({ "LUZ" }, 0.5f);
    EXPECT_EQ (*p.beforeRoll, shown);
    EXPECT_FALSE (p.atOriginal);

    // Undo of the rolls leaves the memories alone.
    const auto remembered = *p.beforeRoll;
    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (*p.beforeRoll, remembered);
}

// With nothing to roll, the sounds before and after are the same, and both memories must hold it,
// so the ORIGINAL switch has something to show.
TEST (Roll, EmptyListLeavesNoStepButStillRemembers)
{
    OrukQuarinProcessor p;
    const Values before = plainValues (p);
    p.roll ({}, 1.0f);
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_EQ (plainValues (p), before);
    ASSERT_TRUE (p.beforeRoll.has_value());
    EXPECT_EQ (*p.beforeRoll, before);
    EXPECT_EQ (p.afterRoll.values, before);
    EXPECT_TRUE (p.rollBase.has_value());
}

// Comparisons with NaN are false, so stepped parameters would keep their base by themselves, but
// blending with from + (to - from) * NaN would put NaN into the continuous ones. The test demands
// that they stay as they were too.
TEST (Roll, StrengthThatIsNotANumberMovesNothing)
{
    OrukQuarinProcessor p;
    const Values before = plainValues (p);
    p.roll ({ "LUZ", "VOZ", "CELOSIA" }, std::nanf (""));
    const Values after = plainValues (p);
    for (int i = 0; i < kNum; ++i)
    {
        EXPECT_TRUE (std::isfinite (after[(size_t) i])) << i;
        EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << i;
    }
}

struct MemoryCase
{
    const char* what;
    // Runs on a processor that has already rolled and is marked as showing the ORIGINAL.
    std::function<void (OrukQuarinProcessor&)> act;
    // True where just a part of the sound is changed, false where a load replaces it whole.
    bool keepsOriginal;
};

void PrintTo (const MemoryCase& c, std::ostream* os) { *os << c.what; }

class RollMemories : public ::testing::TestWithParam<MemoryCase>
{};

// The roll fills the memories, the operation runs, and the checks see what is left. atOriginal is
// set by hand beforehand so that clearing it becomes visible.
TEST_P (RollMemories, WholeSoundLoadsForgetTheOriginalAndResetForgetsOnlyTheWorkingRecord)
{
    const auto& c = GetParam();
    OrukQuarinProcessor p;
    p.random.setSeed (3);
    p.roll ({ "LUZ" }, 0.9f);
    p.atOriginal = true;
    ASSERT_TRUE (p.beforeRoll.has_value());
    // Copied out because the operation may empty the optional.
    const Values original = *p.beforeRoll;

    c.act (p);

    // Expected of all three operations: the record's base and target describe a sound that has
    // since been replaced or reset.
    EXPECT_FALSE (p.rollBase.has_value());
    EXPECT_EQ (p.beforeRoll.has_value(), c.keepsOriginal);
    if (c.keepsOriginal)
    {
        EXPECT_EQ (*p.beforeRoll, original);
        EXPECT_TRUE (p.atOriginal);
    }
    else
        EXPECT_FALSE (p.atOriginal);
}

// GoogleTest does not accept spaces in test names, so "factory preset" becomes factorypreset.
INSTANTIATE_TEST_SUITE_P (
    Roll, RollMemories,
    ::testing::Values (
        MemoryCase { "factory preset", [] (OrukQuarinProcessor& p) { p.loadFactoryPreset (5); }, false },
        MemoryCase { "voyage", [] (OrukQuarinProcessor& p) { p.loadVoyage (oruk::quarin::voyages::getFactoryVoyages()[0]); }, false },
        MemoryCase { "reset", [] (OrukQuarinProcessor& p) { p.applyReset ({ "LUZ" }); }, true }),
    [] (const auto& info) { return juce::String (info.param.what).removeCharacters (" ").toStdString(); });

//==============================================================================
// A knob moved just before an operation, while the parameter state has not yet written it
// into its tree: undoing the operation must not take that move back too.

TEST (Roll, UndoOfAnOperationKeepsAKnobMovedJustBeforeIt)
{
    // The roll ticks neither FORM's part nor DECAY's, while the reset writes over FORM, so a lost
    // knob move is looked for both where the operation writes and where it does not.
    const std::pair<const char*, std::function<void (OrukQuarinProcessor&)>> operations[] = {
        { "roll", [] (OrukQuarinProcessor& p) { p.roll ({ "VIDRIO", "VAIVEN" }, 1.0f); } },
        { "reset", [] (OrukQuarinProcessor& p) { p.applyReset ({ "LUZ" }); } },
        { "voyage", [] (OrukQuarinProcessor& p) { p.loadVoyage (oruk::quarin::voyages::getFactoryVoyages()[3]); } },
    };
    for (const auto& [what, operation] : operations)
    {
        OrukQuarinProcessor p;
        p.random.setSeed (12);
        setPlain (p, pid::form, 0.9f);   // FORM, in LUZ
        setPlain (p, pid::decay, 10.0f); // DECAY, touched by none of them
        // Taken with both moves in place, as this is where undo must return. A pending move
        // written during the operation would belong to that step, and undo would carry FORM from
        // 0.9 back to its older value.
        const Values before = plainValues (p);

        operation (p);
        // A single undo has to cover the whole operation; the comparison below would show any
        // remainder.
        ASSERT_TRUE (p.undoManager.undo()) << what;

        const Values undone = plainValues (p);
        for (int i = 0; i < kNum; ++i)
            EXPECT_TRUE (close (undone[(size_t) i], before[(size_t) i])) << what << ": " << getParamSpec (i).name;
    }
}
