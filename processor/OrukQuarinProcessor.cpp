/*
 * Carries each block from the host to the sound engine and turns program changes and preset loads
 * into undo steps. The constructor builds the parameters from the table and caches pointers to
 * them, then sets up the pad engine, the MIDI map that needs it, and the timer. For each block the
 * knob values are copied into blockValues, moved by the ferry, then offset by the LFOs per
 * sub-block before the engine reads them. Preset loads go through setValues, which opens the undo
 * step, and addHeldStep, which joins it. Window notes reach the audio thread through a ring, and
 * the values last played go back through atomics.
 */
#include "processor/OrukQuarinProcessor.h"

#include "model/FactoryPresets.h"
#include "model/Lfo.h"
#include "model/Locale.h"
#include "model/ParamIndex.h"
#include "model/StepNames.h"
#include "processor/BlockFlow.h"
#include "processor/PadSetup.h"
#include "processor/SndfileAudioFormat.h"
#include "processor/ValueTexts.h"

#include <cmath>

namespace pid = oruk::quarin::pid;

using oruk::quarin::getParamSpec;

namespace
{
// Entry k of each of these arrays belongs to the same LFO, so runLfos can loop over k instead of
// naming parameters.
constexpr int kLfoOn[3] = { pid::lfo1On, pid::lfo2On, pid::lfo3On };
constexpr int kLfoWave[3] = { pid::lfo1Wave, pid::lfo2Wave, pid::lfo3Wave };
constexpr int kLfoRate[3] = { pid::lfo1Rate, pid::lfo2Rate, pid::lfo3Rate };
constexpr int kLfoTarget[3] = { pid::lfo1Target, pid::lfo2Target, pid::lfo3Target };
constexpr int kLfoDepth[3] = { pid::lfo1Depth, pid::lfo2Depth, pid::lfo3Depth };
constexpr int kLfoSeed[3] = { 7919, 15838, 23757 };

// Bytes reserved in midiScratch and subMidi before playback, so filling them on the audio thread
// allocates nothing until a block's events outgrow this.
constexpr int kMidiReserve = 8192;

bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}

/** Not-finite entries (a host may send such a value) play as the table default. */
void replaceNonFinite (oruk::quarin::Values& values) noexcept
{
    // Catches NaN and both infinities. It runs on the fresh knob values and again after the ferry,
    // because a single such value could otherwise spread through everything computed from it.
    for (int i = 0; i < oruk::quarin::kNumParams; ++i)
        if (! std::isfinite (values[(size_t) i]))
            values[(size_t) i] = getParamSpec (i).def;
}
} // namespace

//==============================================================================
/** Input, Output and the optional Side In. As an LV2 plug-in there is no Side In: JUCE's LV2
    wrapper switches every bus on and reads each input port without a null check, so a host
    that leaves the optional side ports unconnected would crash it on the first block. */
juce::AudioProcessor::BusesProperties OrukQuarinProcessor::busesFor (WrapperType type)
{
    // The last argument is whether a bus starts enabled: the main pair is on, while Side In stays
    // off until the host switches it on.
    auto buses = BusesProperties()
                     .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                     .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    if (type != wrapperType_LV2)
        buses = buses.withInput ("Side In", juce::AudioChannelSet::stereo(), false);
    return buses;
}

