// ASCENSIÓN (an endlessly rising shimmer of crossfaded grains with a darkened feedback) and
// PEREGRINO (a tempo-locked ping-pong echo whose repeats wander and smear).
//
// ASCENSIÓN's eight grains run side by side in SIMD lanes: one ring of frames holds both sides'
// sample at a position, so each lane glides and reads its own grain on its own side exactly as the
// grain alone would be; the sums over the grains stay in grain order, so the samples are the same
// on every target.
//
// PEREGRINO's long reads run a block at a time side by side in lanes, with vector sines for the
// wobble (a few units in the last place of a double from the library's, which the reads' float
// fractions round away but for rare ties), and its saturation in lanes.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/ClaustroTravel.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include "engine/ClaustroLanes.h"
#include "engine/ClaustroModules.h"
#include "model/Lfo.h"

#include <algorithm>
#include <cmath>

#ifndef ORUK_QUARIN_CLAUSTRO_TRAVEL_SHARED
#define ORUK_QUARIN_CLAUSTRO_TRAVEL_SHARED
namespace oruk::quarin::claustro
{
namespace
{
constexpr int kDiffuserLength[4] = { 142, 379, 163, 331 }; // at 48 kHz: two left, two right
constexpr int kEchoClearPerSample = 512;                   // idle clearing pace, per ring

inline double frac (double x) noexcept { return x - std::floor (x); }

// Where the two voices of each side sit on the rise, in turns.
constexpr double kVoiceOffset[2][2] = { { 0.0, 0.5 }, { 0.25, 0.75 } };

// Each grain lane's side.
alignas (64) constexpr std::int32_t kGrainSide[Ascension::kGrains] = { 0, 0, 0, 0, 1, 1, 1, 1 };

struct Rise
{
    double step, height; // phase per sample, semitones added
};

Rise riseOf (const Values& v, double R) noexcept
{
    const double rise = clampf (v[pid::ascensionRise], -1.0f, 1.0f);
    return { (rise > 0.0 ? 1.0 : (rise < 0.0 ? -1.0 : 0.0)) * rise * rise * 0.25 / R,
             clampf (v[pid::ascensionHeight], 0.0f, 1.0f) * 12.0 };
}

// A grain's read position moved on by one sample, wrapped into the 48 .. 48 + W window.
inline double glideGrain (double d, double move, double W) noexcept
{
    d += move;
    if (d < 48.0)
        d += W;
    else if (d > 48.0 + W)
        d -= W;
    return d;
}

// sin^2 (pi x) over x = 0..1, read with linear interpolation (within 2e-7): eight grain
// windows a sample cost less than eight library sines.
constexpr int kShapeSize = 4096;
struct GrainShape
{
    alignas (64) float table[kShapeSize + 2];
    GrainShape() noexcept
    {
        for (int i = 0; i <= kShapeSize; ++i)
        {
            const double s = std::sin (kPi * i / kShapeSize);
            table[i] = (float) (s * s);
        }
        table[kShapeSize + 1] = 0.0f;
    }
};
const GrainShape kGrainShape;

// The voices' pitch ratios and loudness at the rise's phase, and each grain's move from them.
void tuneVoices (Ascension::Lanes& s, double height) noexcept
{
    for (int c = 0; c < 2; ++c)
        for (int voice = 0; voice < 2; ++voice)
        {
            const double at = frac (s.phase + kVoiceOffset[c][voice]);
            s.ratio[c][voice] = (float) std::pow (2.0, (12.0 * at + height) / 12.0);
            s.gain[c][voice] = (float) std::sin (kPi * at);
        }
}

void moveGrains (Ascension::Lanes& s) noexcept
{
    for (int g = 0; g < Ascension::kGrains; ++g)
        s.move[g] = 1.0 - (double) s.ratio[g / 4][(g % 4) / 2];
}
} // namespace
} // namespace oruk::quarin::claustro
#endif

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::claustro::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

