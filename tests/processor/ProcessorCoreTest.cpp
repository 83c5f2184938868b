// The processor's class-level behaviour: construction state, programs, buses,
// undo-step names and the preset operations that setCurrentProgram stands on.
#include "model/FactoryPresets.h"
#include "model/ParamTable.h"
#include "model/StepNames.h"
#include "processor/OrukQuarinProcessor.h"

#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

using oruk::quarin::getParamSpec;
namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::setPlain;
// Reads the parameter at a table index in its own units. JUCE keeps the value normalised to 0..1,
// so it goes back through the parameter's range, and a plain value that was set can return with a
// little float rounding. That is why many checks on it use EXPECT_NEAR. The index is not checked,
// so it must lie in 0..kNumParams - 1.
float plainOf (OrukQuarinProcessor& p, int index)
{
    auto* param = p.params[(size_t) index];
    return param->convertFrom0to1 (param->getValue());
}

// The control character that ends the label in an undo-step name. It is not printable, so it does
// not clash with the spaces in a label such as "HOLD  ON".
const juce::String kSeparator = juce::String::charToString ((juce::juce_wchar) 0x1f);
} // namespace

// Pins the whole state after construction, before any prepareToPlay, so a new member with a
// meaningful start value belongs here too.
TEST (ProcessorCore, FreshProcessorHoldsTheDefaults)
{
    OrukQuarinProcessor p;
    EXPECT_EQ (p.getName(), "ORUK QUARIN");
    EXPECT_EQ (p.getTailLengthSeconds(), 30.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    // The editor library installs its maker; the processor alone has none.
    EXPECT_FALSE (p.hasEditor());
    EXPECT_EQ (p.createEditor(), nullptr);
    EXPECT_EQ (p.apvts.state.getType().toString(), "ORUK_QUARIN");

    // The same default has to stand in three places: the atomics in heardValues and rawValues, and
    // the plain array blockValues. A processor whose first block read a stale copy would start
    // from the wrong sound.
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        const float def = getParamSpec (i).def;
        EXPECT_FLOAT_EQ (p.heardValues[(size_t) i].load(), def) << i;
        EXPECT_FLOAT_EQ (p.blockValues[(size_t) i], def) << i;
        // ASSERT rather than EXPECT, because the next check dereferences this pointer.
        ASSERT_NE (p.rawValues[(size_t) i], nullptr);
        // Integer and choice defaults are whole already; toggles are 0 or 1.
        EXPECT_FLOAT_EQ (p.rawValues[(size_t) i]->load(), def) << i;
    }

    for (const auto& shore : p.shores)
        EXPECT_FALSE (shore.has_value());
    EXPECT_EQ (p.held.presetName, "INIT");
    EXPECT_EQ (p.held.factory, 0);
    EXPECT_EQ (p.midiSettings.channel.load(), 0);
    EXPECT_EQ (p.midiSettings.outChannel.load(), 1);
    EXPECT_TRUE (p.midiSettings.programChange.load());
    EXPECT_FALSE (p.midiSettings.thru.load());
    EXPECT_FALSE (p.sample);
    EXPECT_TRUE (p.voyageName.isEmpty());
    EXPECT_FALSE (p.rollBase.has_value());
    EXPECT_FALSE (p.beforeRoll.has_value());
    EXPECT_FALSE (p.atOriginal);
    EXPECT_FALSE (p.rollRequest);
    EXPECT_EQ (p.afterRoll.held.presetName, "INIT");
    // These start at zero, not at the parameter defaults, so afterRoll.values is no usable set of
    // knob values until something fills it.
    for (float v : p.afterRoll.values)
        EXPECT_EQ (v, 0.0f);
    for (auto& v : p.lfoNow)
        EXPECT_EQ (v.load(), 0.0f);
    EXPECT_EQ (p.lfoClock, 0.0);
    // A JUCE fifo keeps one slot free to tell full from empty, so 256 slots hold at most 255
    // waiting entries.
    EXPECT_EQ (p.noteFifo.getTotalSize(), 256);
    EXPECT_EQ (p.noteFifo.getNumReady(), 0);
    // The timer runs from construction on, every 100 ms, and does not wait for prepareToPlay.
    EXPECT_TRUE (p.isTimerRunning());
    EXPECT_EQ (p.getTimerInterval(), 100);
    // Whatever the constructor writes into the state must not leave a step, or the user's first
    // undo would take back the set-up.
    EXPECT_EQ (p.undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 0);
}

