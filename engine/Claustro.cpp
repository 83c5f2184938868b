// The chain frame (preparation, reset, gate and mix law, random draws) and its first three
// modules: BOCA (moving vowel formants), EÓLICA (twelve sympathetic strings) and
// CAMPANARIO (two struck bells).
#include "engine/Claustro.h"
#include "engine/ClaustroShared.h"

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

void Claustro::Ring::size (int atLeast)
{
    data.assign ((size_t) powerOfTwoAtLeast (std::max (1, atLeast)), 0.0f);
    mask = (int) data.size() - 1;
    pos = 0;
}

void Claustro::Ring::clear()
{
    std::fill (data.begin(), data.end(), 0.0f);
    pos = 0;
}



void Claustro::cleanInput (float* left, float* right, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        left[i] = finiteOr0 (left[i]);
        right[i] = finiteOr0 (right[i]);
    }
}

//==============================================================================
Claustro::Claustro()
{
    meters[18] = 0.5f;
}

void Claustro::prepare (double rate)
{
    sampleRate = rate > 0.0 ? rate : 48000.0;
    const float R = (float) sampleRate;
    mixRate = 1.0f - std::exp (-1.0f / (R * 0.03f));

    const int stringSize = powerOfTwoAtLeast ((int) (sampleRate / 150.0) + 8);
    for (auto& s : strings)
    {
        s.buffer.assign ((size_t) stringSize, 0.0f);
        s.mask = stringSize - 1;
        s.index = 0;
    }

    prepareVeil();
    prepareTravel();
    prepareAir();
    reset();
}

void Claustro::reset()
{
    const double R = sampleRate;
    for (int i = 0; i < 12; ++i)
    {
        auto& s = strings[i];
        std::fill (s.buffer.begin(), s.buffer.end(), 0.0f);
        s.index = 0;
        s.tone = s.gate = s.level = 0.0f;
        const double f = 440.0 * std::pow (2.0, (i + (i < 7 ? 12 : 0) - 21) / 12.0);
        s.period = R / f;
        s.pan = (float) std::cos (((7 * i) % 12) * 2.0 * kPi / 12.0 - kPi / 2.0);
    }

    for (auto& channel : bocaBand)
        for (auto& f : channel)
            f.ic1 = f.ic2 = 0.0f;
    bocaOffset = bocaTarget = bocaTimer = 0.0f;
    bocaCountdown = 0;
    bocaNow = 0.0f;
    bocaPosition = 0.5f;

    for (auto& bell : bells)
        for (auto& p : bell)
            p.y1 = p.y2 = 0.0f;
    strikeLeft = 0;
    strikeLevel = strikeNoise = 0.0f;
    campanarioNow = 0.0f;
    eolicaNow = 0.0f;

    resetVeil();
    resetTravel();
    resetAir();

    for (int i : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 19 })
        meters[i] = 0.0f;
}

void Claustro::process (const std::array<float, 118>& values, float* left, float* right, int n, const Hearing& hearing)
{
    n = std::max (0, n);
    runBoca (values, left, right, n);
    runEolica (values, left, right, n, hearing);
    runCampanario (values, left, right, n, hearing);
    runCortejo (values, left, right, n);
    runManto (values, left, right, n);
    runAscension (values, left, right, n);
    runPeregrino (values, left, right, n, hearing);
    runSusurro (values, left, right, n);
    runRespiro (values, left, right, n);
    runVeladora (values, left, right, n);
}

