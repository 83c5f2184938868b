/*
 * Adds a stereo reverb tail, made from the mono sum of the input, to the output buffers. Five of
 * the six types run a feedback network: pre-delay, four allpass diffusers, then eight delay lines
 * mixed through a Hadamard matrix. The spring type runs four dispersive spring loops and a drip
 * loop instead. Both paths share the pre-delay ring and the size glide, and a change of type
 * clears the stored sound. prepare has to run first, since process and skip return early without
 * buffers. skip moves positions and modulators on as process would, while quietBelow and flush
 * test and clear the audio.
 */
#include "engine/SpaceReverb.h"
#include "engine/dsp/Svf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace oruk
{
namespace
{
using quarin::dsp::kPi;

// Feedback delay lines, milliseconds at size scale 1.
constexpr double lineMs[8] = { 29.7, 37.1, 41.1, 43.7, 53.3, 59.1, 67.9, 73.1 };
constexpr double kDiffuserMs[4] = { 4.77, 3.59, 12.73, 9.31 };

// Spring tank.
constexpr double kSpringMs[4] = { 29.3, 36.7, 44.9, 40.3 };
// In seconds, unlike the millisecond tables around it: 0.0017 is about 82 samples at 48000 Hz.
constexpr double kSecondTap[4] = { 0.0017, 0.00215, 0.0026, 0.00305 };
constexpr float kInject[4] = { 1.0f, -0.9f, 0.8f, -0.7f };
constexpr double kDripMs = 10.841;
constexpr int kStages = 80;
constexpr int kSlots = 32;
constexpr std::size_t kDisperseSize = std::size_t (kStages) * kSlots * 4;
constexpr std::size_t kFirstStageSize = std::size_t (kSlots) * 4;

// Ring sizes go through here (12488 becomes 16384) so that an index wraps with & (size - 1), which
// also works for the negative indices that looking back produces.
inline std::size_t powerOfTwoAtLeast (std::size_t n) noexcept
{
    return (std::size_t) quarin::dsp::powerOfTwoAtLeast ((int) n);
}

// Clamp that sends NaN to the low end, so a bad parameter cannot poison the state.
inline float clampSafe (float v, float lo, float hi) noexcept
{
    return v > lo ? (v < hi ? v : hi) : lo;
}

// Rational tanh on ±3, the saturation of every loop.
inline float saturate (float v) noexcept
{
    // The clamp meets the curve exactly: at 3 it gives 3 * 36 / 108 = 1, so finite input stays
    // within -1..1. Near 0 the slope is 1, so quiet sound passes almost unchanged.
    v = v < -3.0f ? -3.0f : (v > 3.0f ? 3.0f : v);
    const float v2 = v * v;
    return v * (v2 + 27.0f) / (9.0f * v2 + 27.0f);
}

// Mono input sample; non-finite values enter as 0 so they never reach a ring.
inline float monoIn (const float* inL, const float* inR, int i) noexcept
{
    // A null channel counts as silence and the sum is still halved, so a lone left sample of 0.8
    // enters as 0.4.
    const float l = inL != nullptr ? inL[i] : 0.0f;
    const float r = inR != nullptr ? inR[i] : 0.0f;
    const float x = (l + r) * 0.5f;
    return std::isfinite (x) ? x : 0.0f;
}

using SvfCoeffs = quarin::dsp::ButterworthSvf;

// The step for y += (x - y) * factor; it nears 1 as the cutoff rises, and the smoothed value then
// follows its input almost at once.
inline float onePoleFactor (double cutoff, double rate) noexcept
{
    return (float) (1.0 - std::exp (-2.0 * kPi * cutoff / rate));
}

// Natural-order (Sylvester) Hadamard transform of eight values, unscaled:
// out[j] = sum_k (-1)^popcount(j & k) * in[k].
inline void hadamard8 (float* v) noexcept
{
    // Three passes pair entries 1, 2 and 4 apart, in place. The sum of squares grows eightfold,
    // which processNetwork undoes with k8.
    for (int h = 1; h < 8; h <<= 1)
        for (int i = 0; i < 8; i += h << 1)
            for (int j = i; j < i + h; ++j)
            {
                const float a = v[j], b = v[j + h];
                v[j] = a + b;
                v[j + h] = a - b;
            }
}

using Float4 = float __attribute__ ((vector_size (16)));

inline Float4 load4 (const float* p) noexcept
{
    // memcpy puts no alignment demand on p, which matters because the histories live in plain
    // float vectors.
    Float4 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline void store4 (float* p, Float4 v) noexcept
{
    std::memcpy (p, &v, sizeof (v));
}

// The 80 allpass stages (delay w, coefficient 0.6) of the four springs, for `count`
// consecutive samples whose slots start at `slot`; v holds each sample's four inputs and
// receives its four outputs. X is the first stage's input history [slot][spring]; every
// later stage's input history is the output history of the stage before it, so Y alone
// ([stage][slot][spring]) holds the rest.
template <int count>
inline void disperseBatch (float* X, float* Y, Float4* v, int slot, int w) noexcept
{
    // A read must not land on a slot this batch writes, so w has to lie between count and kSlots -
    // count. With count 4 and w = 29, sample 0 would read slot + 3, already overwritten in X.
    int rd[count], wr[count];
    for (int b = 0; b < count; ++b)
    {
        wr[b] = ((slot + b) & (kSlots - 1)) * 4;
        rd[b] = ((slot + b - w) & (kSlots - 1)) * 4;
    }
    const float* xs = X;
    for (int b = 0; b < count; ++b)
        store4 (X + wr[b], v[b]);
    // The order of stages is fixed: v carries the outputs of one stage into the next, and xs then
    // points at the row that stage has just written.
    for (int s = 0; s < kStages; ++s)
    {
        float* ys = Y + (std::size_t) s * kSlots * 4;
        for (int b = 0; b < count; ++b)
        {
            const Float4 x = load4 (xs + rd[b]);
            const Float4 y = load4 (ys + rd[b]);
            // An allpass: all frequencies keep their level but not their timing. One stage delays
            // the lowest by about 4 w samples and those near rate / (2 w) by only w / 4, so 80
            // stages smear a click into a chirp.
            const Float4 out = -0.6f * v[b] + x + 0.6f * y;
            store4 (ys + wr[b], out);
            v[b] = out;
        }
        xs = ys;
    }
}

// Turns the run-time count into a template argument. Six samples in batches of four arrive as a
// count of 4 and then of 2.
inline void disperse (float* X, float* Y, Float4* v, int count, int slot, int w) noexcept
{
    switch (count)
    {
        case 4: disperseBatch<4> (X, Y, v, slot, w); break;
        case 3: disperseBatch<3> (X, Y, v, slot, w); break;
        case 2: disperseBatch<2> (X, Y, v, slot, w); break;
        default: disperseBatch<1> (X, Y, v, slot, w); break;
    }
}
} // namespace

// Steps a 48-bit linear congruential generator and returns its upper 32 bits scaled to 0..1, with
// 1 excluded. The same state gives the same sequence, so the number and order of calls matter.
float SpaceReverb::draw (std::uint64_t& state) noexcept
{
    constexpr std::uint64_t mask48 = (std::uint64_t (1) << 48) - 1;
    state = (state * 25214903917ull + 11ull) & mask48;
    const auto top = (std::uint32_t) (state >> 16);
    const float r = (float) ((double) top * (1.0 / 4294967296.0));
    // Rounding to float can turn a value just under 1 into 1.0; the cap prevents that.
    return std::min (r, 0.99999988f);
}

// Sizes all rings for the given rate, falling back to 44100 Hz when it is not positive, and ends
// in reset. It allocates memory, and stored lengths and masks are only valid together with the
// buffers made here.
void SpaceReverb::prepare (double rate)
{
    const double R = rate > 0.0 ? rate : 44100.0;
    sampleRate = R;

    // 260 ms leaves room above the 250 ms limit in preDelaySamples: at 48000 Hz that is 12488
    // slots for a delay of at most 12000.
    preLength = (int) ((std::size_t) (R * 0.26) + 8);
    preBuffer.assign (powerOfTwoAtLeast ((std::size_t) preLength), 0.0f);
    preMask = (int) preBuffer.size() - 1;

    for (int k = 0; k < 4; ++k)
    {
        diffuserLength[k] = std::max (1, (int) std::lround (R * kDiffuserMs[k] / 1000.0));
        diffuser[k].assign (powerOfTwoAtLeast ((std::size_t) diffuserLength[k]), 0.0f);
        diffuserMask[k] = (int) diffuser[k].size() - 1;
    }

    for (int j = 0; j < 8; ++j)
    {
        // Room for the largest size scale plus the modulation.
        lineLength[j] = (int) ((std::size_t) (R * lineMs[j] * 2.2 / 1000.0) + 64);
        lines[j].assign (powerOfTwoAtLeast ((std::size_t) lineLength[j]), 0.0f);
        lineMask[j] = (int) lines[j].size() - 1;
    }

    shimmerLength = (int) ((std::size_t) (R * 0.1) + 8);
    shimmerBuffer.assign (powerOfTwoAtLeast ((std::size_t) shimmerLength), 0.0f);
    shimmerMask = (int) shimmerBuffer.size() - 1;

    for (auto& s : springs)
    {
        // At 48000 Hz this asks for 5824 slots and gets 8192; the longest spring delay, 44.9 ms at
        // size factor 1.4, needs about 3017.
        s.buffer.assign (powerOfTwoAtLeast ((std::size_t) ((int) (R * 0.12) + 64)), 0.0f);
        s.mask = (int) s.buffer.size() - 1;
    }
    tank.assign (powerOfTwoAtLeast ((std::size_t) ((int) (R * 0.05) + 64)), 0.0f);
    tankMask = (int) tank.size() - 1;
    disperseX.assign (kFirstStageSize, 0.0f);
    disperseY.assign (kDisperseSize, 0.0f);

    reset();
}

// Clears the sound and also rewinds positions, phases and wobble. sizeNow and the random state are
// left alone, so the size glide carries on and the wobble sequence does not repeat.
void SpaceReverb::reset()
{
    std::fill (preBuffer.begin(), preBuffer.end(), 0.0f);
    preIndex = 0;
    for (int k = 0; k < 4; ++k)
    {
        std::fill (diffuser[k].begin(), diffuser[k].end(), 0.0f);
        diffuserIndex[k] = 0;
    }
    for (int j = 0; j < 8; ++j)
    {
        std::fill (lines[j].begin(), lines[j].end(), 0.0f);
        lineIndex[j] = 0;
        damp[j] = 0.0f;
    }
    lfoPhase = 0.0;

    for (auto& s : springs)
    {
        std::fill (s.buffer.begin(), s.buffer.end(), 0.0f);
        s.index = 0;
        s.tone = s.wobble = s.wobbleStep = 0.0f;
        s.wobbleLeft = 0;
    }
    std::fill (disperseX.begin(), disperseX.end(), 0.0f);
    std::fill (disperseY.begin(), disperseY.end(), 0.0f);
    disperseSlot = 0;
    std::fill (tank.begin(), tank.end(), 0.0f);
    tankIndex = 0;
    std::fill (std::begin (tankX), std::end (tankX), 0.0f);
    std::fill (std::begin (tankY), std::end (tankY), 0.0f);
    tankLow = tankTone = 0.0f;
    inHigh = inLowA = inLowB = SvfState {};
    for (int c = 0; c < 2; ++c)
        outHigh[c] = outLowA[c] = outLowB[c] = SvfState {};

    std::fill (shimmerBuffer.begin(), shimmerBuffer.end(), 0.0f);
    shimmerIndex = 0;
    shimmerPhase = 0.0;
    shimmerFeed = shimmerLow = shimmerOut = 0.0f;
}

// Converts milliseconds to whole samples, 20 ms at 48000 Hz giving 960. NaN becomes 0, and the
// last clamp keeps the look-back inside the ring.
int SpaceReverb::preDelaySamples (float preDelayMs) const noexcept
{
    const int w = (int) (sampleRate * clampSafe (preDelayMs, 0.0f, 250.0f) / 1000.0);
    return std::clamp (w, 0, preLength - 2);
}

// Adds to outL and outR instead of overwriting them, so the caller supplies buffers that already
// hold the dry signal or zeros. Before prepare it leaves them untouched.
void SpaceReverb::process (const float* inL, const float* inR, float* outL, float* outR, int n,
                           const Params& params)
{
    if (lines[0].empty())
        return;

    // Taken before the length check, so a new type resets the state even when n is 0.
    const int t = takeType (params.type);
    if (t == spring)
    {
        processSpring (inL, inR, outL, outR, n, params);
        return;
    }
    if (n <= 0)
        return;
    processNetwork (inL, inR, outL, outR, n, params, t);
}

int SpaceReverb::takeType (int wanted)
{
    // The result indexes the six rows of shapes in processNetwork, so out-of-range values must be
    // clamped here.
    const int t = std::clamp (wanted, 0, 5);
    if (t != type)
    {
        type = t;
        reset(); // a new space starts from silence
    }
    return t;
}

// Tests every ring in full, plus the filter and feedback memories, and stops at the first value
// outside the floor. Positions, phases and wobble are left out because they steer delays and hold
// no sound. State added to the audio path belongs here and in flush too.
bool SpaceReverb::quietBelow (float floor) const noexcept
{
    using quarin::dsp::allWithin;
    using quarin::dsp::within;
    const auto ring = [floor] (const std::vector<float>& b) { return allWithin (b.data(), b.size(), floor); };
    if (! ring (preBuffer) || ! ring (shimmerBuffer) || ! ring (tank) || ! ring (disperseX) || ! ring (disperseY))
        return false;
    for (const auto& d : diffuser)
        if (! ring (d))
            return false;
    for (const auto& l : lines)
        if (! ring (l))
            return false;
    for (const auto& s : springs)
        if (! ring (s.buffer) || ! within (s.tone, floor))
            return false;
    const SvfState* states[] = { &inHigh, &inLowA, &inLowB, &outHigh[0], &outHigh[1], &outLowA[0], &outLowA[1], &outLowB[0], &outLowB[1] };
    for (const auto* f : states)
        if (! within (f->s1, floor) || ! within (f->s2, floor))
            return false;
    return allWithin (damp, 8, floor) && allWithin (tankX, 16, floor) && allWithin (tankY, 16, floor) && within (tankLow, floor)
           && within (tankTone, floor) && within (shimmerFeed, floor) && within (shimmerLow, floor) && within (shimmerOut, floor);
}

// Zeroes the same audio state that quietBelow tests but, unlike reset, keeps positions, LFO phases
// and wobble, so modulation continues from where it was.
void SpaceReverb::flush() noexcept
{
    const auto zero = [] (std::vector<float>& b) { std::fill (b.begin(), b.end(), 0.0f); };
    zero (preBuffer);
    zero (shimmerBuffer);
    zero (tank);
    zero (disperseX);
    zero (disperseY);
    for (auto& d : diffuser)
        zero (d);
    for (auto& l : lines)
        zero (l);
    for (auto& s : springs)
    {
        zero (s.buffer);
        s.tone = 0.0f;
    }
    inHigh = inLowA = inLowB = SvfState {};
    for (int c = 0; c < 2; ++c)
        outHigh[c] = outLowA[c] = outLowB[c] = SvfState {};
    std::fill (std::begin (damp), std::end (damp), 0.0f);
    std::fill (std::begin (tankX), std::end (tankX), 0.0f);
    std::fill (std::begin (tankY), std::end (tankY), 0.0f);
    tankLow = tankTone = 0.0f;
    shimmerFeed = shimmerLow = shimmerOut = 0.0f;
}

// Stands in for process over n samples without reading input or producing output. The rings are
// not written, so old sound left in them would be heard later at shifted times; flush clears it.
void SpaceReverb::skip (int n, const Params& params)
{
    if (lines[0].empty())
        return;
    const int t = takeType (params.type);
    if (t == spring)
        skipSpring (n, params);
    else if (n > 0)
        skipNetwork (n, params, t);
}

void SpaceReverb::skipNetwork (int n, const Params& params, int t)
{
    const double R = sampleRate;
    const float z = clampSafe (params.size, 0.0f, 1.0f);
    const float a = 1.0f - (float) std::exp (-4.0 * kPi / R);
    const double increment = (t == cloud ? 0.17 : 0.31) / R;
    const double phaseStep = 1.0 / (0.045 * R);
    // Stepped sample by sample, not multiplied by n, so that rounding builds up exactly as in
    // processNetwork and both leave the same size and phases.
    for (int i = 0; i < n; ++i)
    {
        sizeNow += (z - sizeNow) * a;
        lfoPhase += increment;
        if (lfoPhase >= 1.0)
            lfoPhase -= 1.0;
        if (t == shimmer)
        {
            shimmerPhase += phaseStep;
            if (shimmerPhase >= 1.0)
                shimmerPhase -= 1.0;
        }
    }
    // processNetwork moves this ring for the shimmer type only, so it has to stand still for the
    // others here too.
    if (t == shimmer)
        shimmerIndex = (shimmerIndex + n) & shimmerMask;
    preIndex = (preIndex + n) & preMask;
    for (int k = 0; k < 4; ++k)
        diffuserIndex[k] = (diffuserIndex[k] + n) & diffuserMask[k];
    for (int j = 0; j < 8; ++j)
        lineIndex[j] = (lineIndex[j] + n) & lineMask[j];
}

// Moves one spring's delay offset a step along a straight line towards a random target within plus
// or minus wobbleDepth, which is 3.84 samples at 48000 Hz.
void SpaceReverb::wobbleOn (SpringLine& s, double wobbleDepth) noexcept
{
    const int before = s.wobbleLeft;
    s.wobbleLeft -= 1;
    // A count of 0 after reset or 1 at the end of a segment starts a new one of 50 to 170 ms. This
    // call already takes the first of its Q steps, so the target is reached just as the next
    // segment begins.
    if (before <= 1)
    {
        const float r1 = draw (random);
        const int Q = (int) ((0.05 + 0.12 * (double) r1) * sampleRate);
        s.wobbleLeft = Q;
        const float r2 = draw (random);
        const float target = (float) ((2.0 * (double) r2 - 1.0) * wobbleDepth);
        s.wobbleStep = (target - s.wobble) / (float) Q;
    }
    s.wobble += s.wobbleStep;
}

void SpaceReverb::skipSpring (int n, const Params& params)
{
    if (springs[0].buffer.empty())
        return;
    const double wobbleDepth = sampleRate * 0.00008;
    const float z = clampSafe (params.size, 0.0f, 1.0f);
    const float a = 1.0f - (float) std::exp (-4.0 * kPi / sampleRate);
    // The springs draw from one shared random state, so they must be visited per sample and in the
    // same order as in processSpring, or the wobble would differ after a skip.
    for (int i = 0; i < n; ++i)
    {
        sizeNow += (z - sizeNow) * a;
        for (auto& s : springs)
            wobbleOn (s, wobbleDepth);
    }
    // The loop above ignores a negative n, so the positions must as well.
    const int moved = std::max (n, 0);
    preIndex = (preIndex + moved) & preMask;
    for (auto& s : springs)
        s.index = (s.index + moved) & s.mask;
    tankIndex = (tankIndex + moved) & tankMask;
    disperseSlot = (disperseSlot + moved) & (kSlots - 1);
    shimmerFeed = 0.0f;
}

// Runs the feedback network one sample at a time: shimmer return, pre-delay, diffusers, line
// reads, mixing, line writes, output. All eight lines are read before any is written, since each
// write needs the mix of all eight.
void SpaceReverb::processNetwork (const float* inL, const float* inR, float* outL, float* outR, int n,
                                  const Params& params, int t)
{
    struct Shape
    {
        double base, sizeScale;
        float diffusion, modDepth, damping, decayCap;
    };
    static constexpr Shape shapes[6] = {
        { 0.4, 1.8, 0.65f, 6.0f, 1.0f, 30.0f },    // HALL
        { 0.22, 0.55, 0.6f, 2.0f, 1.15f, 2.5f },   // ROOM
        { 0.35, 0.75, 0.78f, 3.0f, 0.35f, 30.0f }, // PLATE
        { 0.18, 0.3, 0.55f, 1.0f, 0.6f, 6.0f },    // SPRING (its own path never reads this row)
        { 0.6, 1.55, 0.7f, 8.0f, 0.7f, 30.0f },    // SHIMMER
        { 0.8, 1.4, 0.8f, 28.0f, 0.9f, 30.0f },    // CLOUD
    };
    const Shape& S = shapes[t];
    const double R = sampleRate;
    const bool isCloud = t == cloud;
    const bool isShimmer = t == shimmer;

    const float z = clampSafe (params.size, 0.0f, 1.0f);
    // A one-pole glide at 2 Hz, about 80 ms time constant, so a size change bends the delays
    // gradually instead of making them jump.
    const float a = 1.0f - (float) std::exp (-4.0 * kPi / R);
    float T = params.decay;
    if (T > S.decayCap)
        T = S.decayCap;
    // Written as a negated test so that NaN, which also slips past the cap above, ends up at 0.2
    // s.
    if (! (T >= 0.2f))
        T = 0.2f;
    // 10^(-3 D / (R T)) written as e^(D * decayRate).
    const double decayRate = -3.0 * std::log (10.0) / (R * (double) T);
    // The share of each new sample the damping filter lets in; smaller is darker. HALL gets 1 -
    // 0.85 * 0.38 = 0.677 and PLATE, with damping 0.35, about 0.887.
    const float g = 1.0f - 0.85f * clampSafe (0.38f * S.damping, 0.0f, 1.0f);
    const int W = preDelaySamples (params.preDelay);
    const double increment = (isCloud ? 0.17 : 0.31) / R;

    // A 45 ms grain, 2160 samples at 48000 Hz. The phase runs from 0 to 1 in that time, which the
    // shimmer taps turn into a shift of one octave up.
    const double grain = 0.045 * R;
    const double phaseStep = 1.0 / grain;
    const float h = 1.0f - (float) std::exp (-2.0 * kPi * 300.0 / R);

    const float G = S.diffusion;
    const float depth = S.modDepth;
    // One over the square root of 8, which makes the Hadamard mix preserve energy; only damping,
    // interpolation and the decay gains then shrink the loop.
    constexpr float k8 = 0.35355338f;

    // Which modulator moves each line and how far: CLOUD moves all eight (s1 the odd
    // lines, s2 the even ones, 0.6 to 1.16 times the depth), the others only lines 0 and 5.
    double byS1[8] = {}, byS2[8] = {};
    if (isCloud)
        for (int j = 0; j < 8; ++j)
            ((j & 1) != 0 ? byS1 : byS2)[j] = 0.6 + 0.08 * j;
    else
        byS1[0] = byS2[5] = 1.0;

    // Delays follow the size glide; a line whose delay did not move keeps its decay gain.
    double lastScale = -1.0;
    double base[8] = {};
    // Starts at -1, which no clamped delay can equal, so each gain is computed on the first sample
    // of a call.
    double lastD[8];
    float lastGain[8] = {};
    std::fill (std::begin (lastD), std::end (lastD), -1.0);

    for (int i = 0; i < n; ++i)
    {
        sizeNow += (z - sizeNow) * a;
        // HALL at full size reaches 0.4 + 1.8 = 2.2, the factor prepare reserves room for. A
        // larger scale here needs longer lines there.
        const double scale = std::min (S.base + S.sizeScale * (double) sizeNow, 2.2);
        if (scale != lastScale)
        {
            lastScale = scale;
            for (int j = 0; j < 8; ++j)
                base[j] = lineMs[j] * scale * R / 1000.0;
        }

        float x = monoIn (inL, inR, i);

        shimmerOut = 0.0f;
        if (isShimmer)
        {
            float* B = shimmerBuffer.data();
            const int ringSize = shimmerMask + 1;
            B[shimmerIndex] = shimmerFeed;
            float e = 0.0f;
            for (int tap = 0; tap < 2; ++tap)
            {
                double u = shimmerPhase + 0.5 * tap;
                if (u >= 1.0)
                    u -= 1.0;
                // The delay shrinks by one sample per sample, from grain + 2 down to 2, so the tap
                // moves through the ring at double speed. The final 2 keep both interpolation
                // points behind the write position.
                double pos = (double) shimmerIndex - ((1.0 - u) * grain + 2.0);
                if (pos < 0.0)
                    pos += ringSize;
                const int q = (int) pos;
                const float frac = (float) (pos - q);
                const float b0 = B[q & shimmerMask];
                const float b1 = B[(q + 1) & shimmerMask];
                // A triangle that is 0 where the tap jumps back and 1 midway. The two taps are
                // half a cycle apart, so their weights sum to 1: at u = 0.25 and 0.75 both are
                // 0.5.
                const float weight = (float) (1.0 - std::abs (2.0 * u - 1.0));
                e += (b0 + (b1 - b0) * frac) * weight;
            }
            shimmerIndex = (shimmerIndex + 1) & shimmerMask;
            shimmerPhase += phaseStep;
            if (shimmerPhase >= 1.0)
                shimmerPhase -= 1.0;
            // Subtracting the 300 Hz low-pass leaves the highs, so low frequencies do not build up
            // as the shimmer feeds itself.
            shimmerLow += (e - shimmerLow) * h;
            shimmerOut = e - shimmerLow;
            x += saturate (2.0f * shimmerOut);
        }

        // Pre-delay.
        preBuffer[(std::size_t) preIndex] = x;
        // Read after the write, so W = 0 passes the current sample straight through.
        float d = preBuffer[(std::size_t) ((preIndex - W) & preMask)];
        preIndex = (preIndex + 1) & preMask;

        // Four series allpass diffusers.
        for (int k = 0; k < 4; ++k)
        {
            float* buf = diffuser[k].data();
            const int idx = diffuserIndex[k];
            // Must be read before buf[idx] is written: when the length equals the ring size, both
            // are the same slot.
            const float b = buf[(idx - diffuserLength[k]) & diffuserMask[k]];
            const float y = b - G * d;
            buf[idx] = d + G * y;
            diffuserIndex[k] = (idx + 1) & diffuserMask[k];
            d = y;
        }
        const float c = d;

        const double m1 = (double) (std::sin ((float) (2.0 * kPi * lfoPhase)) * depth);
        const double m2 = (double) (std::sin ((float) (2.0 * kPi * 1.53 * lfoPhase + 1.1)) * depth);
        lfoPhase += increment;
        if (lfoPhase >= 1.0)
            lfoPhase -= 1.0;

        float y[8];
        for (int j = 0; j < 8; ++j)
        {
            double D = base[j] + byS1[j] * m1 + byS2[j] * m2;
            // At least 2 samples of delay keep the second interpolation point behind lineIndex,
            // whose slot is not yet written for this sample; the upper bound keeps both points
            // inside the ring.
            D = std::clamp (D, 2.0, (double) (lineLength[j] - 4));

            const float* line = lines[j].data();
            const int mask = lineMask[j];
            double p = (double) lineIndex[j] - D;
            if (p < 0.0)
                p += mask + 1;
            const int q = (int) p;
            const float l0 = line[q & mask];
            const float l1 = line[(q + 1) & mask];
            const float o = l0 + (l1 - l0) * (float) (p - q);

            damp[j] += (o - damp[j]) * g;
            if (D != lastD[j])
            {
                lastD[j] = D;
                // Longer lines lose more per pass, so all fade at one rate. With T = 2 s at 48000
                // Hz, 1440 samples give 10^(-3 * 1440 / 96000), about 0.90.
                lastGain[j] = std::exp ((float) (D * decayRate));
            }
            y[j] = damp[j] * lastGain[j];
        }

        float mixed[8];
        std::copy (std::begin (y), std::end (y), std::begin (mixed));
        hadamard8 (mixed);
        for (int j = 0; j < 8; ++j)
        {
            const float inject = ((j & 1) != 0 ? -0.35f : 0.35f) * c;
            lines[j][(std::size_t) lineIndex[j]] = k8 * mixed[j] + inject;
            lineIndex[j] = (lineIndex[j] + 1) & lineMask[j];
        }

        float left = 0.3f * (y[0] + y[2] + y[4] + y[6]);
        float right = 0.3f * (y[1] + y[3] + y[5] + y[7]);
        // Taken before the shimmer is added to the output and written to the shimmer ring on the
        // next sample, so each trip round raises the tail another octave.
        shimmerFeed = (left + right) * 0.5f;
        if (isShimmer)
        {
            left += 0.7f * shimmerOut;
            right += 0.7f * shimmerOut;
        }
        outL[i] += left;
        outR[i] += right;
    }
}

// Works in batches of up to four samples, each in fixed steps: tap springs and add input,
// disperse, write the spring feedback, run the drip loop, then mix. The position of each ring
// moves only once its samples are written.
void SpaceReverb::processSpring (const float* inL, const float* inR, float* outL, float* outR, int n,
                                 const Params& params)
{
    if (springs[0].buffer.empty())
        return;

    const double R = sampleRate;
    // Caps the filter cutoffs below half the sample rate: at 8000 Hz the 4800 Hz low-pass runs at
    // 3600.
    const double F = 0.45 * R;

    // The allpass delay grows with the rate to keep the chirp in about the same band: 48000 Hz
    // gives 5 and 96000 Hz gives 11. It stops at 31 because a history holds 32 slots.
    long stage = std::lround (R / 8800.0);
    if (stage > 31)
        stage = 31;
    if (stage < 2)
        stage = 1;
    const int w = (int) stage;
    // Allowance in samples for the time spent in the 80 stages, part of every trip round a spring;
    // 600 samples, or 12.5 ms, for w = 5.
    const double A = 120.0 * w;

    const double Td = (double) clampSafe (params.decay, 0.2f, 6.0f);

    const SvfCoeffs inHighC (90.0, R), inLowC (std::min (F, 4800.0), R);
    const SvfCoeffs outHighC (100.0, R), outLowC (std::min (F, 5000.0), R);
    const float toneFactor = onePoleFactor (std::min (F, 5480.0), R);
    const float splitFactor = onePoleFactor (2000.0, R);
    const float dripToneFactor = onePoleFactor (std::min (F, 7000.0), R);

    const int W = preDelaySamples (params.preDelay);
    // Gains use the size as it stands at the start of the call, while the delays below follow the
    // glide sample by sample.
    const double c0 = 0.6 + 0.8 * (double) sizeNow;

    float gains[4];
    double P = 0.0;
    for (int k = 0; k < 4; ++k)
    {
        const double trip = (c0 * kSpringMs[k] / 1000.0 * R + A) / R;
        // The level falls 60 dB in Td seconds. For spring 0 at c0 = 1 and 48000 Hz a trip lasts
        // 29.3 + 12.5 = 41.8 ms, so Td = 2 s gives about 0.866.
        const double gk = std::pow (10.0, -3.0 * trip / Td);
        gains[k] = (float) gk;
        const double rest = 1.0 - gk * gk;
        // 1 / (1 - g^2) is the summed energy of a loop's repeats; the cap avoids dividing by
        // almost nothing when g is close to 1.
        P += rest <= 1e-4 ? 10000.0 : 1.0 / rest;
    }
    // Lowers the output as the loops hold more energy: a mean of 4 gives 0.75^0.2, about 0.94, and
    // so O of about 0.33.
    const double norm = std::pow (3.0 / (P / 4.0), 0.2);
    const float O = (float) (std::clamp (norm, 0.3, 1.3) * 0.35);
    // The drip loop fades in 0.45 of the spring decay time, so it dies away before the springs do.
    const float dripGain = (float) std::pow (10.0, -3.0 * (c0 * kDripMs / 1000.0) / (0.45 * Td));

    double secondTap[4];
    for (int k = 0; k < 4; ++k)
        secondTap[k] = R * kSecondTap[k];
    const double wobbleDepth = R * 0.00008;

    const float z = clampSafe (params.size, 0.0f, 1.0f);
    const float a = 1.0f - (float) std::exp (-4.0 * kPi / R);

    // The dispersion stages of up to four consecutive samples run side by side: a stage
    // reads its own history w samples back and the springs and the drip tank are tapped at
    // least four samples back, so inside a batch no sample needs another's result and the
    // arithmetic is the same as sample by sample.
    const double shortestTap = std::min (kSpringMs[0] * 0.6 / 1000.0 * R - wobbleDepth, 0.6 * kDripMs / 1000.0 * R) - 1.0;
    // At 48000 Hz w is 5 and the shortest tap about 311 samples, so batches of four are used; at
    // 22050 Hz w is 3 and samples run singly. The upper limit on w stops a batch from overwriting
    // history it still has to read.
    const int batch = (w >= 4 && w <= kSlots - 4 && shortestTap >= 4.0) ? 4 : 1;

    for (int start = 0; start < n; start += batch)
    {
        const int count = std::min (batch, n - start);
        float c[4], M[4];
        Float4 v[4];

        for (int b = 0; b < count; ++b)
        {
            const int i = start + b;
            sizeNow += (z - sizeNow) * a;
            c[b] = 0.6f + 0.8f * sizeNow;

            const float x = monoIn (inL, inR, i);
            preBuffer[(std::size_t) preIndex] = x;
            const float d = preBuffer[(std::size_t) ((preIndex - W) & preMask)];
            preIndex = (preIndex + 1) & preMask;

            float u = inHighC.high (inHigh, d);
            // Two passes through one set of coefficients make a steeper low-pass; each pass needs
            // its own state.
            u = inLowC.low (inLowA, u);
            u = inLowC.low (inLowB, u);
            // 0.625 is 1 / 1.6, so quiet input keeps its level while loud input levels off at
            // 0.625 before it drives the springs and the drip.
            M[b] = 0.625f * std::tanh (1.6f * u);

            float o[4];
            for (int k = 0; k < 4; ++k)
            {
                SpringLine& s = springs[(std::size_t) k];
                wobbleOn (s, wobbleDepth);

                // This sample's write position: the batch's feedback is written afterwards.
                const int index = s.index + b;
                const float* buf = s.buffer.data();
                double D = kSpringMs[k] * (double) c[b] / 1000.0 * R + (double) s.wobble - 1.0;
                // The reads below go one slot further back than D, which the earlier - 1.0 makes
                // up for. The upper bound leaves 512 slots for the second tap, which adds at most
                // 146 samples at 48000 Hz.
                D = std::clamp (D, 1.0, (double) (s.mask - 512));
                const int i1 = (int) D;
                const float f1 = (float) (D - i1);
                const float a1 = buf[(index - 1 - i1) & s.mask];
                const float tap1 = a1 + (buf[(index - 2 - i1) & s.mask] - a1) * f1;
                const double D2 = D + secondTap[k];
                const int i2 = (int) D2;
                const float f2 = (float) (D2 - i2);
                const float a2 = buf[(index - 1 - i2) & s.mask];
                const float tap2 = a2 + (buf[(index - 2 - i2) & s.mask] - a2) * f2;

                // 0.8333333 is 1 / 1.2, so the two taps together have unit weight and the loop
                // gain stays with gains[k].
                o[k] = (tap1 + 0.2f * tap2) * 0.8333333f + kInject[k] * M[b];
            }
            v[b] = Float4 { o[0], o[1], o[2], o[3] };
        }

        disperse (disperseX.data(), disperseY.data(), v, count, disperseSlot, w);

        for (int b = 0; b < count; ++b)
        {
            const Float4 zk = v[b];
            for (int k = 0; k < 4; ++k)
            {
                SpringLine& s = springs[(std::size_t) k];
                s.tone += (zk[k] - s.tone) * toneFactor;
                // Halving before and doubling after puts the saturation limit at 2: quiet sound is
                // scaled by about gains[k] and a loud loop cannot grow past that.
                s.buffer[(std::size_t) s.index] = saturate (0.5f * gains[k] * s.tone) * 2.0f;
                s.index = (s.index + 1) & s.mask;
            }
        }

        // Drip loop: the bright part of the input through sixteen one-sample allpasses.
        // The batch's samples go through the allpasses stage by stage (each stage still
        // sees its samples in order); the tank is tapped before any of them is written.
        float drip[4];
        for (int b = 0; b < count; ++b)
        {
            // Tracks the input below 2000 Hz; subtracting it leaves the bright part that feeds the
            // drip.
            tankLow += (M[b] - tankLow) * splitFactor;
            const float hi = M[b] - tankLow;
            double Dt = R * ((double) c[b] * kDripMs * 0.001) - 1.0;
            Dt = std::clamp (Dt, 1.0, (double) (tankMask - 8));
            const int it = (int) Dt;
            const float ft = (float) (Dt - it);
            const int index = tankIndex + b;
            const float t0 = tank[(std::size_t) ((index - 1 - it) & tankMask)];
            const float tapT = t0 + (tank[(std::size_t) ((index - 2 - it) & tankMask)] - t0) * ft;
            drip[b] = hi + tapT;
        }
        for (int j = 0; j < 16; ++j)
            for (int b = 0; b < count; ++b)
            {
                const float y = 0.55f * drip[b] + tankX[j] - 0.55f * tankY[j];
                // Both memories advance only after y has used their old values, and each sample
                // leaves them ready for the next one in the batch.
                tankX[j] = drip[b];
                tankY[j] = y;
                drip[b] = y;
            }

        for (int b = 0; b < count; ++b)
        {
            const int i = start + b;
            const float q = drip[b];
            tankTone += (q - tankTone) * dripToneFactor;
            // Written after all samples of the batch have been tapped and passed the allpasses,
            // with the same limit of 2 as the springs.
            tank[(std::size_t) tankIndex] = saturate (0.5f * dripGain * tankTone) * 2.0f;
            tankIndex = (tankIndex + 1) & tankMask;

            const Float4 zk = v[b];
            // Springs 2 and 3 and the drip enter the two sides with opposite signs, which widens
            // the image; in a mono sum they cancel and springs 0 and 1 remain.
            float left = zk[0] + 0.6f * zk[2] - 0.45f * zk[3] + 0.35f * q;
            float right = zk[1] - 0.6f * zk[2] + 0.45f * zk[3] - 0.35f * q;
            left = outLowC.low (outLowB[0], outLowC.low (outLowA[0], outHighC.high (outHigh[0], left)));
            right = outLowC.low (outLowB[1], outLowC.low (outLowA[1], outHighC.high (outHigh[1], right)));
            outL[i] += O * left;
            outR[i] += O * right;
        }
        // Advances by count, not batch, so a short last batch leaves no gap in the histories and
        // the next call continues at the right slot.
        disperseSlot = (disperseSlot + count) & (kSlots - 1);
    }

    shimmerFeed = 0.0f;
}

} // namespace oruk