void AscensionGrains (Ascension::Lanes& s, const Ascension::Chunk& k, Shared& chain, Gate& mix, float* l, float* r, int n)
{
    constexpr int G = Ascension::kGrains;
    const hn::CappedTag<double, G> dd;
    const hn::Rebind<float, decltype (dd)> df;
    const hn::Rebind<std::int32_t, decltype (dd)> di;
    const int N = (int) hn::Lanes (dd);
    const double W = k.window;
    const auto low = hn::Set (dd, 48.0), high = hn::Set (dd, 48.0 + W), window = hn::Set (dd, W);
    const auto scale = hn::Set (dd, k.grainScale);
    const auto mask = hn::Set (di, s.mask), one = hn::Set (di, 1), two = hn::Set (di, 2);
    const auto zero = hn::Zero (df), unit = hn::Set (df, 1.0f), shapeSize = hn::Set (df, (float) kShapeSize);
    const float* HWY_RESTRICT frames = s.frames.data();
    const float* HWY_RESTRICT shape = kGrainShape.table;
    // A grain reads at least 47 frames back, so the reads of a block this short never reach a
    // frame written within it: they all go first, side by side, and the feedback after them.
    constexpr int kBlock = 32;
    alignas (64) float read[kBlock][G];
    float loudness[kBlock][2][2]; // the voices' gains each read is summed with

    for (int start = 0; start < n; start += kBlock)
    {
        const int count = std::min (kBlock, n - start);
        for (int j = 0; j < count; ++j)
        {
            s.phase = frac (s.phase + k.phaseStep);
            if ((start + j) % 16 == 0)
            {
                tuneVoices (s, k.height);
                moveGrains (s);
            }
            std::copy (&s.gain[0][0], &s.gain[0][0] + 4, &loudness[j][0][0]);
            const auto at = hn::Set (di, (s.pos + j + 1) & s.mask); // past this sample's frame
            for (int b = 0; b < G; b += N)
            {
                auto d = hn::Add (hn::Load (dd, s.grain + b), hn::Load (dd, s.move + b));
                d = hn::IfThenElse (hn::Lt (d, low), hn::Add (d, window), hn::IfThenElse (hn::Gt (d, high), hn::Sub (d, window), d));
                hn::Store (d, dd, s.grain + b);

                // The four-point Catmull-Rom read, `d` behind the latest frame of the lane's side.
                const auto whole = hn::DemoteTo (di, d);
                const auto t = hn::DemoteTo (df, hn::Sub (d, hn::PromoteTo (dd, whole)));
                const auto side = hn::Load (di, kGrainSide + b);
                const auto back = hn::Sub (at, whole);
                const auto frame = [&] (auto offset) { return hn::Add (hn::ShiftLeft<1> (hn::And (hn::Add (back, offset), mask)), side); };
                const auto p0 = hn::GatherIndex (df, frames, frame (one));
                const auto p1 = hn::GatherIndex (df, frames, frame (hn::Zero (di)));
                const auto p2 = hn::GatherIndex (df, frames, frame (hn::Neg (one)));
                const auto p3 = hn::GatherIndex (df, frames, frame (hn::Neg (two)));
                const auto cubic = catmullRom (df, p0, p1, p2, p3, t);

                // The grain's window at its place in the window of reads.
                const auto x = hn::DemoteTo (df, hn::Mul (hn::Sub (d, low), scale));
                const auto position = hn::Mul (hn::Min (unit, hn::Max (zero, x)), shapeSize);
                const auto entry = hn::ConvertTo (di, position);
                const auto w0 = hn::GatherIndex (df, shape, entry);
                const auto w1 = hn::GatherIndex (df, shape, hn::Add (entry, one));
                const auto weight = hn::Add (w0, hn::Mul (hn::Sub (w1, w0), hn::Sub (position, hn::ConvertTo (df, entry))));
                hn::Store (hn::Mul (cubic, weight), df, read[j] + b);
            }
        }

        for (int j = 0; j < count; ++j)
        {
            const int i = start + j;
            const Blend& blend = mix.glideBlend (chain.mixRate);
            const float in[2] = { l[i], r[i] };
            s.push (in[0] + s.feedback[0], in[1] + s.feedback[1]);
            float wet[2];
            for (int c = 0; c < 2; ++c)
            {
                float sum = 0.0f;
                for (int voice = 0; voice < 2; ++voice)
                {
                    float grains = 0.0f;
                    grains += read[j][c * 4 + voice * 2];
                    grains += read[j][c * 4 + voice * 2 + 1];
                    sum += grains * loudness[j][c][voice];
                }
                wet[c] = sum;
                s.tone[c] += (sum - s.tone[c]) * k.tone;
                s.feedback[c] = tanhOr0 (0.32f * s.tone[c]);
            }
            const float w = blend.wet * 0.85f;
            l[i] = in[0] * blend.dry + wet[0] * w;
            r[i] = in[1] * blend.dry + wet[1] * w;
        }
    }
}