TEST (ProcessorCore, BusesAreInputOutputAndADisabledSideInput)
{
    OrukQuarinProcessor p;
    // getBus returns null for an index past the end, and the lines below dereference it, so the
    // counts are asserted first. The first argument, true, means input.
    ASSERT_EQ (p.getBusCount (true), 2);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (p.getBus (true, 0)->isEnabledByDefault());
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Side In");
    EXPECT_EQ (p.getBus (true, 1)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    // The side input starts off, so a plain stereo host sees two input channels. A host or a test
    // that wants it must enable it through a layout.
    EXPECT_FALSE (p.getBus (true, 1)->isEnabledByDefault());
    EXPECT_FALSE (p.getBus (true, 1)->isEnabled());
}

// The rule the table spells out: each input bus may be off, mono or stereo, whatever the output
// is, while the output must be there and be mono or stereo. A wider set on any bus turns the whole
// layout down.
TEST (ProcessorCore, BusLayoutRule)
{
    OrukQuarinProcessor p;
    using Set = juce::AudioChannelSet;
    struct Case
    {
        // Printed when a case fails, since the loop runs all cases through the same line.
        const char* what;
        juce::Array<Set> in;
        juce::Array<Set> out;
        bool accepted;
    };
    const Case cases[] = {
        { "stereo in, stereo out, side off", { Set::stereo(), Set::disabled() }, { Set::stereo() }, true },
        { "mono in, mono out", { Set::mono(), Set::disabled() }, { Set::mono() }, true },
        { "stereo out with a mono side input", { Set::stereo(), Set::mono() }, { Set::stereo() }, true },
        { "mono out with stereo in", { Set::stereo(), Set::stereo() }, { Set::mono() }, true },
        { "main input disabled", { Set::disabled(), Set::disabled() }, { Set::stereo() }, true },
        { "5.1 output", { Set::stereo(), Set::disabled() }, { Set::create5point1() }, false },
        { "5.1 side input", { Set::stereo(), Set::create5point1() }, { Set::stereo() }, false },
        { "quad main input", { Set::quadraphonic(), Set::disabled() }, { Set::stereo() }, false },
        { "output disabled", { Set::stereo(), Set::disabled() }, { Set::disabled() }, false },
        { "no output bus", { Set::stereo() }, {}, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.in;
        layout.outputBuses = c.out;
        // JUCE compares the bus counts with the processor's own before it asks the processor's
        // rule. The last case has one input and no output against two and one, so it is turned
        // down by the counts alone.
        EXPECT_EQ (p.checkBusesLayoutSupported (layout), c.accepted) << c.what;
    }
}

TEST (ProcessorCore, ProgramsAreTheFactoryPresets)
{
    OrukQuarinProcessor p;
    const auto& presets = oruk::quarin::getFactoryPresets();
    ASSERT_GE (presets.size(), 1u);
    EXPECT_EQ (p.getNumPrograms(), (int) presets.size());
    // A fixed number next to the computed one, so presets can't be added or lost unnoticed. When
    // the bank changes, this number and the 157 below, the first index past the end, change
    // together.
    EXPECT_EQ (p.getNumPrograms(), 157);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), "INIT");
    // Indices on either side of the list give an empty name and not the nearest preset's.
    EXPECT_EQ (p.getProgramName (-1), "");
    EXPECT_EQ (p.getProgramName ((int) presets.size()), "");
    EXPECT_EQ (p.getProgramName (157), "");
    for (int i = 0; i < (int) presets.size(); ++i)
        EXPECT_EQ (p.getProgramName (i), presets[(size_t) i].name);

    // Factory names are read-only: the call is accepted and has no effect.
    p.changeProgramName (0, "OTHER");
    EXPECT_EQ (p.getProgramName (0), "INIT");
}

