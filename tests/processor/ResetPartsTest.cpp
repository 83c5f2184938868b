// RESET of parts: each name's parameters back to the table defaults, the shores emptied
// with SHORES, one named undo step, and what it never touches.
#include "model/ParamTable.h"
#include "model/StepNames.h"
#include "processor/OrukQuarinProcessor.h"

#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using oruk::quarin::getParamSpec;
using Values = OrukQuarinProcessor::Values;
using Set = std::array<std::optional<OrukQuarinProcessor::Shore>, 8>;
namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::close;
using oruk::test::plainValues;
using oruk::test::setPlain;
// The loops below cover the whole table, so a newly added parameter is checked at once: it has to
// stay untouched unless a part's range includes it.
constexpr int kNum = oruk::quarin::kNumParams;

/** Every parameter as far from its default as its range allows. */
void everythingAwayFromDefault (OrukQuarinProcessor& p)
{
    // Picks the end of the range farther from the default. With a default of 0.3 in 0 to 1 the
    // distances are 0.3 and 0.7, so it goes to 1; a default in the exact middle goes to the
    // maximum too.
    for (int i = 0; i < kNum; ++i)
    {
        const auto& s = getParamSpec (i);
        setPlain (p, i, std::abs (s.def - s.min) > std::abs (s.def - s.max) ? s.min : s.max);
    }
}

/** What the parameter state's own timer does: the knobs' values written into its tree,
    so they belong to no later step. */
void settle (OrukQuarinProcessor& p)
{
    (void) p.apvts.copyState();
}

// Fills slots 1 and 5 and leaves gaps around them, so a test also notices shores that come back in
// the wrong slot.
Set twoShores()
{
    Set set;
    set[1] = OrukQuarinProcessor::Shore { "UNO", oruk::quarin::defaultValues() };
    set[5] = OrukQuarinProcessor::Shore { "CINCO", oruk::quarin::defaultValues() };
    return set;
}

// Both ends are included. The parts are given by their first and last parameter, so this relies on
// each part's parameters being neighbours in the table.
std::set<int> range (int from, int to)
{
    std::set<int> s;
    for (int i = from; i <= to; ++i)
        s.insert (i);
    return s;
}

// The labels of all steps that can be undone, newest first. Comparing the whole list with one
// label proves there is exactly one step, not just that the right one is among them.
juce::StringArray labels (const OrukQuarinProcessor& p)
{
    juce::StringArray out;
    for (const auto& n : p.undoManager.getUndoDescriptions())
        out.add (oruk::quarin::steps::labelOf (n));
    return out;
}
} // namespace

