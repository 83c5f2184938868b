// The chain frame (preparation, reset and the order of the modules) and two of its modules:
// BOCA (moving vowel formants) and CAMPANARIO (two struck bells).
#include "engine/Claustro.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin
{
using namespace claustro;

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
constexpr float kFormantWidth[3] = { 90.0f, 110.0f, 160.0f };

constexpr float kBellRatio[8] = { 0.5f, 1.0f, 1.2f, 1.5f, 2.0f, 2.5f, 2.67f, 3.0f };
constexpr float kBellLevel[8] = { 0.9f, 0.7f, 0.65f, 0.35f, 0.8f, 0.3f, 0.22f, 0.2f };

} // namespace

//==============================================================================
Claustro::Claustro()
{
    shared.meters[18] = 0.5f;
}

void Claustro::prepare (double rate)
{
    shared.sampleRate = rate > 0.0 ? rate : 48000.0;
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
    return peregrino.quietBelow (floor) && boca.quietBelow (floor) && eolica.quietBelow (floor)
        && campanario.quietBelow (floor) && cortejo.quietBelow (floor) && manto.quietBelow (floor)
        && ascension.quietBelow (floor) && susurro.quietBelow (floor) && respiro.quietBelow (floor)
        && veladora.quietBelow (floor);
}

void Claustro::flush() noexcept
{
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
    timer -= step;
    if (timer <= 0.0f)
    {
        offsetTarget = chain.draw() * m * 0.5f;
        timer = P;
    }
    offset += step * (offsetTarget - offset) * k1;
    position += (clampf (offset + vowel, 0.0f, 1.0f) - position) * 0.05f;
    const float x = 4.0f * position;
    const int j = std::min ((int) x, 3);
    const float t = x - (float) j;
    for (int f = 0; f < 3; ++f)
    {
        const float F = std::exp (std::log (kMouth[j][f]) * (1.0f - t) + std::log (kMouth[j + 1][f]) * t);
        const float L = kMouth[j][f + 3] * (1.0f - t) + kMouth[j + 1][f + 3] * t;
        const float Q = F / kFormantWidth[f];
        const float k = Q > 0.05f ? 1.0f / Q : 20.0f;
        const double g = std::tan (kPi * (double) clampf (F, 20.0f, 0.45f * R) / sampleRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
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
                wet += bp * b.k * gain[f];
            }
            *io[c] = x * blend.dry + wet * blend.wet;
        }
    }
    chain.meters[18] = position;
}

//==============================================================================
void Campanario::tune (const Shared& chain, int bell, int bellNote, float toll, float bronze)
{
    const double R = chain.sampleRate;
    const int c = ((bellNote % 12) + 12) % 12;
    const double o = 440.0 * std::pow (2.0, (c - 21) / 12.0);
    // A toll of 0 or below would give a growing resonator.
    const double tollTime = std::max ((double) toll, 1.0e-3);
    auto& partials = bells[std::clamp (bell, 0, 1)];
    for (int p = 0; p < 8; ++p)
    {
        const double ratio = kBellRatio[p];
        const double Tp = tollTime * std::pow (0.5 / ratio, 0.55);
        const double radius = std::pow (10.0, -3.0 / (Tp * R));
        const double f = std::min (o * ratio * (1.0 + 0.002 * (p % 3)), 0.45 * R);
        auto& part = partials[p];
        part.radius = (float) radius;
        part.radius2 = (float) (radius * radius);
        part.coef = (float) (2.0 * radius * std::cos (2.0 * kPi * f / R));
        const float level = p < 2 ? kBellLevel[p] : kBellLevel[p] * (0.9f * bronze + 0.35f);
        part.gain = (float) (1.0 - radius) * level * 30.0f;
        const float pan = 0.08f * (float) p + 0.15f;
        part.pan = (p % 2 == 0) ? -pan : pan;
    }
}