// Program 0 is already current in a fresh processor, so selecting it must do nothing. A reload
// would put form back to its INIT value and wipe the user's edit.
TEST (ProcessorCore, AskingForTheCurrentProgramKeepsEditsAndMakesNoStep)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::form, 0.9f);
    (void) p.apvts.copyState();
    // copyState above flushes the knob edit into the value tree, where it can enter the undo
    // history. Clearing has to come after that flush. Otherwise the edit could turn up later, and
    // canUndo below would be true without setCurrentProgram having done anything.
    p.undoManager.clearUndoHistory();

    p.setCurrentProgram (0);
    EXPECT_NEAR (plainOf (p, pid::form), 0.9f, 1.0e-6f);
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_EQ (p.held.presetName, "INIT");
}

TEST (ProcessorCore, ProgramNumbersOutsideTheListChangeNothing)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::form, 0.9f);
    // getNumPrograms() is the first index past the end, the edge an off-by-one would let through.
    // The edited form shows that a rejected index does not fall back to loading program 0.
    for (int index : { -1, -100, 500, p.getNumPrograms() })
    {
        p.setCurrentProgram (index);
        EXPECT_EQ (p.getCurrentProgram(), 0);
        EXPECT_EQ (p.held.presetName, "INIT");
        EXPECT_NEAR (plainOf (p, pid::form), 0.9f, 1.0e-6f);
    }
}

TEST (ProcessorCore, SelectingAnotherProgramLoadsIt)
{
    OrukQuarinProcessor p;
    const auto& presets = oruk::quarin::getFactoryPresets();
    if (presets.size() < 4)
        GTEST_SKIP() << "only " << presets.size() << " factory presets so far";

    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 3);
    EXPECT_EQ (p.held.presetName, presets[3].name);
    // JUCE lists undo descriptions newest first, so entry 0 is the step just made. labelOf removes
    // the time stamp, which can't be predicted.
    EXPECT_EQ (oruk::quarin::steps::labelOf (p.undoManager.getUndoDescriptions()[0]), "PRESET  " + presets[3].name);
}

// The values and the identity in held must travel in the same undo step. If they were apart, one
// undo could bring back the old knobs under the new preset's name.
TEST (ProcessorCore, LoadingInitIsOneNamedStepThatUndoesValuesAndIdentity)
{
    OrukQuarinProcessor p;
    const auto& init = oruk::quarin::getFactoryPresets()[0];

    // Knobs edited away from INIT, and an identity that is not INIT's.
    setPlain (p, pid::form, 0.9f);
    setPlain (p, pid::hold, 1.0f);
    setPlain (p, pid::vaivenOn, 1.0f);
    setPlain (p, pid::root, 72.0f);   // kept
    setPlain (p, pid::tempo, 150.0f); // kept
    p.voyageName = "SOMEWHERE";
    p.held = { "ELSEWHERE", 5 };
    // Filled with empty values only so that they are present. The checks after the load then show
    // that loading a preset forgets any earlier roll.
    p.beforeRoll = OrukQuarinProcessor::Values {};
    p.rollBase = OrukQuarinProcessor::RollBase {};
    p.atOriginal = true;
    (void) p.apvts.copyState();
    // The edits above are flushed and then cleared, so the count of one step further down belongs
    // to the load alone.
    p.undoManager.clearUndoHistory();

    p.loadFactoryPreset (0);

    EXPECT_NEAR (plainOf (p, pid::form), init.values[pid::form], 1.0e-6f);
    // INIT resets hold, vaivenOn and voyageName, which a bank preset leaves as they are. Only root
    // and tempo, of the settings edited here, survive both kinds of load.
    EXPECT_EQ (plainOf (p, pid::hold), 0.0f);
    EXPECT_EQ (plainOf (p, pid::vaivenOn), 0.0f);
    EXPECT_EQ (plainOf (p, pid::root), 72.0f);
    EXPECT_NEAR (plainOf (p, pid::tempo), 150.0f, 1.0e-3f);
    EXPECT_TRUE (p.voyageName.isEmpty());
    EXPECT_EQ (p.held.presetName, "INIT");
    EXPECT_EQ (p.held.factory, 0);
    EXPECT_FALSE (p.beforeRoll.has_value());
    EXPECT_FALSE (p.rollBase.has_value());
    EXPECT_FALSE (p.atOriginal);

    const auto names = p.undoManager.getUndoDescriptions();
    // However many parameters the load moves, the history gains one entry. The size is asserted
    // because names[0] is read next.
    ASSERT_EQ (names.size(), 1);
    EXPECT_EQ (oruk::quarin::steps::labelOf (names[0]), "PRESET  INIT");
    // Only the start is compared, as the text after the separator is the time at which the step
    // was made.
    EXPECT_TRUE (names[0].startsWith ("PRESET  INIT" + kSeparator));

    // One undo brings back the edited knobs and the old identity together, and the redo below
    // repeats both.
    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_NEAR (plainOf (p, pid::form), 0.9f, 1.0e-6f);
    EXPECT_EQ (plainOf (p, pid::hold), 1.0f);
    EXPECT_EQ (p.held.presetName, "ELSEWHERE");
    EXPECT_EQ (p.held.factory, 5);

    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_NEAR (plainOf (p, pid::form), init.values[pid::form], 1.0e-6f);
    EXPECT_EQ (p.held.presetName, "INIT");
    EXPECT_EQ (p.held.factory, 0);
}