//==============================================================================
struct ResetCase
{
    // Serves both as the name passed to applyReset and as the ending of the test's name, so it
    // must be unique and made of letters and digits.
    const char* name;
    // The indices that must return to their defaults; any index not in here must keep its value.
    std::set<int> reset;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// ResetCase. Failures then show the part's name instead of raw bytes.
void PrintTo (const ResetCase& c, std::ostream* os) { *os << c.name; }

class ResetOfPart : public ::testing::TestWithParam<ResetCase>
{};

// Everything starts away from its default, so both mistakes show: a parameter the reset forgot,
// and one it changed without owning it.
TEST_P (ResetOfPart, SetsExactlyItsParametersToTheirDefaultsAsOneUndoStep)
{
    const auto& c = GetParam();
    OrukQuarinProcessor p;
    everythingAwayFromDefault (p);
    p.putShores (twoShores());
    p.voyageName = "MAR";
    // Must come before the history is cleared. Values still waiting to be written would otherwise
    // join the reset's step, and the undo below would go back past `before`.
    settle (p);
    p.undoManager.clearUndoHistory();
    const Values before = plainValues (p);

    const auto result = p.applyReset ({ c.name });
    EXPECT_EQ (result, juce::StringArray { c.name });

    const Values after = plainValues (p);
    for (int i = 0; i < kNum; ++i)
    {
        // The table default for the part's own parameters, and the value from before the reset for
        // the others.
        const float expected = c.reset.count (i) > 0 ? getParamSpec (i).def : before[(size_t) i];
        EXPECT_TRUE (close (after[(size_t) i], expected)) << getParamSpec (i).name << " (" << i << "): "
                                                          << after[(size_t) i] << " for " << expected;
    }
    // A part's reset keeps the shores and the voyage name.
    EXPECT_TRUE (p.shores[1].has_value() && p.shores[5].has_value());
    EXPECT_EQ (p.voyageName, "MAR");
    EXPECT_EQ (labels (p), juce::StringArray { juce::String ("RESET  ") + c.name });

    // One undo has to restore the full set of values, so the reset may not be split over several
    // steps.
    ASSERT_TRUE (p.undoManager.undo());
    const Values undone = plainValues (p);
    for (int i = 0; i < kNum; ++i)
        EXPECT_TRUE (close (undone[(size_t) i], before[(size_t) i])) << getParamSpec (i).name;
}

// One test per part that owns parameters. SHORES is left out because it has none and is tested
// separately below.
INSTANTIATE_TEST_SUITE_P (Reset, ResetOfPart,
                          ::testing::Values (ResetCase { "LUZ", range (pid::luzOn, pid::octave) },
                                             ResetCase { "VOZ", range (pid::vozOn, pid::vozTune) }, // ROOT and TUNE among them
                                             ResetCase { "VIDRIO", range (pid::glassOn, pid::lowCut) },
                                             ResetCase { "ALIENTO", range (pid::attack, pid::width) },
                                             ResetCase { "ESPACIO", range (pid::spaceOn, pid::spaceMix) },
                                             ResetCase { "MIXER", range (pid::luzLevel, pid::hold) }, // HOLD too
                                             ResetCase { "LFO", range (pid::lfo1On, pid::lfo3Depth) },
                                             ResetCase { "CLAUSTRO", range (pid::eolicaOn, pid::veladoraGlow) },
                                             ResetCase { "CELOSIA", range (pid::celosiaOn, pid::celosiaKey) }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (Reset, AllPartsTogetherNeverTouchTheVaivenBlockTempoPadOrMixLock)
{
    OrukQuarinProcessor p;
    everythingAwayFromDefault (p);
    const Values before = plainValues (p);

    // Every part name at once, so what is still away from its default afterwards belongs to no
    // part.
    p.applyReset ({ "LUZ", "VOZ", "VIDRIO", "ALIENTO", "ESPACIO", "MIXER", "LFO", "CLAUSTRO", "CELOSIA", "SHORES" });
    const Values after = plainValues (p);
    for (int i = 0; i < kNum; ++i)
    {
        // The excluded parameters form one unbroken block in the table, from vaivenOn to mixLock.
        // They are compared exactly, because nothing should have written to them.
        if (i >= pid::vaivenOn && i <= pid::mixLock)
            EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << getParamSpec (i).name;
        else
            EXPECT_TRUE (close (after[(size_t) i], getParamSpec (i).def)) << getParamSpec (i).name;
    }
    // Fixed numbers next to the table lookups above: those would follow a changed default, while
    // these three would fail.
    EXPECT_EQ (after[pid::root], 60.0f);
    EXPECT_EQ (after[pid::vozTune], 0.0f);
    EXPECT_EQ (after[pid::hold], 0.0f);
}

//==============================================================================
// SHORES, with and without shores to clear.

TEST (Reset, ShoresEmptiesEverySlotAndTheVoyageNameInOneStepThatUndoesTheShores)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::form, 0.9f); // FORM away from its default
    settle (p);
    p.undoManager.clearUndoHistory();
    // Comes after the history is cleared, yet the list below holds the reset alone: putShores adds
    // no undo step of its own.
    p.putShores (twoShores());
    p.voyageName = "MAR";
    // The version must grow with the reset, because a new set has to be published and not just the
    // processor's own slots emptied.
    const int publishedBefore = p.ferry.version;

    const auto result = p.applyReset ({ "LUZ", "SHORES" });
    EXPECT_EQ (result, (juce::StringArray { "LUZ", "SHORES" }));
    for (const auto& s : p.shores)
        EXPECT_FALSE (s.has_value());
    for (int slot = 1; slot < 8; ++slot)
        EXPECT_FALSE (p.ferry.present[slot]) << slot; // the audio thread hears the empty set
    EXPECT_GT (p.ferry.version, publishedBefore);
    EXPECT_TRUE (p.voyageName.isEmpty());
    EXPECT_EQ (labels (p), juce::StringArray { "RESET  LUZ SHORES" });
    EXPECT_TRUE (close (plainValues (p)[pid::form], getParamSpec (pid::form).def));

    // The shores and the FORM value share one step, so a single undo brings back both, and the set
    // is published to the audio side again.
    ASSERT_TRUE (p.undoManager.undo());
    ASSERT_TRUE (p.shores[1].has_value());
    ASSERT_TRUE (p.shores[5].has_value());
    EXPECT_EQ (p.shores[1]->name, "UNO");
    EXPECT_EQ (p.shores[5]->name, "CINCO");
    EXPECT_TRUE (p.ferry.present[1] && p.ferry.present[5]);
    EXPECT_TRUE (close (plainValues (p)[pid::form], 0.9f));
    EXPECT_TRUE (p.voyageName.isEmpty()); // undo brings the shores back, not the name

    // Redo has to empty the slots again, so the step must know both the set before and the set
    // after.
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_FALSE (p.shores[1].has_value() || p.shores[5].has_value());
}

// The shores alone are enough for a step, even though no parameter moves. The history is not
// cleared here, and the single label shows that it was empty until the reset.
TEST (Reset, ShoresAloneWithShoresIsOneStepWithNoParameterChange)
{
    OrukQuarinProcessor p;
    p.putShores (twoShores());
    const Values before = plainValues (p);
    EXPECT_EQ (p.applyReset ({ "SHORES" }), juce::StringArray { "SHORES" });
    EXPECT_EQ (plainValues (p), before);
    EXPECT_EQ (labels (p), juce::StringArray { "RESET  SHORES" });
}

// A request that must change nothing, with the names applyReset is expected to return for it.
struct NothingCase
{
    const char* what;
    juce::StringArray parts;
    juce::StringArray result;
};

TEST (Reset, NamesWithNothingToDoLeaveNoStep)
{
    // The returned names do not tell whether something changed. SHORES is dropped when there are
    // no shores, but a part already at its defaults is returned, and so are "luz" and "Mixer",
    // which match no part because case counts.
    const NothingCase cases[] = {
        { "SHORES with no shores", { "SHORES" }, {} },
        { "a part already at its defaults", { "VIDRIO" }, { "VIDRIO" } },
        { "defaults and SHORES with no shores", { "VIDRIO", "SHORES", "ESPACIO" }, { "VIDRIO", "ESPACIO" } },
        { "names match exactly", { "luz", "Mixer" }, { "luz", "Mixer" } },
    };
    for (const auto& c : cases)
    {
        OrukQuarinProcessor p;
        // LUZ and MIXER stay away from their defaults, so a match that ignored case would show up
        // as changed values.
        everythingAwayFromDefault (p);
        // The three parts follow each other in the table, so one loop from glassOn to spaceMix
        // covers them.
        for (int i = pid::glassOn; i <= pid::spaceMix; ++i) // VIDRIO, ALIENTO, ESPACIO at their defaults
            setPlain (p, i, getParamSpec (i).def);
        settle (p);
        p.undoManager.clearUndoHistory();
        const Values before = plainValues (p);

        EXPECT_EQ (p.applyReset (c.parts), c.result) << c.what;
        EXPECT_EQ (plainValues (p), before) << c.what;
        // An empty step would make the user's next undo appear to do nothing.
        EXPECT_FALSE (p.undoManager.canUndo()) << c.what;
    }
}

TEST (Reset, ForgetsOnlyTheRollsWorkingRecord)
{
    OrukQuarinProcessor p;
    // A fixed seed makes the roll the same on every run.
    p.random.setSeed (8);
    p.roll ({ "LUZ" }, 1.0f);
    ASSERT_TRUE (p.rollBase.has_value());
    // Copies taken before the reset, to compare with afterwards.
    const auto original = p.beforeRoll;
    const auto after = p.afterRoll.values;

    // There are no shores here, so this reset has nothing to do and still must clear rollBase. The
    // values from before and after the roll stay as they were.
    p.applyReset ({ "SHORES" }); // even when it resets nothing
    EXPECT_FALSE (p.rollBase.has_value());
    EXPECT_EQ (p.beforeRoll, original);
    EXPECT_TRUE (p.beforeRollHeld.has_value());
    EXPECT_EQ (p.afterRoll.values, after);
}
