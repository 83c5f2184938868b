#pragma once

#include "engine/Engine.h"
#include "model/ParamTable.h"
#include "pad/PadEngine.h"
#include "processor/BlockFlow.h"
#include "processor/Ferry.h"
#include "processor/MidiMap.h"
#include "processor/PadParameters.h"
#include "processor/ProcessorTakes.h"
#include "processor/Shores.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace oruk::bitacora
{
struct Voyage;
}

/** The instrument's audio processor: owns the parameter state and the one undo
    history, the sound engine, the pad engine, the MIDI map and the block flow that
    feeds the engine. Editors, panels and the window picture work on its public
    members directly. */
class OrukQuarinProcessor : public juce::AudioProcessor,
                            public juce::Timer
{
public:
    static constexpr int kNumParams = oruk::quarin::kNumParams;
    using Values = oruk::quarin::Values;

    /** A named parameter set of VAIVÉN. */
    using Shore = oruk::vaiven::Shore;

    /** What the knobs hold: the preset name and the factory index. */
    struct Held
    {
        juce::String presetName { "INIT" };
        int factory = 0;
    };

    struct MidiSettings
    {
        std::atomic<int> channel { 0 };    // 0 = all, 1..16
        std::atomic<int> outChannel { 1 }; // stored only
        std::atomic<bool> programChange { true };
        std::atomic<bool> thru { false }; // stored only
    };

    /** The working record of the RANDOM roll. */
    struct RollBase
    {
        Values base {}, target {}, applied {}, thresholds {};
    };

    struct AfterRoll
    {
        Values values {};
        Held held;
    };

    OrukQuarinProcessor();
    ~OrukQuarinProcessor() override;

    /** Makes the editor: the application and the plug-ins install the editor library's
        oruk::quarin::makeEditor here (through installGui), so the processor builds and runs without the GUI
        above it. Without a maker the processor has no editor. */
    using EditorMaker = juce::AudioProcessorEditor* (*) (OrukQuarinProcessor&);
    EditorMaker editorMaker = nullptr;

    //==============================================================================
    const juce::String getName() const override { return "ORUK QUARIN"; }
    void prepareToPlay (double sampleRate, int expectedBlockSize) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 30.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return editorMaker != nullptr ? editorMaker (*this) : nullptr; }
    bool hasEditor() const override { return editorMaker != nullptr; }
    int getNumPrograms() override;
    int getCurrentProgram() override { return held.factory; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    void timerCallback() override;

    //==============================================================================
    /** The 118 table parameters in table order, then padX, padY, padZ, padW. */
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    /** Writes knob moves the parameter state has not yet filed into its tree now, so they
        stay in the undo step they were made in. */
    void flushParameterTree();
    /** Opens a new undo step called name (made by steps::name), after filing pending
        knob moves in the step that was open. */
    void beginStep (const juce::String& name);

    /** Sets the table parameters to values (plain, table order) as one undo step called name. */
    void setValues (const Values& values, const juce::String& name);
    /** Adds the change from previous to the current held identity to the open undo step. */
    void addHeldStep (const Held& previous);
    /** Loads factory preset index as one undo step; an index outside the list is ignored. */
    void loadFactoryPreset (int index);
    /** Flips HOLD as one undo step. */
    void toggleHold();
    /** REC IN: arms the take recorder, lets an armed one go or stops a running take.
        Not an undo step. */
    void toggleRecording();

    /** The sound in file, or null when no registered format reads it as a sound.
        Changes nothing here. */
    std::shared_ptr<oruk::quarin::Sample> readSampleFile (const juce::File& file) const;
    /** What reading a sound file gave: the sample, or none; tooLong when the file holds
        more sound than one sample may (rate is then the file's). */
    struct SampleReading
    {
        std::shared_ptr<oruk::quarin::Sample> sample;
        bool tooLong = false;
        double rate = 0.0;
    };
    SampleReading readSound (const juce::File& file) const;
    /** Installs newSample (null = no sample) as one undo step named after label. */
    void swapSample (std::shared_ptr<oruk::quarin::Sample> newSample, const juce::String& label);
    /** Reads file and, when it is a sound, makes it LA VOZ's sample as one undo step;
        says what happened. */
    void loadSample (const juce::File& file);

    /** Installs a shores set and publishes it to the audio thread (message thread). */
    void putShores (const std::array<std::optional<Shore>, 8>& set);
    /** The VAIVEN element of the current shores and voyage name. */
    juce::ValueTree shoresToTree() const;
    /** A shores set read from a VAIVEN element; changes nothing here. */
    std::array<std::optional<Shore>, 8> shoresParsed (const juce::ValueTree& vaiven) const;
    /** Installs a shores set as an undo step named after label, or as part of the
        open step when label is empty. */
    void changeShores (const std::array<std::optional<Shore>, 8>& set, const juce::String& label);

    /** RANDOM: moves the named parts towards a random variation by amount (0..1) as one
        undo step, keeping the ORIGINAL in beforeRoll. */
    void roll (const juce::StringArray& parts, float amount);
    /** After a roll, moves the rolled parts to amount (0 = the ORIGINAL, 1 = the whole
        variation); newStep opens the step an AMOUNT drag lands in. Nothing without a roll. */
    void rollAmount (float amount, bool newStep);
    /** RESET: returns the named parts to their defaults ("SHORES" empties the shores) as
        one undo step; returns the names reset, empty when nothing was. */
    juce::StringArray applyReset (const juce::StringArray& parts);
    /** Applies a factory voyage: its shores from the knobs' sound and the VAIVÉN settings,
        as one undo step. */
    void loadVoyage (const oruk::bitacora::Voyage& voyage);

    /** Display text of a MIDI target: parameter name, "WXYZ X".."WXYZ W", action name, or empty. */
    static juce::String describeMidiTarget (int target);
    /** "RANDOM", "NEXT PRESET", "PREVIOUS PRESET", "HOLD", "TIDE", "REC IN" for 0..5, else empty. */
    static juce::String getMidiActionName (int action);

    /** Queues a note from the window picture for the next block (message thread only).
        False when the ring is full and the note was dropped. */
    bool postNote (int note, bool on);

    /** Brisfold / ORUK QUARIN / Presets in the user's music folder. */
    static juce::File getUserPresetFolder();
    /** Takes, beside the presets folder. */
    static juce::File getTakesFolder();
    /** Bitácora, beside the presets folder. */
    static juce::File getVoyageFolder();

    /** A copy of the parameter state with the held identity and the version: what a
        saved state opens with and what a user preset file holds. */
    juce::ValueTree makeStateTree();
    /** The 118 plain values a user preset file holds (defaults for those it does not
        name, no clamp), or nothing when the file is not one of ours. */
    std::optional<Values> filePresetValues (const juce::File& file) const;

    //==============================================================================
    std::function<void (const juce::String&)> onSay;
    /** The most memory one sample's audio may take: 512 MB, 600 s of stereo at 111 kHz. */
    juce::int64 maxSampleBytes = (juce::int64) 512 << 20;
    static constexpr int undoUnits = 30000, undoLeastSteps = 50;
    juce::UndoManager undoManager { undoUnits, undoLeastSteps };
    juce::AudioProcessorValueTreeState apvts;
    std::array<juce::RangedAudioParameter*, kNumParams> params {};
    std::array<std::atomic<float>*, kNumParams> rawValues {};
    Values blockValues {};
    std::array<std::atomic<float>, kNumParams> heardValues {};
    std::array<std::atomic<float>, 3> lfoNow {};
    std::atomic<std::uint32_t> heardAt { 0 };
    double lfoClock = 0.0;
    oruk::quarin::Engine engine;
    oruk::vaiven::Ferry ferry;
    Values knobsNorm {}, morphed {}; // the morph's scratch
    oruk::vaiven::Shores shores;
    juce::AudioBuffer<float> capture;
    juce::MidiBuffer midiScratch;
    /** Where the engine renders when the host's buffer has no channels, so voices,
        clocks and takes keep time. */
    juce::AudioBuffer<float> spareOut { 2, 64 };
    juce::AbstractFifo noteFifo { 256 };
    std::uint32_t noteSlots[256] {};
    std::shared_ptr<oruk::quarin::Sample> sample;
    oruk::quarin::RetiredSamples retired;
    oruk::quarin::AudioProgress audioProgress;
    juce::AudioFormatManager formatManager;
    juce::String voyageName;
    std::optional<RollBase> rollBase;
    Held held;
    std::optional<Values> beforeRoll;
    std::optional<Held> beforeRollHeld;
    AfterRoll afterRoll;
    bool atOriginal = false;
    juce::Random random;
    std::unique_ptr<oruk::MidiMap> midiMap;
    MidiSettings midiSettings;
    juce::MidiBuffer subMidi;
    /** The parameter state as the pad engine sees it; outlives the pad engine. */
    std::unique_ptr<oruk::quarin::PadParameters> padParameters;
    std::unique_ptr<oruk::pad::Engine> pad;
    bool rollRequest = false;

private:
    /** Input, Output and, except as an LV2 plug-in, the optional Side In. */
    static BusesProperties busesFor (WrapperType type);
    /** The events of this block: the host's buffer itself when nothing needs filtering
        or adding, otherwise midiScratch. */
    const juce::MidiBuffer& gatherEvents (juce::MidiBuffer& midi);
    void runLfos (const Values& base, int beatsPerBar);
    /** The block's time from the host's play head, handed on to the pad engine's drive. */
    oruk::quarin::flow::HostTime readHostTime (bool hosted);
    /** VAIVÉN: the ferry moves the block's values for this block's time. */
    void runFerry (const oruk::quarin::flow::HostTime& time, bool hosted, int n);
    /** Sums the input buses into capture; false when capture cannot hold the block. */
    bool captureInput (const juce::AudioBuffer<float>& buffer, int n);
    /** The engine renders the block in sub-blocks, each with its own LFO values and MIDI;
        output channels beyond the engine's are cleared. */
    void renderSubBlocks (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& events,
                          const oruk::quarin::flow::HostTime& time, bool hosted, bool captured);
    /** Makes s current and publishes it to the audio thread; the sample it replaces
        waits on the retired list. */
    void installSample (std::shared_ptr<oruk::quarin::Sample> s);

    // No leak detector: it would be a member destroyed before the pad engine.
    JUCE_DECLARE_NON_COPYABLE (OrukQuarinProcessor)
};
