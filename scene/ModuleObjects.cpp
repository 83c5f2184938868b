// The window's module objects: the lattice (CELOSÍA), the dome and its whispers (SUSURRO),
// the mist (MANTO), the bell tower (CAMPANARIO), the candle (VELADORA) and the mouth
// (BOCA). Each is faint while its module is off and moves with its parameters and meter
// while it is on.
#include "model/ParamIndex.h"
#include "scene/AnimaPane.h"
#include "scene/Backdrop.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin::ui
{
namespace
{
using namespace oruk::anima::backdrop;

constexpr float kPi = juce::MathConstants<float>::pi;
// Natural logarithm of 1000, the ratio between cutoffs of 20 and 20000; paintLattice divides by it
// to place a cutoff on a 0 to 1 scale.
constexpr float kLn1000 = 6.9077554f;


// Meter entries.
constexpr int kMantoMeter = 14, kSusurroMeter = 15, kBellMeter = 16, kBocaMeter = 18, kCandleMeter = 19;

// The mouth's half-width and lip height for U, O, A, E, I.
constexpr float kMouthWidths[5] = { 7, 10, 14, 17, 20 };
// Shares its index with the widths, so both tables must keep the same vowel order and length.
// paintMouth also relies on there being five entries.
constexpr float kMouthHeights[5] = { 6, 9, 11, 6, 3 };

// Lattice: crossing diagonals along the floor, closer for a lower cutoff; its rail
// glows with the resonance.
void paintLattice (const AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const bool latticeOn = moduleOn (pane, pid::celosiaOn);
    const float xl = f.cx - 0.3f * f.R, xr = 0.8f * f.W;
    const float yT = f.yF - 4.0f, yB = f.H - 3.0f, bh = yB - yT;
    {
        // The clip lasts only for this block, so the diagonals are cut to the floor strip while
        // the rail along its top edge is drawn without it.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (juce::roundToInt (xl), juce::roundToInt (yT),
                            juce::roundToInt (xr - xl), juce::roundToInt (bh));
        g.setColour (f.T.withAlpha (latticeOn ? 0.32f : 0.08f));
        const float cutoff = pane.heard (pid::celosiaCutoff);
        // The guard keeps zero and negative cutoffs out of the logarithm; anything up to 20 gives
        // the tightest lattice.
        const float lc = cutoff > 20.0f ? std::log (cutoff / 20.0f) : 0.0f;
        // Spacing grows with the logarithm of the cutoff: 4 at 20, about 12 at 632 and 20 from
        // 20000 up. It never drops below 4, which also keeps the loop below moving.
        const float s = 4.0f + 16.0f * clamp01 (lc / kLn1000);
        // Starts one strip height to the left because each diagonal spans that much width;
        // starting at xl would leave the left corner without its crossing lines.
        for (float x = xl - bh; x < xr; x += s)
        {
            line (g, x, yB, x + bh, yT, 0.5f);
            line (g, x, yT, x + bh, yB, 0.5f);
        }
    }
    if (latticeOn)
    {
        const float res = pane.heard (pid::celosiaRes);
        g.setColour (pane.ink.accent.withAlpha (0.25f + 0.65f * res));
        line (g, xl, yT, xr, yT, 0.6f + 1.6f * res);
    }
    else
    {
        g.setColour (f.T.withAlpha (0.1f));
        line (g, xl, yT, xr, yT, 0.6f);
    }
}

// Dome: half an ellipse over the window; its whispers ride the arc with the meter's phase.
void paintDome (const AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const bool domeOn = moduleOn (pane, pid::susurroOn);
    const juce::Point<float> D (0.5f * f.W, 0.66f * f.yF);
    const float rx = 0.49f * f.W, ry = 0.63f * f.yF;
    juce::Path arc;
    // Path arcs measure angles clockwise from the top, so minus to plus a quarter turn is the
    // upper half, running from left to right.
    arc.addCentredArc (D.x, D.y, rx, ry, 0.0f, -0.5f * kPi, 0.5f * kPi, true);
    g.setColour (f.T.withAlpha (domeOn ? 0.22f : 0.07f));
    stroke (g, arc, 0.6f);

    if (domeOn)
    {
        const float a = 0.25f + 0.6f * pane.heard (pid::susurroMix);
        const float ph = pane.meters.claustro[kSusurroMeter];
        for (int k = 0; k < 6; ++k)
        {
            // Spaces six whispers a sixth of the phase apart and wraps them, so q stays within one
            // half turn however far the phase has run.
            const float q = frac (ph + (float) k / 6.0f) * kPi;
            // These angles start at the right, unlike the arc's. Adding pi makes the sine
            // negative, which is upwards on screen: q = 0 is the left end, pi / 2 the top and pi
            // the right end.
            const juce::Point<float> P (D.x + rx * std::cos (q + kPi), D.y + ry * std::sin (q + kPi));
            // The sine fades a whisper to nothing at both ends, hiding its jump from right to
            // left. Each later whisper has 0.8 of the strength of the one before it.
            const float strength = std::pow (0.8f, (float) k) * std::sin (q);
            g.setColour (pane.ink.text.withAlpha (a * strength));
            dot (g, P, 1.5f);
            g.setColour (pane.ink.text.withAlpha (0.15f * strength));
            ring (g, P, 4.5f, 0.5f);
        }
    }
}

// Mist: seven wavy lines rolling over the floor.
void paintMist (const AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    float k = 0.08f;
    if (moduleOn (pane, pid::mantoOn))
    {
        // The offset keeps some mist visible in silence. A meter of 0.1 gives 0.5, and with the
        // mix at 0.5 the final strength is 0.35.
        const float t = 3.0f * pane.meters.claustro[kMantoMeter] + 0.2f;
        const float v = t < 0.15f ? 0.15f : std::min (1.0f, t);
        k = v * (0.4f + 0.6f * pane.heard (pid::mantoMix));
    }
    // Read whether or not the module is on, so the faint mist of a switched-off module keeps
    // rolling too.
    const float sp = 0.15f + 0.5f * pane.heard (pid::mantoShimmer);
    for (int i = 0; i < 7; ++i)
    {
        const float yi = f.yF - 10.0f + 6.0f * (float) i;
        juce::Path wave;
        for (int j = 0; j <= 40; ++j)
        {
            const float x = (float) j * f.W / 40.0f;
            // The 1.3 radian offset per line keeps neighbouring crests from lining up, so the
            // seven lines do not move as one block.
            const float y = yi + 2.5f * std::sin (pane.clock * sp + 0.02f * x + 1.3f * (float) i);
            if (j == 0)
                wave.startNewSubPath (x, y);
            else
                wave.lineTo (x, y);
        }
        // Lines fade down the floor, from 0.18 for the first to 0.09 for the seventh, before the
        // strength k is applied.
        g.setColour (f.T.withAlpha ((0.18f - 0.015f * (float) i) * k));
        stroke (g, wave, 1.6f);
    }
}

// Bell tower: two walls and a roof, a belfry, and a bell that swings and tolls with
// CAMPANARIO's meter.
void paintBellTower (const AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const bool bellOn = moduleOn (pane, pid::campanarioOn);
    const float x0 = 0.948f * f.W, tw = 0.04f * f.W, th = 0.44f * f.H;
    const float top = f.yF - th;
    const float m = pane.meters.claustro[kBellMeter];

    g.setColour (f.T.withAlpha (bellOn ? 0.5f : 0.15f));
    juce::Path tower;
    tower.startNewSubPath (x0, f.yF);
    tower.lineTo (x0, top + 0.25f * th);
    tower.lineTo (x0 + 0.5f * tw, top);
    tower.lineTo (x0 + tw, top + 0.25f * th);
    tower.lineTo (x0 + tw, f.yF);
    stroke (g, tower, 0.7f);
    g.drawRect (juce::Rectangle<float> (x0 + 2.0f, top + 0.28f * th, tw - 4.0f, 0.2f * th), 0.5f);

    const float bw = 0.32f * (tw - 4.0f), bh = 0.11f * th;
    juce::Path bell;
    // Drawn around the origin with the crown at y = 0, so the rotation below swings the bell from
    // its hanging point. The move to V has to come after that rotation.
    bell.startNewSubPath (-0.45f * bw, 0.0f);
    bell.quadraticTo (-0.5f * bw, 0.8f * bh, -bw, bh);
    bell.lineTo (bw, bh);
    bell.quadraticTo (0.5f * bw, 0.8f * bh, 0.45f * bw, 0.0f);
    bell.closeSubPath();

    // The meter scales the swing, up to half a radian at a level of 1, so a silent bell hangs
    // straight even though the clock runs on.
    const float sw = bellOn ? std::sin (4.0f * pane.clock) * 0.5f * m : 0.0f;
    if (bellOn)
        g.setColour ((m > 0.02f ? pane.ink.accent : f.T).withAlpha (0.55f + 0.45f * std::min (1.0f, 3.0f * m)));
    else
        g.setColour (f.T.withAlpha (0.15f));
    const juce::Point<float> V (x0 + 0.5f * tw, top + 0.28f * th + 3.0f);
    bell.applyTransform (juce::AffineTransform::rotation (sw).translated (V.x, V.y));
    stroke (g, bell, 0.8f);

    if (bellOn && m > 0.02f)
    {
        // Full strength is reached at a third of the meter's range; at 0.1 the rings get 0.3 of
        // their listed alphas. They are centred below V at the bell's resting mouth and do not
        // follow the swing.
        const float gl = std::min (1.0f, 3.0f * m);
        const juce::Point<float> mouth (V.x, V.y + bh);
        const float radii[3] = { 6.0f, 12.0f, 18.0f }, alphas[3] = { 0.18f, 0.09f, 0.06f };
        for (int i = 0; i < 3; ++i)
        {
            g.setColour (pane.ink.text.withAlpha (alphas[i] * gl));
            ring (g, mouth, radii[i], 0.5f);
        }
    }
}

// Candle: a candle on the horizon and a flame that grows and leans with VELADORA.
void paintCandle (const AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const bool candleOn = moduleOn (pane, pid::veladoraOn);
    // The body runs from 4 above B to 12 below it, which puts its foot exactly on the horizon.
    const juce::Point<float> B (0.835f * f.W, f.yF - 12.0f);
    g.setColour (f.T.withAlpha (candleOn ? 0.7f : 0.16f));
    g.drawRect (juce::Rectangle<float> (B.x - 3.0f, B.y - 4.0f, 6.0f, 16.0f), 0.6f);

    const float v = candleOn ? pane.meters.claustro[kCandleMeter] : 0.0f;
    const float fl = candleOn ? 4.0f * pane.heard (pid::veladoraFlame) : 0.0f;
    // Height adds the flame setting and the meter to a base of 9: a setting of 0.5 and a meter of
    // 0.4 give 9 + 2 + 2 = 13.
    const float fh = 9.0f + fl + 5.0f * v;
    const float e = 3.0f * v;
    const juce::Point<float> S (B.x - 2.5f, B.y - 4.0f);

    juce::Path flame;
    flame.startNewSubPath (S);
    // The tip moves by the whole lean e but the control points by only 0.3 of it, so the flame
    // bends from a fixed base instead of sliding sideways.
    flame.quadraticTo (B.x - 3.0f + 0.3f * e, S.y - 0.5f * fh, B.x + e, S.y - fh);
    flame.quadraticTo (B.x + 3.0f + 0.3f * e, S.y - 0.5f * fh, B.x + 2.5f, S.y);
    flame.closeSubPath();
    g.setColour (pane.ink.accent.withAlpha (candleOn ? 0.7f + 0.2f * v : 0.12f));
    stroke (g, flame, 0.8f);

    if (candleOn)
    {
        g.setColour (pane.ink.accent.withAlpha (0.08f + 0.06f * v));
        // The glow shifts by half the tip's lean and sits at half the flame's height, so it stays
        // around the middle of the flame.
        dot (g, { B.x + 1.5f * v, S.y - 0.5f * fh }, 0.5f * (26.0f + 6.0f * v));
    }
}

// Mouth: lips shaped by the vowel the engine's mouth is at (the knob's while BOCA is off).
void paintMouth (const AnimaPane& pane, juce::Graphics& g, const Frame& f)
{
    const bool mouthOn = moduleOn (pane, pid::bocaOn);
    const float vowel = mouthOn ? pane.meters.claustro[kBocaMeter] : pane.heard (pid::bocaVowel);
    const juce::Point<float> M (0.83f * f.W, 0.13f * f.H);
    const float s = 4.0f * vowel;
    // Stops at 3 so that i + 1 remains a valid entry; a vowel of 1 then reads as shape 3 with
    // fraction 1, which is exactly the last shape. A vowel of 0.6 gives s = 2.4, so width 15.2 and
    // height 9.
    const int i = juce::jlimit (0, 3, (int) s);
    const float fr = s - (float) i;
    const float w = kMouthWidths[i] + (kMouthWidths[i + 1] - kMouthWidths[i]) * fr;
    const float h = kMouthHeights[i] + (kMouthHeights[i + 1] - kMouthHeights[i]) * fr;

    juce::Path lips;
    lips.startNewSubPath (M.x - w, M.y);
    // Two bows form the upper lip and meet in a dip at 0.7 h; a single curve back to the left
    // corner makes the lower one.
    lips.quadraticTo (M.x - 0.4f * w, M.y - 1.1f * h, M.x, M.y - 0.7f * h);
    lips.quadraticTo (M.x + 0.4f * w, M.y - 1.1f * h, M.x + w, M.y);
    lips.quadraticTo (M.x, M.y + 1.3f * h, M.x - w, M.y);
    lips.closeSubPath();
    g.setColour (f.T.withAlpha (mouthOn ? 0.6f : 0.15f));
    stroke (g, lips, 0.7f);
    g.setColour (f.T.withAlpha (mouthOn ? 0.35f : 0.1f));
    line (g, M.x - 0.85f * w, M.y, M.x + 0.85f * w, M.y, 0.5f);
}
} // namespace

// Measures the frame once so the six objects share one horizon and size. Later objects are painted
// over earlier ones, so the order of the calls is also their depth.
void AnimaPane::paintBatch (juce::Graphics& g) const
{
    const Frame f = frameOf (*this);
    paintLattice (*this, g, f);
    paintDome (*this, g, f);
    paintMist (*this, g, f);
    paintBellTower (*this, g, f);
    paintCandle (*this, g, f);
    paintMouth (*this, g, f);
}
} // namespace oruk::quarin::ui
