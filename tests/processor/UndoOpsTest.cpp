// The processor's undoable operations: preset keeps, preset identity steps, HOLD and
// the REC IN switch of the take recorder.
#include "model/FactoryPresets.h"
#include "model/ParamIndex.h"
#include "model/ParamTable.h"
#include "model/StepNames.h"
#include "processor/OrukQuarinProcessor.h"

#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace pid = oruk::quarin::pid;

using oruk::quarin::getParamSpec;
using Values = OrukQuarinProcessor::Values;

namespace
{
using oruk::test::setPlain;
// Turns the held 0..1 position back into plain units through the parameter's own range, so the
// result compares directly with preset values and specs.
float plainOf (OrukQuarinProcessor& p, int index)
{
    auto* param = p.params[(size_t) index];
    return param->convertFrom0to1 (param->getValue());
}

/** The value a parameter ends up with when set to v (limited, whole for steps). */
float asHeld (OrukQuarinProcessor& p, int index, float v)
{
    auto* param = p.params[(size_t) index];
    // The trip to 0..1 and back runs v through the range's own limits and steps, as a real set
    // does. Nothing is written to the processor, so this can give an expected value at any point
    // of a test.
    return param->convertFrom0to1 (param->convertTo0to1 (v));
}

/** A value of the parameter's range far from v. */
float farFrom (int index, float v)
{
    const auto& spec = getParamSpec (index);
    // Takes the end of the range that lies farther off, so the result is at least half the range
    // from a v inside it. In 0..1, v = 0.8 gives 0 and v = 0.3 gives 1; the exact middle gives the
    // maximum.
    return std::abs (v - spec.min) > std::abs (v - spec.max) ? spec.min : spec.max;
}

// Keeps the order of the undo manager, which lists the newest step first, so front() is the step
// the next undo takes back.
std::vector<juce::String> labels (const juce::StringArray& names)
{
    std::vector<juce::String> out;
    for (const auto& n : names)
        out.push_back (oruk::quarin::steps::labelOf (n));
    return out;
}

struct SayLog
{
    juce::StringArray said;
    void attach (OrukQuarinProcessor& p)
    {
        // The callback points at this log rather than at a copy, so the test reads what was said
        // directly. Messages said before attach() are not in it, which some tests use to leave out
        // the arming message.
        p.onSay = [this] (const juce::String& t) { said.add (t); };
    }
};

// Compared letter for letter, spaces included: a change to the processor's wording has to be made
// here too.
const juce::String kArmed = "REC IN  |  WAITING FOR SOUND ON THE INPUT (OR SIDE IN)  |  PRESS AGAIN TO KEEP IT";
const juce::String kLetGo = "REC IN  |  LET GO  |  NOTHING WAS RECORDED";
} // namespace

//==============================================================================
// Which parameters keep their value over a factory preset load.

struct KeepCase
{
    const char* what;
    bool init; // INIT, or the first bank preset
    bool mixLock;
    // Parameter indices that must survive the load. The test checks both sides: an index missing
    // from the set must take the preset's value.
    std::set<int> kept;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// KeepCase. Without it a failing case is printed as raw bytes.
void PrintTo (const KeepCase& c, std::ostream* os) { *os << c.what; }

class PresetKeeps : public ::testing::TestWithParam<KeepCase>
{};

// Moves each parameter away from the preset first, so that a kept value and a loaded one cannot
// look alike, then loads and compares them all with the case's set.
TEST_P (PresetKeeps, OnlyTheListedParametersKeepTheirValue)
{
    const auto& c = GetParam();
    const auto& presets = oruk::quarin::getFactoryPresets();
    const auto bank = std::find_if (presets.begin(), presets.end(), [] (const auto& pr) { return pr.bank != "INIT"; });
    ASSERT_NE (bank, presets.end());
    const int index = c.init ? 0 : (int) (bank - presets.begin());
    const auto& preset = presets[(size_t) index];
    // The INIT cases rely on INIT being entry 0; this stops the test if the preset list is
    // reordered.
    ASSERT_EQ (preset.bank == "INIT", c.init);

    OrukQuarinProcessor p;
    // Every parameter away from the preset's value, MIX LOCK as the case says.
    std::vector<float> before ((size_t) oruk::quarin::kNumParams);
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        // MIX LOCK is set from the case and not by farFrom, because its state before the load
        // decides whether the three levels are kept.
        const float v = i == pid::mixLock ? (c.mixLock ? 1.0f : 0.0f) : farFrom (i, preset.values[(size_t) i]);
        setPlain (p, i, v);
        // Read back instead of storing v, so the later comparison is with what the parameter
        // really held after limiting and rounding.
        before[(size_t) i] = plainOf (p, i);
    }
    p.voyageName = "ALONG THE COAST";

