#pragma once

#include "model/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

namespace oruk::vaiven
{

/** Shore slots: 0 is the knobs themselves, 1..7 are shores B..H. */
constexpr int kSlots = 8;

/** TIDE RATE choice to the tide's period in beats (a bar is 4 beats here). */
constexpr std::array<double, 9> kTideBeats { 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 128.0, 256.0 };

/** CROSSING choice to the glide time in beats; 0 is CUT. */
constexpr std::array<double, 9> kCrossingBeats { 0.0, 0.25, 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0 };

/** What the morph needs to know of one host block's time. */
struct Clock
{
    double bpm = 120.0;       // the block's tempo
    double ppq = 0.0;         // host position in quarter notes at the block start
    bool hosted = false;      // a plug-in host drives the transport
    bool playing = false;     // the host reports playing
    bool hasPosition = false; // the host gave a position
    int numSamples = 0;       // samples in the block
    double sampleRate = 0.0;
};

/** The host parameters in table order, for normalising and snapping. */
using Params = std::array<juce::RangedAudioParameter*, quarin::kNumParams>;

/** The VAIVÉN morph state shared by the message thread and the audio thread.

    The message thread publishes normalised shore vectors under `lock` and bumps
    `version`; the audio thread only ever tries the lock, once per block, and keeps
    its previous copies when the lock is busy or nothing changed.
*/
class Ferry
{
public:
    /** Morph modes. */
    enum Mode
    {
        kFixed = 0, // keeps the knob's value
        kBlend = 1, // interpolated on the normalised (skewed) scale
        kSwitch = 2 // takes the nearest shore's value
    };

    /** Modes built from the parameter table. */
    Ferry();

    /** Modes given explicitly (118 entries, or fewer to refuse every publication). */
    explicit Ferry (std::vector<int> modesToUse);

    /** How parameter index of the given table kind morphs. */
    static int modeFor (int index, int kind) noexcept;

    //==========================================================================
    // Message thread

    /** Publishes the normalised values of one shore slot (1..7). */
    void publish (int slot, const quarin::Values& normalised);

    /** Marks one shore slot (1..7) as holding no shore. */
    void withdraw (int slot);

    //==========================================================================
    // Audio thread

    /** The VAIVÉN step of a block: follows the knobs when VAIVÉN is off, else morphs.
        values holds the block's plain values and receives the morphed ones; knobsNorm
        and morphed are scratch arrays owned by the caller. */
    void run (quarin::Values& values, const Params& params, const Clock& clock,
              quarin::Values& knobsNorm, quarin::Values& morphed) noexcept;

    /** With VAIVÉN off: the positions follow VAIVÉN POSITION and PAD X / PAD Y. */
    void follow (const quarin::Values& values) noexcept;

    /** The morph of one block, whatever VAIVÉN's switch says. */
    void morph (quarin::Values& values, const Params& params, const Clock& clock,
                quarin::Values& knobsNorm, quarin::Values& morphed) noexcept;

    /** Copies newly published shores when the lock is free; true when it copied. */
    bool takeShores() noexcept;

    //==========================================================================
    std::vector<int> modes;
    int count = 0;

    juce::SpinLock lock;
    std::vector<float> published[kSlots];
    bool present[kSlots] {};
    int version = 0;

    std::vector<float> audioShores[kSlots];
    bool audioPresent[kSlots] {};
    int audioVersion = 0;

    std::atomic<float> lineNow { 0.0f };
    std::atomic<float> padNow[2] { { 0.0f }, { 0.0f } };
    double tidePhase = 0.0;

private:
    float linePosition (const quarin::Values& values, bool tideOn, int shape, double f,
                        int crossing, int segments, double blockBeats) const noexcept;
    void padPosition (const quarin::Values& values, bool tideOn, int shape, double f,
                      int crossing, double blockBeats, float& x, float& y) const noexcept;
    const float* shoreOf (int slot, const quarin::Values& knobsNorm) const noexcept;

    JUCE_DECLARE_NON_COPYABLE (Ferry)
};

} // namespace oruk::vaiven
