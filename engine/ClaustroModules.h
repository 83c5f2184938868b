#pragma once

// The ten CLAUSTRO modules. Each sizes its buffers in prepare() (not for the audio thread),
// clears its sound in reset() (positions, phases and the chain's random state run on) and
// works in place on a chunk in process().
//
// Silence: quietBelow() tells whether every sample of the module's sound (rings, filters,
// feedback) is within a floor, flush() sets that sound to exactly zero, and skip() stands for
// process() over a chunk of zero input while the sound is exactly zero: it moves on everything
// that runs on (mix glides, phases, positions, random draws, meters) exactly as process() would,
// and leaves the zeros, which process() would leave as they are.
#include "engine/ClaustroShared.h"
#include "engine/dsp/Ring.h"
#include "engine/dsp/Svf.h"

#include <cstdint>
#include <vector>

namespace oruk::quarin
{
struct ClaustroProbe;
}

namespace oruk::quarin::claustro
{

/** BOCA: three band-pass formants gliding between the MOUTH VOWEL rows. */
class Boca
{
public:
    void reset() noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n);

private:
    Gate::Step open (const Values&) noexcept;
    void retune (Shared&, float m, float k1, float P, float vowel, float step);

    dsp::Svf band[2][3];
    float gain[3] {};
    float offset = 0.0f, offsetTarget = 0.0f, timer = 0.0f, position = 0.5f;
    int countdown = 0;
    Gate gate;
};

/** EÓLICA: twelve strings, one per pitch class, excited while their pitch class sounds. */
class Eolica
{
public:
    static constexpr int kStrings = 12;
    static constexpr int kLanes = 16; // the strings padded to whole vectors of any width

    /** The strings, lane by lane: one ring of frames holds every string's sample at a position. */
    struct Lanes
    {
        std::vector<float> rows; // rows[position * kLanes + string]
        int mask = 0, index = 0;
        alignas (64) float tone[kLanes] {};
        alignas (64) float gate[kLanes] {};
        alignas (64) float level[kLanes] {};
    };

    /** One chunk's settings per string; the lanes past the strings stay closed and undriven. */
    struct Chunk
    {
        alignas (64) float fb[kLanes] {};
        alignas (64) float drive[kLanes] {};
        alignas (64) float delay[kLanes] {};
        alignas (64) float open[kLanes] {};
        alignas (64) std::int32_t whole[kLanes] {};
        float gainL[kStrings] {}, gainR[kStrings] {};
        float a = 0.0f, c = 0.0f;
    };

    void prepare (const Shared&);
    void reset (const Shared&) noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n, const Hearing&);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n);

private:
    Gate::Step open (Shared&, const Values&) noexcept;
    void silence() noexcept;

    Lanes strings;
    double period[kStrings] {};
    float pan[kStrings] {};
    Gate gate;
};

/** CAMPANARIO: each new note strikes the bell not struck last, tuned to the lowest note. */
class Campanario
{
public:
    static constexpr int kPartials = 16; // two bells of eight: lanes 0..7 the first, 8..15 the second
    static constexpr int kBlock = 64;    // samples of resonators run at a time

    /** The partials' resonators, lane by lane. */
    struct Partials
    {
        alignas (64) float y1[kPartials] {};
        alignas (64) float y2[kPartials] {};
        alignas (64) float coef[kPartials] {};
        alignas (64) float radius2[kPartials] {};
        alignas (64) float gain[kPartials] {};
        float pan[kPartials] {};
    };

    void reset() noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n, const Hearing&);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n, const Hearing&);
    /** Sets the eight partials of one bell (0 or 1) for a note, decay time and bronze colour. */
    void tune (const Shared&, int bell, int note, float toll, float bronze);

private:
    /** The opening, the tuning on start and the strike of a new note. */
    bool open (Shared&, const Values&, const Hearing&);
    void silence() noexcept;

    Partials bells;
    int current = 0, strikeLeft = 0, note = 60;
    float strikeLevel = 0.0f, strikeNoise = 0.0f;
    Gate gate;
};

/** CORTEJO: a three-voice stereo ensemble. */
class Cortejo
{
public:
    void prepare (const Shared&);
    void reset() noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n);

private:
    Gate::Step open (const Values&) noexcept;
    /** Moves both phases on by their steps, wrapping into 0 .. 1. */
    void turn (double slowStep, double fastStep) noexcept;

    dsp::Ring left, right;
    double phase[2] {};
    float tone[2] {};
    Gate gate;
};

/** MANTO: a spectral veil, magnitudes averaged over seconds and resynthesised with jittered
    phases; a frame's transforms are spread over the hop. */
class Manto
{
public:
    void prepare (const Shared&);
    void reset() noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n);
    /** After skipped chunks: the pieces of a pending frame that were skipped, done now. */
    void wake (Shared&);
    /** One whole spectral frame for a channel, added into its output ring from its outIndex. */
    void frame (Shared&, int channel, float blur, float shimmer);

