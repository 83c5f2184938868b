// The window picture's paint path: the scene's layers with the backdrop painted between
// them, the four text plates on top, the glass colour of each pitch class, and the first
// objects of the backdrop: the falling light, its pool, the cord, the harp and the echoes.
#include "model/ParamIndex.h"
#include "scene/AnimaPane.h"
#include "scene/Backdrop.h"
#include "scene/CaptionText.h"
#include "scene/Shapes.h"

#include "controls/LookAndFeel.h"
#include "controls/Skins.h"

#include <algorithm>
#include <cmath>

namespace pid = oruk::quarin::pid;

namespace oruk::anima::backdrop
{
namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;
// Divisors for the log scales below: dividing logAbove by kLn20 maps the span from the floor to 20
// times the floor onto 0..1, and likewise for 60 and 40.
constexpr float kLn20 = 2.9957323f, kLn60 = 4.0943446f, kLn40 = 3.6888795f;

// Parameters the first objects read.
constexpr int kEchoMeter = 12;

// ln (x / floor) where x is above the floor, else 0.
float logAbove (float x, float floor) { return x > floor ? std::log (x / floor) : 0.0f; }
} // namespace

// Works out the shared geometry afresh from the pane's size, measured from 0, 0 whatever the
// position of bounds. A pane of 1000 by 500 gives R = 155 and a centre at 400, 190.
Frame frameOf (const oruk::quarin::ui::AnimaPane& pane)
{
    Frame f;
    f.W = pane.bounds.getWidth();
    f.H = pane.bounds.getHeight();
    f.R = 0.31f * f.H;
    f.cx = 0.4f * f.W;
    f.cy = 0.38f * f.H;
    f.h0 = (f.H * 0.31f) * 0.36f;
    f.r1 = 0.93f * f.R;
    f.yF = pane.scene.horizonFraction * f.H;
    f.T = oruk::quarin::getPalette (oruk::quarin::currentSkin())[8];
    return f;
}

bool moduleOn (const oruk::quarin::ui::AnimaPane& pane, int onIndex) { return pane.heard (onIndex) >= 0.5f; }

// Tint runs on a log scale: 200 or less gives hue 0.08, about 894 gives 0.34, and 4000 or more
// gives 0.60. Depth moves saturation from 0.18 to 0.80.
void tintHueSaturation (const oruk::quarin::ui::AnimaPane& pane, float& hue, float& saturation)
{
    hue = clamp01 (logAbove (pane.heard (pid::tint), 200.0f) / kLn20) * 0.52f + 0.08f;
    saturation = clamp01 (pane.heard (pid::depth)) * 0.62f + 0.18f;
}

void line (juce::Graphics& g, float x0, float y0, float x1, float y1, float w)
{
    juce::Path p;
    p.startNewSubPath (x0, y0);
    p.lineTo (x1, y1);
    stroke (g, p, w);
}

void ring (juce::Graphics& g, juce::Point<float> c, float r, float w)
{
    g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, w);
}

void dot (juce::Graphics& g, juce::Point<float> c, float r)
{
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
}