// The wrapper type is asked from PluginHostType because busesFor runs while the base class
// arguments are being built, before this object has a wrapperType member to read. For the same
// reason busesFor is static.
OrukQuarinProcessor::OrukQuarinProcessor()
    : juce::AudioProcessor (busesFor (juce::PluginHostType::getPluginLoadedAs())),
      apvts (*this, &undoManager, "ORUK_QUARIN", createLayout())
{
    oruk::quarin::ensureUtf8CharacterLocale();

    for (int i = 0; i < kNumParams; ++i)
    {
        const auto& spec = getParamSpec (i);
        // apvts owns both pointers and keeps them valid for its lifetime. Caching them by table
        // index spares the audio thread a lookup by string ID in every block.
        params[(size_t) i] = apvts.getParameter (spec.id);
        rawValues[(size_t) i] = apvts.getRawParameterValue (spec.id);
        jassert (params[(size_t) i] != nullptr && rawValues[(size_t) i] != nullptr);
    }

    for (int i = 0; i < kNumParams; ++i)
    {
        // Gives readers of heardValues the table defaults until prepareToPlay stores the real knob
        // values.
        const float def = getParamSpec (i).def;
        blockValues[(size_t) i] = def;
        heardValues[(size_t) i].store (def, std::memory_order_relaxed);
    }

    oruk::quarin::registerSoundFormats (formatManager);

    {
        const auto targetIndices = oruk::quarin::padTargetIndices();
        // Made before the pad engine, which is given a reference to it and must not outlive it.
        padParameters = std::make_unique<oruk::quarin::PadParameters> (apvts);
        oruk::pad::Engine::Setup setup;
        for (int i : targetIndices)
            setup.targets.push_back (padParameters->of (params[(size_t) i]));
        // The index list is captured by copy because the local one ends with this scope, while the
        // pad engine keeps the function.
        setup.groupOf = [targetIndices] (int target) { return oruk::quarin::padGroupOf (targetIndices, target); };
        setup.templates = oruk::quarin::padFactoryTemplates();
        setup.userFile = getUserPresetFolder().getParentDirectory().getChildFile ("Pad Templates.xml");
        setup.prefix = "pad";
        pad = std::make_unique<oruk::pad::Engine> (*padParameters, std::move (setup));
    }

    {
        // MIDI targets 0..117 are the table parameters, 118..121 the pad axes X, Y, Z, W.
        std::vector<juce::RangedAudioParameter*> targets (params.begin(), params.end());
        // The prefix is read back from the pad engine because setup was moved into it above, so
        // this has to come after the engine is made. The pushing order fixes the target numbers:
        // axis 0 becomes target 118 and axis 3 becomes 121.
        for (int axis = 0; axis < 4; ++axis)
            targets.push_back (apvts.getParameter (pad->setup.prefix + oruk::pad::axisLetter (axis)));
        midiMap = std::make_unique<oruk::MidiMap> (std::move (targets), "ORUK QUARIN");
    }

    // Started last, every 100 ms, so that the callback finds the pad engine and the MIDI map in
    // place.
    startTimer (100);
}

OrukQuarinProcessor::~OrukQuarinProcessor()
{
    // First, so the timer cannot run while members are going.
    stopTimer();
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout OrukQuarinProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (int i = 0; i < kNumParams; ++i)
    {
        // The reference must stay good after this function returns, because the text function of a
        // float parameter below captures it. That holds as long as the table entries outlive the
        // parameters.
        const auto& spec = getParamSpec (i);
        const juce::ParameterID id { spec.id, 1 };

        // Kind 0 is a continuous float, 1 an integer, 2 a switch and anything else a choice list.
        // runLfos relies on the same split: it rounds whatever is not kind 0.
        switch (spec.kind)
        {
            case 0:
            {
                juce::NormalisableRange<float> range (spec.min, spec.max, 0.0f, oruk::quarin::skewPower (spec), false);
                auto text = [&spec] (float value, int) { return oruk::quarin::unitText (spec, value); };
                layout.add (std::make_unique<juce::AudioParameterFloat> (
                    id, spec.name, range, spec.def,
                    juce::AudioParameterFloatAttributes().withLabel (spec.unit).withStringFromValueFunction (text)));
                break;
            }
            case 1:
            {
                auto attributes = juce::AudioParameterIntAttributes().withLabel (spec.unit);
                if (spec.unit == "note")
                    attributes = attributes.withStringFromValueFunction ([] (int v, int) { return oruk::quarin::noteName (v); });
                else if (spec.unit == "oct")
                    attributes = attributes.withStringFromValueFunction ([] (int v, int) { return oruk::quarin::octaveText (v); });
                layout.add (std::make_unique<juce::AudioParameterInt> (id, spec.name, (int) spec.min, (int) spec.max,
                                                                       (int) spec.def, attributes));
                break;
            }
            case 2:
                layout.add (std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.def >= 0.5f));
                break;
            default:
                layout.add (std::make_unique<juce::AudioParameterChoice> (id, spec.name, spec.choices, (int) spec.def));
                break;
        }
    }

    // In the order X, Y, Z, W: the first two axes start in the middle of their range, the last two
    // at the bottom.
    const float padDefaults[4] = { 0.5f, 0.5f, 0.0f, 0.0f };
    for (int axis = 0; axis < 4; ++axis)
    {
        const auto letter = oruk::pad::axisLetter (axis);
        // The ID is "pad" plus the axis letter. The constructor finds these parameters again with
        // the pad engine's prefix and the same letter, so the two spellings must agree.
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "pad" + letter, 1 }, "WXYZ " + letter,
                                                                 juce::NormalisableRange<float> (0.0f, 1.0f),
                                                                 padDefaults[axis]));
    }
    return layout;
}