private:
    friend struct oruk::quarin::ClaustroProbe;

    struct Channel
    {
        std::vector<float> input, output, real, magnitude, imaginary;
        int inIndex = 0, outIndex = 0;
    };

    Gate::Step open (Shared&, const Values&) noexcept;
    /** Moves the hop on by one sample; takes a frame at its end. Returns the piece due, 0 for none. */
    int hopOn (Shared&, float blur, float shimmer);
    void windowIn (int channel);
    void transform (float* re, float* im, bool inverse) const;
    void spectrum (Shared&, int channel, float a, float shimmer, const float* jitter);
    void add (int channel, int start);
    void piece (Shared&, int piece);

    std::vector<float> window, cosines, sines, jitterSine;
    std::vector<int> order;
    std::vector<float> twiddleRe, twiddleIm; // per stage, contiguous; forward sign
    Channel veil[2];
    std::vector<float> frameJitter; // 2 x 1023 phase draws of the pending frame
    int hop = 0;
    int pending = 0; // next piece of the spread frame, 0 = none
    int frameStart[2] {};
    float frameA = 0.0f, frameShimmer = 0.0f;
    Gate gate;
};

/** ASCENSIÓN: an endlessly rising shimmer of crossfaded grains with a darkened feedback. */
class Ascension
{
public:
    static constexpr int kGrains = 8; // four per side, two per voice: lanes 0..3 left, 4..7 right

    /** The grains, lane by lane: one ring of frames holds both sides' sample at a position. */
    struct Lanes
    {
        std::vector<float> frames; // frames[position * 2 + side]
        int mask = 0, pos = 0;     // pos: the next frame written
        double phase = 0.0;
        alignas (64) double grain[kGrains] {}; // read positions, samples behind the latest
        alignas (64) double move[kGrains] {};  // each grain's move per sample
        float feedback[2] {}, tone[2] {};
        float ratio[2][2] {}, gain[2][2] {};

        /** Writes one frame and moves on. */
        void push (float left, float right) noexcept
        {
            frames[(size_t) pos * 2] = left;
            frames[(size_t) pos * 2 + 1] = right;
            pos = (pos + 1) & mask;
        }
    };

    /** One chunk's settings. */
    struct Chunk
    {
        double phaseStep = 0.0, height = 0.0, window = 0.0, grainScale = 0.0;
        float tone = 0.0f;
    };

    void prepare (const Shared&);
    void reset (const Shared&) noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n);

private:
    Gate::Step open (const Values&) noexcept;

    Lanes grains;
    Gate gate;
};

/** PEREGRINO: a tempo-locked ping-pong echo whose repeats wander and smear. */
class Peregrino
{
public:
    void prepare (const Shared&);
    void reset() noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n, const Hearing&);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n, const Hearing&);

private:
    friend struct oruk::quarin::ClaustroProbe;

    /** The opening and the echo time; false when the module does not run. */
    bool open (Shared&, const Values&, const Hearing&, int n, double& T, bool skipping);
    /** Clears up to `amount` more samples of the long rings' pending clearing. */
    void clearSome (int amount);

    dsp::Ring left, right, diffuser[4];
    double delay = 0.0, wobble = 0.0;
    float tone[2] {};
    int written = 0;                // samples written since the rings were clean
    int clearPos = 0, clearEnd = 0; // clearing still to do
    int sinceLoud = 0;              // ring writes since the last one beyond floorSeen
    float floorSeen = 0.0f;         // the chain's floor when the rings were last written
    Gate gate;
};

/** SUSURRO: six whispering echoes circling the listener. */
class Susurro
{
public:
    static constexpr int kEchoes = 6;
    static constexpr int kBlock = 64; // samples whose reads go side by side

    /** What runs on from sample to sample. */
    struct Echoes
    {
        dsp::Ring dome;
        float tone[kEchoes] {};
        float low = 0.0f, feedback = 0.0f;
        double phase = 0.0;
    };

    /** One chunk's settings. */
    struct Chunk
    {
        double turnStep = 0.0;
        float lowCut = 0.0f, bright = 0.0f, dark = 0.0f;
        float echoScale[kEchoes] {}, frac[kEchoes] {};
        int whole[kEchoes] {};
        int block = 1;
    };

    void prepare (const Shared&);
    void reset() noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n);

private:
    Gate::Step open (const Values&) noexcept;

    Echoes echoes;
    Gate gate;
};

/** RESPIRO: a slow breath of level and brightness. */
class Respiro
{
public:
    void reset() noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n);

private:
    /** Moves the breath on by one sample; returns its shape value w. */
    float breathe (Shared&, double P, double R);

    double phase = 0.0;
    float stretch = 1.0f;
    float low[4] {};
    float coef = 1.0f;
    Gate gate;
};

/** VELADORA: a candle flicker that tilts, brightens and warms the sound. */
class Veladora
{
public:
    void reset() noexcept;
    void process (Shared&, const Values&, float* l, float* r, int n);
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (Shared&, const Values&, int n);

private:
    /** The flicker's pace from FLAME and DRAFT. */
    struct Draft
    {
        float flame, slowSpan, fastSpan, slowSpeed, fastSpeed, fastWeight, tick;
    };
    static Draft draftOf (const Values&, double R) noexcept;
    /** Moves the flicker on by one sample; returns its value. */
    float flicker (Shared&, const Draft&);

    float slow = 0.0f, slowTarget = 0.0f, fast = 0.0f, fastTarget = 0.0f;
    float slowLeft = 0.0f, fastLeft = 0.0f;
    float low[2] {};
    float coef = 0.2f;
    Gate gate;
};

} // namespace oruk::quarin::claustro
