// SUSURRO (six whispering echoes circling the listener), RESPIRO (a slow breath of level and
// brightness) and VELADORA (a candle flicker that tilts, brightens and warms the sound).
#include "engine/Claustro.h"
#include "engine/ClaustroShared.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin
{
using namespace claustro;

void Claustro::prepareAir()
{
    domeRing.size ((int) (sampleRate * 2.6) + 16);
}

void Claustro::resetAir()
{
    domeRing.clear();
    std::fill (std::begin (domeTone), std::end (domeTone), 0.0f);
    domeLow = domeFeedback = 0.0f;
    susurroNow = 0.0f;
    std::fill (std::begin (breathLow), std::end (breathLow), 0.0f);
    breathAmount = 0.0f;
    flameLow[0] = flameLow[1] = 0.0f;
    flameAmount = 0.0f;
}

//==============================================================================
void Claustro::runSusurro (const std::array<float, 118>& v, float* l, float* r, int n)
{
    const bool on = isOn (v[90]);
    const float mix = v[93];
    const float target = on ? mix : 0.0f;
    if (! ((on && mix > 0.0f) || susurroNow > 1.0e-4f))
    {
        if (susurroRunning)
        {
            susurroRunning = false;
            domeRing.clear();
            std::fill (std::begin (domeTone), std::end (domeTone), 0.0f);
            domeFeedback = 0.0f;
        }
        return;
    }
    susurroRunning = true;
    if (n <= 0)
        return;
    cleanInput (l, r, n);

    const double R = sampleRate;
    const double S = (0.05 + 0.33 * clampf (v[91], 0.0f, 1.0f)) * R;
    const double step = clampf (v[92], -1.0f, 1.0f) * 0.35 / R;
    const float h = 1.0f - (float) std::exp (-2.0 * kPi * 260.0 / R);
    const float b = 1.0f - (float) std::exp (-2.0 * kPi * 11000.0 / R);
    const float d = 1.0f - (float) std::exp (-2.0 * kPi * 2600.0 / R);
    static const double kSixthCos[6] = { 1.0, 0.5, -0.5, -1.0, -0.5, 0.5 };
    static const double kSixthSin[6] = { 0.0, 0.86602540378443865, 0.86602540378443865, 0.0,
                                         -0.86602540378443865, -0.86602540378443865 };
    float echoScale[6];
    for (int k = 0; k < 6; ++k)
        echoScale[k] = 0.8f * std::pow (0.78f, (float) k);

    Ring& ring = domeRing;
    for (int i = 0; i < n; ++i)
    {
        susurroNow += (target - susurroNow) * mixRate;
        susurroBlend.set (susurroNow);

        const float x = (l[i] + r[i]) * 0.5f;
        domeLow += (x - domeLow) * h;
        ring.data[(size_t) ring.pos] = tanhOr0 (x - domeLow + domeFeedback);
        ring.pos = (ring.pos + 1) & ring.mask;
        domePhase += step;
        domePhase -= std::floor (domePhase);

        const double turnSin = std::sin (2.0 * kPi * domePhase), turnCos = std::cos (2.0 * kPi * domePhase);
        float wetL = 0.0f, wetR = 0.0f;
        for (int k = 0; k < 6; ++k)
        {
            const float tap = catmullRom (ring.data.data(), ring.mask, ring.pos, (k + 1) * S);
            // The echo's angle: a sixth of a turn apart, all turned by the dome's phase.
            const float s = (float) (turnSin * kSixthCos[k] + turnCos * kSixthSin[k]);
            const float c = (float) (turnCos * kSixthCos[k] - turnSin * kSixthSin[k]);
            const float factor = c > 0.0f ? b : (c + 1.0f) * (b - d) + d;
            domeTone[k] += (tap - domeTone[k]) * factor;
            const float gain = ((0.5f * c + 0.5f) * 0.45f + 0.55f) * echoScale[k] * domeTone[k];
            wetL += gain * std::sqrt (std::max (0.0f, (1.0f - s) * 0.5f));
            wetR += gain * std::sqrt (std::max (0.0f, (1.0f + s) * 0.5f));
        }
        domeFeedback = 0.42f * domeTone[5];

        const float w = susurroBlend.wet * 0.9f;
        l[i] = l[i] * susurroBlend.dry + wetL * w;
        r[i] = r[i] * susurroBlend.dry + wetR * w;
    }
    meters[15] = (float) domePhase;
}

//==============================================================================
void Claustro::runRespiro (const std::array<float, 118>& v, float* l, float* r, int n)
{
    const bool on = isOn (v[98]);
    if (! (on || breathAmount >= 1.0e-4f))
    {
        breathAmount = 0.0f;
        meters[17] = 0.0f;
        return;
    }
    if (n <= 0)
        return;
    cleanInput (l, r, n);

    const double R = sampleRate;
    const float target = on ? 1.0f : 0.0f;
    const double P = 16.0 * std::pow (2.0, -3.0 * clampf (v[99], 0.0f, 1.0f));
    const float o = -6.0f * clampf (v[101], 0.0f, 1.0f);
    const float g = -0.85f * clampf (v[100], 0.0f, 1.0f);
    float w = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        breathAmount += (target - breathAmount) * mixRate;
        breathPhase += 1.0 / ((double) breathStretch * P * R);
        if (breathPhase >= 1.0)
        {
            breathStretch = 0.85f + 0.3f * (0.5f + 0.5f * draw());
            breathPhase -= 1.0;
        }
        const float phase = (float) breathPhase;
        if (phase < 0.4f)
        {
            const float x = clampf (phase / 0.4f, 0.0f, 1.0f);
            w = x * x * (3.0f - 2.0f * x);
        }
        else if (phase < 0.9f)
            w = 0.5f + 0.5f * std::cos (2.0f * (float) kPi * (phase - 0.4f));
        else
            w = 0.0f;

        if (i % 16 == 0)
        {
            const double cutoff = 18000.0 * std::pow (2.0, (double) (o * (1.0f - w)));
            breathCoef = 1.0f - (float) std::exp (-2.0 * kPi * cutoff / R);
        }
        const float gain = 1.0f + g * (1.0f - w);
        float* io[2] = { l + i, r + i };
        for (int c = 0; c < 2; ++c)
        {
            const float x = *io[c];
            float& first = breathLow[2 * c];
            float& second = breathLow[2 * c + 1];
            first += (x - first) * breathCoef;
            second += (first - second) * breathCoef;
            *io[c] = x + (second * gain - x) * breathAmount;
        }
    }
    meters[17] = w;
}

