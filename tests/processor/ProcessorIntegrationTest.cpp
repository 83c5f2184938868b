// The processor with the parts it owns: the engine sees each event at its sample,
// the pad engine gets its set-up and transport, the MIDI map gets its targets and acts
// on the filtered events, and the standalone clock comes from the engine.
#include "model/Lfo.h"
#include "model/ParamTable.h"
#include "pad/PadTemplate.h"
#include "processor/OrukQuarinProcessor.h"
#include "processor/PadSetup.h"

#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <algorithm>

using oruk::quarin::getParamSpec;
namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::setPlain;
constexpr double kRate = 48000.0;

// prepareToPlay called directly does not record channels, rate or block size in the base class, so
// setPlayConfigDetails sets them first. Two inputs fit the default layout, in which the side input
// is off.
void prepare (OrukQuarinProcessor& p, int block = 512)
{
    p.setPlayConfigDetails (2, 2, kRate, block);
    p.prepareToPlay (kRate, block);
}

// Processes one block of silence with the given events. AudioBuffer leaves its samples
// uninitialised, hence the clear. The MIDI buffer is passed by reference because processBlock
// takes it that way and may change its contents.
void run (OrukQuarinProcessor& p, int samples, juce::MidiBuffer& midi, int channels = 2)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();
    p.processBlock (buffer, midi);
}

void run (OrukQuarinProcessor& p, int samples)
{
    juce::MidiBuffer midi;
    run (p, samples, midi);
}

// Finds the first active voice on a note, or null. A released voice that is still sounding is
// active too, so keyDown has to be read to tell the two apart. The pointer leads into the engine's
// own voices, so look the voice up again after each run.
const oruk::quarin::Engine::Voice* voicePlaying (const OrukQuarinProcessor& p, int note)
{
    for (const auto& v : p.engine.voices)
        if (v.active && v.note == note)
            return &v;
    return nullptr;
}

/** A processor made as the standalone shell makes it. */
std::unique_ptr<OrukQuarinProcessor> makeStandalone()
{
    // The AudioProcessor constructor reads this setting to fill wrapperType, so it must be in
    // force before the object is made and can't be applied afterwards.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto p = std::make_unique<OrukQuarinProcessor>();
    // Put back at once, or processors made later on this thread would count as standalone and
    // ignore the host's transport.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return p;
}

// A host transport whose fields a test can change between blocks. Each getPosition call builds its
// answer from their present values, so a change counts from the next block.
struct PlayingHead : juce::AudioPlayHead
{
    double bpm = 96.0, ppq = 8.0;
    bool playing = true;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }
};
} // namespace

//==============================================================================
TEST (ProcessorEngine, EventsReachTheEngineAtTheirSampleAcrossSubBlocks)
{
    OrukQuarinProcessor p;
    prepare (p, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 70);
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 140);
    // The 150 samples are worked through as 64, 64 and 22. The notes therefore start in the second
    // and the third piece, and the third is a short one.
    run (p, 150, midi);

    // A voice is stamped with the engine's sample clock when it starts: 64 + 6 and 128 + 12.
    const auto* first = voicePlaying (p, 60);
    const auto* second = voicePlaying (p, 64);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (first->age, 70);
    EXPECT_EQ (second->age, 140);
    // The clock moves by the samples really processed, 150, and not by three full pieces, which
    // would be 192.
    EXPECT_EQ (p.engine.sampleClock, 150);
}

TEST (ProcessorEngine, FilteredChannelsNeverReachTheEngine)
{
    OrukQuarinProcessor p;
    prepare (p);
    // Channel 3 lets only channel 3 through, where the default 0 takes them all. Both notes come
    // at the same sample, so the channel is the only thing that can decide between them.
    p.midiSettings.channel = 3;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (4, 62, (juce::uint8) 100), 0);
    run (p, 64, midi);
    EXPECT_NE (voicePlaying (p, 60), nullptr);
    EXPECT_EQ (voicePlaying (p, 62), nullptr);
}