    p.loadFactoryPreset (index);

    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        const float expected = c.kept.count (i) > 0 ? before[(size_t) i] : asHeld (p, i, preset.values[(size_t) i]);
        // The tolerance grows with the value, since going through a 0..1 float loses precision in
        // proportion to the range. An expected 0 allows 0.0001, an expected 9999 allows 1.
        EXPECT_NEAR (plainOf (p, i), expected, 1.0e-4f * (1.0f + std::abs (expected)))
            << getParamSpec (i).name << " (" << i << ")";
    }
    // INIT clears the voyage's name, while a bank preset leaves it alone, in line with the VAIVEN
    // parameters that a bank preset keeps.
    EXPECT_EQ (p.voyageName.isEmpty(), c.init);
    EXPECT_EQ (p.held.presetName, preset.name);
    EXPECT_EQ (p.held.factory, index);
    // Looks at the newest step alone, because the knobs were already moved before the load.
    EXPECT_EQ (labels (p.undoManager.getUndoDescriptions()).front(), "PRESET  " + preset.name);
}

namespace
{
std::set<int> bankKeeps (bool lock)
{
    // The VAIVEN settings, HOLD, ROOT and TEMPO stay as they are under a bank preset. MIX LOCK is
    // in the set with or without the lock, so a load cannot switch it on or off.
    std::set<int> s { pid::root, pid::hold, pid::vaivenOn, pid::vaivenPos, pid::vaivenRoute,
                      pid::vaivenTide, pid::vaivenTideRate, pid::vaivenTideShape, pid::vaivenCrossing, pid::tempo,
                      pid::vaivenPad, pid::vaivenPadX, pid::vaivenPadY, pid::mixLock };
    if (lock)
        s.insert ({ pid::luzLevel, pid::vozLevel, pid::output });
    return s;
}
std::set<int> initKeeps (bool lock)
{
    // INIT keeps far less than a bank preset: HOLD and the VAIVEN settings go back to its own
    // values.
    std::set<int> s { pid::root, pid::tempo, pid::mixLock };
    if (lock)
        s.insert ({ pid::luzLevel, pid::vozLevel, pid::output });
    return s;
}
} // namespace

// The last argument builds the test name suffix, such as InitLocked. GoogleTest accepts letters
// and digits there and wants unique names, so the case's text with its spaces cannot serve.
INSTANTIATE_TEST_SUITE_P (
    Undo, PresetKeeps,
    ::testing::Values (KeepCase { "bank preset", false, false, bankKeeps (false) },
                       KeepCase { "bank preset with MIX LOCK", false, true, bankKeeps (true) },
                       KeepCase { "INIT", true, false, initKeeps (false) },
                       KeepCase { "INIT with MIX LOCK", true, true, initKeeps (true) }),
    [] (const auto& info) { return std::string (info.param.init ? "Init" : "Bank") + (info.param.mixLock ? "Locked" : "Free"); });