//==============================================================================
bool OrukQuarinProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // With no output bus this becomes an empty channel set, which is neither mono nor stereo, so
    // such a layout is refused.
    const auto output = layout.outputBuses.isEmpty() ? juce::AudioChannelSet() : layout.outputBuses.getReference (0);
    if (! isMonoOrStereo (output))
        return false;

    // Inputs may be disabled, unlike the main output. Input and output widths need not match: mono
    // in with stereo out is accepted.
    for (const auto& input : layout.inputBuses)
        if (! input.isDisabled() && ! isMonoOrStereo (input))
            return false;

    return true;
}

//==============================================================================
int OrukQuarinProcessor::getNumPrograms()
{
    return (int) oruk::quarin::getFactoryPresets().size();
}

void OrukQuarinProcessor::setCurrentProgram (int index)
{
    // A host that selects the current program again changes nothing, so knob edits made since that
    // preset was loaded survive.
    if (index == held.factory)
        return;
    loadFactoryPreset (index);
}

const juce::String OrukQuarinProcessor::getProgramName (int index)
{
    const auto& presets = oruk::quarin::getFactoryPresets();
    if (index < 0 || index >= (int) presets.size())
        return {};
    return presets[(size_t) index].name;
}

void OrukQuarinProcessor::flushParameterTree()
{
    // Taking a copy makes the parameter state write every pending value into its tree.
    (void) apvts.copyState();
}

void OrukQuarinProcessor::beginStep (const juce::String& name)
{
    // The order matters: filing after the new transaction has begun would put earlier knob moves
    // into the new step, and undoing it would take them back too.
    flushParameterTree();
    undoManager.beginNewTransaction (name);
}

void OrukQuarinProcessor::setValues (const Values& values, const juce::String& name)
{
    beginStep (name);

    // Plain values read from the parameters themselves, so the comparison below sees moves the
    // tree has not filed yet.
    Values current {};
    for (int i = 0; i < kNumParams; ++i)
    {
        auto* p = params[(size_t) i];
        current[(size_t) i] = p->convertFrom0to1 (p->getValue());
    }

    for (int i = 0; i < kNumParams; ++i)
    {
        // A NaN never compares greater, so it never reaches a parameter.
        if (! (std::abs (values[(size_t) i] - current[(size_t) i]) > 1.0e-6f))
            continue;
        // Only parameters that really differ get here. A difference of 0.0000005, for example, is
        // below the threshold and causes no host notification. The gesture pair marks each write
        // as a complete edit for hosts that record automation.
        auto* p = params[(size_t) i];
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 (values[(size_t) i]));
        p->endChangeGesture();
    }

    // Filed now, so the new values land in this step.
    flushParameterTree();
}

void OrukQuarinProcessor::addHeldStep (const Held& previous)
{
    // Undo action that carries the preset name and factory index, which are not parameters and so
    // are not restored by the parameter state. It stores both sides as copies, so later changes to
    // held do not affect it.
    struct HeldSwap : public juce::UndoableAction
    {
        HeldSwap (OrukQuarinProcessor& p, Held b, Held a) : processor (p), before (std::move (b)), after (std::move (a)) {}

        bool perform() override
        {
            // The caller has already set held for the first perform.
            if (first)
                first = false;
            else
                processor.held = after;
            return true;
        }

        bool undo() override
        {
            processor.held = before;
            return true;
        }

        OrukQuarinProcessor& processor;
        Held before, after;
        bool first = true;
    };

    // The undo manager takes ownership and calls perform at once, inside the open transaction. The
    // caller must therefore have set held to its new value already, since it is copied here as the
    // after side.
    undoManager.perform (new HeldSwap (*this, previous, held));
}

