/*
 * Renders one voice sample by sample and adds it to a left and a right buffer. The caller owns the
 * voice; the struct holds what voices share, such as the random state, the bend, the levels and
 * the sound file. A voice must go through startVoice before renderVoice, because that is where its
 * phases are drawn and its filters first tuned. renderVoice then calls controlUpdate at intervals
 * of 32 samples, steps the envelope, sums luz and voz, filters the sum and applies the gain.
 * Random draws come from one sequence, so adding, removing or reordering a draw changes what
 * follows it.
 */
#pragma once

// A plain, uncached second rendering of one voice, written straight from the voice's rules, to hold
// the engine's optimised voice path against: the same seeds must give the same random sequence and
// the same samples.
#include "engine/Engine.h"
#include "model/ParamIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace reviewref
{

using oruk::quarin::Engine;
using oruk::quarin::Svf;
using oruk::quarin::Values;
namespace pid = oruk::quarin::pid;

struct Ref
{
    // Set this before startVoice: filter coefficients, envelope rates and phase steps are all
    // derived from it.
    double sr = 48000.0;
    // State behind u(). It must not be zero, because the shifts and xors in xs map zero to zero.
    uint32_t rng = 0x9E3779B9u;
    float bend = 0.0f;
    // renderVoice reads these as fixed for a whole call. At 0.0001 or less that half is not run,
    // so its phases, grains and random draws stand still too.
    float luzLevelNow = 0.8f, vozLevelNow = 0.8f;
    // Borrowed, not owned, and may be null; renderVoice checks it before calling voz.
    const oruk::quarin::Sample* sample = nullptr;
    // Only read here, to stamp a starting voice's age; the caller has to move it on.
    int64_t sampleClock = 0;

    // One cycle in 4096 steps plus a closing entry, so that sine can read entry i + 1 without
    // wrapping the index.
    std::array<float, 4097> tab {};

    Ref()
    {
        for (int i = 0; i <= 4096; ++i)
            tab[(size_t) i] = (float) std::sin (2.0 * 3.14159265358979323846 * (double) i / 4096.0);
    }

    static void xs (uint32_t& x)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and cannot
    // round up to 1.
    float u()
    {
        xs (rng);
        return (float) (rng >> 8) * (1.0f / 16777216.0f);
    }
    // Works on the state passed in, with a result in [-1, 1). Callers pass the voice's own noise
    // state, so audio noise does not disturb the sequence behind u().
    static float noiseOf (uint32_t& x)
    {
        xs (x);
        return (float) (x >> 8) * (1.0f / 8388608.0f) - 1.0f;
    }

    // Takes turns, not radians: sine (0.25) reads entry 1024 and gives 1. Negative input wraps
    // through floor, so -0.25 reads as 0.75.
    float sine (float x) const
    {
        const float f = (x - std::floor (x)) * 4096.0f;
        int i = (int) f;
        // For a tiny negative x the subtraction can round to exactly 1, making f 4096; the cap
        // then reads the last pair with a fraction of 1.
        i = std::min (i, 4095);
        return tab[(size_t) i] + (tab[(size_t) i + 1] - tab[(size_t) i]) * (f - (float) i);
    }

    // Keeps a cutoff between 10 Hz and 0.45 of the sample rate (21600 Hz at 48000), since the
    // tangent in set blows up at half the sample rate.
    float audible (float hz) const { return std::max (std::min (hz, (float) (0.45 * sr)), 10.0f); }
    // Damping is the inverse of Q. The limit joins smoothly, as 1 / 0.05 is 20, and keeps a Q of
    // zero from dividing by zero.
    static float kOf (float q) { return q <= 0.05f ? 20.0f : 1.0f / q; }

    // Writes coefficients only and leaves the memories s1 and s2 alone, so a sounding filter can
    // be retuned without losing its state.
    void set (Svf& s, float fc, float k) const
    {
        s.g = (float) std::tan (3.14159265358979323846 * (double) fc / sr);
        s.k = k;
        s.a1 = 1.0f / (1.0f + s.g * (s.g + s.k));
        s.a2 = s.a1 * s.g;
        s.a3 = s.a2 * s.g;
    }
    // One step of a trapezoidal state variable filter. Both outputs must be worked out from the
    // old s1 and s2 before either is overwritten. Each call moves the filter on by one sample, so
    // lp, nbp, hp and notch must not be called on the same filter twice for one sample.
    static void tick (Svf& s, float x, float& bp, float& lp)
    {
        const float t = x - s.s2;
        bp = s.a1 * s.s1 + s.a2 * t;
        lp = s.s2 + s.a2 * s.s1 + s.a3 * t;
        s.s1 = 2.0f * bp - s.s1;
        s.s2 = 2.0f * lp - s.s2;
    }
    static float lp (Svf& s, float x)
    {
        float b, l;
        tick (s, x, b, l);
        return l;
    }
    // Multiplying by k brings the peak at the centre frequency to 1 whatever the Q, so narrow
    // bands do not get louder there.
    static float nbp (Svf& s, float x)
    {
        float b, l;
        tick (s, x, b, l);
        return s.k * b;
    }
    // The input equals high-pass plus k times band-pass plus low-pass, so the high-pass is what
    // remains after taking the other two away.
    static float hp (Svf& s, float x)
    {
        float b, l;
        tick (s, x, b, l);
        return x - s.k * b - l;
    }
    static float notch (Svf& s, float x)
    {
        float b, l;
        tick (s, x, b, l);
        return x - s.k * b;
    }

    // Drops the fraction and limits the result to 1 to 8, the number of slots the loops below use:
    // 2.9 gives 2, while 0 or a negative value gives 1.
    static int countOf (const Values& v)
    {
        int c = (int) std::trunc (v[pid::voices]);
        c = std::min (c, 8);
        return c < 2 ? 1 : c;
    }

    // Adds everything up in semitones relative to note 69 at 440 Hz, with drift in hundredths.
    // Note 57 with octave 1 and no bend or drift also gives 440.
    float pitch (const Engine::Voice& v, const Values& values) const
    {
        return (float) (440.0 * std::pow (2.0, ((double) v.driftCents / 100.0 + (double) values[pid::octave] * 12.0 + (double) bend + (double) v.note - 69.0) / 12.0));
    }

    // Resets the voice and draws its random start values. Note and velocity come by value because
    // renderVoice passes the voice's own pending fields, which the reset wipes.
    void startVoice (Engine::Voice& voice, const Values& values, int note, float velocity)
    {
        // The noise state has to be saved before the reset, as the new seed is built from it.
        const uint32_t kept = voice.noise;
        voice = Engine::Voice {};
        voice.active = true;
        voice.note = note;
        voice.velocity = velocity;
        voice.keyDown = true;
        voice.age = sampleClock;
        // Unsigned arithmetic wraps modulo 2^32. Mixing in the old state makes a repeated note
        // start with different noise.
        voice.noise = kept * 2654435761u + (uint32_t) note * 40503u + 1u;
        const int count = countOf (values);
        // Fills all eight slots even when fewer sound, so the number of draws depends only on
        // whether there are at least two voices. It also gives the spare slots valid phases if the
        // voice count is raised during a note.
        for (int k = 0; k < 8; ++k)
        {
            auto& s = voice.unison[k];
            const float u1 = u();
            // Spreads the sounding slots evenly from -1 to 1: with three, k = 0, 1, 2 gives -1, 0,
            // 1. Spare slots go beyond 1.
            const float q = count >= 2 ? (float) k / (float) (count - 1) * 2.0f - 1.0f : 0.0f;
            s.spreadPos = q * (0.55f + 0.45f * u1);
            if (count >= 2)
            {
                const float u2 = u();
                // Even slots go right and odd ones left. The 0.3 below keeps a slot with q = 0 off
                // the centre, at 0.21 or more.
                const float sg = k % 2 == 0 ? 1.0f : -1.0f;
                s.pan = std::clamp (sg * (std::abs (q) * 0.7f + 0.3f) * (0.7f + 0.3f * u2), -1.0f, 1.0f);
            }
            else
                s.pan = 0.0f;
            s.phase = u();
            // Value and target start out equal, so there is no glide until a new target is drawn.
            s.motionCents = s.motionCentsTarget = (2.0f * u() - 1.0f) * 3.0f;
            for (int j = 0; j < 12; ++j)
            {
                // Declarators in one declaration are evaluated from left to right, so the order of
                // these draws is fixed; as arguments of one call it would not be.
                const float a = u(), b = u(), c = u();
                s.partialPhase[j] = a;
                s.partialOffset[j] = 2.0f * b - 1.0f;
                s.partialGain[j] = s.partialGainTarget[j] = 0.6f + 0.4f * c;
            }
        }
        voice.driftCents = voice.driftCentsTarget = (2.0f * u() - 1.0f) * 4.0f * values[pid::drift];
        voice.chiff = 1.0f;
        voice.driftPan = voice.driftPanTarget = (2.0f * u() - 1.0f) * 0.3f * values[pid::drift];
        if (sample != nullptr)
        {
            const double len = sample->audio.getNumSamples();
            // Stays on the last sample at most: 1000 samples with start at 1 gives 999. The inner
            // maximum keeps the upper bound at 0 for an empty sound.
            voice.playPosition = std::clamp (len * (double) values[pid::start], 0.0, std::max (len, 1.0) - 1.0);
        }
        // Has to follow the draws above, because it reads the drift, motion and note to tune the
        // filters for the first sample and may draw numbers itself.
        controlUpdate (voice, values);
        voice.controlCountdown = 32;
    }

    // Moves the slow random motion on by 32 samples, then retunes the filters from the result. An
    // expired drift timer costs four draws and an expired slot timer fourteen, so the timers help
    // decide the random sequence.
    void controlUpdate (Engine::Voice& v, const Values& values)
    {
        // Seconds covered by one update, about 0.67 ms at 48000. The 32 must match the value put
        // in controlCountdown, or timers and glides run at the wrong speed.
        const float P = (float) (32.0 / sr);
        const int count = countOf (values);
        const float drift = values[pid::drift], motion = values[pid::motion];
        v.driftTimer -= P;
        if (v.driftTimer <= 0.0f)
        {
            const float u1 = u(), u2 = u(), u3 = u(), u4 = u();
            // The next drift target is picked after 1.5 to 5 seconds.
            v.driftTimer = 1.5f + 3.5f * u1;
            v.driftCentsTarget = (2.0f * u2 - 1.0f) * 9.0f * drift;
            v.driftGainTarget = 1.0f + (2.0f * u3 - 1.0f) * 0.22f * drift;
            v.driftPanTarget = (2.0f * u4 - 1.0f) * 0.45f * drift;
        }
        // Share of the distance left after one update for a glide with a 1.8 second time constant;
        // deriving it from P keeps the speed the same at any sample rate.
        const float c1 = std::exp (-P / 1.8f);
        v.driftCents += (v.driftCentsTarget - v.driftCents) * (1.0f - c1);
        v.driftGain += (v.driftGainTarget - v.driftGain) * (1.0f - c1);
        v.driftPan += (v.driftPanTarget - v.driftPan) * (1.0f - c1);
        const float c2 = std::exp (-P / 1.1f);
        // Only sounding slots move and draw, so the voice count also affects the random sequence.
        for (int k = 0; k < count; ++k)
        {
            auto& s = v.unison[k];
            s.motionTimer -= P;
            if (s.motionTimer <= 0.0f)
            {
                s.motionTimer = 0.7f + 2.6f * u();
                s.motionCentsTarget = (2.0f * u() - 1.0f) * 7.0f * motion;
                // With motion at 0 the targets are 1; at full motion they fall anywhere from just
                // above 0 up to 1.
                for (int j = 0; j < 12; ++j)
                    s.partialGainTarget[j] = std::clamp (1.0f - u() * motion, 0.0f, 1.0f);
            }
            s.motionCents += (s.motionCentsTarget - s.motionCents) * (1.0f - c2);
            for (int j = 0; j < 12; ++j)
                s.partialGain[j] += (s.partialGainTarget[j] - s.partialGain[j]) * (1.0f - c2) * 0.5f;
        }
        // Read after the drift has moved, so the filters follow this update's pitch.
        const float f = pitch (v, values);
        const float F = std::clamp (values[pid::form], 0.0f, 1.0f);
        const float top = (float) (0.45 * sr);
        // clang-format off
        static const float kBassF[5][5] = { { 350, 600, 2400, 2675, 2950 }, { 400, 750, 2400, 2600, 2900 },
                                            { 600, 1040, 2250, 2450, 2750 }, { 400, 1620, 2400, 2800, 3100 },
                                            { 250, 1750, 2600, 3050, 3340 } };
        static const float kBassB[5][5] = { { 40, 80, 100, 120, 120 }, { 40, 80, 100, 120, 120 },
                                            { 60, 70, 110, 120, 130 }, { 40, 80, 100, 120, 120 },
                                            { 60, 90, 100, 120, 120 } };
        static const float kSopF[5][5] = { { 325, 700, 2700, 3800, 4950 }, { 450, 800, 2830, 3800, 4950 },
                                           { 800, 1150, 2900, 3900, 4950 }, { 350, 2000, 2800, 3600, 4950 },
                                           { 270, 2140, 2950, 3900, 4950 } };
        static const float kSopB[5][5] = { { 50, 60, 170, 180, 200 }, { 70, 80, 100, 130, 135 },
                                           { 80, 90, 120, 130, 140 }, { 60, 100, 120, 150, 200 },
                                           { 60, 90, 100, 120, 120 } };
        // clang-format on
        static const float kVowelDb[5] = { 7, 0, -3, 8, 6 };
        // The breath filters are shared between models and tuned differently for each, so luz must
        // be running the model chosen here for them to fit.
        switch ((int) std::trunc (values[pid::model]))
        {
            case 0:
            {
                // Coefficient of a one-pole low-pass at the note's pitch, but not below 120 Hz;
                // there, at 48000, it is about 0.0156.
                v.sourceCoef = (float) (1.0 - std::exp (-2.0 * 3.14159265358979323846 * (double) std::max (f, 120.0f) / sr));
                set (v.breathLeft, std::min (top, 3500.0f), 1.0f / 0.7f);
                set (v.breathRight, std::min (top, 3600.0f), 1.0f / 0.7f);
                const float vv = 4.0f * F;
                // The cap at 3 leaves a row a + 1 to blend with: form 1 gives vv = 4, a = 3 and X
                // = 1, which is exactly the last row.
                const int a = std::min ((int) std::trunc (vv), 3);
                const float X = vv - (float) a;
                // With form 0.625, vv is 2.5, a is 2 and X is 0.5, so the level is halfway from -3
                // to 8, or 2.5 dB, a gain of about 1.33.
                const float dB = kVowelDb[a] + X * (kVowelDb[a + 1] - kVowelDb[a]);
                v.vowelGain = dB <= -100.0f ? 0.0f : std::pow (10.0f, dB / 20.0f);
                // Blends from the bass tables at note 48 to the soprano tables at note 72; note 60
                // with octave 0 is halfway.
                const float W = std::clamp (((float) v.note + 12.0f * std::trunc (values[pid::octave]) - 48.0f) / 24.0f, 0.0f, 1.0f);
                const float d = 1.0f + 0.004f * v.driftCents;
                for (int j = 0; j < 5; ++j)
                {
                    // Frequencies are blended by their logarithms, so the halfway point is even in
                    // pitch: 350 and 400 give about 374. Bandwidths are blended linearly.
                    const float fb = std::exp ((1.0f - X) * std::log (kBassF[a][j]) + X * std::log (kBassF[a + 1][j]));
                    const float bb = (1.0f - X) * kBassB[a][j] + X * kBassB[a + 1][j];
                    const float fs = std::exp ((1.0f - X) * std::log (kSopF[a][j]) + X * std::log (kSopF[a + 1][j]));
                    const float bs = (1.0f - X) * kSopB[a][j] + X * kSopB[a + 1][j];
                    const float Fj = std::exp ((1.0f - W) * std::log (fb) + W * std::log (fs));
                    const float Bj = (1.0f - W) * bb + W * bs;
                    // Q is centre over bandwidth: 600 Hz with a width of 60 gives a Q of 10 and a
                    // damping of 0.1.
                    const float kj = kOf (Fj / std::max (Bj, 30.0f));
                    set (v.formantLeft[j], audible (Fj * d), kj);
                    // The right side sits 1.2 percent higher, which sets the two channels apart.
                    set (v.formantRight[j], audible (Fj * d * 1.012f), kj);
                }
                break;
            }
            case 1:
                set (v.breathLeft, audible (std::min (3.0f * f, top)), 1.0f / 3.0f);
                set (v.breathRight, audible (std::min (3.0f * f * 1.01f, top)), 1.0f / 3.0f);
                break;
            case 2:
                set (v.breathLeft, audible (f), 1.0f / 18.0f);
                set (v.breathRight, audible (1.003f * f), 1.0f / 18.0f);
                break;
            case 3:
            {
                // Q runs from 2.5 at form 0 to 162.5 at form 1. luz repeats this expression to set
                // its level, so the two must change together.
                const float q = 160.0f * F * F + 2.5f;
                const float k = 1.0f / q;
                for (int j = 1; j <= 8; ++j)
                {
                    // Band j sits on harmonic j and borrows the motion of slot j - 1: 5 cents at
                    // full motion shifts it by 2 percent.
                    const float X = std::min ((float) j * f * (1.0f + 0.004f * motion * v.unison[j - 1].motionCents), top);
                    set (v.bandLeft[j - 1], audible (X), k);
                    set (v.bandRight[j - 1], audible (X * (1.0f + 0.0015f * (float) j)), k);
                }
                set (v.breathLeft, std::min (top, 2500.0f), 2.0f);
                set (v.breathRight, std::min (top, 2700.0f), 2.0f);
                break;
            }
            default: break;
        }
        const float T = values[pid::tint];
        set (v.glassLeft[0], audible (T), 1.0f / 4.5f);
        set (v.glassLeft[1], audible (1.68f * T), 1.0f / 4.5f);
        set (v.glassLeft[2], audible (2.73f * T), 1.0f / 4.5f);
        set (v.glassRight[0], audible (1.02f * T), 1.0f / 4.5f);
        set (v.glassRight[1], audible (1.68f * T * 1.02f), 1.0f / 4.5f);
        set (v.glassRight[2], audible (2.73f * T * 1.02f), 1.0f / 4.5f);
        // The cutoff opens with the envelope. A light of 8000 with bloom 1 starts three octaves
        // down at 1000 when the envelope is 0; the floor is 120 Hz.
        const float L = audible (std::max (values[pid::light] * std::exp2 (-3.0f * values[pid::bloom] * (1.0f - v.envLevel)), 120.0f));
        set (v.lightLeft, L, 1.0f / 0.62f);
        set (v.lightRight, L, 1.0f / 0.62f);
        set (v.lowCutLeft, audible (values[pid::lowCut]), 1.0f / 0.6f);
        set (v.lowCutRight, audible (values[pid::lowCut]), 1.0f / 0.6f);
        if (values[pid::celosiaOn] >= 0.5f)
        {
            // The envelope moves the cutoff by up to six octaves and the key by one octave per
            // twelve notes from note 60. A cutoff of 1000 with env 0.5, filterEnv 1 and key 0
            // gives 8000.
            const float fc = std::clamp (values[pid::celosiaCutoff] * std::exp2 (values[pid::celosiaEnv] * 6.0f * v.filterEnv + ((float) v.note - 60.0f) * values[pid::celosiaKey] / 12.0f),
                                         20.0f, top);
            const float r = std::clamp (values[pid::celosiaRes], 0.0f, 1.0f);
            const int t = std::min ((int) std::trunc (values[pid::celosiaType]), 4);
            const float q1 = r * r * (t <= 0 ? 11.0f : 16.0f) + 0.5f;
            // Type 0 runs two stages in series, so the second stays broad, with a Q of 0.54 to
            // 0.84, and only the first carries the resonance.
            const float q2 = t <= 0 ? 0.54f + 0.3f * r : q1;
            // The arrays decay to pointers, so set changes the voice's own filters and not copies.
            for (auto* st : { v.celosiaLeft, v.celosiaRight })
            {
                set (st[0], fc, kOf (q1));
                set (st[1], fc, kOf (q2));
            }
        }
    }

    // ---- LA LUZ, one sample
    void luz (Engine::Voice& v, const Values& values, float& oL, float& oR)
    {
        const float f = pitch (v, values);
        const int count = countOf (values);
        const float W = values[pid::width], F = std::clamp (values[pid::form], 0.0f, 1.0f), S = values[pid::spread],
                    B = values[pid::breath], M = values[pid::motion];
        const float srF = (float) sr;
        // The clamp keeps the square roots used for panning from getting a negative argument when
        // drift is added to a wide pan.
        auto panOf = [&] (const Engine::UnisonSlot& s) { return std::clamp (s.pan * W + v.driftPan, -1.0f, 1.0f); };
        const int model = (int) std::trunc (values[pid::model]);
        oL = oR = 0.0f;
        if (model == 0)
        {
            float tL = 0, tR = 0, bL = 0, bR = 0;
            for (int k = 0; k < count; ++k)
            {
                auto& s = v.unison[k];
                // Cycles per sample. Offsets are in cents, and periodRatio is the small pitch
                // error drawn for the current cycle.
                const float inc = std::exp2 ((s.spreadPos * S + s.motionCents) / 1200.0f) * f / srF * s.periodRatio;
                s.phase += inc;
                // Each new cycle draws a pitch error within 0.25 percent and a level error within
                // 5 percent. These use the shared sequence, so the order in which slots wrap
                // matters.
                if (s.phase >= 1.0f)
                {
                    s.phase -= 1.0f;
                    if (s.phase >= 1.0f) s.phase -= std::floor (s.phase);
                    const float r1 = 2.0f * u() - 1.0f, r2 = 2.0f * u() - 1.0f;
                    s.periodRatio = 1.0f + 0.0025f * r1;
                    s.periodGain = 1.0f + 0.05f * r2;
                }
                // Number of harmonics that fit below 0.45 of the sample rate: an inc of 0.01
                // allows 45. The fixed ratio avoids dividing by a vanishing inc.
                const float ratio = inc <= 0.00001f ? 45000.0f : 0.45f / inc;
                const int G = std::max ((int) std::floor (ratio), 1);
                const float d = sine (s.phase / 2.0f);
                // The quotient of the two sines equals 1 plus twice the sum of G cosines, so a
                // band-limited pulse costs two table reads. Where the divisor nears zero, its
                // limit 2G + 1 is used.
                const float D = std::abs (d) < 0.0001f ? (float) (2 * G + 1) : sine ((float) (2 * G + 1) * s.phase / 2.0f) / d;
                const float pulse = (D - 1.0f) * 0.5f * s.periodGain;
                const float n = noiseOf (v.noise);
                // Noise is stronger during the first 60 percent of the cycle, so the breath pulses
                // with the pitch.
                const float breath = n * (s.phase < 0.6f ? 1.0f : 0.25f) * B * 6.0f;
                const float tone = pulse + breath;
                const float p = panOf (s);
                // The squares of the two gains add up to 1, so power stays constant across the
                // pan.
                const float gl = std::sqrt ((1.0f - p) / 2.0f), gr = std::sqrt ((1.0f + p) / 2.0f);
                tL += tone * gl;
                tR += tone * gr;
                bL += breath * gl;
                bR += breath * gr;
            }
            float out[2];
            const float tone[2] = { tL, tR }, br[2] = { bL, bR };
            for (int c = 0; c < 2; ++c)
            {
                // The pulse is softened first and then passes the five formant filters in series,
                // each feeding the next.
                v.sourceLp[c] += v.sourceCoef * (tone[c] - v.sourceLp[c]);
                float y = v.sourceLp[c];
                for (int j = 0; j < 5; ++j)
                    y = lp (c == 0 ? v.formantLeft[j] : v.formantRight[j], y);
                // The breath is heard twice: inside the tone through the formants, and here
                // high-passed past them.
                const float air = hp (c == 0 ? v.breathLeft : v.breathRight, br[c]);
                out[c] = 0.07f / std::sqrt ((float) count) * (v.vowelGain * y + 0.05f * air);
            }
            oL = out[0];
            oR = out[1];
        }
        else if (model == 1)
        {
            // clang-format off
            static const float kStops[4][8] = { { 0, 1, 0, 0, 0, 0, 0, 0 }, { 0.35f, 1, 0.55f, 0, 0.25f, 0, 0, 0 },
                                                { 0.5f, 1, 0.75f, 0.45f, 0.55f, 0.25f, 0.2f, 0.15f },
                                                { 0.6f, 1, 0.85f, 0.65f, 0.75f, 0.5f, 0.45f, 0.45f } };
            // clang-format on
            static const float kRanks[8] = { 0.5f, 1, 2, 3, 4, 5, 6, 8 };
            const int N = std::min (count, 4);
            const float vv = 3.0f * F;
            // The cap keeps row i + 1 inside the table. Form 0.5 gives i = 1 and X = 0.5, so the
            // first rank sounds at 0.425.
            const int i = std::min ((int) std::trunc (vv), 2);
            const float X = vv - (float) i;
            const float o = 0.22f * F + 0.08f;
            float aL = 0, aR = 0;
            for (int k = 0; k < N; ++k)
            {
                auto& s = v.unison[k];
                const float inc = std::exp2 ((s.spreadPos * S * 0.35f + s.motionCents * 0.3f) / 1200.0f) * f / srF;
                float sum = 0;
                for (int r = 0; r < 8; ++r)
                {
                    const float level = kStops[i][r] * (1.0f - X) + kStops[i + 1][r] * X;
                    // A silent rank keeps its phase where it is and resumes from there when it is
                    // blended back in.
                    if (! (level > 0.001f)) continue;
                    const float fs = kRanks[r] * inc * (1.0f + 0.0009f * s.partialOffset[r]);
                    if (fs >= 0.45f) continue;
                    s.partialPhase[r] += fs;
                    if (s.partialPhase[r] >= 1.0f) s.partialPhase[r] -= std::floor (s.partialPhase[r]);
                    float pipe = sine (s.partialPhase[r]);
                    // The added octave is left out when it would pass the limit, even though the
                    // rank itself still fits.
                    if (2.0f * fs < 0.45f) pipe += o * sine (2.0f * s.partialPhase[r]);
                    sum += level * pipe;
                }
                const float p = panOf (s);
                aL += sum * std::sqrt ((1.0f - p) / 2.0f);
                aR += sum * std::sqrt ((1.0f + p) / 2.0f);
            }
            // Falls from the 1 set in startVoice with a 50 ms time constant, so the extra noise is
            // strongest at the onset.
            v.chiff *= (float) std::exp (-(1.0 / sr) / 0.05);
            const float c = 0.06f * B + (B + 0.3f) * 0.5f * v.chiff;
            const float nL = noiseOf (v.noise), nR = noiseOf (v.noise);
            const float bpL = nbp (v.breathLeft, nL), bpR = nbp (v.breathRight, nR);
            oL = 0.22f / std::sqrt ((float) N) * (aL + c * bpL);
            oR = 0.22f / std::sqrt ((float) N) * (aR + c * bpR);
        }
        else if (model == 2)
        {
            static const float kGlass[5] = { 1, 2.32f, 4.25f, 6.63f, 9.38f };
            static const float kGlassAmp[5] = { 1, 0.38f, 0.2f, 0.1f, 0.05f };
            const int N = std::min (count, 4);
            const float m = 0.25f + 2.2f * M;
            float aL = 0, aR = 0;
            for (int k = 0; k < N; ++k)
            {
                auto& s = v.unison[k];
                const float fHz = std::exp2 ((s.spreadPos * S + s.motionCents * 0.4f) / 1200.0f) * f;
                float sum = 0;
                for (int j = 0; j < 5; ++j)
                {
                    // Form slides each partial from a whole-number ratio to its glass ratio: the
                    // second at form 0.5 is halfway between 2 and 2.32, or 2.16.
                    const float ratio = kGlass[j] * F + (float) (j + 1) * (1.0f - F);
                    const float fm = ratio * fHz;
                    if (fm >= (float) (0.45 * sr)) continue;
                    // Two sines this far below and above fm beat against each other. With offset 0
                    // and motion 0 they are 0.15 Hz apart.
                    const float beat = (0.6f + 0.4f * s.partialOffset[j]) * m * 0.5f;
                    // Each partial uses two neighbouring phases, so five partials take the first
                    // ten of the twelve.
                    float& a = s.partialPhase[2 * j];
                    float& b = s.partialPhase[2 * j + 1];
                    a += (fm - beat) / srF;
                    if (a >= 1.0f) a -= std::floor (a);
                    b += (fm + beat) / srF;
                    if (b >= 1.0f) b -= std::floor (b);
                    sum += kGlassAmp[j] * 0.5f * (sine (a) + sine (b));
                }
                const float p = panOf (s);
                aL += sum * std::sqrt ((1.0f - p) / 2.0f);
                aR += sum * std::sqrt ((1.0f + p) / 2.0f);
            }
            const float nL = noiseOf (v.noise), nR = noiseOf (v.noise);
            const float bpL = nbp (v.breathLeft, nL), bpR = nbp (v.breathRight, nR);
            oL = 0.3f / std::sqrt ((float) N) * (aL + 0.6f * B * bpL);
            oR = 0.3f / std::sqrt ((float) N) * (aR + 0.6f * B * bpR);
        }
        else if (model == 3)
        {
            // A narrower band lets less noise power through, so the level rises with the square
            // root of the Q.
            const float E = 0.32f * std::sqrt (160.0f * F * F + 2.5f);
            // One noise value per side feeds all its bands, and a second pair below feeds the
            // breath. Drawing order decides which value goes where.
            const float nL = noiseOf (v.noise), nR = noiseOf (v.noise);
            float aL = 0, aR = 0;
            for (int b = 1; b <= count; ++b)
            {
                aL += (E / std::pow ((float) b, 0.55f)) * nbp (v.bandLeft[b - 1], nL);
                aR += (E / std::pow ((float) b, 0.55f)) * nbp (v.bandRight[b - 1], nR);
            }
            const float mL = noiseOf (v.noise), mR = noiseOf (v.noise);
            const float lL = lp (v.breathLeft, mL), lR = lp (v.breathRight, mR);
            oL = 3.2f / std::sqrt ((float) count) * (aL + 0.35f * B * lL);
            oR = 3.2f / std::sqrt ((float) count) * (aR + 0.35f * B * lR);
            // Slots are not panned in this model, so width is applied by pulling both sides
            // towards their mean; 0 gives mono.
            if (W < 1.0f)
            {
                const float mid = (oL + oR) / 2.0f;
                oL = mid + W * (oL - mid);
                oR = mid + W * (oR - mid);
            }
        }
        else
        {
            const int n = std::min (count, 3);
            // Position of the loudest harmonic in octaves above the fundamental: form 0.625 gives
            // 2, which peaks at the fourth harmonic.
            const float centre = 3.2f * F;
            float aL = 0, aR = 0;
            for (int k = 0; k < n; ++k)
            {
                auto& s = v.unison[k];
                const float inc = std::exp2 ((s.spreadPos * S + s.motionCents) / 1200.0f) * f / srF;
                for (int h = 1; h <= 12; ++h)
                {
                    const float fh = (float) h * inc;
                    // Higher harmonics lie higher still, so the loop can end here; their phases
                    // stay where they are.
                    if (fh >= 0.45f) break;
                    const float lg = std::log2 ((float) h) - centre;
                    const float a = std::exp (-(lg * lg) / 1.3f) * s.partialGain[h - 1] / (1.0f + 0.15f * (float) (h - 1));
                    float& ph = s.partialPhase[h - 1];
                    ph += fh;
                    if (ph >= 1.0f) ph -= std::floor (ph);
                    const float x = a * sine (ph);
                    // Odd harmonics lean right and even ones left, which widens a single slot too.
                    const float p = std::clamp ((s.pan + ((h & 1) ? 0.5f : -0.5f)) * W + v.driftPan, -1.0f, 1.0f);
                    aL += x * std::sqrt ((1.0f - p) / 2.0f);
                    aR += x * std::sqrt ((1.0f + p) / 2.0f);
                }
            }
            oL = 0.28f / std::sqrt ((float) n) * aL;
            oR = 0.28f / std::sqrt ((float) n) * aR;
        }
    }

    // ---- LA VOZ, one sample
    float readCh (int ch, double x) const
    {
        const int len = sample->audio.getNumSamples();
        // Outside the sound the result is silence, so callers may pass positions before the start
        // or past the end.
        if (len < 4 || x < 0.0 || x > (double) (len - 1)) return 0.0f;
        // A mono sound serves both sides, since channel 1 falls back to channel 0.
        const float* s = sample->audio.getReadPointer (std::min (ch, sample->audio.getNumChannels() - 1));
        const int i = (int) std::trunc (x);
        const float t = (float) (x - (double) i);
        // Neighbours beyond either end repeat the edge sample. The cubic below passes through y0
        // at t = 0 and y1 at t = 1.
        const float ym1 = s[std::max (i - 1, 0)], y0 = s[i], y1 = s[std::min (i + 1, len - 1)], y2 = s[std::min (i + 2, len - 1)];
        return ((((y2 - ym1) * 0.5f + (y0 - y1) * 1.5f) * t + (ym1 + 2.0f * y1 - 2.5f * y0 - 0.5f * y2)) * t
                + (y1 - ym1) * 0.5f)
                   * t
               + y0;
    }

    // Mode 0 plays the region as a loop; the other modes scatter grains over it. It needs a sample
    // that is present and longer than a few frames, which renderVoice checks.
    void voz (Engine::Voice& v, const Values& values, float& oL, float& oR)
    {
        const double len = sample->audio.getNumSamples();
        const double srcRate = sample->rate;
        const double st = std::clamp ((double) values[pid::start] * len, 0.0, len - 2.0);
        const double e = st + (double) values[pid::length] * len;
        // The region is at least 32 samples long, so span can be divided by; any part past the end
        // reads as silence.
        const double en = e < st + 32.0 ? st + 32.0 : std::min (len, e);
        const double span = en - st;
        const double ratio = std::pow (2.0, ((double) v.note - (double) values[pid::root] + (double) values[pid::vozTune] + (double) bend) / 12.0);
        // Source samples per output sample: a 44100 sound at its root note, played at 48000, steps
        // by 0.91875.
        const double step = ratio * srcRate / sr;
        const int mode = (int) std::trunc (values[pid::vozMode]);
        if (mode == 0)
        {
            // Brings the position back when start or length has moved the region away from it.
            if (v.playPosition < st || v.playPosition >= en) v.playPosition = st;
            float l = readCh (0, v.playPosition), r = readCh (1, v.playPosition);
            const double xf = (double) values[pid::xfade] * span;
            // Chooses the side that supplies the crossfade: the sound before the region if it
            // covers the whole fade or is at least as long as the sound after it, otherwise the
            // sound after it. The fade is then cut to the room found there.
            const bool before = len - en <= st || xf <= st;
            const double room = before ? st : len - en;
            const double fade = std::min (xf, room);
            if (fade > 1.0)
            {
                // Fades into the sound one span earlier, which reaches the region's start just as
                // the position wraps, so the jump is not heard. The quarter-turn sines keep the
                // power constant.
                if (before && v.playPosition >= en - fade)
                {
                    const double t = (v.playPosition - (en - fade)) / fade;
                    const float co = sine ((float) (t / 4.0 + 0.25)), si = sine ((float) (t / 4.0));
                    l = l * co + readCh (0, v.playPosition - span) * si;
                    r = r * co + readCh (1, v.playPosition - span) * si;
                }
                else if (! before && v.wrapped && v.playPosition < st + fade)
                {
                    const double t = (v.playPosition - st) / fade;
                    const float co = sine ((float) (t / 4.0 + 0.25)), si = sine ((float) (t / 4.0));
                    l = l * si + readCh (0, v.playPosition + span) * co;
                    r = r * si + readCh (1, v.playPosition + span) * co;
                }
            }
            v.playPosition += step;
            if (v.playPosition >= en)
            {
                // Subtracting the span, and not jumping to the start, keeps the fractional
                // overshoot and so the exact pitch.
                v.playPosition -= span;
                v.wrapped = true;
            }
            const float p = std::clamp (v.driftPan, -1.0f, 1.0f);
            oL = l * std::sqrt ((1.0f - p) / 2.0f) * 1.41f * 0.7f;
            oR = r * std::sqrt ((1.0f + p) / 2.0f) * 1.41f * 0.7f;
            return;
        }
        const int Lg = std::max ((int) std::trunc (sr * (double) values[pid::grain] / 1000.0), 16);
        const float d = 1.0f + 7.0f * values[pid::density];
        const float sm = values[pid::smear];
        if (mode == 1)
        {
            v.playPosition += (double) values[pid::scan] * srcRate / sr;
            // Wraps a position past the end back into the region; one before the start lands on
            // the start.
            if (v.playPosition >= en || v.playPosition < st)
                v.playPosition = st + std::fmod (std::max (v.playPosition - st, 0.0), span);
        }
        const int taken = v.grainCountdown;
        v.grainCountdown -= 1;
        if (taken <= 1)
        {
            // Drawn even if no grain slot is free, while the later draws happen only when one is
            // found.
            const float u0 = u();
            // Grains of 4800 samples at full density and no smear start every 600 samples; the
            // floor is 4.
            v.grainCountdown = std::max (4, (int) std::trunc ((float) Lg / d * (1.0f + 0.4f * sm * (2.0f * u0 - 1.0f))));
            Engine::Grain* g = nullptr;
            for (auto& x : v.grains)
                if (! x.active)
                {
                    g = &x;
                    break;
                }
            if (g != nullptr)
            {
                const float u1 = u();
                g->active = true;
                g->reverse = false;
                g->age = 0;
                g->length = Lg;
                double centre, gs = step;
                if (mode == 1) centre = v.playPosition + (double) ((2.0f * u1 - 1.0f) * sm * 0.3f) * srcRate;
                else if (mode == 2) centre = st + (double) (u1 * sm * 0.15f) * srcRate;
                else
                {
                    const float u2 = u();
                    // The chance of playing backwards rises from 10 to 45 percent with smear.
                    g->reverse = 0.1f + 0.35f * sm > u2;
                    centre = st + (double) u1 * span;
                    const float u3 = u();
                    gs = step * std::pow (2.0, (double) ((2.0f * u3 - 1.0f) * (4.0f + 18.0f * sm)) / 1200.0);
                    if (g->reverse) gs = -gs;
                }
                g->step = gs;
                // Steps back half the grain's travel so that its loudest point falls on the
                // centre. A reversed grain has a negative step and so starts ahead of it.
                g->position = centre - (double) g->length * gs * 0.5;
                const float u4 = u();
                const float p = std::clamp ((2.0f * u4 - 1.0f) * values[pid::width] + v.driftPan, -1.0f, 1.0f);
                g->gainLeft = std::sqrt ((1.0f - p) / 2.0f);
                g->gainRight = std::sqrt ((1.0f + p) / 2.0f);
            }
        }
        float l = 0, r = 0;
        for (auto& g : v.grains)
        {
            if (! g.active) continue;
            // Half a sine over the grain's life, squared below, gives a window that is 0 at age 0
            // and 1 halfway.
            const float h = sine ((float) g.age / (2.0f * (float) g.length));
            const float w = h * h;
            l += readCh (0, g.position) * w * g.gainLeft;
            r += readCh (1, g.position) * w * g.gainRight;
            g.position += g.step;
            g.age += 1;
            if (g.age >= g.length) g.active = false;
        }
        // Offsets the louder sum of overlapping grains, but only once d exceeds 2; at d = 8 it
        // halves the level.
        oL = l * 1.2f / std::sqrt (std::max (0.5f * d, 1.0f));
        oR = r * 1.2f / std::sqrt (std::max (0.5f * d, 1.0f));
    }

    // Adds to the buffers and does not clear them. It can return early when a voice ends or is
    // replaced, leaving the rest of the buffers as they were.
    void renderVoice (Engine::Voice& v, const Values& values, int n, float* left, float* right)
    {
        if (n <= 0 || ! v.active) return;
        const bool luzOn = values[pid::luzOn] >= 0.5f && luzLevelNow > 0.0001f;
        const bool vozOn = values[pid::vozOn] >= 0.5f && sample != nullptr && sample->audio.getNumSamples() > 64
                           && sample->audio.getNumChannels() > 0 && vozLevelNow > 0.0001f;
        // Turns a time into a per-sample share of the remaining distance; div is how many time
        // constants fit in that time, so 4.6 leaves about 1 percent and 6.9 about 0.1 percent.
        auto one = [&] (float t, float fl, double div) {
            const double tau = (t <= fl ? (double) fl : (double) t) / div;
            return (float) (1.0 - std::exp (-1.0 / (tau * sr)));
        };
        const float cA = one (values[pid::attack], 0.001f, 1.609), cD = one (values[pid::decay], 0.01f, 4.6),
                    cR = one (values[pid::release], 0.01f, 6.9);
        const float cFA = one (values[pid::celosiaAttack], 0.001f, 2.3), cFR = one (values[pid::celosiaRelease], 0.01f, 4.6);
        const float sustain = std::clamp (values[pid::sustain], 0.0f, 1.0f);
        // Blends between ignoring velocity at 0 and following its curve fully at 1.
        const float velGain = std::pow (v.velocity, 1.3f) * values[pid::velocity] + (1.0f - values[pid::velocity]);
        int stealLength = (int) std::trunc (0.02 * sr);
        if (stealLength < 2) stealLength = 1;
        const float depth = values[pid::depth];
        for (int i = 0; i < n; ++i)
        {
            const int taken = v.controlCountdown;
            v.controlCountdown -= 1;
            if (taken <= 1)
            {
                // Runs before the envelope step, so the filters are tuned from the envelope values
                // of the previous sample.
                controlUpdate (v, values);
                v.controlCountdown = 32;
            }
            if (v.envStage == 0)
            {
                // Aiming at 1.25 makes the curve reach 1 in finite time: that takes ln 5, or
                // 1.609, time constants, which is the divisor used for cA.
                v.envLevel += (1.25f - v.envLevel) * cA;
                if (v.envLevel >= 1.0f)
                {
                    v.envLevel = 1.0f;
                    v.envStage = 1;
                }
            }
            else if (v.envStage == 1)
                v.envLevel += (sustain - v.envLevel) * cD;
            else
            {
                v.envLevel += (0.0f - v.envLevel) * cR;
                if (v.envLevel < 0.0001f)
                {
                    v.active = false;
                    // A note waiting on this voice starts now, but is first heard in the next
                    // call, because the return ends this one.
                    if (v.stealCountdown > 0 && v.pendingNote >= 0)
                        startVoice (v, values, v.pendingNote, v.pendingVelocity);
                    return;
                }
            }
            float g = 1.0f;
            if (v.stealCountdown > 0)
            {
                const int c = v.stealCountdown;
                v.stealCountdown -= 1;
                // The fade is over, so the voice is handed to the pending note; a negative
                // pendingNote means none is waiting.
                if (v.stealCountdown == 0)
                {
                    v.active = false;
                    if (v.pendingNote >= 0) startVoice (v, values, v.pendingNote, v.pendingVelocity);
                    return;
                }
                // Falls in a straight line over 20 ms: at 48000 a countdown begun at 960 starts at
                // a gain of 1.
                g = (float) c / (float) stealLength;
            }
            float lL = 0, lR = 0, vL = 0, vR = 0;
            if (luzOn) luz (v, values, lL, lR);
            if (vozOn) voz (v, values, vL, vR);
            float x[2] = { luzLevelNow * lL + vozLevelNow * vL, luzLevelNow * lR + vozLevelNow * vR };
            // The light and low-cut filters belong to this stage and are bypassed with it. At full
            // depth 45 percent of the dry signal remains.
            if (values[pid::glassOn] >= 0.5f)
                for (int c = 0; c < 2; ++c)
                {
                    Svf* gl = c == 0 ? v.glassLeft : v.glassRight;
                    const float wet = depth * (0.7f * nbp (gl[0], x[c]) + 0.5f * nbp (gl[1], x[c]) + 0.35f * nbp (gl[2], x[c]));
                    float y = x[c] * (1.0f - 0.55f * depth) + 1.5f * wet;
                    y = lp (c == 0 ? v.lightLeft : v.lightRight, y);
                    y = hp (c == 0 ? v.lowCutLeft : v.lowCutRight, y);
                    x[c] = y;
                }
            if (values[pid::celosiaOn] >= 0.5f)
            {
                // This envelope has no sustain level: it heads for 1 while the note is held and
                // for 0 on release.
                const float target = v.envStage <= 1 ? 1.0f : 0.0f;
                v.filterEnv += (target - v.filterEnv) * (target == 1.0f ? cFA : cFR);
                const int type = std::clamp ((int) std::trunc (values[pid::celosiaType]), 0, 4);
                for (int c = 0; c < 2; ++c)
                {
                    Svf* st = c == 0 ? v.celosiaLeft : v.celosiaRight;
                    switch (type)
                    {
                        case 0: x[c] = lp (st[1], lp (st[0], x[c])); break;
                        case 1: x[c] = lp (st[0], x[c]); break;
                        case 2: x[c] = 1.4f * nbp (st[0], x[c]); break;
                        case 3: x[c] = hp (st[0], x[c]); break;
                        default: x[c] = notch (st[0], x[c]); break;
                    }
                }
            }
            const float gain = v.envLevel * velGain * v.driftGain * g;
            left[i] += x[0] * gain;
            right[i] += x[1] * gain;
            // Slow running levels of the two halves, taken before the filters but after the gain;
            // a step of 0.001 averages over roughly 1000 samples.
            v.energy[0] += ((std::abs (lL) + std::abs (lR)) * gain * luzLevelNow - v.energy[0]) * 0.001f;
            v.energy[1] += ((std::abs (vL) + std::abs (vR)) * gain * vozLevelNow - v.energy[1]) * 0.001f;
        }
    }
};

} // namespace reviewref