/** PEREGRINO's two long reads for `count` samples: each sample's wobble turned into the offset
    that rides on its delay, the left ring read that far behind `delay + m`, the right `delay - m`,
    both held between 16 and `longest`. Sample b reads behind the write position at + b. */
void EchoReads (const float* HWY_RESTRICT left, const float* HWY_RESTRICT right, int mask, int at, const double* delay,
                const double* wobble, double depth, double longest, int count, float* outL, float* outR)
{
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype (dd)> df;
    const hn::Rebind<std::int32_t, decltype (dd)> di;
    const int N = (int) hn::Lanes (dd);
    const auto masks = hn::Set (di, mask), one = hn::Set (di, 1), two = hn::Set (di, 2);
    const auto low = hn::Set (dd, 16.0), high = hn::Set (dd, longest);
    const auto read = [&] (const float* ring, auto d, auto back) {
        const auto whole = hn::DemoteTo (di, d);
        const auto t = hn::DemoteTo (df, hn::Sub (d, hn::PromoteTo (dd, whole)));
        const auto from = hn::Sub (back, whole);
        const auto p0 = hn::GatherIndex (df, ring, hn::And (hn::Add (from, one), masks));
        const auto p1 = hn::GatherIndex (df, ring, hn::And (from, masks));
        const auto p2 = hn::GatherIndex (df, ring, hn::And (hn::Sub (from, one), masks));
        const auto p3 = hn::GatherIndex (df, ring, hn::And (hn::Sub (from, two), masks));
        return catmullRom (df, p0, p1, p2, p3, t);
    };
    for (int b = 0; b < count; b += N)
    {
        const auto m = hn::Mul (hn::Sin (dd, hn::Mul (hn::Set (dd, 2.0 * kPi), hn::LoadU (dd, wobble + b))), hn::Set (dd, depth));
        const auto d = hn::LoadU (dd, delay + b);
        const auto back = hn::Iota (di, at + b);
        // std::clamp: the low end first, then the high end
        const auto dl = hn::Add (d, m), dr = hn::Sub (d, m);
        const auto heldL = hn::IfThenElse (hn::Lt (dl, low), low, hn::IfThenElse (hn::Lt (high, dl), high, dl));
        const auto heldR = hn::IfThenElse (hn::Lt (dr, low), low, hn::IfThenElse (hn::Lt (high, dr), high, dr));
        hn::StoreU (read (left, heldL, back), df, outL + b);
        hn::StoreU (read (right, heldR, back), df, outR + b);
    }
}

} // namespace oruk::quarin::claustro::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::claustro
{
HWY_EXPORT (AscensionGrains);
HWY_EXPORT (EchoReads);

void Ascension::prepare (const Shared& chain)
{
    const int size = dsp::powerOfTwoAtLeast ((int) (chain.sampleRate * 0.09 + 48.0 + 16.0));
    grains.frames.assign ((size_t) size * 2, 0.0f);
    grains.mask = size - 1;
    grains.pos = 0;
}

void Ascension::reset (const Shared& chain) noexcept
{
    const double W = 0.09 * chain.sampleRate;
    std::fill (grains.frames.begin(), grains.frames.end(), 0.0f);
    grains.pos = 0;
    for (int side = 0; side < 2; ++side)
    {
        double* g = grains.grain + side * 4;
        g[0] = g[2] = 48.0 + 0.25 * W;
        g[1] = g[3] = 48.0 + 0.75 * W;
    }
    grains.feedback[0] = grains.feedback[1] = grains.tone[0] = grains.tone[1] = 0.0f;
    gate.settle();
}

//==============================================================================
Gate::Step Ascension::open (const Values& v) noexcept
{
    const auto step = gate.open (v[pid::ascensionOn], v[pid::ascensionMix]);
    if (step == Gate::Step::stopped)
        grains.feedback[0] = grains.feedback[1] = grains.tone[0] = grains.tone[1] = 0.0f;
    return step;
}

bool Ascension::quietBelow (float floor) const noexcept
{
    for (int c = 0; c < 2; ++c)
        if (! dsp::within (grains.feedback[c], floor) || ! dsp::within (grains.tone[c], floor))
            return false;
    return dsp::allWithin (grains.frames.data(), grains.frames.size(), floor);
}

void Ascension::flush() noexcept
{
    std::fill (grains.frames.begin(), grains.frames.end(), 0.0f);
    grains.feedback[0] = grains.feedback[1] = grains.tone[0] = grains.tone[1] = 0.0f;
}

// The grains glide through silence as they would through sound.
void Ascension::skip (Shared& chain, const Values& v, int n)
{
    grains.pos = (grains.pos + std::max (n, 0)) & grains.mask;
    if (! Gate::runs (open (v)) || n <= 0)
        return;
    const double R = chain.sampleRate;
    const double W = 0.09 * R;
    const Rise rise = riseOf (v, R);
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        grains.phase = frac (grains.phase + rise.step);
        if (i % 16 == 0)
            for (int c = 0; c < 2; ++c)
                for (int voice = 0; voice < 2; ++voice)
                    grains.ratio[c][voice] = (float) std::pow (2.0, (12.0 * frac (grains.phase + kVoiceOffset[c][voice]) + rise.height) / 12.0);
        for (int c = 0; c < 2; ++c)
            for (int voice = 0; voice < 2; ++voice)
            {
                const double move = 1.0 - (double) grains.ratio[c][voice];
                for (int g = 2 * voice; g < 2 * voice + 2; ++g)
                    grains.grain[c * 4 + g] = glideGrain (grains.grain[c * 4 + g], move, W);
            }
    }
    chain.meters[13] = (float) grains.phase;
}