//==============================================================================
void Claustro::runVeladora (const std::array<float, 118>& v, float* l, float* r, int n)
{
    const bool on = isOn (v[106]);
    if (! (on || flameAmount >= 1.0e-4f))
    {
        flameAmount = 0.0f;
        meters[19] = 0.0f;
        return;
    }
    if (n <= 0)
        return;
    cleanInput (l, r, n);

    const double R = sampleRate;
    const float target = on ? 1.0f : 0.0f;
    const float f = clampf (v[107], 0.0f, 1.0f);
    const float a = clampf (v[108], 0.0f, 1.0f);
    const float glow = clampf (v[109], 0.0f, 1.0f);
    const float slowSpan = 1.4f - a, fastSpan = 1.2f - a;
    const float slowSpeed = (6.0f * a + 2.0f) / (float) R;
    const float fastSpeed = 30.0f / (float) R;
    const float fastWeight = 0.7f * a + 0.3f;
    const float trim = 1.0f + 0.12f * (1.0f - f);
    const float tick = 1.0f / (float) R;

    for (int i = 0; i < n; ++i)
    {
        flameAmount += (target - flameAmount) * mixRate;
        flameSlowLeft -= tick;
        if (flameSlowLeft <= 0.0f)
        {
            flameSlowTarget = draw();
            flameSlowLeft = (0.25f + 0.9f * (0.5f + 0.5f * draw())) * slowSpan;
        }
        flameFastLeft -= tick;
        if (flameFastLeft <= 0.0f)
        {
            flameFastTarget = draw();
            flameFastLeft = 0.03f + 0.08f * (0.5f + 0.5f * draw()) * fastSpan;
        }
        flameSlow += (flameSlowTarget - flameSlow) * slowSpeed;
        flameFast += (flameFastTarget - flameFast) * fastSpeed;
        const float p = (0.65f * flameSlow + 0.35f * fastWeight * flameFast) * f;

        if (i % 16 == 0)
        {
            meters[19] = p;
            const double cutoff = 2400.0 * std::pow (2.0, 2.2 * (double) p);
            flameCoef = 1.0f - (float) std::exp (-2.0 * kPi * cutoff / R);
        }
        float* io[2] = { l + i, r + i };
        for (int c = 0; c < 2; ++c)
        {
            const float x = *io[c];
            flameLow[c] += (x - flameLow[c]) * flameCoef;
            const float y = (0.5f * x + 0.5f * flameLow[c] + 0.25f * p * (x - flameLow[c])) * (1.0f + 0.22f * p) * trim;
            const float processed = y + glow * (0.9f * (tanhOf (1.6f * y) / 1.6f - y) + 0.12f * y * std::abs (y));
            *io[c] = x + (processed - x) * flameAmount;
        }
    }
}

} // namespace oruk::quarin