//==============================================================================
// BOCA: three band-pass formants gliding between the MOUTH VOWEL rows.
void Claustro::runBoca (const std::array<float, 118>& v, float* l, float* r, int n)
{
    const bool on = isOn (v[102]);
    const float mix = v[105];
    const float target = on ? mix : 0.0f;
    if (! ((on && mix > 0.0f) || bocaNow > 1.0e-4f))
    {
        if (bocaRunning)
        {
            bocaRunning = false;
            for (auto& channel : bocaBand)
                for (auto& f : channel)
                    f.ic1 = f.ic2 = 0.0f;
        }
        return;
    }
    bocaRunning = true;
    if (n <= 0)
        return;
    cleanInput (l, r, n);

    const float R = (float) sampleRate;
    const float m = clampf (v[104], 0.0f, 1.0f);
    const float k1 = 1.6f * m + 0.4f;
    const float P = 2.5f - 2.0f * m;
    const float vowel = v[103];
    const float step = 32.0f / R;

    for (int i = 0; i < n; ++i)
    {
        if (bocaCountdown <= 0)
        {
            bocaCountdown = 32;
            bocaTimer -= step;
            if (bocaTimer <= 0.0f)
            {
                bocaTarget = draw() * m * 0.5f;
                bocaTimer = P;
            }
            bocaOffset += step * (bocaTarget - bocaOffset) * k1;
            bocaPosition += (clampf (bocaOffset + vowel, 0.0f, 1.0f) - bocaPosition) * 0.05f;
            const float x = 4.0f * bocaPosition;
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
                for (auto& channel : bocaBand)
                {
                    auto& b = channel[f];
                    b.g = (float) g;
                    b.k = k;
                    b.a1 = (float) a1;
                    b.a2 = (float) a2;
                    b.a3 = (float) a3;
                }
                bocaGain[f] = L > -100.0f ? 2.6f * std::pow (10.0f, L / 20.0f) : 0.0f;
            }
        }
        --bocaCountdown;
        bocaNow += (target - bocaNow) * mixRate;
        bocaBlend.set (bocaNow);

        float* io[2] = { l + i, r + i };
        for (int c = 0; c < 2; ++c)
        {
            const float x = *io[c];
            float wet = 0.0f;
            for (int f = 0; f < 3; ++f)
            {
                auto& b = bocaBand[c][f];
                const float d = x - b.ic2;
                const float band = b.a1 * b.ic1 + b.a2 * d;
                const float low = b.ic2 + b.a2 * b.ic1 + b.a3 * d;
                b.ic1 = 2.0f * band - b.ic1;
                b.ic2 = 2.0f * low - b.ic2;
                wet += band * b.k * bocaGain[f];
            }
            *io[c] = x * bocaBlend.dry + wet * bocaBlend.wet;
        }
    }
    meters[18] = bocaPosition;
}

//==============================================================================
// EÓLICA: twelve strings, one per pitch class, excited while their pitch class sounds.
void Claustro::runEolica (const std::array<float, 118>& v, float* l, float* r, int n, const Hearing& h)
{
    const bool on = isOn (v[69]);
    const float mix = v[72];
    const float target = on ? mix : 0.0f;
    if (! ((on && mix > 0.0f) || eolicaNow > 1.0e-4f))
    {
        if (eolicaRunning)
        {
            eolicaRunning = false;
            for (int i = 0; i < 12; ++i)
            {
                auto& s = strings[i];
                std::fill (s.buffer.begin(), s.buffer.end(), 0.0f);
                s.index = 0;
                s.tone = s.gate = s.level = 0.0f;
                meters[i] = 0.0f;
            }
        }
        return;
    }
    eolicaRunning = true;
    if (n <= 0)
        return;
    cleanInput (l, r, n);

    const double R = sampleRate;
    const double T = clampf (v[70], 0.5f, 20.0f);
    const float a = 1.0f - (float) std::exp (-16.0 * kPi / R);
    const float b = clampf (v[71], 0.0f, 1.0f);
    const float c = 0.85f * b * b + 0.12f;
    const float p = (1.0f - c) / c;

    float fb[12], drive[12], delay[12], open[12], gainL[12], gainR[12];
    int whole[12];
    for (int i = 0; i < 12; ++i)
    {
        const auto& s = strings[i];
        fb[i] = (float) std::pow (10.0, -3.0 * s.period / (R * T));
        drive[i] = (1.0f - fb[i]) * 7.0f;
        const double d = std::max (s.period - p, 2.0);
        whole[i] = (int) d;
        delay[i] = (float) (d - whole[i]);
        open[i] = h.levels[i] > 0.05f ? 1.0f : 0.0f;
        gainL[i] = 0.5f - 0.45f * s.pan;
        gainR[i] = 0.5f + 0.45f * s.pan;
    }

    for (int i = 0; i < n; ++i)
    {
        eolicaNow += (target - eolicaNow) * mixRate;
        eolicaBlend.set (eolicaNow);
        const float x = (l[i] + r[i]) * 0.5f;
        float wetL = 0.0f, wetR = 0.0f;
        for (int k = 0; k < 12; ++k)
        {
            auto& s = strings[k];
            s.gate += (open[k] - s.gate) * a;
            const float* buf = s.buffer.data();
            const float y0 = buf[(s.index - whole[k]) & s.mask];
            const float y = y0 + (buf[(s.index - whole[k] - 1) & s.mask] - y0) * delay[k];
            s.tone += (y - s.tone) * c;
            const float u = draw();
            const float in = (u * 0.004f + x) * s.gate * drive[k] + s.tone * fb[k];
            s.buffer[(size_t) s.index] = tanhOr0 (in);
            s.index = (s.index + 1) & s.mask;
            s.level = std::max (s.level * 0.9995f, std::abs (y));
            wetL += gainL[k] * y;
            wetR += gainR[k] * y;
        }
        const float wet = eolicaBlend.wet * 0.9f;
        l[i] = l[i] * eolicaBlend.dry + wetL * wet;
        r[i] = r[i] * eolicaBlend.dry + wetR * wet;
    }

    for (int k = 0; k < 12; ++k)
        meters[k] = std::min (3.0f * strings[k].level, 1.0f);
}

