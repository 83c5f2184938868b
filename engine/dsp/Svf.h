#pragma once

#include "engine/dsp/Math.h"

#include <cmath>

namespace oruk::quarin::dsp
{

/** A trapezoidal state-variable filter: coefficients set at control rate, ticked per sample. */
struct Svf
{
    float g = 0.1f; // tan (pi fc / sr)
    float k = 1.0f; // damping, 1/Q
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float s1 = 0.0f;
    float s2 = 0.0f;

    /** Sets the cutoff and damping; the integrator states are left as they are. */
    void set (float cutoff, float damping, double sampleRate) noexcept
    {
        setWarped ((float) std::tan (kPi * (double) cutoff / sampleRate), damping);
    }

    /** set() from the cutoff's tan (pi fc / sr), taken from a filter of the same cutoff. */
    void setWarped (float warped, float damping) noexcept
    {
        g = warped;
        k = damping;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = a1 * g;
        a3 = a2 * g;
    }

    /** One tick; returns nothing, leaves the band-pass and low-pass outputs in bp and lp. */
    void tick (float x, float& bp, float& lp) noexcept
    {
        const float t = x - s2;
        bp = a1 * s1 + a2 * t;
        lp = s2 + a2 * s1 + a3 * t;
        s1 = 2.0f * bp - s1;
        s2 = 2.0f * lp - s2;
    }

    float lowPass (float x) noexcept
    {
        float bp, lp;
        tick (x, bp, lp);
        return lp;
    }
    float bandPass (float x) noexcept
    {
        float bp, lp;
        tick (x, bp, lp);
        return bp;
    }
    /** Band-pass with unity gain at the centre. */
    float normBandPass (float x) noexcept
    {
        float bp, lp;
        tick (x, bp, lp);
        return k * bp;
    }
    float highPass (float x) noexcept
    {
        float bp, lp;
        tick (x, bp, lp);
        return x - k * bp - lp;
    }
    float notch (float x) noexcept
    {
        float bp, lp;
        tick (x, bp, lp);
        return x - k * bp;
    }

    void clear() noexcept { s1 = s2 = 0.0f; }
};

/** The coefficients and states of L such filters side by side, for SIMD lanes. */
template <int L>
struct SvfLanes
{
    alignas (64) float k[L];
    alignas (64) float a1[L];
    alignas (64) float a2[L];
    alignas (64) float a3[L];
    alignas (64) float s1[L];
    alignas (64) float s2[L];

    void take (int lane, const Svf& f) noexcept
    {
        k[lane] = f.k;
        a1[lane] = f.a1;
        a2[lane] = f.a2;
        a3[lane] = f.a3;
        s1[lane] = f.s1;
        s2[lane] = f.s2;
    }

    /** The lane's states back into the filter (its coefficients stand). */
    void giveStates (int lane, Svf& f) const noexcept
    {
        f.s1 = s1[lane];
        f.s2 = s2[lane];
    }
};

/** The same filter in its high-pass-first form with Butterworth damping (the reverb's input and
    output shaping): coefficients from a cutoff, state apart so several filters share them. */
struct ButterworthSvf
{
    struct State
    {
        float s1 = 0.0f, s2 = 0.0f;
    };

    float g, gk, den;

    ButterworthSvf (double cutoff, double rate) noexcept
    {
        constexpr float k = 1.41421356f;
        g = std::tan ((float) (kPi * cutoff / rate));
        gk = g + k;
        den = 1.0f + g * gk;
    }

    /** One tick; leaves the high-pass and low-pass outputs in hp and lp. */
    void tick (State& s, float x, float& hp, float& lp) const noexcept
    {
        hp = (x - gk * s.s1 - s.s2) / den;
        const float bp = g * hp + s.s1;
        lp = g * bp + s.s2;
        s.s1 = bp + g * hp;
        s.s2 = lp + g * bp;
    }

    float high (State& s, float x) const noexcept
    {
        float hp, lp;
        tick (s, x, hp, lp);
        return hp;
    }
    float low (State& s, float x) const noexcept
    {
        float hp, lp;
        tick (s, x, hp, lp);
        return lp;
    }
};

} // namespace oruk::quarin::dsp
