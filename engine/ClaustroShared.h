#pragma once

// What the CLAUSTRO modules share: the chain's rate, mix smoothing, random generator and display
// values, the on/mix opening every module starts with, and a few small helpers.
#include "engine/dsp/Math.h"
#include "engine/dsp/Ring.h"
#include "engine/dsp/Xorshift.h"
#include "model/ParamIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace oruk::quarin::claustro
{
using dsp::kPi;

/** What the chain hears in one chunk. */
struct Hearing
{
    float levels[12] {};   // per pitch class, largest envelope level of the sounding voices
    int onsets = 0;        // note-ons since the previous chunk
    float velocity = 0.0f; // velocity 0..1 of the latest note-on
    int lowest = -1;       // lowest sounding note, -1 for none
    double bpm = 120.0;
    int beatsPerBar = 4;
};

/** The chain's state every module reaches: one generator, drawn in chain order, and the meters. */
struct Shared
{
    double sampleRate = 48000.0;
    float mixRate = 0.001f; // the per-sample step of every mix and fade glide
    dsp::Xorshift32 random { 0x1234567u };
    std::array<float, 20> meters {};
    float quietFloor = 1.0e-8f; // sound within this is silence (see Claustro::quietBelow)

    /** One draw in [-1, 1). */
    float draw() noexcept { return random.bipolar(); }
};

inline float clampf (float x, float lo, float hi) noexcept { return std::min (hi, std::max (lo, x)); }
inline bool isOn (float v) noexcept { return v >= 0.5f; }
inline float finiteOr0 (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }
/** tanh to within 1e-7: a short series near 0, else through exp, which costs far less than
    the library's tanh (the chain calls it a dozen times per sample). */
inline float tanhOf (float x) noexcept
{
    const float a = std::abs (x);
    if (a < 0.0625f)
    {
        const float x2 = x * x;
        return x * (1.0f + x2 * (-1.0f / 3.0f + x2 * (2.0f / 15.0f + x2 * (-17.0f / 315.0f))));
    }
    if (a >= 9.0f)
        return std::copysign (1.0f, x);
    return std::copysign (1.0f - 2.0f / (std::exp (2.0f * a) + 1.0f), x);
}

/** 2^(i/32) as its double's bits, less i in the exponent's place: the table of the C library's
    expf, for the lanes' twin of std::exp (ClaustroLanes.h). */
struct ExpTable
{
    std::uint64_t bits[32];
    ExpTable() noexcept;
};
extern const ExpTable kExpTable;

inline float tanhOr0 (float x) noexcept { return std::isfinite (x) ? tanhOf (x) : 0.0f; }

/** tanhOr0 of n values in place, side by side in SIMD lanes, the same floats as one by one;
    x has room for whole vectors past n (a multiple of 16 floats). */
void saturate (float* x, int n);

/** Zeroes the non-finite samples of a chunk; false for an empty chunk, which a module skips. */
inline bool cleanChunk (float* left, float* right, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        left[i] = finiteOr0 (left[i]);
        right[i] = finiteOr0 (right[i]);
    }
    return n > 0;
}

/** A module's rings hearing a chunk while it does not run, so it has history when it comes back. */
inline void listen (dsp::Ring& left, dsp::Ring& right, const float* l, const float* r, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        left.push (finiteOr0 (l[i]));
        right.push (finiteOr0 (r[i]));
    }
}

/** Equal-power mix gains, recomputed only when the smoothed mix moved. */
struct Blend
{
    float last = -1.0f, dry = 1.0f, wet = 0.0f;
    void set (float mix) noexcept
    {
        if (mix == last)
            return;
        last = mix;
        dry = std::cos (dsp::kHalfPiF * mix);
        wet = std::sin (dsp::kHalfPiF * mix);
    }
};

/** The opening of every module. A mixed module glides its mix toward MIX while on and toward 0
    while off, and runs while on with some MIX or until the glide has faded out; the first chunk
    after that it stops, and the module clears what it must. A faded module (no MIX) glides an
    amount toward 1 or 0 the same way and rests at exactly 0 once faded. */
class Gate
{
public:
    enum class Step
    {
        idle,
        stopped,
        started,
        running
    };

    Step open (float onValue, float mixValue) noexcept
    {
        const bool on = isOn (onValue);
        target = on ? mixValue : 0.0f;
        if (! ((on && mixValue > 0.0f) || now > 1.0e-4f))
        {
            if (! running)
                return Step::idle;
            running = false;
            return Step::stopped;
        }
        const bool was = running;
        running = true;
        return was ? Step::running : Step::started;
    }

    static bool runs (Step s) noexcept { return s == Step::started || s == Step::running; }

    /** The faded opening: false while off and faded out. */
    bool openFade (float onValue) noexcept
    {
        const bool on = isOn (onValue);
        if (! (on || now >= 1.0e-4f))
        {
            now = 0.0f;
            return false;
        }
        target = on ? 1.0f : 0.0f;
        return true;
    }

    /** One sample's glide; returns the mix or amount. */
    float glide (float rate) noexcept
    {
        now += (target - now) * rate;
        return now;
    }

    /** One sample's glide of a mixed module; returns its gains. */
    const Blend& glideBlend (float rate) noexcept
    {
        blend.set (glide (rate));
        return blend;
    }

    /** Back to silence: the glide restarts from 0 (whether it was running stays as it is). */
    void settle() noexcept { now = 0.0f; }

    float level() const noexcept { return now; }
    bool isRunning() const noexcept { return running; }

private:
    float now = 0.0f, target = 0.0f;
    bool running = false;
    Blend blend;
};
} // namespace oruk::quarin::claustro