void Campanario::silence() noexcept
{
    for (auto& bell : bells)
        for (auto& p : bell)
            p.y1 = p.y2 = 0.0f;
}

void Campanario::reset() noexcept
{
    silence();
    strikeLeft = 0;
    strikeLevel = strikeNoise = 0.0f;
    gate.settle();
}

bool Campanario::open (Shared& chain, const Values& v, const Hearing& h)
{
    const auto step = gate.open (v[pid::campanarioOn], v[pid::campanarioMix]);
    if (step == Gate::Step::stopped)
    {
        silence();
        chain.meters[16] = 0.0f;
    }
    if (! Gate::runs (step))
        return false;

    const float toll = clampf (v[pid::campanarioToll], 1.0f, 20.0f);
    const float b = clampf (v[pid::campanarioBronze], 0.0f, 1.0f);
    if (step == Gate::Step::started)
    {
        tune (chain, 0, note, toll, b);
        tune (chain, 1, note, toll, b);
    }
    if (h.onsets > 0)
    {
        if (h.lowest >= 0)
            note = h.lowest;
        current = 1 - current;
        tune (chain, current, note, toll, b);
        strikeLeft = (int) (0.006f * (float) chain.sampleRate);
        strikeLevel = h.velocity * 0.65f + 0.35f;
    }
    return true;
}

bool Campanario::quietBelow (float floor) const noexcept
{
    for (const auto& bell : bells)
        for (const auto& p : bell)
            if (! dsp::within (p.y1, floor) || ! dsp::within (p.y2, floor))
                return false;
    return strikeLeft < 1 && dsp::within (strikeNoise, floor);
}

void Campanario::flush() noexcept
{
    silence();
    strikeNoise = 0.0f;
}

void Campanario::skip (Shared& chain, const Values& v, int n, const Hearing& h)
{
    if (! open (chain, v, h) || n <= 0)
        return;
    for (int i = 0; i < n; ++i)
        gate.glide (chain.mixRate);
    chain.meters[16] = std::max (chain.meters[16] * 0.92f, 0.0f);
}

void Campanario::process (Shared& chain, const Values& v, float* l, float* r, int n, const Hearing& h)
{
    if (! open (chain, v, h))
        return;
    const float R = (float) chain.sampleRate;
    const float b = clampf (v[pid::campanarioBronze], 0.0f, 1.0f);
    const float hf = 1.0f - (float) std::exp (-2.0 * kPi * (1500.0 + 6000.0 * b) / chain.sampleRate);
    if (! cleanChunk (l, r, n))
        return;

    const float strikeSpan = 0.006f * R;
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const Blend& blend = gate.glideBlend (chain.mixRate);

        float s = 0.0f;
        if (strikeLeft >= 1)
        {
            s = ((float) strikeLeft / strikeSpan) * chain.draw() * strikeLevel;
            --strikeLeft;
        }
        strikeNoise += (s - strikeNoise) * hf;
        const float e = (l[i] + r[i]) * 0.03f + strikeNoise;

        float sumL = 0.0f, sumR = 0.0f;
        for (int bell = 0; bell < 2; ++bell)
        {
            const float in = bell == current ? e : 0.0f;
            for (auto& p : bells[bell])
            {
                const float y = p.gain * in + p.coef * p.y1 - p.radius2 * p.y2;
                p.y2 = p.y1;
                p.y1 = y;
                sumL += (0.5f - 0.5f * p.pan) * y;
                sumR += (0.5f + 0.5f * p.pan) * y;
            }
        }
        const float wetL = tanhOr0 (sumL);
        const float wetR = tanhOr0 (sumR);
        peak = std::max (peak, std::max (std::abs (wetL), std::abs (wetR)));
        l[i] = l[i] * blend.dry + wetL * blend.wet;
        r[i] = r[i] * blend.dry + wetR * blend.wet;
    }
    chain.meters[16] = std::max (chain.meters[16] * 0.92f, peak);
}

} // namespace oruk::quarin