// With mixLock on, a load leaves the level parameters and mixLock itself alone and still changes
// the rest. form is checked last to show that the load did take place.
TEST (ProcessorCore, MixLockKeepsTheLevels)
{
    OrukQuarinProcessor p;
    setPlain (p, pid::mixLock, 1.0f);
    setPlain (p, pid::luzLevel, 0.1f);
    setPlain (p, pid::vozLevel, 0.2f);
    setPlain (p, pid::output, -6.0f);
    setPlain (p, pid::form, 0.9f);
    p.held = { "ELSEWHERE", 5 };

    p.loadFactoryPreset (0);
    EXPECT_NEAR (plainOf (p, pid::luzLevel), 0.1f, 1.0e-6f);
    EXPECT_NEAR (plainOf (p, pid::vozLevel), 0.2f, 1.0e-6f);
    EXPECT_NEAR (plainOf (p, pid::output), -6.0f, 1.0e-4f);
    EXPECT_EQ (plainOf (p, pid::mixLock), 1.0f);
    EXPECT_NEAR (plainOf (p, pid::form), oruk::quarin::getFactoryPresets()[0].values[pid::form], 1.0e-6f);
}

// setValues compares each new value with the present one and sends only those that differ, each
// inside its own gesture. With nothing to send it leaves no undo step either.
TEST (ProcessorCore, SetValuesTouchesOnlyParametersThatDiffer)
{
    OrukQuarinProcessor p;
    // Counts what a host would be told. Only the start of a gesture is counted, so one begin and
    // end pair adds 1.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int changes = 0, gestures = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
    } counter;
    // Listens to every parameter, so a change sent to the wrong one is counted as well.
    for (auto* param : p.params)
        param->addListener (&counter);

    // defaultValues only supplies an array of the right type and size. Each entry is then replaced
    // by the value read back from the parameter, rounding included, so "same" means exactly what
    // the parameter reports.
    auto current = oruk::quarin::defaultValues();
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        current[(size_t) i] = plainOf (p, i);

    p.setValues (current, oruk::quarin::steps::name ("SAME"));
    EXPECT_EQ (counter.changes, 0);
    EXPECT_FALSE (p.undoManager.canUndo());

    auto tiny = current;
    // Half of 1e-6 is 5e-7, below the threshold that separates a real move from float rounding.
    tiny[pid::form] += 1.0e-6f * 0.5f;                           // within 1e-6: not sent
    tiny[pid::breath] = std::numeric_limits<float>::quiet_NaN(); // never sent
    p.setValues (tiny, oruk::quarin::steps::name ("TINY"));
    EXPECT_EQ (counter.changes, 0);

    auto moved = current;
    moved[pid::form] = 0.75f;
    moved[pid::tempo] = 100.0f;
    p.setValues (moved, oruk::quarin::steps::name ("MOVED"));
    // Two entries differ from current, so two changes and two gesture starts are expected. Both
    // new values must differ from the parameters' defaults, or the count would fall short.
    EXPECT_EQ (counter.changes, 2);
    EXPECT_EQ (counter.gestures, 2);
    ASSERT_TRUE (p.undoManager.canUndo());
    EXPECT_EQ (oruk::quarin::steps::labelOf (p.undoManager.getUndoDescriptions()[0]), "MOVED");

    // The parameters keep raw pointers to counter, which goes out of scope before p does, so it
    // must be taken off them first.
    for (auto* param : p.params)
        param->removeListener (&counter);
}