TEST (ProcessorEngine, WindowPictureNotesPlayWhateverTheChannel)
{
    OrukQuarinProcessor p;
    prepare (p);
    p.midiSettings.channel = 5;
    // postNote only queues the note. It starts in the next processBlock, so the run that follows
    // is needed before a voice can be found.
    p.postNote (67, true);
    run (p, 64);
    const auto* v = voicePlaying (p, 67);
    ASSERT_NE (v, nullptr);
    // A posted note carries no velocity of its own and gets 96 of 127, about 0.756.
    EXPECT_NEAR (v->velocity, 96.0f / 127.0f, 1.0e-6f);
    // The note starts at the first sample of the block that picks it up.
    EXPECT_EQ (v->age, 0);

    p.postNote (67, false);
    run (p, 64);
    // After the release the voice is still sounding its tail, so it is found again and only
    // keyDown has changed. The pointer is asserted first because the next line dereferences it.
    ASSERT_NE (voicePlaying (p, 67), nullptr);
    EXPECT_FALSE (voicePlaying (p, 67)->keyDown);
}

TEST (ProcessorEngine, ABufferWithNoChannelsStillKeepsTheEngineInTime)
{
    OrukQuarinProcessor p;
    prepare (p);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100);
    // A buffer without channels still reports 256 samples. The engine has to advance by that
    // length and take the note at its place, or its clock would fall behind the host's.
    juce::AudioBuffer<float> none (0, 256);
    p.processBlock (none, midi);
    EXPECT_EQ (p.engine.sampleClock, 256);
    ASSERT_NE (voicePlaying (p, 60), nullptr);
    EXPECT_EQ (voicePlaying (p, 60)->age, 100);
}

TEST (ProcessorEngine, SideInputAloneReachesTheInputMeter)
{
    OrukQuarinProcessor p;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() };
    layout.outputBuses = { juce::AudioChannelSet::stereo() };
    // The side input is off by default, so the layout has to be changed before prepareToPlay. If
    // it were refused, the buffer below would have more channels than the processor expects.
    ASSERT_TRUE (p.setBusesLayout (layout));
    p.prepareToPlay (kRate, 64);

    // The input buses lie one after the other: channels 0 and 1 are the main input, 2 and 3 the
    // side input. Only channel 2 gets a signal.
    juce::AudioBuffer<float> buffer (4, 64);
    buffer.clear();
    for (int i = 0; i < 64; ++i)
        buffer.setSample (2, i, 0.5f);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    // The meter shows the full 0.5 although the other side channel is silent. An average over the
    // two would read 0.25.
    EXPECT_NEAR (p.engine.inputLevel.load(), 0.5f, 1.0e-6f);
}

TEST (ProcessorEngine, ABlockLongerThanTheCaptureGivesTheEngineNoInput)
{
    OrukQuarinProcessor p;
    prepare (p, 64);
    // Far longer than the 64 samples announced to prepareToPlay, and loud throughout, so a meter
    // at zero can only mean that the input was withheld.
    juce::AudioBuffer<float> buffer (2, 9000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 9000; ++i)
            buffer.setSample (c, i, 0.5f);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_EQ (p.engine.inputLevel.load(), 0.0f);
    // Only the input is dropped. The engine still runs all 9000 samples, which is 140 pieces of 64
    // and one of 40, so notes and clock stay in step.
    EXPECT_EQ (p.engine.sampleClock, 9000);
}

