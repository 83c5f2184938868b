// ASCENSIÓN (an endlessly rising shimmer of crossfaded grains with a darkened feedback) and
// PEREGRINO (a tempo-locked ping-pong echo whose repeats wander and smear).
#include "engine/Claustro.h"
#include "engine/ClaustroShared.h"
#include "model/Lfo.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin
{
using namespace claustro;

namespace
{
constexpr int kDiffuserLength[4] = { 142, 379, 163, 331 };   // at 48 kHz: two left, two right
constexpr int kEchoClearPerSample = 512;                        // idle clearing pace, per ring

inline double frac (double x) noexcept { return x - std::floor (x); }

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
            const double s = std::sin (3.14159265358979323846 * i / kShapeSize);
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

void Claustro::prepareTravel()
{
    const double R = sampleRate;
    riseLeft.size ((int) (R * 0.09 + 48.0 + 16.0));
    riseRight.size ((int) (R * 0.09 + 48.0 + 16.0));
    echoLeft.size ((int) (R * 12.5) + 64);
    echoRight.size ((int) (R * 12.5) + 64);
    for (int i = 0; i < 4; ++i)
        echoDiffuser[i].size ((int) (R * kDiffuserLength[i] / 48000.0) + 4);
}

void Claustro::resetTravel()
{
    const double W = 0.09 * sampleRate;
    riseLeft.clear();
    riseRight.clear();
    for (auto& grains : riseGrain)
    {
        grains[0] = grains[2] = 48.0 + 0.25 * W;
        grains[1] = grains[3] = 48.0 + 0.75 * W;
    }
    riseFeedback[0] = riseFeedback[1] = riseTone[0] = riseTone[1] = 0.0f;
    ascensionNow = 0.0f;

    echoLeft.clear();
    echoRight.clear();
    for (auto& d : echoDiffuser)
        d.clear();
    echoTone[0] = echoTone[1] = 0.0f;
    echoDelay = 0.0;
    echoWritten = echoClearPos = echoClearEnd = 0;
    peregrinoNow = 0.0f;
}

//==============================================================================
void Claustro::runAscension (const std::array<float, 118>& v, float* l, float* r, int n)
{
    const bool on = isOn (v[77]);
    const float mix = v[80];
    const float target = on ? mix : 0.0f;
    Ring* rings[2] = { &riseLeft, &riseRight };

    if (! ((on && mix > 0.0f) || ascensionNow > 1.0e-4f))
    {
        if (ascensionRunning)
        {
            ascensionRunning = false;
            riseFeedback[0] = riseFeedback[1] = riseTone[0] = riseTone[1] = 0.0f;
        }
        for (int i = 0; i < n; ++i)
        {
            const float in[2] = { l[i], r[i] };
            for (int c = 0; c < 2; ++c)
            {
                rings[c]->data[(size_t) rings[c]->pos] = finiteOr0 (in[c]);
                rings[c]->pos = (rings[c]->pos + 1) & rings[c]->mask;
            }
        }
        return;
    }
    ascensionRunning = true;
    if (n <= 0)
        return;
    cleanInput (l, r, n);

    const double R = sampleRate;
    const double W = 0.09 * R;
    const double rise = clampf (v[78], -1.0f, 1.0f);
    const double step = (rise > 0.0 ? 1.0 : (rise < 0.0 ? -1.0 : 0.0)) * rise * rise * 0.25 / R;
    const double H = clampf (v[79], 0.0f, 1.0f) * 12.0;
    const float e = 1.0f - (float) std::exp (-2.0 * kPi * 5000.0 / R);
    const double grainScale = 1.0 / W;
    static const double kVoiceOffset[2][2] = { { 0.0, 0.5 }, { 0.25, 0.75 } };

    for (int i = 0; i < n; ++i)
    {
        ascensionNow += (target - ascensionNow) * mixRate;
        ascensionBlend.set (ascensionNow);
        risePhase = frac (risePhase + step);

        if (i % 16 == 0)
            for (int c = 0; c < 2; ++c)
                for (int voice = 0; voice < 2; ++voice)
                {
                    const double at = frac (risePhase + kVoiceOffset[c][voice]);
                    riseRatio[c][voice] = (float) std::pow (2.0, (12.0 * at + H) / 12.0);
                    riseGain[c][voice] = (float) std::sin (kPi * at);
                }

        const float in[2] = { l[i], r[i] };
        float wet[2];
        for (int c = 0; c < 2; ++c)
        {
            Ring& ring = *rings[c];
            ring.data[(size_t) ring.pos] = in[c] + riseFeedback[c];
            ring.pos = (ring.pos + 1) & ring.mask;
        }
        for (int c = 0; c < 2; ++c)
        {
            Ring& ring = *rings[c];
            float sum = 0.0f;
            for (int voice = 0; voice < 2; ++voice)
            {
                const double move = 1.0 - (double) riseRatio[c][voice];
                float grains = 0.0f;
                for (int g = 2 * voice; g < 2 * voice + 2; ++g)
                {
                    double& d = riseGrain[c][g];
                    d += move;
                    if (d < 48.0)
                        d += W;
                    else if (d > 48.0 + W)
                        d -= W;
                    grains += catmullRom (ring.data.data(), ring.mask, ring.pos, d) * kGrainShape.at ((float) ((d - 48.0) * grainScale));
                }
                sum += grains * riseGain[c][voice];
            }
            wet[c] = sum;
            riseTone[c] += (sum - riseTone[c]) * e;
            riseFeedback[c] = tanhOr0 (0.32f * riseTone[c]);
        }
        const float w = ascensionBlend.wet * 0.85f;
        l[i] = in[0] * ascensionBlend.dry + wet[0] * w;
        r[i] = in[1] * ascensionBlend.dry + wet[1] * w;
    }
    meters[13] = (float) risePhase;
}

//==============================================================================
void Claustro::echoClearSome (int amount)
{
    const int end = std::min (echoClearEnd, echoClearPos + std::max (amount, 0));
    if (end > echoClearPos)
    {
        std::fill (echoLeft.data.begin() + echoClearPos, echoLeft.data.begin() + end, 0.0f);
        std::fill (echoRight.data.begin() + echoClearPos, echoRight.data.begin() + end, 0.0f);
    }
    echoClearPos = end;
    if (echoClearPos >= echoClearEnd)
        echoClearPos = echoClearEnd = 0;
}

void Claustro::runPeregrino (const std::array<float, 118>& v, float* l, float* r, int n, const Hearing& h)
{
    const bool on = isOn (v[81]);
    const float mix = v[85];
    const float target = on ? mix : 0.0f;

    if (! ((on && mix > 0.0f) || peregrinoNow > 1.0e-4f))
    {
        if (peregrinoRunning)
        {
            peregrinoRunning = false;
            for (auto& d : echoDiffuser)
                d.clear();
            echoLeft.pos = echoRight.pos = 0;
            echoTone[0] = echoTone[1] = 0.0f;
            echoDelay = 0.0;
            meters[12] = 0.0f;
            // The long rings are cleared over the following idle chunks, and only as far as
            // they were written: clearing megabytes inside one chunk would drop it out.
            echoClearPos = 0;
            echoClearEnd = echoWritten;
            echoWritten = 0;
        }
        echoClearSome (kEchoClearPerSample * std::max (n, 1));
        return;
    }
    if (echoClearEnd > 0)   // switched on again before the idle clearing finished
        echoClearSome (echoClearEnd);

    const double R = sampleRate;
    const int ringSize = (int) echoLeft.data.size();
    const double longest = (double) (echoLeft.mask - 64);
    const double beats = getEchoTimeBeats ((int) v[82], h.beatsPerBar);
    double T = beats * 60.0 / std::max (h.bpm, 20.0) * R;
    if (! (T > 16.0))   // also a tempo that is not a number
        T = 16.0;
    T = std::min (T, longest);
    if (! peregrinoRunning || echoDelay <= 0.0)
        echoDelay = T;
    peregrinoRunning = true;
    if (n <= 0)
        return;
    cleanInput (l, r, n);

    const float f = clampf (v[83], 0.0f, 0.95f);
    const float k = clampf (v[84], 0.0f, 1.0f);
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
        peregrinoNow += (target - peregrinoNow) * mixRate;
        peregrinoBlend.set (peregrinoNow);
        echoDelay += (T - echoDelay) * q;
        echoWobble += wobbleStep;
        if (echoWobble >= 1.0)
            echoWobble -= 1.0;
        const double m = std::sin (2.0 * kPi * echoWobble) * depth;

        // The wobble rides on the delay, so the read is held inside the ring with it.
        const int w = echoLeft.pos;
        float y[2] = {
            catmullRom (echoLeft.data.data(), echoLeft.mask, w, std::clamp (echoDelay + m, 16.0, longest)),
            catmullRom (echoRight.data.data(), echoRight.mask, w, std::clamp (echoDelay - m, 16.0, longest)),
        };
        for (int c = 0; c < 2; ++c)
        {
            for (int s = 2 * c; s < 2 * c + 2; ++s)
            {
                Ring& b = echoDiffuser[s];
                const float z = b.data[(size_t) ((b.pos - length[s]) & b.mask)];
                const float x = y[c] + g * z;
                b.data[(size_t) b.pos] = x;
                y[c] = z - g * x;
                b.pos = (b.pos + 1) & b.mask;
            }
            echoTone[c] += (y[c] - echoTone[c]) * e;
        }
        const float eL = echoTone[0], eR = echoTone[1];
        echoLeft.data[(size_t) w] = tanhOr0 (f * eR + (l[i] + r[i]) * 0.5f);
        echoRight.data[(size_t) w] = tanhOr0 (f * eL);
        echoLeft.pos = echoRight.pos = (w + 1) & echoLeft.mask;
        if (echoWritten < ringSize)
            ++echoWritten;

        peak = std::max (peak, std::max (std::abs (eL), std::abs (eR)));
        l[i] = l[i] * peregrinoBlend.dry + eL * peregrinoBlend.wet;
        r[i] = r[i] * peregrinoBlend.dry + eR * peregrinoBlend.wet;
    }
    meters[12] = std::max (meters[12] * 0.9f, peak);
}

} // namespace oruk::quarin