void Ascension::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! Gate::runs (open (v)))
    {
        for (int i = 0; i < n; ++i) // so the grains have history when it comes back
            grains.push (finiteOr0 (l[i]), finiteOr0 (r[i]));
        return;
    }
    if (! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    const Rise rise = riseOf (v, R);
    Chunk k;
    k.phaseStep = rise.step;
    k.height = rise.height;
    k.window = 0.09 * R;
    k.grainScale = 1.0 / k.window;
    k.tone = 1.0f - (float) std::exp (-2.0 * kPi * 5000.0 / R);
    HWY_DYNAMIC_DISPATCH (AscensionGrains) (grains, k, chain, gate, l, r, n);
    chain.meters[13] = (float) grains.phase;
}

//==============================================================================
void Peregrino::prepare (const Shared& chain)
{
    const double R = chain.sampleRate;
    left.size ((int) (R * 12.5) + 64);
    right.size ((int) (R * 12.5) + 64);
    for (int i = 0; i < 4; ++i)
        diffuser[i].size ((int) (R * kDiffuserLength[i] / 48000.0) + 4);
}

void Peregrino::reset() noexcept
{
    left.clear();
    right.clear();
    for (auto& d : diffuser)
        d.clear();
    tone[0] = tone[1] = 0.0f;
    delay = 0.0;
    written = clearPos = clearEnd = 0;
    sinceLoud = (int) left.data.size();
    gate.settle();
}