//==============================================================================
TEST (ProcessorStandalone, TempoParameterDrivesTheEngineAndTheLfoClock)
{
    auto p = makeStandalone();
    // Makes sure that the helper worked. As a hosted processor it would take its tempo from
    // elsewhere, and the checks below would fail for a misleading reason.
    ASSERT_EQ (p->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    prepare (*p);
    setPlain (*p, pid::tempo, 150.0f);
    setPlain (*p, pid::lfo1On, 1.0f);
    setPlain (*p, pid::lfo1Wave, 3.0f); // SAW
    setPlain (*p, pid::lfo1Rate, 5.0f); // one cycle per beat

    run (*p, 480);
    // 480 samples are 0.01 s at 48 kHz, and 150 beats per minute are 2.5 a second, so the clock
    // should stand at 0.025 beats.
    const double beats = 480 * 150.0 / 60.0 / kRate;
    EXPECT_NEAR (p->engine.beatClock.load(), beats, 1.0e-9);
    // Compared exactly, because the LFO clock has to be the engine's beat clock itself and not a
    // second count that could drift from it. lfoNow lags a little: its last value was worked out
    // at sample 448, at about 0.0233 beats.
    EXPECT_EQ (p->lfoClock, p->engine.beatClock.load());
    // The last sub-block (448..480) ran the LFO at the clock it started from.
    EXPECT_FLOAT_EQ (p->lfoNow[0].load(), oruk::quarin::lfoValue (3, 448 * 150.0 / 60.0 / kRate, 7919));

    EXPECT_NEAR (p->pad->bpm.load(), 150.0, 1.0e-3);
    // The pad gets the tempo of the parameter but no song position, and it is told that nothing is
    // playing.
    EXPECT_EQ (p->pad->ppq.load(), 0.0);
    EXPECT_FALSE (p->pad->playing.load());

    // A prepare restarts the engine's clock, and the LFOs with it.
    prepare (*p);
    run (*p, 64);
    // 64 samples at this tempo are about 0.0033 beats. Had the clock run on through the second
    // prepare, it would stand near 0.0283.
    EXPECT_NEAR (p->lfoClock, 64 * 150.0 / 60.0 / kRate, 1.0e-9);
}

TEST (ProcessorStandalone, StandaloneIgnoresAHostTempo)
{
    auto p = makeStandalone();
    PlayingHead head;
    // The head reports 96 beats per minute and a running transport. Neither may reach the pad,
    // which follows the tempo parameter at its default.
    p->setPlayHead (&head);
    prepare (*p);
    run (*p, 64);
    EXPECT_NEAR (p->pad->bpm.load(), getParamSpec (pid::tempo).def, 1.0e-3);
    EXPECT_FALSE (p->pad->playing.load()) << "never playing in the standalone application";
    // The processor keeps a raw pointer to the play head, and head is destroyed before p, so the
    // pointer is taken back first.
    p->setPlayHead (nullptr);
}

TEST (ProcessorHosted, PadTransportFollowsTheHost)
{
    OrukQuarinProcessor p;
    PlayingHead head;
    p.setPlayHead (&head);
    prepare (p);
    run (p, 64);
    // Compared exactly, since the host's tempo and position are handed on without any arithmetic.
    EXPECT_EQ (p.pad->bpm.load(), 96.0);
    EXPECT_EQ (p.pad->ppq.load(), 8.0);
    EXPECT_TRUE (p.pad->playing.load());

    head.playing = false;
    head.bpm = 0.5; // not a usable tempo: the pad counts 120
    run (p, 64);
    // An unusable tempo is replaced by 120 and not limited to the nearest usable one, so the pad's
    // timing never rests on a value near zero.
    EXPECT_EQ (p.pad->bpm.load(), 120.0);
    EXPECT_FALSE (p.pad->playing.load());

    // Without a play head the pad must not hold on to the last answer: the position goes from 8
    // back to 0, and the tempo stays at the fallback.
    p.setPlayHead (nullptr);
    run (p, 64);
    EXPECT_EQ (p.pad->bpm.load(), 120.0);
    EXPECT_EQ (p.pad->ppq.load(), 0.0);
    EXPECT_FALSE (p.pad->playing.load());
}

//==============================================================================
TEST (PadSetup, TargetsAreTheSteerableContinuousParameters)
{
    // Returns table indices, not parameters. Only kind 0 counts as continuous. vozTune and the
    // block from vaivenOn to mixLock are left out, and of the LFO parameters only the three depths
    // remain.
    const auto targets = oruk::quarin::padTargetIndices();
    EXPECT_EQ (targets.size(), 69u);
    for (int i : targets)
    {
        EXPECT_EQ (getParamSpec (i).kind, 0) << i;
        EXPECT_NE (i, pid::vozTune);
        EXPECT_FALSE (i >= pid::vaivenOn && i <= pid::mixLock) << i;
        if (i >= pid::lfo1On && i <= pid::lfo3Depth)
        {
            EXPECT_TRUE (i == pid::lfo1Depth || i == pid::lfo2Depth || i == pid::lfo3Depth) << i;
        }
    }
    // Table order matters because other code refers to a target by its position in this list. A
    // parameter that joins or leaves the list shifts every position after it.
    EXPECT_TRUE (std::is_sorted (targets.begin(), targets.end()));

    OrukQuarinProcessor p;
    const auto& setup = p.pad->setup;
    ASSERT_EQ (setup.targets.size(), targets.size());
    // setup.targets holds the wrappers that padParameters gives out, in the same order as the
    // indices, so one position k means the same parameter in both lists.
    for (size_t k = 0; k < targets.size(); ++k)
        EXPECT_EQ (setup.targets[k], p.padParameters->of (p.params[(size_t) targets[k]]));
    EXPECT_EQ (setup.prefix, "pad");
    // The user's templates are kept next to the preset folder, not inside it, so they are not
    // mixed in with the presets.
    EXPECT_EQ (setup.userFile, OrukQuarinProcessor::getUserPresetFolder().getSiblingFile ("Pad Templates.xml"));
}

TEST (PadSetup, GroupsByModule)
{
    OrukQuarinProcessor p;
    const auto& groupOf = p.pad->setup.groupOf;
    const auto targets = oruk::quarin::padTargetIndices();
    // groupOf takes a position in the target list, while the pid constants are table indices, so
    // the lambda looks the position up. A parameter that is not a target ends up one past the last
    // position, which gives an empty group.
    auto groupOfIndex = [&] (int tableIndex) {
        const auto it = std::find (targets.begin(), targets.end(), tableIndex);
        return groupOf ((int) (it - targets.begin()));
    };
    EXPECT_EQ (groupOfIndex (pid::form), "LA LUZ");
    EXPECT_EQ (groupOfIndex (pid::grain), "LA VOZ");
    EXPECT_EQ (groupOfIndex (pid::lowCut), "EL VIDRIO");
    EXPECT_EQ (groupOfIndex (pid::attack), "EL ALIENTO");
    EXPECT_EQ (groupOfIndex (pid::spaceMix), "EL ESPACIO");
    EXPECT_EQ (groupOfIndex (pid::output), "THE MIXER");
    EXPECT_EQ (groupOfIndex (pid::lfo1Depth), "LFO");
    EXPECT_EQ (groupOfIndex (pid::eolicaRing), "");    // CLAUSTRO
    EXPECT_EQ (groupOfIndex (pid::celosiaCutoff), ""); // CELOSÍA
    // The first position past the end, one far beyond it and a negative one are all answered with
    // an empty name, so a caller need not check the range.
    EXPECT_EQ (groupOf ((int) targets.size()), "");
    EXPECT_EQ (groupOf (1000), "");
    EXPECT_EQ (groupOf (-1), "");
}

TEST (PadSetup, TheTenFactoryTemplates)
{
    const auto templates = oruk::quarin::padFactoryTemplates();
    // Asserted because the loop and the checks below index the list directly.
    ASSERT_EQ (templates.size(), 10u);
    const char* names[] = { "THE WINDOW", "THE VOICES", "THE GLASS", "THE BREATH", "YOUR SAMPLE", "THE SPACE",
                            "DUSK TO DAWN", "CHOIR TO GLASS", "NEAR AND FAR", "BREATH AND STONE" };
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ (templates[i].name, names[i]);
        // The first six templates assign parameters to the axes, the last four to the corners, so
        // the flag turns true at index 6.
        EXPECT_EQ (templates[i].corners, i >= 6) << names[i];
    }

    const auto& window = templates[0];
    EXPECT_EQ (window.axis[0], "tint");
    EXPECT_EQ (window.axis[1], "depth");
    EXPECT_EQ (window.axis[2], "light");
    EXPECT_EQ (window.axis[3], "spaceMix");
    // A template fills only one of its two sets of ids. Here the corners stay empty, and in the
    // corner template further down the axes do.
    for (const auto& id : window.corner)
        EXPECT_TRUE (id.isEmpty());

    const auto& space = templates[5];
    EXPECT_EQ (space.axis[2], "spaceMix");
    EXPECT_EQ (space.axis[3], "spacePre");

    const auto& dusk = templates[6];
    EXPECT_EQ (dusk.corner[0], "light");
    EXPECT_EQ (dusk.corner[2], "spaceMix");
    // Only the entry at position 2 is set. The order of these flags matters, so the whole array is
    // compared.
    EXPECT_EQ (dusk.down, (std::array<bool, 4> { { false, false, true, false } }));
    for (const auto& id : dusk.axis)
        EXPECT_TRUE (id.isEmpty());

    const auto& near = templates[8];
    EXPECT_EQ (near.corner[2], "light");
    EXPECT_EQ (near.down, (std::array<bool, 4> { { false, false, true, false } }));
    EXPECT_EQ (templates[9].corner[1], "lowCut");
    EXPECT_EQ (templates[9].down, (std::array<bool, 4> { { false, false, false, false } }));
}

