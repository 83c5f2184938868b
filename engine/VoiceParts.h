#pragma once

// What the voice path shares between its parts: the parameter indices it reads, the per-call and
// per-control-tick values, the random and phase helpers, and the five LA LUZ models, each in a file
// of its own. Internal to the engine.
#include "engine/Engine.h"
#include "engine/VoiceShaping.h"
#include "engine/dsp/Math.h"
#include "engine/dsp/Xorshift.h"
#include "model/ParamIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace oruk::quarin::voice
{

using dsp::kPi;

constexpr float kRanks[8] = { 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 8.0f };
constexpr float kGlass[5] = { 1.0f, 2.32f, 4.25f, 6.63f, 9.38f };
constexpr float kGlassAmp[5] = { 1.0f, 0.38f, 0.2f, 0.1f, 0.05f };

/** One uniform draw in [0, 1) from a generator state kept as a plain word. */
inline float draw (uint32_t& x) noexcept
{
    dsp::Xorshift32 r { x };
    const float u = r.unit();
    x = r.state;
    return u;
}

/** One audio-rate noise step in [-1, 1). */
inline float noiseStep (uint32_t& x) noexcept
{
    dsp::Xorshift32 r { x };
    const float n = r.bipolar();
    x = r.state;
    return n;
}

inline float audible (float hz, double sr) noexcept
{
    return std::max (std::min (hz, (float) (0.45 * sr)), 10.0f);
}

inline float dampingOf (float q) noexcept { return q <= 0.05f ? 20.0f : 1.0f / q; }

inline int unisonCount (const Values& values) noexcept
{
    const float v = values[pid::voices];
    if (! (v >= 2.0f))
        return 1;
    return std::min ((int) v, 8);
}

inline float leftGain (float p) noexcept { return std::sqrt ((1.0f - p) * 0.5f); }
inline float rightGain (float p) noexcept { return std::sqrt ((1.0f + p) * 0.5f); }

inline double pitchOf (const Engine::Voice& v, const Values& values, float bend) noexcept
{
    return 440.0 * std::exp2 (((double) v.driftCents / 100.0 + (double) values[pid::octave] * 12.0 + (double) bend + (double) v.note - 69.0) / 12.0);
}

/** ÓRGANO's partial lanes: eight ranks for each of up to four slots. */
constexpr int kOrganLanes = 32;

/** CRISTAL's and HALO's oscillator lanes: 4 slots of 5 beating pairs, or 3 slots of 12 harmonics,
    rounded up to whole vectors of the widest unit. */
constexpr int kBankLanes = 48;

/** For m samples, steps and wraps the phases of the sounding lanes below `lanes` (whole vectors
    beyond it may be touched, never past kBankLanes) and writes each lane's table sine to
    rows[sample * kBankLanes + lane]. */
void stepSines (float* phase, const float* step, const float* on, int lanes, int m, float* rows) noexcept;

/** stepSines over the first `perSlot` partial phases of each of `slots` unison slots, laid out
    perSlot lanes apart; the phases are taken from the voice and put back. */
inline void runBank (Engine::Voice& v, int slots, int perSlot, const float* step, const float* on, int m,
                     float* rows) noexcept
{
    float phase[kBankLanes] {};
    for (int k = 0; k < slots; ++k)
        std::copy (v.unison[k].partialPhase, v.unison[k].partialPhase + perSlot, phase + perSlot * k);
    stepSines (phase, step, on, perSlot * slots, m, rows);
    for (int k = 0; k < slots; ++k)
        std::copy (phase + perSlot * k, phase + perSlot * (k + 1), v.unison[k].partialPhase);
}

/** LA VOZ's grains as lanes, for the length of a stretch: loaded from the voice before it and
    stored back after it. */
constexpr int kGrains = 8;
struct GrainLanes
{
    alignas (64) double position[kGrains];
    alignas (64) double step[kGrains];
    alignas (64) int32_t active[kGrains]; // 1 busy, 0 free
    alignas (64) int32_t age[kGrains];
    alignas (64) int32_t length[kGrains];
    alignas (64) float gainLeft[kGrains];
    alignas (64) float gainRight[kGrains];
    alignas (64) float shareLeft[kGrains]; // this sample's weighted reads
    alignas (64) float shareRight[kGrains];
    bool reverse[kGrains];

    void load (const Engine::Voice& v) noexcept;
    void store (Engine::Voice& v) const noexcept;
};

/** One sample of every grain: the busy ones' shares of both channels (0 for the others), then
    each busy grain steps on, its age grows and it ends at its length. */
void grainShares (GrainLanes& g, const float* s0, const float* s1, int len) noexcept;

/** What one renderVoice call takes from the parameter vector, once. */
struct Call
{
    double sr;
    float srF;
    bool luzOn, vozOn;
    Shaping shaping;
    float attack1, decay1, release1, filterAttack1, filterRelease1; // 1 - coefficient
    float sustain, velocityGain;
    int stealLength;
    int model, count;
    float W, F, S, B, M;

    // Model constants.
    float coroScale;
    int organN;
    float organLevel[8], organOctave, organScale, chiffDecay;
    int glassN;
    float glassBeat, glassScale;
    float bandWeight[8], alientoScale;
    int haloN;
    float haloGauss[12], haloScale;

    // LA VOZ.
    const Sample* sample;
    int len, channels;
    double srcRate;
    int mode;
    double st, en, span, step, scanStep;
    double xf;
    int grainLength;
    float densityFactor, smear, width, vozScale;
};

/** Values that change only at a control tick (or between calls): recomputed after every tick and at
    the start of every call, so each sample sees exactly what it would compute itself. */
struct Tick
{
    float f;
    float slotLeft[8], slotRight[8];
    float coroInc[8];
    float coroNow[8]; // coroInc times the slot's current period ratio
    int coroG[8];     // harmonics of that increment below 0.45 of the rate
    // ÓRGANO's partials as lanes, eight ranks per slot: step, 1 where sounding, 1 where its octave
    // is in band; and per slot the ranks sounding, in order.
    float organFs[kOrganLanes], organOn[kOrganLanes], organOct[kOrganLanes];
    int organList[4][8], organSounding[4];
    float glassIncA[4][5], glassIncB[4][5];
    bool glassOn[4][5];
    float glassStep[kBankLanes], glassLaneOn[kBankLanes]; // lane 10 k + 2 j (+ 1 for the upper beat)
    int glassList[4][5], glassSounding[4];
    int haloPartials[3];
    float haloStep[kBankLanes], haloLaneOn[kBankLanes]; // lane 12 k + h - 1
    float haloAmp[3][12], haloLeft[3][12], haloRight[3][12];
};

/** The increment and harmonic count of a CORO slot change only with a new period ratio or tick. */
inline void coroPeriod (Tick& t, int k, float periodRatio) noexcept
{
    const float inc = t.coroInc[k] * periodRatio;
    t.coroNow[k] = inc;
    t.coroG[k] = inc <= 0.00001f ? 45000 : std::max ((int) std::floor (0.45f / inc), 1);
}

/** Minus its floor when it is 1 or more; increments stay below 1, so the floor is almost always 1. */
inline float wrapPhase (float p) noexcept
{
    if (p < 1.0f)
        return p;
    return p < 2.0f ? p - 1.0f : p - std::floor (p);
}

/** A unison slot's place in the stereo field at this tick. */
inline void slotPan (Tick& t, const Call& c, const Engine::Voice& v, int k) noexcept
{
    const float p = std::clamp (v.unison[k].pan * c.W + v.driftPan, -1.0f, 1.0f);
    t.slotLeft[k] = leftGain (p);
    t.slotRight[k] = rightGain (p);
}

/** The longest stretch of samples between two control ticks, which the models render at once. */
constexpr int kSegment = 32;

// The models. Each has its control-tick part (the values its samples share until the next tick)
// and renders `m` samples into outL and outR; CORO steps its phases sample by sample first, since
// its random draws interleave with LA VOZ's (LuzCoro.h).
void coroTick (Tick& t, const Call& c, const Engine::Voice& v, float f) noexcept;
void organoTick (Tick& t, const Call& c, const Engine::Voice& v, float f) noexcept;
void organo (Engine::Voice& v, const Call& c, const Tick& t, const float* tab, int m, float* outL, float* outR) noexcept;
void cristalTick (Tick& t, const Call& c, const Engine::Voice& v, float f) noexcept;
void cristal (Engine::Voice& v, const Call& c, const Tick& t, const float* tab, int m, float* outL, float* outR) noexcept;
void aliento (Engine::Voice& v, const Call& c, int m, float* outL, float* outR) noexcept;
void haloTick (Tick& t, const Call& c, const Engine::Voice& v, float f) noexcept;
void halo (Engine::Voice& v, const Call& c, const Tick& t, const float* tab, int m, float* outL, float* outR) noexcept;

} // namespace oruk::quarin::voice