void Peregrino::clearSome (int amount)
{
    const int end = std::min (clearEnd, clearPos + std::max (amount, 0));
    if (end > clearPos)
    {
        std::fill (left.data.begin() + clearPos, left.data.begin() + end, 0.0f);
        std::fill (right.data.begin() + clearPos, right.data.begin() + end, 0.0f);
    }
    clearPos = end;
    if (clearPos >= clearEnd)
        clearPos = clearEnd = 0;
}

bool Peregrino::open (Shared& chain, const Values& v, const Hearing& h, int n, double& T, bool skipping)
{
    const auto step = gate.open (v[pid::peregrinoOn], v[pid::peregrinoMix]);
    if (step == Gate::Step::stopped)
    {
        for (auto& d : diffuser)
            d.clear();
        left.pos = right.pos = 0;
        tone[0] = tone[1] = 0.0f;
        delay = 0.0;
        chain.meters[12] = 0.0f;
        // The long rings are cleared over the following idle chunks, and only as far as
        // they were written: clearing megabytes inside one chunk would drop it out.
        clearPos = 0;
        clearEnd = written;
        written = 0;
    }
    if (! Gate::runs (step))
    {
        clearSome (kEchoClearPerSample * std::max (n, 1));
        return false;
    }
    // Switched on again before the idle clearing finished, or flushed: the rings are read from
    // now on, so the clearing finishes at once; skipping reads nothing and spreads it.
    if (clearEnd > 0)
        clearSome (skipping ? kEchoClearPerSample * std::max (n, 1) : clearEnd);

    const double R = chain.sampleRate;
    const double longest = (double) (left.mask - 64);
    const double beats = getEchoTimeBeats ((int) v[pid::peregrinoTime], h.beatsPerBar);
    T = beats * 60.0 / std::max (h.bpm, 20.0) * R;
    if (! (T > 16.0)) // also a tempo that is not a number
        T = 16.0;
    T = std::min (T, longest);
    if (step == Gate::Step::started || delay <= 0.0)
        delay = T;
    return true;
}

bool Peregrino::quietBelow (float floor) const noexcept
{
    if (! dsp::within (tone[0], floor) || ! dsp::within (tone[1], floor))
        return false;
    for (const auto& d : diffuser)
        if (! d.quietBelow (floor))
            return false;
    // The long rings are not read through: they are quiet once their idle clearing is done, or
    // when nothing beyond the floor was written for a whole ring (or what was is being cleared).
    if (! gate.isRunning())
        return clearEnd == 0;
    return sinceLoud >= (int) left.data.size() && floorSeen <= floor;
}

// The long rings are zeroed as far as they were written, spread over the chunks that follow (a
// chunk that zeroed megabytes would drop out).
void Peregrino::flush() noexcept
{
    for (auto& d : diffuser)
        d.silence();
    tone[0] = tone[1] = 0.0f;
    if (gate.isRunning())
    {
        clearPos = 0;
        clearEnd = written;
    }
}

void Peregrino::skip (Shared& chain, const Values& v, int n, const Hearing& h)
{
    double T = 0.0;
    if (! open (chain, v, h, n, T, true) || n <= 0)
        return;
    const double R = chain.sampleRate;
    const double q = 1.0 - std::exp (-1.0 / (0.12 * R));
    const double wobbleStep = 0.23 / R;
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        delay += (T - delay) * q;
        wobble += wobbleStep;
        if (wobble >= 1.0)
            wobble -= 1.0;
    }
    for (auto& d : diffuser)
        d.skip (n);
    left.skip (n);
    right.skip (n);
    written = std::min (written + n, (int) left.data.size());
    sinceLoud = std::min (sinceLoud + n, (int) left.data.size());
    chain.meters[12] = std::max (chain.meters[12] * 0.9f, 0.0f);
}

