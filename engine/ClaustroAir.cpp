// SUSURRO (six whispering echoes circling the listener), RESPIRO (a slow breath of level and
// brightness) and VELADORA (a candle flicker that tilts, brightens and warms the sound).
#include "engine/ClaustroModules.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin::claustro
{

void Susurro::prepare (const Shared& chain)
{
    dome.size ((int) (chain.sampleRate * 2.6) + 16);
}

void Susurro::reset() noexcept
{
    dome.clear();
    std::fill (std::begin (tone), std::end (tone), 0.0f);
    low = feedback = 0.0f;
    gate.settle();
}

void Respiro::reset() noexcept
{
    std::fill (std::begin (low), std::end (low), 0.0f);
    gate.settle();
}

void Veladora::reset() noexcept
{
    low[0] = low[1] = 0.0f;
    gate.settle();
}

//==============================================================================
Gate::Step Susurro::open (const Values& v) noexcept
{
    const auto step = gate.open (v[pid::susurroOn], v[pid::susurroMix]);
    if (step == Gate::Step::stopped)
    {
        dome.clear();
        std::fill (std::begin (tone), std::end (tone), 0.0f);
        feedback = 0.0f;
    }
    return step;
}

bool Susurro::quietBelow (float floor) const noexcept
{
    return dsp::allWithin (tone, 6, floor) && dsp::within (low, floor) && dsp::within (feedback, floor) && dome.quietBelow (floor);
}

void Susurro::flush() noexcept
{
    dome.silence();
    std::fill (std::begin (tone), std::end (tone), 0.0f);
    low = feedback = 0.0f;
}

void Susurro::skip (Shared& chain, const Values& v, int n)
{
    if (! Gate::runs (open (v)) || n <= 0)
        return;
    const double turnStep = clampf (v[pid::susurroTurn], -1.0f, 1.0f) * 0.35 / chain.sampleRate;
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        phase += turnStep;
        phase -= std::floor (phase);
    }
    dome.skip (n);
    chain.meters[15] = (float) phase;
}

void Susurro::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! Gate::runs (open (v)) || ! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    const double S = (0.05 + 0.33 * clampf (v[pid::susurroDome], 0.0f, 1.0f)) * R;
    const double turnStep = clampf (v[pid::susurroTurn], -1.0f, 1.0f) * 0.35 / R;
    const float h = 1.0f - (float) std::exp (-2.0 * kPi * 260.0 / R);
    const float b = 1.0f - (float) std::exp (-2.0 * kPi * 11000.0 / R);
    const float d = 1.0f - (float) std::exp (-2.0 * kPi * 2600.0 / R);
    static const double kSixthCos[6] = { 1.0, 0.5, -0.5, -1.0, -0.5, 0.5 };
    static const double kSixthSin[6] = { 0.0, 0.86602540378443865, 0.86602540378443865, 0.0,
                                         -0.86602540378443865, -0.86602540378443865 };
    float echoScale[6];
    for (int k = 0; k < 6; ++k)
        echoScale[k] = 0.8f * std::pow (0.78f, (float) k);

    for (int i = 0; i < n; ++i)
    {
        const Blend& blend = gate.glideBlend (chain.mixRate);

        const float x = (l[i] + r[i]) * 0.5f;
        low += (x - low) * h;
        dome.push (tanhOr0 (x - low + feedback));
        phase += turnStep;
        phase -= std::floor (phase);

        const double turnSin = std::sin (2.0 * kPi * phase), turnCos = std::cos (2.0 * kPi * phase);
        float wetL = 0.0f, wetR = 0.0f;
        for (int k = 0; k < 6; ++k)
        {
            const float tap = dome.cubic ((k + 1) * S);
            // The echo's angle: a sixth of a turn apart, all turned by the dome's phase.
            const float s = (float) (turnSin * kSixthCos[k] + turnCos * kSixthSin[k]);
            const float c = (float) (turnCos * kSixthCos[k] - turnSin * kSixthSin[k]);
            const float factor = c > 0.0f ? b : (c + 1.0f) * (b - d) + d;
            tone[k] += (tap - tone[k]) * factor;
            const float gain = ((0.5f * c + 0.5f) * 0.45f + 0.55f) * echoScale[k] * tone[k];
            wetL += gain * std::sqrt (std::max (0.0f, (1.0f - s) * 0.5f));
            wetR += gain * std::sqrt (std::max (0.0f, (1.0f + s) * 0.5f));
        }
        feedback = 0.42f * tone[5];

        const float w = blend.wet * 0.9f;
        l[i] = l[i] * blend.dry + wetL * w;
        r[i] = r[i] * blend.dry + wetR * w;
    }
    chain.meters[15] = (float) phase;
}

//==============================================================================
float Respiro::breathe (Shared& chain, double P, double R)
{
    phase += 1.0 / ((double) stretch * P * R);
    if (phase >= 1.0)
    {
        stretch = 0.85f + 0.3f * (0.5f + 0.5f * chain.draw());
        phase -= 1.0;
    }
    const float at = (float) phase;
    if (at < 0.4f)
    {
        const float x = clampf (at / 0.4f, 0.0f, 1.0f);
        return x * x * (3.0f - 2.0f * x);
    }
    if (at < 0.9f)
        return 0.5f + 0.5f * std::cos (2.0f * (float) kPi * (at - 0.4f));
    return 0.0f;
}