void OrukQuarinProcessor::loadFactoryPreset (int index)
{
    const auto& presets = oruk::quarin::getFactoryPresets();
    if (index < 0 || index >= (int) presets.size())
        return;

    // Copied before held is overwritten below; addHeldStep needs it as the state that undo returns
    // to.
    const Held previous = held;
    const auto& preset = presets[(size_t) index];
    const bool isInit = preset.bank == "INIT";

    auto current = [this] (int i) {
        auto* p = params[(size_t) i];
        return p->convertFrom0to1 (p->getValue());
    };

    Values values = preset.values;
    // Puts the current knob values back over the preset's for the ids from..to, both ends
    // included. It depends on the ids in between being consecutive in the table, so reordering the
    // table changes what a preset load preserves.
    auto keep = [&] (int from, int to) {
        for (int i = from; i <= to; ++i)
            values[(size_t) i] = current (i);
    };

    // Root, tempo and the mix lock survive every load, INIT included.
    keep (pid::root, pid::root);
    keep (pid::tempo, pid::tempo);
    keep (pid::mixLock, pid::mixLock);
    // Loading from the INIT bank resets these two ranges as well, while other presets leave them
    // as the player set them.
    if (! isInit)
    {
        keep (pid::hold, pid::vaivenCrossing);
        keep (pid::vaivenPad, pid::vaivenPadY);
    }
    // With the mix lock on, the level range up to the output keeps its current values, even for
    // INIT.
    if (current (pid::mixLock) >= 0.5f)
        keep (pid::luzLevel, pid::output);

    if (isInit)
        voyageName = {};

    // This opens the undo step. addHeldStep below opens none of its own, so a single undo brings
    // back both the values and the preset identity.
    setValues (values, oruk::quarin::steps::name ("PRESET  " + preset.name));

    held = { preset.name, index };
    addHeldStep (previous);

    // The roll records describe the sound that was just replaced. Without rollBase a later
    // rollAmount has nothing to move.
    beforeRoll.reset();
    atOriginal = false;
    rollBase.reset();
}

//==============================================================================
bool OrukQuarinProcessor::postNote (int note, bool on)
{
    // The scope object publishes the slot when it is destroyed, so the entry must be written
    // before the function returns. The ring supports one writer and one reader: the message thread
    // here and gatherEvents on the audio thread.
    const auto scope = noteFifo.write (1);
    if (scope.blockSize1 + scope.blockSize2 < 1)
        return false;
    const int slot = scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2;
    // The low seven bits hold the note and bit 8 marks a note-on, so note 60 pressed is stored as
    // 0x13c and released as 0x3c.
    noteSlots[slot] = (std::uint32_t) (note & 0x7f) | (on ? 0x100u : 0u);
    return true;
}

juce::File OrukQuarinProcessor::getUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory)
        .getChildFile ("Brisfold")
        .getChildFile ("ORUK QUARIN")
        .getChildFile ("Presets");
}

//==============================================================================
void OrukQuarinProcessor::prepareToPlay (double sampleRate, int expectedBlockSize)
{
    midiScratch.ensureSize (kMidiReserve);

    // Loaded here as well as in processBlock, so heardValues shows the actual knobs even before
    // the first block is rendered.
    for (int i = 0; i < kNumParams; ++i)
        blockValues[(size_t) i] = rawValues[(size_t) i]->load (std::memory_order_relaxed);
    replaceNonFinite (blockValues);
    for (int i = 0; i < kNumParams; ++i)
        heardValues[(size_t) i].store (blockValues[(size_t) i], std::memory_order_relaxed);

    engine.prepare (sampleRate, expectedBlockSize);
    // The engine gets a bare pointer and does not own the audio. The shared pointer in sample
    // keeps it alive.
    engine.sample.store (sample.get(), std::memory_order_release);

    // Twice the announced size leaves room for a host that exceeds it: 512 gives 8192 samples and
    // 6000 gives 12000. A non-empty capture is also how processBlock recognises that preparation
    // has happened.
    const int captureLength = juce::jmax (8192, 2 * expectedBlockSize);
    if (capture.getNumChannels() != 2 || capture.getNumSamples() != captureLength)
        capture.setSize (2, captureLength);
    capture.clear();

    subMidi.ensureSize (kMidiReserve);
    setLatencySamples (0);
}