// A step name is the label, the separator and the time in milliseconds. The stamp makes two steps
// with the same label distinct, and labelOf gets the label back by cutting at the first separator.
TEST (HistoryNames, NameAndLabel)
{
    // The clock is read on both sides of the call, so the stamp can be bounded without knowing it.
    // The checks below allow 1 ms more at each end.
    const auto before = juce::Time::currentTimeMillis();
    const auto name = oruk::quarin::steps::name ("A");
    const auto after = juce::Time::currentTimeMillis();

    ASSERT_EQ (name.substring (0, 2), "A" + kSeparator);
    const auto digits = name.substring (2);
    // Milliseconds since 1970 have had 13 digits since 2001, when they passed 1,000,000,000,000,
    // and will keep them until the year 2286.
    EXPECT_EQ (digits.length(), 13);
    EXPECT_TRUE (digits.containsOnly ("0123456789"));
    EXPECT_GE (digits.getLargeIntValue(), before - 1);
    EXPECT_LE (digits.getLargeIntValue(), after + 1);

    EXPECT_EQ (oruk::quarin::steps::labelOf (name), "A");
    EXPECT_EQ (oruk::quarin::steps::labelOf (""), "CHANGE");
    // An empty label before a separator is treated like an empty name, so the history never shows
    // a blank entry for it.
    EXPECT_EQ (oruk::quarin::steps::labelOf (kSeparator + "123"), "CHANGE");
    EXPECT_EQ (oruk::quarin::steps::labelOf ("NO SEPARATOR"), "NO SEPARATOR");
    // Later separators belong to the part that is thrown away. The double space inside the label
    // stays.
    EXPECT_EQ (oruk::quarin::steps::labelOf ("HOLD  ON" + kSeparator + "1" + kSeparator + "2"), "HOLD  ON");
    EXPECT_EQ (oruk::quarin::steps::name ("lower").upToFirstOccurrenceOf (kSeparator, false, false), "lower");
}

TEST (ProcessorCore, UserPresetFolderIsUnderTheMusicFolder)
{
    const auto folder = OrukQuarinProcessor::getUserPresetFolder();
    EXPECT_EQ (folder.getFileName(), "Presets");
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "ORUK QUARIN");
    EXPECT_EQ (folder.getParentDirectory().getParentDirectory().getFileName(), "Brisfold");
    EXPECT_EQ (folder.getParentDirectory().getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userMusicDirectory));
    // Asking for the path does not create the folder. The check also needs a music folder in which
    // no preset folder has been made yet.
    EXPECT_FALSE (folder.exists());
}