TEST (PadSetup, AFreshStateHoldsTheWindowTemplate)
{
    OrukQuarinProcessor p;
    EXPECT_EQ (p.pad->templateName(), "THE WINDOW");
    EXPECT_TRUE (p.apvts.state.getChildWithName ("PAD").isValid());
    // The constructor writes the PAD branch into the state without going through the undo history.
    // Otherwise a new instance would offer an undo that removes its own pad set-up.
    EXPECT_FALSE (p.undoManager.canUndo());
}

//==============================================================================
TEST (ProcessorMidiMap, MapHoldsTheTableParametersThenThePadAxes)
{
    // Learning tests earlier in the same program leave their links in the map file.
    juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Brisfold/ORUK QUARIN/MIDI Map.xml").deleteFile();
    // Made only after the file is deleted, because the constructor reads the map file and would
    // pick up links left there.
    OrukQuarinProcessor p;
    ASSERT_NE (p.midiMap, nullptr);
    // The table's 118 parameters and the four pad axes. The axes come last, from pid::count on, so
    // that a table index is also the parameter's index in the map.
    ASSERT_EQ (p.midiMap->params.size(), 122u);
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        EXPECT_EQ (p.midiMap->params[(size_t) i], p.params[(size_t) i]);
    const char* axes[] = { "padX", "padY", "padZ", "padW" };
    for (int a = 0; a < 4; ++a)
        EXPECT_EQ (p.midiMap->params[(size_t) (pid::count + a)], p.apvts.getParameter (axes[a]));
    EXPECT_EQ (p.midiMap->folder, "ORUK QUARIN");
    EXPECT_TRUE (p.midiMap->getLinks().empty());
}

