// The rose window: twelve glass panes round the circle of fifths lit by their pitch
// class, the petals the user holds, CORTEJO's walking frame, the rims with the HOLD ring,
// the heart with its light and tracery, RESPIRO's arch and ASCENSIÓN's motes.
#include "model/ParamIndex.h"
#include "scene/AnimaPane.h"
#include "scene/Backdrop.h"

#include <algorithm>
#include <cmath>

namespace pid = oruk::quarin::pid;

namespace oruk::anima::backdrop
{
namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;

constexpr int kRespiroMeter = 17;

// Where pitch class pc sits: 7 pc mod 12 twelfths clockwise from the top.
float angleOf (int pc) { return (float) ((7 * pc) % 12) * kPi / 6.0f - 0.5f * kPi; }

// The point at radius r and angle a about the rose's centre.
juce::Point<float> onRose (const Frame& f, float r, float a) { return { f.cx + r * std::cos (a), f.cy + r * std::sin (a) }; }

// The glass is fainter while EL VIDRIO is off.
float glassStrength (const oruk::quarin::ui::AnimaPane& pane) { return moduleOn (pane, pid::glassOn) ? 1.0f : 0.45f; }

// The glass panes, brighter and more opaque as their pitch class sounds.
void paintPanes (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const float glassFactor = glassStrength (pane);
    const float rm = f.h0 + 0.35f * (f.r1 - f.h0);
    for (int pc = 0; pc < 12; ++pc)
    {
        const float a = angleOf (pc);
        const float l = pane.levels[pc];
        juce::Path glassPane;
        for (int j = 0; j <= 14; ++j)
        {
            const auto p = onRose (f, f.r1, a - 0.07f * kPi + (float) j * 0.01f * kPi);
            if (j == 0)
                glassPane.startNewSubPath (p);
            else
                glassPane.lineTo (p);
        }
        glassPane.quadraticTo (onRose (f, rm, a + 0.063f * kPi), onRose (f, f.h0, a));
        glassPane.quadraticTo (onRose (f, rm, a - 0.063f * kPi), onRose (f, f.r1, a - 0.07f * kPi));
        glassPane.closeSubPath();

        g.setColour (pane.glass (pc, l).withAlpha ((0.05f + 0.62f * l) * glassFactor));
        g.fillPath (glassPane);
        if (l > 0.02f)
        {
            g.setColour (pane.glass (pc, 1.0f).withAlpha (0.12f * l));
            strokeRound (g, glassPane, 5.0f);
        }
        g.setColour (f.T.withAlpha (0.55f + 0.3f * l));
        strokeRound (g, glassPane, 0.8f);
    }
}

// Held petals and the ripples of notes just started.
void paintHeldPetals (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    for (int pc = 0; pc < 12; ++pc)
    {
        const int n = pane.held[pc];
        const float glow = pane.glows[pc];
        if (n < 0 && glow <= 0.0f)
            continue;
        const float t = n < 0 ? 0.5f : (n < 60 ? 0.17f : (n < 72 ? 0.5f : 0.83f));
        const auto P = onRose (f, f.h0 + t * (f.r1 - f.h0), angleOf (pc));
        if (n >= 0)
        {
            g.setColour (pane.ink.accent.withAlpha (0.9f));
            ring (g, P, 3.5f, 1.0f);
            dot (g, P, 1.3f);
        }
        if (glow > 0.0f)
        {
            g.setColour (pane.glass (pc, 1.0f).withAlpha (0.5f * glow));
            ring (g, P, 0.5f * (8.0f + 26.0f * (1.0f - glow)), 0.8f);
        }
    }
}

// The walking frame: three copies circling the rose a third of a turn apart.
void paintWalkingFrame (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    if (! moduleOn (pane, pid::cortejoOn))
        return;
    const float depth = pane.heard (pid::cortejoDepth), rate = pane.heard (pid::cortejoRate), mix = pane.heard (pid::cortejoMix);
    const float s1 = 0.9f * rate + 0.07f, s2 = 5.5f * rate + 2.5f, wb = 1.2f * rate;
    g.setColour (f.T.withAlpha (0.12f + 0.3f * mix));
    for (int k = 0; k < 3; ++k)
    {
        const float q = 2.0f * kPi * s1 * pane.clock + 2.0f * kPi * (float) k / 3.0f;
        const float w = wb * std::sin (2.0f * kPi * s2 * pane.clock + (float) k);
        ring (g, { f.cx + 7.0f * depth * std::cos (q) + w, f.cy + 4.0f * depth * std::sin (q) }, 1.05f * f.R, 0.6f);
    }
}

// Rims, and the ring that fades in with the engine's HOLD latch.
void paintRims (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const juce::Point<float> C (f.cx, f.cy);
    g.setColour (f.T.withAlpha (0.8f));
    ring (g, C, f.R, 1.0f);
    g.setColour (f.T.withAlpha (0.3f));
    ring (g, C, 1.045f * f.R, 0.6f);
    if (0.6f * pane.holdGlow > 0.005f)
    {
        g.setColour (pane.ink.accent.withAlpha (0.6f * pane.holdGlow));
        ring (g, C, 1.09f * f.R, 0.6f);
    }
}

// The heart: its ring, its light from the loudest level, and eight spokes of tracery.
void paintHeart (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const juce::Point<float> C (f.cx, f.cy);
    const float glassFactor = glassStrength (pane);
    g.setColour (f.T.withAlpha (0.6f));
    ring (g, C, f.h0, 0.8f);
    float m = 0.0f;
    for (float level : pane.levels)
        m = std::max (m, level);
    float hue = 0, saturation = 0;
    tintHueSaturation (pane, hue, saturation);
    g.setColour (juce::Colour::fromHSV (hue, saturation, 0.55f + 0.45f * m, 1.0f).withAlpha (glassFactor * (0.06f + 0.4f * m)));
    dot (g, C, 0.6f * f.h0);
    for (int i = 0; i < 8; ++i)
    {
        const float b = (float) i * kPi / 4.0f - 0.5f * kPi;
        const bool longSpoke = i % 2 == 0;
        const float L = (longSpoke ? 0.98f : 0.7f) * f.h0;
        const float d = longSpoke ? 0.0f : 0.12f;
        juce::Path spoke;
        spoke.startNewSubPath (C);
        spoke.quadraticTo (C + juce::Point<float> (std::cos (b + d), std::sin (b + d)) * (0.5f * L),
                           C + juce::Point<float> (std::cos (b), std::sin (b)) * L);
        g.setColour (f.T.withAlpha (longSpoke ? 0.42f : 0.22f));
        stroke (g, spoke, longSpoke ? 0.75f : 0.5f);
    }
}

// The arch over the rose, widening and rising as RESPIRO breathes.
void paintArch (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const bool respiroOn = moduleOn (pane, pid::respiroOn);
    const float e = respiroOn ? pane.meters.claustro[kRespiroMeter] * (0.3f + 0.7f * pane.heard (pid::respiroDepth)) : 0.0f;
    const float hx = (1.32f + 0.05f * e) * f.R;
    const float yA = f.cy - (1.42f + 0.05f * e) * f.R;
    const float yS = f.cy - (1.07f + 0.05f * e) * f.R;
    juce::Path arch;
    arch.startNewSubPath (f.cx - hx, f.cy + 1.18f * f.R);
    arch.lineTo (f.cx - hx, f.cy - 0.2f * f.R);
    arch.quadraticTo (f.cx - hx, yS, f.cx, yA);
    arch.quadraticTo (f.cx + hx, yS, f.cx + hx, f.cy - 0.2f * f.R);
    arch.lineTo (f.cx + hx, f.cy + 1.18f * f.R);
    g.setColour (f.T.withAlpha (respiroOn ? 0.4f + 0.3f * e : 0.28f));
    stroke (g, arch, 0.7f + 0.5f * e);
    if (e > 0.02f)
    {
        g.setColour (f.T.withAlpha (0.12f * e));
        stroke (g, arch, 3.0f + 4.0f * e);
    }
}

// The motes rising (or, below the middle of RISE, falling) above the rose.
void paintMotes (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    if (! moduleOn (pane, pid::ascensionOn))
        return;
    const float rise = pane.heard (pid::ascensionRise), height = pane.heard (pid::ascensionHeight), mix = pane.heard (pid::ascensionMix);
    const float speed = (0.5f * rise * rise + 0.04f) * (rise < 0.0f ? -1.0f : 1.0f);
    const float y0 = f.cy - (0.2f + 0.7f * height) * f.R;
    const float trail = speed > 0.0f ? 9.0f : -9.0f;
    for (int i = 0; i < 22; ++i)
    {
        const float u = frac (0.618034f * (float) i);
        const float p = frac (u + speed * pane.clock * (0.6f + 0.8f * frac (0.37f * (float) i)));
        const float x = f.cx + (u - 0.5f) * 2.2f * f.R + 3.0f * std::sin (0.7f * pane.clock + (float) i);
        const float y = y0 + p * (4.0f - y0);
        const float s = std::sin (kPi * p);
        g.setColour (pane.ink.text.withAlpha ((0.3f + 0.6f * mix) * s));
        dot (g, { x, y }, 0.5f * (1.6f + 1.6f * frac (0.53f * (float) i)));
        g.setColour (pane.ink.text.withAlpha ((0.1f + 0.3f * mix) * s));
        line (g, x, y, x, y + trail, 0.6f);
    }
}
} // namespace

void paintRose (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g)
{
    const Frame f = frameOf (pane);
    paintPanes (pane, g, f);
    paintHeldPetals (pane, g, f);
    paintWalkingFrame (pane, g, f);
    paintRims (pane, g, f);
    paintHeart (pane, g, f);
    paintArch (pane, g, f);
    paintMotes (pane, g, f);
}
} // namespace oruk::anima::backdrop
