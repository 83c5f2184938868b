/*
 * Paints header keys as icons drawn from lines and fills. Each paint reads the current skin's
 * palette afresh, so a repaint is enough to show a new skin. The chosen ink is set on the graphics
 * context, and the icon code then draws with whatever colour it finds there. Icon coordinates
 * belong to a fixed 14 by 14 box centred in the component, so a bigger key gets more margin, not a
 * bigger icon.
 */
#include "controls/IconKey.h"

#include "controls/Skins.h"

#include <cmath>

namespace
{
using juce::MathConstants;

constexpr float kBox = 14.0f;

juce::Point<float> boxCorner (const juce::Component& c)
{
    // A key of 24 by 20 gives (5, 3). A component smaller than the box gives a negative corner, so
    // the icon stays centred and overhangs.
    return { ((float) c.getWidth() - kBox) * 0.5f, ((float) c.getHeight() - kBox) * 0.5f };
}

void dot (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    g.fillEllipse (centre.x - diameter * 0.5f, centre.y - diameter * 0.5f, diameter, diameter);
}

// A point at angle a (clockwise from twelve o'clock) on the ellipse about c.
juce::Point<float> onEllipse (juce::Point<float> c, float rx, float ry, float a)
{
    // Screen y grows downwards, hence the minus. addCentredArc() measures angles the same way, so
    // a point found here lies on an arc with the same centre and radii.
    return { c.x + rx * std::sin (a), c.y - ry * std::cos (a) };
}

// The undo and redo arrows: an arc over the top with a head at its end; dir -1 turns
// left (undo), +1 right (redo).
void drawTurn (juce::Graphics& g, juce::Point<float> o, float dir)
{
    const juce::Point<float> c = o + juce::Point<float> (7.0f, 8.5f);
    // For redo the arc runs clockwise from -1.2 to 1.9 radians, over the top and ending a little
    // below the right-hand side; undo flips both signs and so mirrors it.
    const float from = -dir * 1.2f, to = dir * 1.9f;
    juce::Path arc;
    arc.addCentredArc (c.x, c.y, 5.5f, 5.0f, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto e = onEllipse (c, 5.5f, 5.0f, to);
    juce::Path head;
    head.addTriangle (e + juce::Point<float> (dir * 3.2f, -2.6f),
                      e + juce::Point<float> (-dir * 1.2f, 1.4f),
                      e + juce::Point<float> (dir * 3.4f, 2.4f));
    g.fillPath (head);
}
} // namespace

namespace oruk::quarin::ui
{
IconKey::IconKey (const juce::String& tip, int iconType)
    : juce::Button (tip), type (iconType)
{
    setTooltip (tip);
}

void IconKey::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& pal = getPalette (currentSkin());
    const bool on = getToggleState();

    // Disabled wins over toggled, and toggled over highlighted. A press alone lights the
    // background below but leaves the ink as it is.
    juce::Colour ink;
    if (! isEnabled()) // false too when a parent is disabled
        ink = pal.withAlpha (7, 0x59);
    else if (on)
        ink = pal[9];
    else
        ink = highlighted ? pal[8] : pal[7];

    if (on || down)
    {
        const float w = (float) getWidth(), h = (float) getHeight();
        const juce::Rectangle<float> lit (1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f));
        if (pal.displayHeadings)
        {
            g.setColour (pal.withAlpha (9, 0x24));
            g.fillRoundedRectangle (lit, 3.0f);
        }
        else
        {
            g.setColour (pal.withAlpha (9, 0x33));
            g.fillRoundedRectangle (lit, h * 0.5f);
        }
    }

    // Has to come after the background, which changes the context's colour; drawIcon() sets none
    // itself.
    g.setColour (ink);
    drawIcon (g, type, boxCorner (*this));
}