// The map sees the events once, either in the host's buffer or, when filtering, in the filtered
// copy, so it never learns from a message the settings reject. Window notes are added after it and
// bypass it. The result refers to midi or midiScratch and must be used before either is cleared.
const juce::MidiBuffer& OrukQuarinProcessor::gatherEvents (juce::MidiBuffer& midi)
{
    const int channel = midiSettings.channel.load (std::memory_order_relaxed);
    const bool programChange = midiSettings.programChange.load (std::memory_order_relaxed);
    const bool filtering = channel != 0 || ! programChange;
    // Taken once, so a note posted while this block is being gathered waits for the next one.
    const int uiNotes = noteFifo.getNumReady();

    if (! filtering)
    {
        midiMap->process (midi);
        if (uiNotes == 0)
            return midi;
    }

    // The host's buffer is left alone: its storage is the host's, and growing it
    // could allocate. The block's events are gathered in our own reserved buffer.
    midiScratch.clear();
    // When only window notes brought us here, channel is 0 and program changes are allowed, and
    // this call serves to copy the host's events.
    oruk::quarin::flow::filterMidi (midi, midiScratch, channel, programChange);
    if (filtering)
        midiMap->process (midiScratch);

    if (uiNotes > 0)
    {
        int start1, size1, start2, size2;
        // The waiting entries may wrap round the end of the ring, hence two spans; the second is
        // empty when they do not.
        noteFifo.prepareToRead (uiNotes, start1, size1, start2, size2);
        auto add = [this] (std::uint32_t entry) {
            // Turns an entry into a message on channel 1 at the first sample of the block: 0x13c
            // becomes 90 3c 60 in hex, a note-on with velocity 96, and 0x3c becomes 80 3c 00.
            const juce::uint8 bytes[3] = { (juce::uint8) ((entry & 0x100u) != 0 ? 0x90 : 0x80),
                                           (juce::uint8) (entry & 0x7fu),
                                           (juce::uint8) ((entry & 0x100u) != 0 ? 96 : 0) };
            midiScratch.addEvent (bytes, 3, 0);
        };
        for (int i = 0; i < size1; ++i)
            add (noteSlots[start1 + i]);
        for (int i = 0; i < size2; ++i)
            add (noteSlots[start2 + i]);
        // Frees the slots for postNote, so it must follow the last read from them.
        noteFifo.finishedRead (size1 + size2);
    }
    return midiScratch;
}

void OrukQuarinProcessor::runLfos (const Values& base, int beatsPerBar)
{
    // Offsets are collected in the normalised 0..1 range, so LFOs aimed at the same parameter add
    // up before anything is clamped.
    Values offset {};
    for (int k = 0; k < 3; ++k)
    {
        const int choice = juce::jlimit (0, 11, (int) base[(size_t) kLfoRate[k]]);
        const double beats = oruk::quarin::getLfoRateBeats (choice, beatsPerBar);
        // The clock counts beats, so the phase counts cycles and is not wrapped here: beat 6 at 4
        // beats per cycle gives 1.5.
        const double phase = lfoClock / beats;
        const float v = oruk::quarin::lfoValue ((int) base[(size_t) kLfoWave[k]], phase, kLfoSeed[k]);
        // Stored before the on switch is checked, so lfoNow also follows an LFO that is off
        // whenever another one keeps this method running.
        lfoNow[(size_t) k].store (v, std::memory_order_relaxed);

        if (base[(size_t) kLfoOn[k]] >= 0.5f)
        {
            const int target = juce::jlimit (0, oruk::quarin::kNumLfoTargets - 1, (int) base[(size_t) kLfoTarget[k]]);
            // The factor of a half limits the reach: v = 1 with a depth of 0.5 adds 0.25 of the
            // target's range.
            offset[(size_t) oruk::quarin::kLfoTargets[target].index] += v * 0.5f * base[(size_t) kLfoDepth[k]];
        }
    }

    for (int i = 0; i < kNumParams; ++i)
    {
        // An untouched parameter keeps the base value that renderSubBlocks put into blockValues.
        if (offset[(size_t) i] == 0.0f)
            continue;
        auto* p = params[(size_t) i];
        // The sum is clamped, so a knob at 0.9 with an offset of 0.25 stops at 1.0. Working on the
        // normalised value lets a skewed range move evenly along its knob travel.
        const float u = juce::jlimit (0.0f, 1.0f, p->convertTo0to1 (base[(size_t) i]) + offset[(size_t) i]);
        float value = p->convertFrom0to1 (u);
        // Integers, switches and choices need whole values; 2.6 plays as 3.
        if (getParamSpec (i).kind != 0)
            value = std::round (value);
        blockValues[(size_t) i] = value;
    }
}

void OrukQuarinProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const oruk::quarin::AudioProgress::Block inBlock (audioProgress);
    const juce::ScopedNoDenormals noDenormals;
    const int n = buffer.getNumSamples();

    // A host that renders before its first prepareToPlay gets silence: the engine's
    // buffers are not sized yet.
    if (capture.getNumSamples() == 0)
    {
        buffer.clear();
        midi.clear();
        return;
    }

    // The knobs as this block plays them. A value that is not finite (a host may send
    // one) plays as the table default instead of reaching the engine.
    for (int i = 0; i < kNumParams; ++i)
        blockValues[(size_t) i] = rawValues[(size_t) i]->load (std::memory_order_relaxed);
    replaceNonFinite (blockValues);

    // This may be the host's own buffer, which is why midi is cleared only after rendering.
    const juce::MidiBuffer& events = gatherEvents (midi);
    const bool hosted = wrapperType != wrapperType_Standalone;
    // Comes after the values are loaded because the tempo knob is passed on, and before the ferry,
    // which runs on this time.
    const auto time = readHostTime (hosted);
    runFerry (time, hosted, n);
    // Must happen before rendering: input and output share the host's buffer, and the engine's
    // output would overwrite the input.
    const bool captured = captureInput (buffer, n);
    renderSubBlocks (buffer, events, time, hosted, captured);

    // What the engine last played, for the editor and the window picture.
    for (int i = 0; i < kNumParams; ++i)
        heardValues[(size_t) i].store (blockValues[(size_t) i], std::memory_order_relaxed);
    heardAt.store (juce::Time::getMillisecondCounter(), std::memory_order_relaxed);

    // The processor produces no MIDI.
    midi.clear();
}

oruk::quarin::flow::HostTime OrukQuarinProcessor::readHostTime (bool hosted)
{
    // Stays empty when there is no play head or it reports no position; hostTime is given the
    // tempo knob as well.
    juce::Optional<juce::AudioPlayHead::PositionInfo> info;
    if (auto* playHead = getPlayHead())
        info = playHead->getPosition();
    const auto time = oruk::quarin::flow::hostTime (info, hosted, blockValues[(size_t) pid::tempo]);
    pad->bpm.store (time.clockTempo(), std::memory_order_relaxed);
    pad->ppq.store (time.position, std::memory_order_relaxed);
    // True only for a hosted transport that is running and reports a position, so the standalone
    // application never sets it.
    pad->playing.store (hosted && time.hasPosition && time.playing, std::memory_order_relaxed);
    return time;
}

void OrukQuarinProcessor::runFerry (const oruk::quarin::flow::HostTime& time, bool hosted, int n)
{
    oruk::vaiven::Clock clock;
    clock.bpm = time.tempo;
    clock.ppq = time.position;
    clock.hosted = hosted;
    clock.playing = time.playing;
    clock.hasPosition = time.hasPosition;
    clock.numSamples = n;
    clock.sampleRate = getSampleRate();
    ferry.run (blockValues, params, clock, knobsNorm, morphed);
    // The ferry has written to blockValues since the first check, so the values are checked again
    // before the LFOs and the engine use them.
    replaceNonFinite (blockValues);
}