TEST (ProcessorCore, StateRoundTripsTheParameters)
{
    juce::MemoryBlock state;
    {
        // The first processor is gone before the second is made, so only the bytes in state can
        // carry the values across.
        OrukQuarinProcessor p;
        setPlain (p, pid::form, 0.66f);
        setPlain (p, pid::root, 48.0f);
        p.getStateInformation (state);
    }
    OrukQuarinProcessor q;
    q.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_NEAR (plainOf (q, pid::form), 0.66f, 1.0e-6f);
    EXPECT_EQ (plainOf (q, pid::root), 48.0f);

    // Rubbish leaves the state alone.
    const char junk[] = "not a state";
    // sizeof counts the closing zero, so 12 bytes are handed over. They can't be read as a state,
    // and the values restored just before must survive the failed attempt.
    q.setStateInformation (junk, (int) sizeof (junk));
    EXPECT_NEAR (plainOf (q, pid::form), 0.66f, 1.0e-6f);
}

TEST (ProcessorCore, LoadingABankPresetKeepsThePerformanceSettings)
{
    OrukQuarinProcessor p;
    const auto& presets = oruk::quarin::getFactoryPresets();
    if (presets.size() < 2)
        GTEST_SKIP() << "no bank presets yet";
    const int index = 1;
    const auto& preset = presets[(size_t) index];
    // INIT follows different rules, for it resets settings that this test expects to be kept, so
    // preset 1 must really come from another bank.
    ASSERT_NE (preset.bank, "INIT");

    // Performance settings a bank preset leaves alone: ROOT, HOLD, the VAIVÉN block,
    // TEMPO, PAD, PAD X, PAD Y and MIX LOCK (off here, so the levels do change).
    struct Kept
    {
        int index;
        float value;
    };
    const Kept kept[] = { { pid::root, 50.0f }, { pid::hold, 1.0f }, { pid::vaivenOn, 1.0f }, { pid::vaivenPos, 0.6f }, { pid::vaivenRoute, 3.0f }, { pid::vaivenTide, 1.0f }, { pid::vaivenTideRate, 2.0f }, { pid::vaivenTideShape, 1.0f }, { pid::vaivenCrossing, 7.0f }, { pid::tempo, 133.0f }, { pid::vaivenPad, 1.0f }, { pid::vaivenPadX, 0.3f }, { pid::vaivenPadY, 0.9f } };
    for (const auto& k : kept)
        setPlain (p, k.index, k.value);
    // A level moved by hand. With mixLock off the load must replace it, in contrast to
    // MixLockKeepsTheLevels.
    setPlain (p, pid::luzLevel, 0.123f);
    p.voyageName = "CROSSING";

    p.setCurrentProgram (index);

    for (const auto& k : kept)
        EXPECT_NEAR (plainOf (p, k.index), k.value, 1.0e-3f) << k.index;
    EXPECT_NEAR (plainOf (p, pid::luzLevel), preset.values[pid::luzLevel], 1.0e-6f);
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
    {
        // Skips the kept settings by position: root stands alone, the others lie between hold and
        // mixLock in the table. A parameter added inside that range would go unchecked here, and
        // one moved out of it would be expected to follow the preset.
        if (i == pid::root || (i >= pid::hold && i <= pid::mixLock))
            continue;
        auto* param = p.params[(size_t) i];
        // The preset's value as the parameter holds it (limited to its range, whole for steps).
        const float expected = param->convertFrom0to1 (param->convertTo0to1 (preset.values[(size_t) i]));
        // The tolerance grows with the value, because float rounding does: about 1.5e-4 for an
        // expected 0.5 and about 0.1 for 1000.
        EXPECT_NEAR (plainOf (p, i), expected, 1.0e-4f * (1.0f + std::abs (expected))) << i;
    }
    EXPECT_EQ (p.voyageName, "CROSSING");
    EXPECT_EQ (p.getCurrentProgram(), index);
    EXPECT_EQ (p.held.presetName, preset.name);
    EXPECT_EQ (oruk::quarin::steps::labelOf (p.undoManager.getUndoDescriptions()[0]), "PRESET  " + preset.name);

    // The program number must follow the undo and the redo, or the host would show one program
    // while another is heard.
    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.held.presetName, "INIT");
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_EQ (p.getCurrentProgram(), index);
}
