#pragma once

#include "engine/dsp/Svf.h"

#include <array>
#include <cstdint>
#include <vector>

// EL ESPACIO: the stereo reverb at the end of the signal path.
// HALL, ROOM, PLATE, SHIMMER and CLOUD run one eight-line feedback delay network
// (pre-delay, four series allpass diffusers, Hadamard feedback); SHIMMER adds an
// octave-up shifter in the loop and CLOUD modulates every line. SPRING is a
// spring-tank model: four dispersive recirculating springs and a drip loop.
namespace oruk
{

class SpaceReverb
{
public:
    struct Params
    {
        int type = 0;          // 0 HALL, 1 ROOM, 2 PLATE, 3 SPRING, 4 SHIMMER, 5 CLOUD
        float size = 0.5f;     // 0..1
        float decay = 5.0f;    // seconds
        float preDelay = 0.0f; // milliseconds
    };

    enum Type
    {
        hall = 0,
        room = 1,
        plate = 2,
        spring = 3,
        shimmer = 4,
        cloud = 5
    };

    /** Sizes every ring for the rate (44100 when the rate is not positive) and clears the state.
        The only call that allocates. */
    void prepare (double sampleRate);

    /** Silences the tail: clears every ring and filter, keeps sizes, the smoothed size,
        the spring's random generator and the current type. */
    void reset();

    /** Adds n wet samples into outL/outR; a null input reads as silence. Non-finite input
        samples enter as 0. A type different from the last call's clears the state first. */
    void process (const float* inL, const float* inR, float* outL, float* outR, int n, const Params&);

    /** Silence: whether every sample of the tail (rings, filters, feedback) is within floor;
        flush() sets the tail to exactly zero, keeping positions, phases, the glide of the size and
        the random state. While the tail is zero and the input is silent, skip() stands for
        process() at a small part of its cost: it moves on what runs on exactly as process() would. */
    bool quietBelow (float floor) const noexcept;
    void flush() noexcept;
    void skip (int n, const Params&);

    /** One draw of the spring wobble generator: the drand48 recurrence
        state = (state * 25214903917 + 11) mod 2^48, returning bits 16..47 of the new state
        times 2^-32, limited to 0.99999988. */
    static float draw (std::uint64_t& state) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }

private:
    struct SpringLine
    {
        std::vector<float> buffer; // power-of-two ring
        int index = 0;             // next write position
        int mask = 0;              // size - 1
        float tone = 0.0f;         // one-pole state
        float wobble = 0.0f;       // current length offset in samples
        float wobbleStep = 0.0f;   // change per sample
        int wobbleLeft = 0;        // samples left in the current wobble segment
    };

    void processNetwork (const float* inL, const float* inR, float* outL, float* outR, int n, const Params&, int t);
    void processSpring (const float* inL, const float* inR, float* outL, float* outR, int n, const Params&);
    int preDelaySamples (float preDelayMs) const noexcept;
    /** The type of this call: a new one clears the state first. */
    int takeType (int wanted);
    /** The network's moving parts over n samples of silence. */
    void skipNetwork (int n, const Params&, int t);
    /** The same for the spring. */
    void skipSpring (int n, const Params&);
    /** One spring line's wobble moved on by one sample (draws a new segment at the end of one). */
    void wobbleOn (SpringLine&, double wobbleDepth) noexcept;

    double sampleRate = 44100.0;

    // Rings are stored in power-of-two buffers; the lengths kept beside them are the
    // delays and limits the algorithm works with.
    std::vector<float> preBuffer;
    int preIndex = 0;
    int preLength = 0;
    int preMask = 0;

    std::array<std::vector<float>, 4> diffuser;
    int diffuserIndex[4] {};
    int diffuserLength[4] {};
    int diffuserMask[4] {};

    std::array<std::vector<float>, 8> lines;
    int lineIndex[8] {};
    int lineLength[8] {};
    int lineMask[8] {};
    float damp[8] {};
    double lfoPhase = 0.0;
    float sizeNow = 0.5f;

    // SPRING
    std::array<SpringLine, 4> springs;
    std::vector<float> disperseX; // first stage's input history, [slot 0..31][spring 0..3]
    std::vector<float> disperseY; // each stage's output history, [stage 0..79][slot][spring]
    int disperseSlot = 0;
    std::vector<float> tank;
    int tankIndex = 0;
    int tankMask = 0;
    float tankX[16] {};
    float tankY[16] {};
    float tankLow = 0.0f;
    float tankTone = 0.0f;
    using SvfState = quarin::dsp::ButterworthSvf::State;
    SvfState inHigh, inLowA, inLowB;
    SvfState outHigh[2], outLowA[2], outLowB[2];
    std::uint64_t random = 11;

    // SHIMMER
    std::vector<float> shimmerBuffer;
    int shimmerIndex = 0;
    int shimmerLength = 0;
    int shimmerMask = 0;
    double shimmerPhase = 0.0;
    float shimmerFeed = 0.0f;
    float shimmerLow = 0.0f;
    float shimmerOut = 0.0f;

    int type = 0;
};

} // namespace oruk