bool OrukQuarinProcessor::captureInput (const juce::AudioBuffer<float>& buffer, int n)
{
    // An oversized block is rendered without input, because growing capture here would allocate on
    // the audio thread.
    if (capture.getNumChannels() != 2 || n > capture.getNumSamples())
        return false;
    oruk::quarin::flow::InputBus buses[2];
    // A bus that is missing, like the side input in LV2, or switched off leaves its entry at the
    // default.
    for (int b = 0; b < 2; ++b)
        if (const auto* bus = getBus (true, b); bus != nullptr && bus->isEnabled())
            buses[b] = { getChannelIndexInProcessBlockBuffer (true, b, 0), bus->getNumberOfChannels() };
    oruk::quarin::flow::captureInputs (buffer, buses, capture, n);
    return true;
}

void OrukQuarinProcessor::renderSubBlocks (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events,
                                           const oruk::quarin::flow::HostTime& time, bool hosted, bool captured)
{
    const int n = buffer.getNumSamples();
    // Decided once per block, after the ferry has moved the values, so a switch changed by the
    // morph counts.
    const bool lfosRun = blockValues[pid::lfo1On] >= 0.5f || blockValues[pid::lfo2On] >= 0.5f || blockValues[pid::lfo3On] >= 0.5f;
    // Each block starts from the host's position, so loops and jumps in the song carry the LFOs
    // along and rounding errors from the sub-block steps cannot build up.
    if (hosted && time.playing)
        lfoClock = time.position;

    // The engine writes the main bus's first two channels (one for a mono bus).
    const Values base = blockValues;
    const auto* mainOut = getBus (false, 0);
    const int busOut = mainOut != nullptr && mainOut->getNumberOfChannels() >= 2 ? 2 : 1;
    // Zero when the host's buffer has no channels, which sends the engine to spareOut below.
    const int outChannels = juce::jmin (busOut, buffer.getNumChannels());

    oruk::quarin::Transport transport;
    transport.hosted = hosted;
    transport.bpm = time.tempo;
    transport.beatsPerBar = time.beatsPerBar;

    for (int offset = 0; offset < n; offset += oruk::quarin::flow::kSubBlock)
    {
        // The last sub-block is shorter when the block is not a multiple of the sub-block size.
        const int len = juce::jmin (oruk::quarin::flow::kSubBlock, n - offset);
        // Starts again from the knobs each time; otherwise the LFO offsets of one sub-block would
        // add to those of the one before.
        blockValues = base;
        if (lfosRun)
            runLfos (base, time.beatsPerBar);

        oruk::quarin::flow::copySubBlock (events, offset, len, subMidi);

        // Either way this buffer only refers to existing memory, so the engine writes straight
        // into the host's channels at this offset and nothing is copied or allocated.
        juce::AudioBuffer<float> out = outChannels > 0
                                           ? juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), outChannels, offset, len)
                                           : juce::AudioBuffer<float> (spareOut.getArrayOfWritePointers(), busOut, 0, len);
        // Refers to the matching stretch of capture. Without captured input it has no channels and
        // the engine is passed null instead.
        const juce::AudioBuffer<float> input (capture.getArrayOfWritePointers(), captured ? 2 : 0, captured ? offset : 0,
                                              captured ? len : 0);

        engine.process (blockValues, out, captured ? &input : nullptr, subMidi, transport);

        // Standalone, the LFOs follow the engine's own beat clock. Hosted, they advance only while
        // the transport runs: 48 samples at 120 bpm and 48 kHz add 0.002 beats. When the host is
        // stopped the clock stands still and the LFOs hold their value.
        if (! hosted)
            lfoClock = engine.beatClock.load();
        else if (time.playing && getSampleRate() > 0.0)
            lfoClock += len * time.clockTempo() / 60.0 / getSampleRate();
    }

    // Channels beyond the engine's stay silent.
    for (int c = juce::jmax (outChannels, 0); c < buffer.getNumChannels(); ++c)
        buffer.clear (c, 0, n);
}