void IconKey::drawIcon (juce::Graphics& g, int type, juce::Point<float> o)
{
    const juce::Point<float> c = o + juce::Point<float> (7.0f, 7.0f);
    auto at = [o] (float x, float y) { return o + juce::Point<float> (x, y); };
    auto line = [&g] (juce::Point<float> a, juce::Point<float> b, float width) { g.drawLine ({ a, b }, width); };

    switch (type)
    {
        case 0: // die showing five
            g.drawRoundedRectangle (o.x, o.y, kBox, kBox, 2.5f, 1.3f);
            for (auto p : { at (3.92f, 3.92f), at (10.08f, 3.92f), at (7.0f, 7.0f), at (3.92f, 10.08f), at (10.08f, 10.08f) })
                dot (g, p, 2.4f);
            break;

        case 1: drawTurn (g, o, -1.0f); break;
        case 2: drawTurn (g, o, 1.0f); break;

        case 3: // clock
            g.drawEllipse (o.x, o.y, kBox, kBox, 1.3f);
            line (c, at (7.0f, 3.0f), 1.3f);
            line (c, at (10.5f, 8.5f), 1.3f);
            break;

        case 4: // a dial turned to its start
        {
            g.drawEllipse (o.x + 2.0f, o.y + 2.0f, 10.0f, 10.0f, 1.3f);
            // About 222 degrees clockwise from twelve, so the pointer aims at the lower left and
            // ends near (4.3, 9.95) in the box. The dot sits further out on the same ray, outside
            // the circle of radius 5.
            constexpr float angle = 3.8832f;
            line (c, c + juce::Point<float> (4.0f * std::sin (angle), -4.0f * std::cos (angle)), 1.4f);
            dot (g, c + juce::Point<float> (7.4f * std::sin (angle), -7.4f * std::cos (angle)), 2.2f);
            break;
        }

        case 5: // five-pin socket with its key notch at the top
            g.drawEllipse (o.x, o.y, kBox, kBox, 1.3f);
            // Offsets in radians from six o'clock. The outer pins stop at 2.2 on either side,
            // which leaves about 1.9 radians free at the top for the notch.
            for (float k : { -2.2f, -1.1f, 0.0f, 1.1f, 2.2f })
                dot (g, onEllipse (c, 4.0f, 4.0f, MathConstants<float>::pi + k), 2.2f);
            g.fillRect (juce::Rectangle<float> (o.x + 5.7f, o.y + 0.6f, 2.6f, 2.0f));
            break;

        case 6: // damped wave
        {
            juce::Path wave;
            wave.startNewSubPath (at (0.0f, 7.0f));
            for (int i = 1; i <= 28; ++i)
            {
                const float t = (float) i / 28.0f;
                // Shrinks the swing to nothing at t = 1, so the wave ends on the centre line.
                // Halfway, at i = 14, fall is 0.25 and the sine is 1, which gives the point (7,
                // 5.75).
                const float fall = (1.0f - t) * (1.0f - t);
                wave.lineTo (at (kBox * t, 7.0f - 5.0f * fall * std::sin (5.0f * MathConstants<float>::pi * t)));
            }
            g.strokePath (wave, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
        }

        case 7: // framed cross-hair
            g.drawRoundedRectangle (o.x + 0.5f, o.y + 0.5f, 13.0f, 13.0f, 2.0f, 1.3f);
            line (at (2.0f, 5.04f), at (12.0f, 5.04f), 0.7f);
            line (at (9.24f, 2.0f), at (9.24f, 12.0f), 0.7f);
            dot (g, at (9.24f, 5.04f), 4.0f);
            break;

        default:
            break;
    }
}
} // namespace oruk::quarin::ui

void SkinButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto& pal = oruk::quarin::getPalette (oruk::quarin::currentSkin());
    const auto o = boxCorner (*this);
    const juce::Rectangle<float> box (o.x, o.y, kBox, kBox);

    g.setColour (highlighted ? pal[8] : pal[7]);
    g.drawEllipse (box, 1.3f);
    juce::Path half;
    // Angles run clockwise from twelve o'clock, so 0 to pi is the right half; the inner proportion
    // of 0 fills it right to the centre.
    half.addPieSegment (box, 0.0f, MathConstants<float>::pi, 0.0f);
    g.fillPath (half);
}