void Peregrino::process (Shared& chain, const Values& v, float* l, float* r, int n, const Hearing& h)
{
    double T = 0.0;
    if (! open (chain, v, h, n, T, false) || ! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    const int ringSize = (int) left.data.size();
    const double longest = (double) (left.mask - 64);
    floorSeen = chain.quietFloor;
    const float f = clampf (v[pid::peregrinoFeedback], 0.0f, 0.95f);
    const float k = clampf (v[pid::peregrinoWalk], 0.0f, 1.0f);
    const double q = 1.0 - std::exp (-1.0 / (0.12 * R));
    const float g = 0.72f * k;
    int length[4];
    for (int i = 0; i < 4; ++i)
        length[i] = (int) (kDiffuserLength[i] * R / 48000.0);
    const double depth = 0.0025 * k * R;
    const double wobbleStep = 0.23 / R;
    const float e = 1.0f - (float) std::exp (-2.0 * kPi * 12000.0 * std::pow (6.0, -(double) k) / R);

    // A block's long reads reach at least 15 frames behind the write position, past every frame
    // the block writes: the delays and wobbles go first, then the reads side by side in lanes, the
    // diffusers and tones sample by sample, the saturation in lanes, and the writes.
    constexpr int kBlock = 15;
    alignas (64) double delays[kBlock + 16], wobbles[kBlock + 16];
    alignas (64) float readL[kBlock + 16], readR[kBlock + 16], shaped[2 * 16 + 16] = {};
    float echoL[kBlock], echoR[kBlock];
    float peak = 0.0f;
    for (int start = 0; start < n; start += kBlock)
    {
        const int count = std::min (kBlock, n - start);
        for (int j = 0; j < count; ++j)
        {
            delay += (T - delay) * q;
            wobble += wobbleStep;
            if (wobble >= 1.0)
                wobble -= 1.0;
            delays[j] = delay;
            wobbles[j] = wobble;
        }
        HWY_DYNAMIC_DISPATCH (EchoReads) (left.data.data(), right.data.data(), left.mask, left.pos, delays, wobbles, depth, longest,
                                          count, readL, readR);
        for (int j = 0; j < count; ++j)
        {
            const int i = start + j;
            float y[2] = { readL[j], readR[j] };
            for (int c = 0; c < 2; ++c)
            {
                for (int s = 2 * c; s < 2 * c + 2; ++s)
                {
                    dsp::Ring& b = diffuser[s];
                    const float z = b.at (length[s]);
                    const float x = y[c] + g * z;
                    b.push (x);
                    y[c] = z - g * x;
                }
                tone[c] += (y[c] - tone[c]) * e;
            }
            echoL[j] = tone[0];
            echoR[j] = tone[1];
            shaped[j] = f * tone[1] + (l[i] + r[i]) * 0.5f;
            shaped[16 + j] = f * tone[0];
        }
        saturate (shaped, 32);
        for (int j = 0; j < count; ++j)
        {
            const int i = start + j;
            const Blend& blend = gate.glideBlend (chain.mixRate);
            const float eL = echoL[j], eR = echoR[j];
            const float toLeft = shaped[j], toRight = shaped[16 + j];
            left.push (toLeft);
            right.push (toRight);
            if (written < ringSize)
                ++written;
            sinceLoud = dsp::within (toLeft, floorSeen) && dsp::within (toRight, floorSeen) ? std::min (sinceLoud + 1, ringSize) : 0;

            peak = std::max (peak, std::max (std::abs (eL), std::abs (eR)));
            l[i] = l[i] * blend.dry + eL * blend.wet;
            r[i] = r[i] * blend.dry + eR * blend.wet;
        }
    }
    chain.meters[12] = std::max (chain.meters[12] * 0.9f, peak);
}

} // namespace oruk::quarin::claustro
#endif
