#pragma once

#include "engine/Claustro.h"
#include "engine/Meters.h"
#include "engine/Sample.h"
#include "engine/SpaceReverb.h"
#include "engine/dsp/Svf.h"
#include "engine/Transport.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace oruk::quarin
{
using dsp::Svf;
namespace voice
{
struct VoiceGroup;
}

/** The sound engine: 12 voices, the CLAUSTRO chain, the ESPACIO reverb, the output stage, the meters
    and the input take recorder. prepare() runs before audio; process() and releaseLatched() run on the
    audio thread only and neither allocate nor lock. */
class Engine
{
public:
    /** A value written by the audio thread and read by other threads without a lock. */
    template <typename T>
    struct Relaxed
    {
        std::atomic<T> value;
        Relaxed (T v = T()) noexcept : value (v) {}
        Relaxed (const Relaxed& other) noexcept : value (other.load()) {}
        Relaxed& operator= (T v) noexcept
        {
            store (v);
            return *this;
        }
        Relaxed& operator= (const Relaxed& other) noexcept
        {
            store (other.load());
            return *this;
        }
        operator T() const noexcept { return load(); }
        T load() const noexcept { return value.load (std::memory_order_relaxed); }
        void store (T v) noexcept { value.store (v, std::memory_order_relaxed); }
    };

    /** One member of a voice's unison stack. */
    struct UnisonSlot
    {
        float phase = 0.0f;
        float spreadPos = 0.0f;
        float pan = 0.0f;
        float motionCents = 0.0f;
        float motionCentsTarget = 0.0f;
        float motionTimer = 0.0f;
        float periodRatio = 1.0f;
        float periodGain = 1.0f;
        float partialPhase[12] {};
        float partialOffset[12] {};
        float partialGain[12] {};
        float partialGainTarget[12] {};
    };

    /** One LA VOZ grain. */
    struct Grain
    {
        bool active = false;
        bool reverse = false;
        double position = 0.0;
        double step = 1.0;
        int age = 0;
        int length = 1;
        float gainLeft = 0.0f;
        float gainRight = 0.0f;
    };

    /** One of the 12 voice slots. */
    struct Voice
    {
        bool active = false;
        int note = 60;
        float velocity = 1.0f;
        bool keyDown = false;
        bool held = false;
        bool released = false;
        float envLevel = 0.0f;
        int envStage = 0; // 0 attack, 1 decay/sustain, 2 release
        int64_t age = 0;
        int stealCountdown = 0;
        int pendingNote = -1;
        float pendingVelocity = 0.0f;
        float driftCents = 0.0f, driftCentsTarget = 0.0f;
        float driftGain = 1.0f, driftGainTarget = 1.0f;
        float driftPan = 0.0f, driftPanTarget = 0.0f;
        float driftTimer = 0.0f;
        UnisonSlot unison[8];
        Svf formantLeft[5], formantRight[5];
        float sourceLp[2] {};
        float sourceCoef = 0.05f;
        float vowelGain = 1.0f;
        struct
        {
            float form = -1.0f, key = -1.0f; // what the rest was worked out for
            float vowelGain = 1.0f;
            float freq[5] {}, damping[5] {};
        } coroShape; // CORO's formants
        Svf breathLeft, breathRight;
        Svf bandLeft[8], bandRight[8];
        float chiff = 0.0f;
        uint32_t noise = 1;
        Grain grains[8];
        double playPosition = 0.0;
        bool wrapped = false;
        int grainCountdown = 0;
        Svf glassLeft[3], glassRight[3];
        Svf lightLeft, lightRight;
        Svf lowCutLeft, lowCutRight;
        Svf celosiaLeft[2], celosiaRight[2];
        float filterEnv = 0.0f;
        float energy[2] {};
        int controlCountdown = 0;
    };

    Engine();
    ~Engine();

    /** Sizes the work buffers, the reverb and the chain for the rate and resets the voices. The
        published sample pointer is left as it is: the processor publishes its sample itself. */
    void prepare (double sampleRate, int blockSize);
    void process (const Values& values, juce::AudioBuffer<float>& out,
                  const juce::AudioBuffer<float>* input, const juce::MidiBuffer& midi, const Transport& transport);
    void releaseLatched (bool all);

    void startVoice (Voice& voice, const Values& values, int note, float velocity);
    void controlUpdate (Voice& voice, const Values& values);
    void renderVoice (Voice& voice, const Values& values, int n, float* left, float* right);
    /** Adds `count` voices to left and right, in the list's order, as renderVoice one after another
        would; the stages after the sources run for many voices at once. */
    void renderVoiceGroup (Voice* const* list, int count, const Values& values, int n, float* left, float* right);

    /** The output stage's soft clip: up to 0.8 unchanged, then a tanh knee toward 1. */
    static float softClip (float y) noexcept
    {
        const float a = y < 0.0f ? -y : y;
        if (a <= 0.8f)
            return y;
        const float shaped = 0.8f + 0.2f * std::tanh ((a - 0.8f) / 0.2f);
        return y < 0.0f ? -shaped : shaped;
    }

    /** The meters as one snapshot, each value read once (message thread). */
    Meters readMeters() const;

    // Take recorder helpers for the message thread. Every state change is a compare-and-exchange, so
    // the audio thread and the message thread never overwrite each other's step.
    enum class TakeAction
    {
        armed,
        cancelled,
        stopping,
        waiting
    };
    /** REC IN: arms from idle, cancels while armed, asks a running take to stop. A finished take that
        has not been collected yet is kept: the answer is `waiting` and nothing changes. */
    TakeAction toggleTake();
    /** The length of a finished take (state 3), or -1 when none is done. */
    int finishedTakeLength() const noexcept;
    /** Marks a finished take as collected (3 -> 0); false when no take was done. */
    bool releaseFinishedTake() noexcept;

    /** Silence that costs nothing: once no voice sounds and the chain's and the reverb's sound
        has stayed within the floor long enough for a look at all of it, that sound is set to
        exactly zero and, until a voice starts, the chain and the reverb only move on what runs on
        (glides, phases, positions, random draws, meters); the output stage still runs. A floor of
        0 waits for exact zeros. skipSilence off renders every chunk in full. */
    bool skipSilence = true;
    void setQuietFloor (float floor) noexcept;
    int64_t skippedSamples = 0; // samples rendered by skipping, for tests and benchmarks

    Relaxed<double> sampleRate { 48000.0 };
    int maxChunk = 512;
    Voice voices[12];
    uint32_t rng = 0x9E3779B9u;
    int64_t sampleClock = 0;
    bool pedal = false;
    float bend = 0.0f;
    float bendTarget = 0.0f;
    std::atomic<const Sample*> sample { nullptr };
    std::vector<float> workLeft, workRight, wetLeft, wetRight;
    oruk::SpaceReverb space;
    Claustro claustro;
    int onsets = 0;
    float lastVelocity = 0.8f;
    Relaxed<float> meters[20];
    float mixNow = 0.0f, gainNow = 1.0f;
    float luzLevelNow = 0.8f, vozLevelNow = 0.8f;
    float dcIn[2] {}, dcOut[2] {};
    Relaxed<double> beatClock { 0.0 };
    int lastSpaceType = -1;
    Relaxed<float> pitchClassLevels[12];
    Relaxed<int> activeVoices { 0 };
    Relaxed<float> voiceEnergy[2];
    Relaxed<float> outputPeak { 0.0f };
    Relaxed<float> inputLevel { 0.0f };
    Relaxed<float> playPosition { -1.0f };
    Relaxed<bool> holdWasOn { false };
    float runningPeak = 0.0f;
    float runningInput = 0.0f;
    float runningEnergy[2] {};
    juce::AudioBuffer<float> take;
    std::atomic<int> takeState { 0 };
    std::atomic<int> takeWritePos { 0 };
    std::atomic<bool> takeStop { false };

private:
    void renderChunks (const Values& values, const Transport& transport,
                       float* outLeft, float* outRight, int& position, int upTo);
    void handleMidi (const Values& values, const uint8_t* data, int size, bool holdOn);
    void noteOn (const Values& values, int note, float velocity, bool holdOn);
    /** Lets a key go; a held voice (HOLD or the pedal) keeps sounding when keep is set. */
    void noteOff (int note, bool keep);
    void controller (int number, int value, bool holdOn);
    void stealFor (int note, float velocity);
    /** The voices' sum of one chunk into the work buffers. */
    void renderVoices (const Values& values, int n);
    /** What the chain hears of the voices for the next chunk; takes the pending note-ons. */
    Claustro::Hearing hear (const Transport& transport);
    /** The reverb's wet chunk, when it runs; true when it did. */
    bool renderSpace (const Values& values, int n);
    /** The reverb's chunk while skipping silence; true when it runs. */
    bool skipSpace (const Values& values, int n);
    /** After a chunk rendered in full: counts silent samples and, after enough, looks whether all
        the sound is within the floor, to skip from the next chunk. */
    void listenForSilence (int n, bool reverbRuns);
    bool anyVoiceActive() const noexcept;
    /** A voice's envelope, sources and gain for n samples (at most one group chunk) into its lane of
        the group, with its coefficient changes; true when the voice ended in the chunk (a waiting
        note may have started in its place). */
    bool sourcePass (Voice& v, const Values& values, int n, int lane);

    /** Reverb mix, output gain, DC blocker and soft clip into the outputs (either may be null). */
    void outputStage (const Values& values, bool reverbRuns, float* outLeft, float* outRight, int n);
    void updateMeters();
    void recordTake (const juce::AudioBuffer<float>* input, float peak, int n);

    double rate = 48000.0;                    // plain copy of sampleRate for the audio thread
    float quietFloor = 1.0e-8f;               // about -160 dB: sound within it counts as silence
    bool quiet = false;                       // skipping: the chain's and the reverb's sound is zero
    int silentFor = 0;                        // samples of silence heard since the last look
    const Sample* current = nullptr;          // the sample of the sub-block being rendered, read once per sub-block
    std::unique_ptr<voice::VoiceGroup> group; // the voices' lanes for one chunk
};

} // namespace oruk::quarin
