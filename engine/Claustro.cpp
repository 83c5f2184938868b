// The chain frame (preparation, reset and the order of the modules) and one of its modules: BOCA
// (moving vowel formants).
#include "engine/Claustro.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oruk::quarin
{
using namespace claustro;

// Stores the bits of 2^(i/32) with i << 47 taken off. A double's exponent starts at bit 52, so 1
// << 47 is a 32nd of an octave there, and adding k << 47 to entry k % 32 gives 2^(k/32). For k =
// 48, entry 16 holds 2^0.5 less half an exponent step; adding one and a half steps leaves 2^1.5.
ExpTable::ExpTable() noexcept
{
    for (int i = 0; i < 32; ++i)
    {
        const double v = std::exp2 (i / 32.0);
        std::memcpy (&bits[i], &v, sizeof v);
        bits[i] -= (std::uint64_t) i << 47;
    }
}

const ExpTable claustro::kExpTable;

namespace
{

// MOUTH VOWEL rows: F1, F2, F3 in Hz, then their levels in dB.
constexpr float kMouth[5][6] = {
    { 300.0f, 870.0f, 2250.0f, 0.0f, -12.0f, -30.0f },
    { 450.0f, 800.0f, 2830.0f, 0.0f, -6.0f, -22.0f },
    { 730.0f, 1090.0f, 2440.0f, 0.0f, -5.0f, -18.0f },
    { 530.0f, 1840.0f, 2480.0f, 0.0f, -8.0f, -12.0f },
    { 270.0f, 2290.0f, 3010.0f, 0.0f, -10.0f, -14.0f },
};
// Bandwidths in Hz; retune divides the formant frequency by them to get Q, so 730 Hz over 90 Hz
// gives about 8.1.
constexpr float kFormantWidth[3] = { 90.0f, 110.0f, 160.0f };

} // namespace

//==============================================================================
Claustro::Claustro()
{
    // Meter 18 shows BOCA's vowel position, and reset() leaves it alone, so its middle value has
    // to be set here.
    shared.meters[18] = 0.5f;
}

void Claustro::prepare (double rate)
{
    shared.sampleRate = rate > 0.0 ? rate : 48000.0;
    // Per-sample coefficient of a 30 ms one-pole glide, about 0.00069 at 48000 Hz. It and the rate
    // are set before the modules prepare, since they are handed shared.
    shared.mixRate = 1.0f - std::exp (-1.0f / ((float) shared.sampleRate * 0.03f));
    eolica.prepare (shared);
    cortejo.prepare (shared);
    manto.prepare (shared);
    ascension.prepare (shared);
    peregrino.prepare (shared);
    susurro.prepare (shared);
    reset();
}

void Claustro::reset()
{
    eolica.reset (shared);
    boca.reset();
    campanario.reset();
    cortejo.reset();
    manto.reset();
    ascension.reset (shared);
    peregrino.reset();
    susurro.reset();
    respiro.reset();
    veladora.reset();
    // The phase and vowel meters (13, 15, 18) show positions, which run on.
    for (int i : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 19 })
        shared.meters[(size_t) i] = 0.0f;
}

void Claustro::process (const Values& values, float* left, float* right, int n, const Hearing& hearing)
{
    n = std::max (0, n);
    // Each module works in place on what the one before it left, so changing the order changes the
    // sound.
    boca.process (shared, values, left, right, n);
    eolica.process (shared, values, left, right, n, hearing);
    campanario.process (shared, values, left, right, n, hearing);
    cortejo.process (shared, values, left, right, n);
    manto.process (shared, values, left, right, n);
    ascension.process (shared, values, left, right, n);
    peregrino.process (shared, values, left, right, n, hearing);
    susurro.process (shared, values, left, right, n);
    respiro.process (shared, values, left, right, n);
    veladora.process (shared, values, left, right, n);
}

bool Claustro::isQuiet() const noexcept
{
    const float floor = shared.quietFloor;
    // The && chain stops at the first module above the floor; only a quiet chain pays for the full
    // check.
    return peregrino.quietBelow (floor) && boca.quietBelow (floor) && eolica.quietBelow (floor)
           && campanario.quietBelow (floor) && cortejo.quietBelow (floor) && manto.quietBelow (floor)
           && ascension.quietBelow (floor) && susurro.quietBelow (floor) && respiro.quietBelow (floor)
           && veladora.quietBelow (floor);
}

void Claustro::flush() noexcept
{
    // Nothing here checks for quiet first: flushing a chain that still sounds cuts its tails.
    boca.flush();
    eolica.flush();
    campanario.flush();
    cortejo.flush();
    manto.flush();
    ascension.flush();
    peregrino.flush();
    susurro.flush();
    respiro.flush();
    veladora.flush();
}

void Claustro::skip (const Values& values, int n, const Hearing& hearing)
{
    n = std::max (0, n);
    // Same order as process(), because BOCA draws its random targets from shared state and the
    // sequence of draws must not shift.
    boca.skip (shared, values, n);
    eolica.skip (shared, values, n);
    campanario.skip (shared, values, n, hearing);
    cortejo.skip (shared, values, n);
    manto.skip (shared, values, n);
    ascension.skip (shared, values, n);
    peregrino.skip (shared, values, n, hearing);
    susurro.skip (shared, values, n);
    respiro.skip (shared, values, n);
    veladora.skip (shared, values, n);
}

void Claustro::wake()
{
    manto.wake (shared);
}

void Claustro::tuneBell (int bell, int note, float toll, float bronze)
{
    campanario.tune (shared, bell, note, toll, bronze);
}

void Claustro::veilFrame (int channel, float blur, float shimmer)
{
    manto.frame (shared, channel, blur, shimmer);
}