//==============================================================================
// CAMPANARIO: each new note strikes the bell not struck last, tuned to the lowest note.
void Claustro::tuneBell (int bell, int note, float toll, float bronze)
{
    const double R = sampleRate;
    const int c = ((note % 12) + 12) % 12;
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

void Claustro::runCampanario (const std::array<float, 118>& v, float* l, float* r, int n, const Hearing& h)
{
    const bool on = isOn (v[94]);
    const float mix = v[97];
    const float target = on ? mix : 0.0f;
    if (! ((on && mix > 0.0f) || campanarioNow > 1.0e-4f))
    {
        if (campanarioRunning)
        {
            campanarioRunning = false;
            for (auto& bell : bells)
                for (auto& p : bell)
                    p.y1 = p.y2 = 0.0f;
            meters[16] = 0.0f;
        }
        return;
    }

    const float R = (float) sampleRate;
    const float toll = clampf (v[95], 1.0f, 20.0f);
    const float b = clampf (v[96], 0.0f, 1.0f);
    if (! campanarioRunning)
    {
        tuneBell (0, bellNote, toll, b);
        tuneBell (1, bellNote, toll, b);
        campanarioRunning = true;
    }
    if (h.onsets > 0)
    {
        if (h.lowest >= 0)
            bellNote = h.lowest;
        bellCurrent = 1 - bellCurrent;
        tuneBell (bellCurrent, bellNote, toll, b);
        strikeLeft = (int) (0.006f * R);
        strikeLevel = h.velocity * 0.65f + 0.35f;
    }
    const float hf = 1.0f - (float) std::exp (-2.0 * kPi * (1500.0 + 6000.0 * b) / sampleRate);
    if (n <= 0)
        return;
    cleanInput (l, r, n);

    const float strikeSpan = 0.006f * R;
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        campanarioNow += (target - campanarioNow) * mixRate;
        campanarioBlend.set (campanarioNow);

        float s = 0.0f;
        if (strikeLeft >= 1)
        {
            s = ((float) strikeLeft / strikeSpan) * draw() * strikeLevel;
            --strikeLeft;
        }
        strikeNoise += (s - strikeNoise) * hf;
        const float e = (l[i] + r[i]) * 0.03f + strikeNoise;

        float sumL = 0.0f, sumR = 0.0f;
        for (int bell = 0; bell < 2; ++bell)
        {
            const float in = bell == bellCurrent ? e : 0.0f;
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
        l[i] = l[i] * campanarioBlend.dry + wetL * campanarioBlend.wet;
        r[i] = r[i] * campanarioBlend.dry + wetR * campanarioBlend.wet;
    }
    meters[16] = std::max (meters[16] * 0.92f, peak);
}

} // namespace oruk::quarin