bool Respiro::quietBelow (float floor) const noexcept { return dsp::allWithin (low, 4, floor); }

void Respiro::flush() noexcept { std::fill (std::begin (low), std::end (low), 0.0f); }

void Respiro::skip (Shared& chain, const Values& v, int n)
{
    if (! gate.openFade (v[pid::respiroOn]))
    {
        chain.meters[17] = 0.0f;
        return;
    }
    if (n <= 0)
        return;
    const double P = 16.0 * std::pow (2.0, -3.0 * clampf (v[pid::respiroPace], 0.0f, 1.0f));
    float w = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        w = breathe (chain, P, chain.sampleRate);
    }
    chain.meters[17] = w;
}

void Respiro::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! gate.openFade (v[pid::respiroOn]))
    {
        chain.meters[17] = 0.0f;
        return;
    }
    if (! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    const double P = 16.0 * std::pow (2.0, -3.0 * clampf (v[pid::respiroPace], 0.0f, 1.0f));
    const float o = -6.0f * clampf (v[pid::respiroOpen], 0.0f, 1.0f);
    const float g = -0.85f * clampf (v[pid::respiroDepth], 0.0f, 1.0f);
    float w = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float amount = gate.glide (chain.mixRate);
        w = breathe (chain, P, R);
        if (i % 16 == 0)
        {
            const double cutoff = 18000.0 * std::pow (2.0, (double) (o * (1.0f - w)));
            coef = 1.0f - (float) std::exp (-2.0 * kPi * cutoff / R);
        }
        const float gain = 1.0f + g * (1.0f - w);
        float* io[2] = { l + i, r + i };
        for (int c = 0; c < 2; ++c)
        {
            const float x = *io[c];
            float& first = low[2 * c];
            float& second = low[2 * c + 1];
            first += (x - first) * coef;
            second += (first - second) * coef;
            *io[c] = x + (second * gain - x) * amount;
        }
    }
    chain.meters[17] = w;
}

//==============================================================================
Veladora::Draft Veladora::draftOf (const Values& v, double R) noexcept
{
    const float a = clampf (v[pid::veladoraDraft], 0.0f, 1.0f);
    return { clampf (v[pid::veladoraFlame], 0.0f, 1.0f), 1.4f - a, 1.2f - a, (6.0f * a + 2.0f) / (float) R, 30.0f / (float) R,
             0.7f * a + 0.3f, 1.0f / (float) R };
}

float Veladora::flicker (Shared& chain, const Draft& d)
{
    slowLeft -= d.tick;
    if (slowLeft <= 0.0f)
    {
        slowTarget = chain.draw();
        slowLeft = (0.25f + 0.9f * (0.5f + 0.5f * chain.draw())) * d.slowSpan;
    }
    fastLeft -= d.tick;
    if (fastLeft <= 0.0f)
    {
        fastTarget = chain.draw();
        fastLeft = 0.03f + 0.08f * (0.5f + 0.5f * chain.draw()) * d.fastSpan;
    }
    slow += (slowTarget - slow) * d.slowSpeed;
    fast += (fastTarget - fast) * d.fastSpeed;
    return (0.65f * slow + 0.35f * d.fastWeight * fast) * d.flame;
}

bool Veladora::quietBelow (float floor) const noexcept { return dsp::allWithin (low, 2, floor); }

void Veladora::flush() noexcept { low[0] = low[1] = 0.0f; }

void Veladora::skip (Shared& chain, const Values& v, int n)
{
    if (! gate.openFade (v[pid::veladoraOn]))
    {
        chain.meters[19] = 0.0f;
        return;
    }
    const Draft draft = draftOf (v, chain.sampleRate);
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        const float p = flicker (chain, draft);
        if (i % 16 == 0)
            chain.meters[19] = p;
    }
}

void Veladora::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! gate.openFade (v[pid::veladoraOn]))
    {
        chain.meters[19] = 0.0f;
        return;
    }
    if (! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    const Draft draft = draftOf (v, R);
    const float f = draft.flame;
    const float glow = clampf (v[pid::veladoraGlow], 0.0f, 1.0f);
    const float trim = 1.0f + 0.12f * (1.0f - f);

    for (int i = 0; i < n; ++i)
    {
        const float amount = gate.glide (chain.mixRate);
        const float p = flicker (chain, draft);
        if (i % 16 == 0)
        {
            chain.meters[19] = p;
            const double cutoff = 2400.0 * std::pow (2.0, 2.2 * (double) p);
            coef = 1.0f - (float) std::exp (-2.0 * kPi * cutoff / R);
        }
        float* io[2] = { l + i, r + i };
        for (int c = 0; c < 2; ++c)
        {
            const float x = *io[c];
            low[c] += (x - low[c]) * coef;
            const float y = (0.5f * x + 0.5f * low[c] + 0.25f * p * (x - low[c])) * (1.0f + 0.22f * p) * trim;
            const float processed = y + glow * (0.9f * (tanhOf (1.6f * y) / 1.6f - y) + 0.12f * y * std::abs (y));
            *io[c] = x + (processed - x) * amount;
        }
    }
}

} // namespace oruk::quarin::claustro