//==============================================================================
void Boca::reset() noexcept
{
    for (auto& channel : band)
        for (auto& f : channel)
            f.clear();
    // With countdown and timer at zero, the next running sample calls retune at once, which draws
    // a fresh target and rebuilds the coefficients before the filters tick.
    offset = offsetTarget = timer = 0.0f;
    countdown = 0;
    gate.settle();
    position = 0.5f;
}

// Every 32 samples: the vowel position moves on and the formants follow it.
void Boca::retune (Shared& chain, float m, float k1, float P, float vowel, float step)
{
    const double sampleRate = chain.sampleRate;
    const float R = (float) sampleRate;
    countdown = 32;
    // step is the length of 32 samples in seconds, so timer and P are in seconds too.
    timer -= step;
    if (timer <= 0.0f)
    {
        // At m = 0 the target is zero and the offset drifts back, leaving the vowel where its knob
        // puts it.
        offsetTarget = chain.draw() * m * 0.5f;
        timer = P;
    }
    offset += step * (offsetTarget - offset) * k1;
    // Clamping the target keeps position within 0..1, which the table lookup below relies on.
    position += (clampf (offset + vowel, 0.0f, 1.0f) - position) * 0.05f;
    const float x = 4.0f * position;
    // Position 1 gives x = 4; capping j at 3 makes t = 1, which reads the last row without going
    // past it.
    const int j = std::min ((int) x, 3);
    const float t = x - (float) j;
    for (int f = 0; f < 3; ++f)
    {
        // Frequencies blend by ratio, levels in dB. At position 0.6, j = 2 and t = 0.4, so F1
        // moves from 730 towards 530 and lands near 642 Hz.
        const float F = std::exp (std::log (kMouth[j][f]) * (1.0f - t) + std::log (kMouth[j + 1][f]) * t);
        const float L = kMouth[j][f + 3] * (1.0f - t) + kMouth[j + 1][f + 3] * t;
        const float Q = F / kFormantWidth[f];
        // The fallback 20 equals 1 / 0.05, so k stays continuous at the limit.
        const float k = Q > 0.05f ? 1.0f / Q : 20.0f;
        // The 0.45 limit keeps the tangent clear of its pole at half the sample rate.
        const double g = std::tan (kPi * (double) clampf (F, 20.0f, 0.45f * R) / sampleRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        // Both channels get the same coefficients; only their filter memories differ.
        for (auto& channel : band)
        {
            auto& b = channel[f];
            b.g = (float) g;
            b.k = k;
            b.a1 = (float) a1;
            b.a2 = (float) a2;
            b.a3 = (float) a3;
        }
        gain[f] = L > -100.0f ? 2.6f * std::pow (10.0f, L / 20.0f) : 0.0f;
    }
}

Gate::Step Boca::open (const Values& v) noexcept
{
    const auto step = gate.open (v[pid::bocaOn], v[pid::bocaMix]);
    // Old filter memory would otherwise ring into the sound when the module starts again.
    if (step == Gate::Step::stopped)
        flush();
    return step;
}

bool Boca::quietBelow (float floor) const noexcept
{
    for (const auto& channel : band)
        for (const auto& f : channel)
            if (! dsp::within (f.s1, floor) || ! dsp::within (f.s2, floor))
                return false;
    return true;
}

void Boca::flush() noexcept
{
    // Clears only the filter memories; unlike reset(), the vowel's position, offset and timers
    // carry on.
    for (auto& channel : band)
        for (auto& f : channel)
            f.clear();
}

void Boca::skip (Shared& chain, const Values& v, int n)
{
    if (! Gate::runs (open (v)) || n <= 0)
        return;
    const float m = clampf (v[pid::bocaMove], 0.0f, 1.0f);
    const float tick = 32.0f / (float) chain.sampleRate;
    // Silent input through cleared filters gives silence, so only the countdown, retuning and gate
    // glide advance, sample by sample as in process(). The k1 and P formulas must match the ones
    // there.
    for (int i = 0; i < n; ++i)
    {
        if (countdown <= 0)
            retune (chain, m, 1.6f * m + 0.4f, 2.5f - 2.0f * m, v[pid::bocaVowel], tick);
        --countdown;
        gate.glide (chain.mixRate);
    }
    chain.meters[18] = position;
}

void Boca::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    // When the gate isn't running, the samples stay untouched and the vowel's motion pauses.
    if (! Gate::runs (open (v)) || ! cleanChunk (l, r, n))
        return;

    const float m = clampf (v[pid::bocaMove], 0.0f, 1.0f);
    const float k1 = 1.6f * m + 0.4f;
    const float P = 2.5f - 2.0f * m;
    const float vowel = v[pid::bocaVowel];
    const float tick = 32.0f / (float) chain.sampleRate;

    for (int i = 0; i < n; ++i)
    {
        if (countdown <= 0)
            retune (chain, m, k1, P, vowel, tick);
        --countdown;
        // Taken once per sample, outside the channel loop, so both sides share one blend and the
        // glide keeps its speed.
        const Blend& blend = gate.glideBlend (chain.mixRate);

        float* io[2] = { l + i, r + i };
        for (int c = 0; c < 2; ++c)
        {
            const float x = *io[c];
            float wet = 0.0f;
            for (int f = 0; f < 3; ++f)
            {
                auto& b = band[c][f];
                float bp, lp;
                b.tick (x, bp, lp);
                // The band-pass peaks at Q, which is 1 / k; multiplying by k brings the peak to
                // one, so gain alone sets each formant's level.
                wet += bp * b.k * gain[f];
            }
            *io[c] = x * blend.dry + wet * blend.wet;
        }
    }
    chain.meters[18] = position;
}

} // namespace oruk::quarin