void stroke (juce::Graphics& g, const juce::Path& p, float w)
{
    g.strokePath (p, juce::PathStrokeType (w, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void strokeRound (juce::Graphics& g, const juce::Path& p, float w)
{
    g.strokePath (p, juce::PathStrokeType (w, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The order is the stacking: light and its objects lie under the batch and the rose, and the marks
// of sleeping modules come last, on top.
void paint (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g)
{
    paintLight (pane, g);
    pane.paintBatch (g);
    paintRose (pane, g);
    paintSleeping (pane, g);
}

// Draws still marks for modules that are off. For PEREGRINO it is the counterpart of paintEchoes,
// which returns when the module is off, so the two never show together.
void paintSleeping (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g)
{
    const Frame f = frameOf (pane);

    // The echoes: three still rings, seen through the band where a click finds them.
    if (! moduleOn (pane, pid::peregrinoOn))
    {
        // Confines the clip to the rings; the motes below must be drawn without it.
        juce::Graphics::ScopedSaveState state (g);
        const float left = f.cx + 1.2f * f.R, top = f.cy - 0.9f * f.R;
        // The band runs from 1.2 R right of the centre to 0.8 of the width, and from 0.9 R above
        // the centre to 0.55 R below.
        g.reduceClipRegion (juce::Rectangle<float> (left, top, 0.8f * f.W - left, 1.45f * f.R).toNearestInt());
        g.setColour (f.T.withAlpha (0.1f));
        for (int k = 1; k <= 3; ++k)
            ring (g, { f.cx + 0.6f * (float) k * f.R, f.cy }, f.R * (1.0f + 0.03f * (float) k), 0.6f);
    }

    // The motes: a still scatter of them where they would rise.
    if (! moduleOn (pane, pid::ascensionOn))
    {
        g.setColour (pane.ink.text.withAlpha (0.12f));
        for (int i = 0; i < 60; ++i)
        {
            // Both fractions depend on i alone, so the scatter is the same at every repaint. For i
            // = 1, u is 0.618 and p is 0.47, which puts the mote about 0.31 R right of the centre.
            const float u = frac (0.618034f * (float) i), p = frac (0.37f * (float) i + 0.1f);
            const juce::Point<float> at (f.cx + (u - 0.5f) * 2.6f * f.R, 4.0f + p * (f.cy - 0.55f * f.R - 8.0f));
            // The shape test decides which candidates are drawn, so 60 is an upper bound.
            if (oruk::anima::shapes::motes (at, f.W, f.H, 0.0f))
                dot (g, at, 0.8f);
        }
    }
}

namespace
{
// Where the falling light lands: six tenths of the way from the horizon down.
float shaftFoot (const Frame& f) { return f.yF + 0.6f * (f.H - f.yF); }

// Falling light: six shafts from the rose's lower half to the floor, as far as the
// decay reaches, in the glass of the loudest pitch class.
void paintShafts (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    // With the module off the mix counts as 0, yet the shafts stay faintly visible: alpha a is
    // then 0.0125 in silence and 0.05 when fully lit.
    const float mix = moduleOn (pane, pid::spaceOn) ? clamp01 (pane.heard (pid::spaceMix)) : 0.0f;
    // A decay of 0.5 or less gives 0 and one of 30 or more gives 1, so reach goes from 0.35 to 1.
    const float dn = clamp01 (logAbove (2.0f * pane.heard (pid::spaceDecay), 1.0f) / kLn60);
    const float reach = 0.35f + 0.65f * dn;

    float hue = 0, saturation = 0;
    tintHueSaturation (pane, hue, saturation);
    juce::Colour L = juce::Colour::fromHSV (hue, saturation, 0.82f, 1.0f);
    // Starting from 0 keeps the plain tint colour when no pitch class sounds; on a tie the lower
    // pitch class wins.
    float loudest = 0.0f;
    for (int pc = 0; pc < 12; ++pc)
    {
        if (pane.levels[pc] > loudest)
        {
            loudest = pane.levels[pc];
            L = pane.glass (pc, 1.0f);
        }
    }
    const float lit = std::min (1.0f, std::max (0.0f, loudest) + pane.meters.peak);
    const float a = (0.05f + 0.35f * mix) * (0.25f + 0.75f * lit);
    const float yB = shaftFoot (f);

    for (int i = 0; i < 6; ++i)
    {
        const float fi = (float) i / 5.0f;
        // y grows downwards, so these angles, about 32 to 122 degrees, fall on the lower half of
        // the rose, going from right to left.
        const float q = (0.18f + 0.5f * fi) * kPi;
        const juce::Point<float> P (f.cx + 0.85f * f.R * std::cos (q), f.cy + 0.85f * f.R * std::sin (q));
        const float wT = 2.0f + 3.0f * fi;
        // reach scales both the sideways slant and the drop, so a shaft with a short decay ends in
        // the air and one with reach 1 lands at yB.
        const juce::Point<float> Q (P.x + f.R * (0.9f + 0.5f * fi) * reach, P.y + (yB - P.y) * reach);
        const float wB = 10.0f + 18.0f * fi * reach;

        juce::Path shaft;
        shaft.startNewSubPath (P.x - wT, P.y);
        shaft.lineTo (P.x + wT, P.y);
        shaft.lineTo (Q.x + wB, Q.y);
        shaft.lineTo (Q.x - wB, Q.y);
        shaft.closeSubPath();
        g.setGradientFill (juce::ColourGradient (L.withAlpha (a), P, L.withAlpha (0.0f), Q, false));
        g.fillPath (shaft);

        // The fill fades to nothing at Q, but this core line keeps its alpha along the whole
        // length.
        g.setColour (L.withAlpha (0.9f * a));
        line (g, P.x, P.y, Q.x, Q.y, 0.5f);
    }

    // The pool where a long decay lands.
    if (reach > 0.95f)
    {
        // reach passes 0.95 from a decay of about 21.9 upwards.
        g.setColour (L.withAlpha (0.5f * a));
        g.drawEllipse (f.cx + 0.3f * f.R, yB - 3.5f, 2.4f * f.R, 7.0f, 0.7f);
    }
}

// The cord: LA VOZ's voice hanging from the heart.
void paintCord (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const float v = pane.vozEnergy;
    if (v > 0.01f)
    {
        // The cord ends at the same floor height as the shafts, so a change to shaftFoot moves
        // both.
        const juce::Point<float> A (f.cx, f.cy + 0.2f * f.R), B (f.cx + 0.5f * f.R, shaftFoot (f));
        g.setColour (pane.ink.text.withAlpha (0.55f * v));
        line (g, A.x, A.y, B.x, B.y, 0.8f);
        g.setColour (pane.ink.text.withAlpha (0.18f * v));
        line (g, A.x + 2.0f, A.y, B.x + 4.0f, B.y, 0.5f);
    }
}

// The harp: a neck, a sound board and twelve strings that shake with EÓLICA's meters.
void paintHarp (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    // When off, the harp is still drawn, only fainter and with straight strings, because level is
    // then 0.
    const bool harpOn = moduleOn (pane, pid::eolicaOn);
    const float fa = harpOn ? 0.55f : 0.16f;
    const float x0 = 0.035f * f.W;
    const float top = f.cy - 0.95f * f.R;
    const float bottom = f.yF - 10.0f;
    const float hh = bottom - top;
    // Fills the room between the left margin and the rose: 148.4 for a pane of 1000 by 500. The
    // minimum of 30 keeps the harp drawable on a narrow pane.
    const float hw = std::max (30.0f, 0.4f * f.W - 1.32f * f.R - 12.0f - 0.035f * f.W);

    juce::Path neck;
    neck.startNewSubPath (x0, top + 0.1f * hh);
    neck.quadraticTo (x0 + 0.5f * hw, top - 0.06f * hh, x0 + hw, top + 0.42f * hh);
    g.setColour (f.T.withAlpha (0.8f * fa));
    stroke (g, neck, 0.8f);
    line (g, x0, bottom, x0 + hw, bottom, 0.8f);

    const float rn = clamp01 (logAbove (2.0f * pane.heard (pid::eolicaRing), 1.0f) / kLn40);
    const float sa = fa * (0.5f + 0.5f * rn);
    // How far the wave's phase turns along a string; a higher bright setting bends the string
    // more.
    const float k = 4.0f * pane.heard (pid::eolicaBright) + 3.0f;
    const float neckLength = neck.getLength();

    for (int i = 0; i < 12; ++i)
    {
        // Strings start at G: i = 0 is pitch class 7 and i = 5 is C. Level and glass colour both
        // use pc, so they stay matched.
        const int pc = (i + 7) % 12;
        const float level = harpOn ? pane.meters.claustro[pc] : 0.0f;
        const float x = x0 + 3.0f + (hw - 6.0f) * (float) i / 11.0f;
        // Only the height is taken from the neck; x comes from the even spacing above. The point
        // is found by path length, so the tops follow the curve.
        const float y0 = 2.0f + neck.getPointAlongPath (0.98f * neckLength * (float) i / 11.0f).y;

        juce::Path string;
        string.startNewSubPath (x, y0);
        for (int j = 1; j <= 18; ++j)
        {
            const float u = (float) j / 18.0f;
            // sin (kPi * u) is 0 at both ends, which ties the string to neck and board while its
            // middle swings by at most 4 times level. Each string has its own rate, so they do not
            // move in step.
            string.lineTo (x + 4.0f * level * std::sin (kPi * u) * std::sin (pane.clock * (9.0f + 1.7f * (float) i) + k * u),
                           y0 + u * (bottom - y0));
        }
        // At level 1 with the harp on and full ring the alpha is 0.4 + 0.55 = 0.95, still inside
        // 0..1.
        g.setColour ((level > 0.05f ? pane.glass (pc, 1.0f) : f.T).withAlpha (0.4f * level + sa));
        stroke (g, string, 0.5f + 0.6f * level);
    }
}

// The echoes: PEREGRINO's rings walking to the right of the rose.
void paintEchoes (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    if (! moduleOn (pane, pid::peregrinoOn))
        return;
    const float walk = pane.heard (pid::peregrinoWalk);
    // Truncated, so a walk of 0.5 gives one companion ring and 1.0 gives three.
    const int n = (int) (3.0f * walk);
    // The floor keeps the first ring alive: at mix 0 in silence ea starts at 0.145, and 0.145 *
    // 0.15 = 0.0218 just passes the 0.02 cut below.
    const float fb = std::max (pane.heard (pid::peregrinoFeedback), 0.15f);
    const float step = (0.5f + 0.12f * pane.heard (pid::peregrinoTime)) * f.R;
    const float m = pane.meters.claustro[kEchoMeter];
    float ea = (0.25f + 0.5f * pane.heard (pid::peregrinoMix)) * (0.4f + 0.6f * std::min (1.0f, 4.0f * m + 0.3f));
    // Divides the alpha among a ring and its companions, so more companions do not make the group
    // much brighter.
    const float companions = (float) std::max (n, 0) + 1.0f;

    for (int k = 1; k <= 6; ++k)
    {
        ea *= fb;
        if (ea < 0.02f)
            break;
        const float r = f.R * (1.0f + 0.08f * (float) k * (walk + 0.3f));
        // Time sets the spacing between rings. The bobbing is at most 3 times walk, so at walk 0
        // they stand still.
        const juce::Point<float> E (f.cx + (float) k * step, f.cy + 3.0f * std::sin (0.4f * pane.clock + (float) k) * walk);
        if (E.x - r > 0.86f * f.W)
            break;
        g.setColour (f.T.withAlpha (1.3f * ea / companions));
        ring (g, E, r, 0.6f);
        for (int j = 1; j <= n; ++j)
        {
            g.setColour (f.T.withAlpha (0.8f * ea / companions));
            ring (g, E, r + 2.0f * (float) j, 0.6f);
        }
    }
}
} // namespace

void paintLight (const oruk::quarin::ui::AnimaPane& pane, juce::Graphics& g)
{
    const Frame f = frameOf (pane);
    paintShafts (pane, g, f);
    paintCord (pane, g, f);
    paintHarp (pane, g, f);
    paintEchoes (pane, g, f);
}
} // namespace oruk::anima::backdrop

namespace oruk::quarin::ui
{
// Each pitch class shifts the tint's hue by at most 0.05 either way, which keeps the twelve
// colours related. lit raises the brightness from 0.55 to 1.
juce::Colour AnimaPane::glass (int pitchClass, float lit) const
{
    float hue = 0, saturation = 0;
    oruk::anima::backdrop::tintHueSaturation (*this, hue, saturation);
    hue += 0.05f * std::sin (2.4f * (float) pitchClass);
    hue -= std::floor (hue);
    return juce::Colour::fromHSV (hue, saturation, 0.55f + 0.45f * lit, 1.0f);
}

void AnimaPane::paint (juce::Graphics& g)
{
    const float W = bounds.getWidth(), H = bounds.getHeight();
    // The negated comparison also rejects NaN, which a plain test for W <= 0 would let through.
    if (! (W > 0.0f && H > 0.0f) || ! std::isfinite (W) || ! std::isfinite (H))
        return;

    // Must come before scene.paint, since the backdrop painters read ink from the pane.
    ink = oruk::anima::Ink::fromPalette (oruk::quarin::getPalette (oruk::quarin::currentSkin()));

    const std::function<void (juce::Graphics&, juce::Rectangle<float>)> backdrop =
        [this] (juce::Graphics& bg, juce::Rectangle<float>) { oruk::anima::backdrop::paint (*this, bg); };
    scene.paint (g, bounds, ink, 0.0f, backdrop);

    juce::Graphics::ScopedSaveState state (g);
    // The clip is set in the caller's coordinates, then the origin moves to the pane's corner, so
    // the plates below are placed from 0 to W and H. Swapping the two would offset the clip twice.
    g.reduceClipRegion (juce::roundToInt (bounds.getX()), juce::roundToInt (bounds.getY()),
                        juce::roundToInt (W), juce::roundToInt (H));
    g.addTransform (juce::AffineTransform::translation (bounds.getX(), bounds.getY()));

    const juce::Font data = oruk::quarin::LookAndFeel::data (10.0f);
    const juce::Font heading = oruk::quarin::LookAndFeel::heading (13.0f);

    juce::String readout, tip;
    // A knob being moved wins over a touch message, and that over a hover tip. At most one of
    // readout and tip is filled, as both use the bottom edge.
    if (touch.active != nullptr && shownLabel.isNotEmpty())
        readout = knobCaption.shown (juce::Time::getMillisecondCounterHiRes()) + "  " + valueText;
    else if (touch.text.isNotEmpty())
        tip = touch.text;
    else if (touch.hover != nullptr)
        tip = touch.hover->tip;

    // caption is an optional callback; unset, it gives an empty text.
    const juce::String shownCaption = caption ? caption() : juce::String();
    const juce::String time = oruk::anima::clockText (frameClock);

    namespace plates = oruk::anima::plates;
    plates::plate (g, shownCaption, 12.0f, 18.0f, data, ink, false, false, true);
    plates::plate (g, time, 12.0f, H - 8.0f, data, ink, false, true, true);
    if (readout.isNotEmpty())
        plates::plate (g, readout, W - 12.0f, H - 8.0f, heading, ink, true, false, false);
    else // Left of the clock's plate, with a gap.
        plates::fittedPlate (g, tip, 12.0f + data.getStringWidthFloat (time) + 4.0f + 12.0f, W - 12.0f, H - 8.0f, data,
                             ink);
    if (meters.holdLatched)
        plates::plate (g, "HOLD", W - 12.0f, 20.0f, heading, ink, true, false, false);
}
} // namespace oruk::quarin::ui
