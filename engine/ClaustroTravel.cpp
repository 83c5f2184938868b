// ASCENSIÓN (an endlessly rising shimmer of crossfaded grains with a darkened feedback) and
// PEREGRINO (a tempo-locked ping-pong echo whose repeats wander and smear).
#include "engine/ClaustroModules.h"
#include "model/Lfo.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin::claustro
{

namespace
{
constexpr int kDiffuserLength[4] = { 142, 379, 163, 331 };   // at 48 kHz: two left, two right
constexpr int kEchoClearPerSample = 512;                        // idle clearing pace, per ring

inline double frac (double x) noexcept { return x - std::floor (x); }

// Where the two voices of each side sit on the rise, in turns.
constexpr double kVoiceOffset[2][2] = { { 0.0, 0.5 }, { 0.25, 0.75 } };

struct Rise
{
    double step, height;   // phase per sample, semitones added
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
    float table[kShapeSize + 2];
    GrainShape() noexcept
    {
        for (int i = 0; i <= kShapeSize; ++i)
        {
            const double s = std::sin (kPi * i / kShapeSize);
            table[i] = (float) (s * s);
        }
        table[kShapeSize + 1] = 0.0f;
    }
    float at (float x) const noexcept
    {
        const float position = clampf (x, 0.0f, 1.0f) * (float) kShapeSize;
        const int i = (int) position;
        const float t = position - (float) i;
        return table[i] + (table[i + 1] - table[i]) * t;
    }
};
const GrainShape kGrainShape;
} // namespace

void Ascension::prepare (const Shared& chain)
{
    left.size ((int) (chain.sampleRate * 0.09 + 48.0 + 16.0));
    right.size ((int) (chain.sampleRate * 0.09 + 48.0 + 16.0));
}

void Ascension::reset (const Shared& chain) noexcept
{
    const double W = 0.09 * chain.sampleRate;
    left.clear();
    right.clear();
    for (auto& grains : grain)
    {
        grains[0] = grains[2] = 48.0 + 0.25 * W;
        grains[1] = grains[3] = 48.0 + 0.75 * W;
    }
    feedback[0] = feedback[1] = tone[0] = tone[1] = 0.0f;
    gate.settle();
}

//==============================================================================
Gate::Step Ascension::open (const Values& v) noexcept
{
    const auto step = gate.open (v[pid::ascensionOn], v[pid::ascensionMix]);
    if (step == Gate::Step::stopped)
        feedback[0] = feedback[1] = tone[0] = tone[1] = 0.0f;
    return step;
}

bool Ascension::quietBelow (float floor) const noexcept
{
    for (int c = 0; c < 2; ++c)
        if (! dsp::within (feedback[c], floor) || ! dsp::within (tone[c], floor))
            return false;
    return left.quietBelow (floor) && right.quietBelow (floor);
}

void Ascension::flush() noexcept
{
    left.silence();
    right.silence();
    feedback[0] = feedback[1] = tone[0] = tone[1] = 0.0f;
}

// The grains glide through silence as they would through sound.
void Ascension::skip (Shared& chain, const Values& v, int n)
{
    left.skip (n);
    right.skip (n);
    if (! Gate::runs (open (v)) || n <= 0)
        return;
    const double R = chain.sampleRate;
    const double W = 0.09 * R;
    const Rise rise = riseOf (v, R);
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        phase = frac (phase + rise.step);
        if (i % 16 == 0)
            for (int c = 0; c < 2; ++c)
                for (int voice = 0; voice < 2; ++voice)
                    ratio[c][voice] = (float) std::pow (2.0, (12.0 * frac (phase + kVoiceOffset[c][voice]) + rise.height) / 12.0);
        for (int c = 0; c < 2; ++c)
            for (int voice = 0; voice < 2; ++voice)
            {
                const double move = 1.0 - (double) ratio[c][voice];
                for (int g = 2 * voice; g < 2 * voice + 2; ++g)
                    grain[c][g] = glideGrain (grain[c][g], move, W);
            }
    }
    chain.meters[13] = (float) phase;
}

void Ascension::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! Gate::runs (open (v)))
    {
        listen (left, right, l, r, n);   // so the grains have history when it comes back
        return;
    }
    if (! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    const double W = 0.09 * R;
    const Rise rise = riseOf (v, R);
    const double phaseStep = rise.step, H = rise.height;
    const float e = 1.0f - (float) std::exp (-2.0 * kPi * 5000.0 / R);
    const double grainScale = 1.0 / W;
    dsp::Ring* rings[2] = { &left, &right };

    for (int i = 0; i < n; ++i)
    {
        const Blend& blend = gate.glideBlend (chain.mixRate);
        phase = frac (phase + phaseStep);

        if (i % 16 == 0)
            for (int c = 0; c < 2; ++c)
                for (int voice = 0; voice < 2; ++voice)
                {
                    const double at = frac (phase + kVoiceOffset[c][voice]);
                    ratio[c][voice] = (float) std::pow (2.0, (12.0 * at + H) / 12.0);
                    gain[c][voice] = (float) std::sin (kPi * at);
                }

        const float in[2] = { l[i], r[i] };
        float wet[2];
        for (int c = 0; c < 2; ++c)
            rings[c]->push (in[c] + feedback[c]);
        for (int c = 0; c < 2; ++c)
        {
            const dsp::Ring& ring = *rings[c];
            float sum = 0.0f;
            for (int voice = 0; voice < 2; ++voice)
            {
                const double move = 1.0 - (double) ratio[c][voice];
                float grains = 0.0f;
                for (int g = 2 * voice; g < 2 * voice + 2; ++g)
                {
                    const double d = grain[c][g] = glideGrain (grain[c][g], move, W);
                    grains += ring.cubic (d) * kGrainShape.at ((float) ((d - 48.0) * grainScale));
                }
                sum += grains * gain[c][voice];
            }
            wet[c] = sum;
            tone[c] += (sum - tone[c]) * e;
            feedback[c] = tanhOr0 (0.32f * tone[c]);
        }
        const float w = blend.wet * 0.85f;
        l[i] = in[0] * blend.dry + wet[0] * w;
        r[i] = in[1] * blend.dry + wet[1] * w;
    }
    chain.meters[13] = (float) phase;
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
    if (! (T > 16.0))   // also a tempo that is not a number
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

    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const Blend& blend = gate.glideBlend (chain.mixRate);
        delay += (T - delay) * q;
        wobble += wobbleStep;
        if (wobble >= 1.0)
            wobble -= 1.0;
        const double m = std::sin (2.0 * kPi * wobble) * depth;

        // The wobble rides on the delay, so the read is held inside the ring with it.
        float y[2] = { left.cubic (std::clamp (delay + m, 16.0, longest)), right.cubic (std::clamp (delay - m, 16.0, longest)) };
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
        const float eL = tone[0], eR = tone[1];
        const float toLeft = tanhOr0 (f * eR + (l[i] + r[i]) * 0.5f), toRight = tanhOr0 (f * eL);
        left.push (toLeft);
        right.push (toRight);
        if (written < ringSize)
            ++written;
        sinceLoud = dsp::within (toLeft, floorSeen) && dsp::within (toRight, floorSeen) ? std::min (sinceLoud + 1, ringSize) : 0;

        peak = std::max (peak, std::max (std::abs (eL), std::abs (eR)));
        l[i] = l[i] * blend.dry + eL * blend.wet;
        r[i] = r[i] * blend.dry + eR * blend.wet;
    }
    chain.meters[12] = std::max (chain.meters[12] * 0.9f, peak);
}

} // namespace oruk::quarin::claustro