TEST (ProcessorMidiMap, AMalformedMapFileLeavesAnEmptyMap)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userMusicDirectory)
                          .getChildFile ("Brisfold/ORUK QUARIN/MIDI Map.xml");
    // The folder may not exist on a clean machine, and the file can't be written without it. An
    // existing folder counts as success.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The tag is never closed, so the text does not parse as XML at all.
    ASSERT_TRUE (file.replaceWithText ("<MIDI_MAP><LINK broken"));
    {
        OrukQuarinProcessor p;
        EXPECT_TRUE (p.midiMap->getLinks().empty());
    }
    // Removed so that processors made by later tests do not start from the broken file.
    file.deleteFile();
}

TEST (ProcessorMidiMap, AMappedControllerIsHeardFromTheNextBlock)
{
    OrukQuarinProcessor p;
    prepare (p);
    // The last argument is a position in midiMap->params, which for table parameters equals the
    // pid constant.
    ASSERT_TRUE (p.midiMap->linkUser (oruk::MidiMap::Source::cc, 1, 7, pid::form)); // CC 7 on channel 1 moves FORM

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 0);
    run (p, 64, midi);
    // The block copies its values before the map acts on the events, so the controller moves the
    // parameter at once while this block still plays the old value. That keeps one set of values
    // for the whole block.
    EXPECT_NEAR (p.heardValues[pid::form].load(), getParamSpec (pid::form).def, 1.0e-6f) << "the block froze its values first";
    EXPECT_NEAR (p.rawValues[pid::form]->load(), 1.0f, 1.0e-6f);

    // The second block carries no events. It only takes up the value that the first one left in
    // the parameter: 127 of 127, so 1.0.
    run (p, 64);
    EXPECT_NEAR (p.heardValues[pid::form].load(), 1.0f, 1.0e-6f);
}

TEST (ProcessorMidiMap, TheMapSeesOnlyTheFilteredEvents)
{
    OrukQuarinProcessor p;
    prepare (p);
    // The link listens on channel 1, but the processor now takes only channel 2. The controller is
    // dropped before the map sees it, so FORM stays at its default even though the link itself
    // matches.
    p.midiSettings.channel = 2;
    ASSERT_TRUE (p.midiMap->linkUser (oruk::MidiMap::Source::cc, 1, 7, pid::form));
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 0);
    run (p, 64, midi);
    EXPECT_NEAR (p.rawValues[pid::form]->load(), getParamSpec (pid::form).def, 1.0e-6f);
}