//==============================================================================
TEST (Undo, PresetLoadsUndoAndRedoOneStepEach)
{
    OrukQuarinProcessor p;
    const auto& presets = oruk::quarin::getFactoryPresets();
    // Presets 2 and 3 are used below, so the list needs at least four entries.
    ASSERT_GT (presets.size(), 3u);

    p.loadFactoryPreset (2);
    const float formAt2 = plainOf (p, pid::form);
    p.loadFactoryPreset (3);
    p.loadFactoryPreset (-1);                   // ignored
    p.loadFactoryPreset ((int) presets.size()); // ignored
    // An index below zero or one past the end must leave no step behind, not even an empty one.
    EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), 2);

    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (p.held.presetName, presets[2].name);
    EXPECT_EQ (p.getCurrentProgram(), 2);
    EXPECT_NEAR (plainOf (p, pid::form), formAt2, 1.0e-5f);

    // The second undo reaches the state of a new processor, which counts as INIT at program 0.
    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (p.held.presetName, "INIT");
    EXPECT_EQ (p.getCurrentProgram(), 0);

    ASSERT_TRUE (p.undoManager.redo());
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_EQ (p.held.presetName, presets[3].name);
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_NEAR (plainOf (p, pid::form), asHeld (p, pid::form, presets[3].values[pid::form]), 1.0e-5f);
}

TEST (Undo, HeldStepAloneOpensThePendingStepAndItsFirstPerformChangesNothing)
{
    OrukQuarinProcessor p;
    Values same {};
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        same[(size_t) i] = plainOf (p, i);

    // Nothing differs: the step stays empty until the held change joins it, under its name.
    p.setValues (same, oruk::quarin::steps::name ("KEEP"));
    // setValues opens a named step, but with no value changed no action goes into it, and a step
    // without actions cannot be undone.
    EXPECT_FALSE (p.undoManager.canUndo());

    const auto previous = p.held;
    // The order matters: the caller keeps the old identity, sets the new one and then files the
    // step with the old one, so undo knows what to return to.
    p.held = { "MY SOUND", 0 };
    p.addHeldStep (previous);
    EXPECT_EQ (p.held.presetName, "MY SOUND"); // the first perform left it as the caller set it
    ASSERT_EQ (labels (p.undoManager.getUndoDescriptions()), std::vector<juce::String> { "KEEP" });

    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (p.held.presetName, "INIT");
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_EQ (p.held.presetName, "MY SOUND");
}

TEST (Undo, SetValuesIsOneStepThatUndoesAndRedoes)
{
    OrukQuarinProcessor p;
    Values v {};
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        v[(size_t) i] = plainOf (p, i);
    const Values start = v;
    v[pid::form] = farFrom (pid::form, v[pid::form]);
    v[pid::drift] = farFrom (pid::drift, v[pid::drift]);
    // setValues writes HOLD like the rest, unlike a preset load, which keeps it.
    v[pid::hold] = 1.0f;

    p.setValues (v, oruk::quarin::steps::name ("SEVERAL"));
    p.setValues (start, oruk::quarin::steps::name ("BACK"));
    EXPECT_EQ (labels (p.undoManager.getUndoDescriptions()), (std::vector<juce::String> { "BACK", "SEVERAL" }));

    ASSERT_TRUE (p.undoManager.undo());
    for (int i : { pid::form, pid::drift, pid::hold })
        EXPECT_NEAR (plainOf (p, i), asHeld (p, i, v[(size_t) i]), 1.0e-5f) << i;
    // Here the expected values need no asHeld: they were read from the processor and so are
    // already limited and rounded.
    ASSERT_TRUE (p.undoManager.undo());
    for (int i : { pid::form, pid::drift, pid::hold })
        EXPECT_NEAR (plainOf (p, i), start[(size_t) i], 1.0e-5f) << i;
    ASSERT_TRUE (p.undoManager.redo());
    for (int i : { pid::form, pid::drift, pid::hold })
        EXPECT_NEAR (plainOf (p, i), asHeld (p, i, v[(size_t) i]), 1.0e-5f) << i;
}

//==============================================================================
TEST (Undo, HoldFlipsAsNamedStepsThatUndo)
{
    OrukQuarinProcessor p;
    ASSERT_EQ (plainOf (p, pid::hold), 0.0f);

    p.toggleHold();
    EXPECT_EQ (plainOf (p, pid::hold), 1.0f);
    p.toggleHold();
    EXPECT_EQ (plainOf (p, pid::hold), 0.0f);
    // Each change is filed in its own step at once, not when the parameter state's timer runs.
    EXPECT_EQ (labels (p.undoManager.getUndoDescriptions()), (std::vector<juce::String> { "HOLD  OFF", "HOLD  ON" }));

    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (plainOf (p, pid::hold), 1.0f);
    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (plainOf (p, pid::hold), 0.0f);
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_EQ (plainOf (p, pid::hold), 1.0f);
}

TEST (Undo, HoldStepIsNotSwallowedByTheNextStep)
{
    OrukQuarinProcessor p;
    p.toggleHold();
    // Nothing runs between the two operations. Were the HOLD change still unfiled here, it would
    // land in the preset's step and the first undo would take both back.
    p.loadFactoryPreset (1); // keeps HOLD on
    EXPECT_EQ (plainOf (p, pid::hold), 1.0f);
    ASSERT_TRUE (p.undoManager.undo()); // the preset
    EXPECT_EQ (plainOf (p, pid::hold), 1.0f);
    ASSERT_TRUE (p.undoManager.undo()); // HOLD
    EXPECT_EQ (plainOf (p, pid::hold), 0.0f);
}

//==============================================================================
TEST (RecIn, ArmingSizesTheTakeForOneMinuteAndPressingAgainLetsGo)
{
    OrukQuarinProcessor p;
    SayLog log;
    log.attach (p);
    p.prepareToPlay (48000.0, 512);

    p.toggleRecording();
    // The take's state runs from 0 (idle) to 1 (armed), 2 (recording) and 3 (finished, waiting to
    // be kept).
    EXPECT_EQ (p.engine.takeState.load(), 1);
    EXPECT_EQ (p.engine.take.getNumChannels(), 2);
    // One minute at the prepared rate: 48000 * 60 = 2880000 frames. This is why prepareToPlay
    // comes before the first press.
    EXPECT_EQ (p.engine.take.getNumSamples(), 2880000);
    EXPECT_EQ (p.engine.takeWritePos.load(), 0);
    EXPECT_FALSE (p.engine.takeStop.load());

    p.toggleRecording();
    EXPECT_EQ (p.engine.takeState.load(), 0);
    EXPECT_EQ (log.said, (juce::StringArray { kArmed, kLetGo }));
    EXPECT_FALSE (p.undoManager.canUndo()); // not an undo step
}

TEST (RecIn, PressWhileRecordingAsksForTheStopAndSaysNothing)
{
    OrukQuarinProcessor p;
    SayLog log;
    p.prepareToPlay (44100.0, 64);
    p.toggleRecording();
    // Attached after arming, so the log stays empty unless the second press says something.
    log.attach (p);

    // Sound on the input starts the take.
    juce::AudioBuffer<float> block (2, 64);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            block.setSample (c, i, 0.5f);
    juce::MidiBuffer midi;
    p.processBlock (block, midi);
    ASSERT_EQ (p.engine.takeState.load(), 2);

    // A press during recording raises the stop flag and leaves the state alone; the change to 3
    // comes with the next processed block.
    p.toggleRecording();
    EXPECT_TRUE (log.said.isEmpty());
    EXPECT_TRUE (p.engine.takeStop.load());

    // processBlock works in place and has overwritten the input with its output, so the sound is
    // written again.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            block.setSample (c, i, 0.5f);
    p.processBlock (block, midi);
    EXPECT_EQ (p.engine.takeState.load(), 3);
    // A lower bound, so the test does not depend on how much of the stopping block is still
    // recorded.
    EXPECT_GE (p.engine.takeWritePos.load(), 64);
}

TEST (RecIn, ArmingNeverDropsAFinishedTakeThatWaitsToBeWritten)
{
    OrukQuarinProcessor p;
    SayLog log;
    log.attach (p);
    p.prepareToPlay (48000.0, 512);
    p.toggleRecording();
    // As the audio thread leaves a finished take: frames written, state done.
    p.engine.take.setSample (0, 10, 0.25f);
    p.engine.takeWritePos.store (5000);
    p.engine.takeState.store (3);

    p.toggleRecording();
    EXPECT_EQ (p.engine.takeState.load(), 3);
    EXPECT_EQ (p.engine.takeWritePos.load(), 5000);
    EXPECT_EQ (p.engine.take.getSample (0, 10), 0.25f);
    EXPECT_EQ (log.said, juce::StringArray { kArmed }); // nothing more said for the waiting take
}

TEST (RecIn, TheWaitingTakeIsKeptByTheNextTickAndThenRecInArmsAgain)
{
    OrukQuarinProcessor p;
    SayLog log;
    p.prepareToPlay (48000.0, 512);
    p.toggleRecording();
    // The buffer was sized by arming, so these frames exist; no audio block has to run for the
    // test.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4800; ++i)
            p.engine.take.setSample (c, i, 0.5f);
    p.engine.takeWritePos.store (4800);
    p.engine.takeState.store (3);
    log.attach (p);

    p.toggleRecording(); // the finished take waits: nothing armed, nothing lost
    EXPECT_EQ (p.engine.takeState.load(), 3);
    // Called by hand in place of the running timer. The tick turns the finished take into the
    // sample and sets the state back to 0, which lets the next press arm.
    p.timerCallback();
    ASSERT_NE (p.sample, nullptr);
    // The sample is as long as the frames written, 4800, and not as the one-minute buffer.
    EXPECT_EQ (p.sample->audio.getNumSamples(), 4800);
    EXPECT_EQ (p.engine.takeState.load(), 0);

    p.toggleRecording();
    EXPECT_EQ (p.engine.takeState.load(), 1);
    // The tick that keeps the take speaks as well, so only the last message is compared.
    ASSERT_GE (log.said.size(), 2);
    EXPECT_EQ (log.said[log.said.size() - 1], kArmed);
}

//==============================================================================
// A knob moved in its own step just before an operation, while the parameter state has not
// yet written the move into its tree: undoing the operation must not take the move back.

TEST (Undo, UndoOfAStepKeepsAKnobMovedInTheStepBefore)
{
    const std::pair<const char*, std::function<void (OrukQuarinProcessor&)>> operations[] = {
        { "preset", [] (OrukQuarinProcessor& p) { p.loadFactoryPreset (1); } }, // keeps ROOT, sets VOICES
        { "values", [] (OrukQuarinProcessor& p) {
             Values v {};
             for (int i = 0; i < oruk::quarin::kNumParams; ++i)
                 v[(size_t) i] = plainOf (p, i);
             // The knob step has put VOICES at 7 and this operation sets 2, so its undo must give
             // 7 again and not the default.
             v[pid::voices] = 2.0f;
             p.setValues (v, oruk::quarin::steps::name ("SEVERAL"));
         } },
        { "hold", [] (OrukQuarinProcessor& p) { p.toggleHold(); } },
    };
    for (const auto& [what, operation] : operations)
    {
        OrukQuarinProcessor p;
        // Opens a step of its own for the moves below; the operation must then open another and
        // not add to this one.
        p.undoManager.beginNewTransaction (oruk::quarin::steps::name ("KNOBS"));
        setPlain (p, pid::root, 67.0f);
        setPlain (p, pid::voices, 7.0f);
        setPlain (p, pid::form, 0.9f);
        // Taken after the knob moves and before the operation: this is the state the first undo
        // has to restore, in all parameters and not just the three moved ones.
        const Values moved = [&p] {
            Values v {};
            for (int i = 0; i < oruk::quarin::kNumParams; ++i)
                v[(size_t) i] = plainOf (p, i);
            return v;
        }();

        operation (p);
        EXPECT_TRUE (p.undoManager.undo()) << what;
        for (int i = 0; i < oruk::quarin::kNumParams; ++i)
            EXPECT_NEAR (plainOf (p, i), moved[(size_t) i], 1.0e-5f) << what << ": " << getParamSpec (i).name;

        // and the knob step itself still takes the moves back
        EXPECT_TRUE (p.undoManager.undo()) << what;
        EXPECT_NEAR (plainOf (p, pid::root), getParamSpec (pid::root).def, 1.0e-5f) << what;
        EXPECT_NEAR (plainOf (p, pid::form), getParamSpec (pid::form).def, 1.0e-5f) << what;
    }
}
