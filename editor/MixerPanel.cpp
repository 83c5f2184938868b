/*
 * Binds the mixer controls and strings them along a strip whose place follows the window picture.
 * Painting is split in two: the static rule and title, and the glow round HOLD, which takes its
 * place from the key's current bounds. The layout must therefore run before either is painted.
 */
#include "editor/MixerPanel.h"

#include "controls/LookAndFeel.h"
#include "model/ParamIndex.h"

namespace oruk::quarin::edit
{
void MixerPanel::bind (Binder& b)
{
    b.toggle (*this, holdToggle, pid::hold, "roll");
    b.knob (*this, luzLevelKnob, pid::luzLevel, "LUZ", "text");
    b.knob (*this, vozLevelKnob, pid::vozLevel, "VOZ", "text");
    b.knob (*this, outKnob, pid::output, "OUT", "text");
    b.knob (*this, tempoKnob, pid::tempo, "TEMPO", "text");
    b.toggle (*this, mixLockToggle, pid::mixLock, "pill");
}

void MixerPanel::layout (juce::Rectangle<int> windowPanel, int pictureBottom, bool standalone)
{
    const int B = pictureBottom;
    const int wx = windowPanel.getX();
    // The strip starts 4 pixels below the picture and ends 4 above the panel's bottom. With a
    // panel at y 64, 656 high, and a picture ending at 600, it runs from 604 to 716.
    setArea ({ wx + 12, B + 4, windowPanel.getWidth() - 24, windowPanel.getHeight() + (windowPanel.getY() - B - 8) });
    luzLevelKnob.setBounds (wx + 132, B + 14, 40, 40);
    vozLevelKnob.setBounds (wx + 194, B + 14, 40, 40);
    outKnob.setBounds (wx + 256, B + 14, 40, 40);
    mixLockToggle.setBounds (wx + 316, B + 23, 52, 22);
    tempoKnob.setBounds (wx + 388, B + 14, 40, 40);
    // TEMPO keeps its bounds when hidden, so the other controls do not move up.
    tempoKnob.setVisible (standalone);
    holdToggle.setBounds (area().getRight() - 96, B + 20, 96, 28);
}

void MixerPanel::paintStatics (juce::Graphics& g, const Palette& pal) const
{
    const auto r = area();
    g.setColour (pal[6]);
    if (r.getWidth() > 0)
        g.fillRect (r.getX(), r.getY(), r.getWidth(), 1);
    g.setColour (captionColour (pal));
    g.setFont (LookAndFeel::heading (11.0f));
    g.drawText (title, r.getX(), r.getY() + 18, 110, 16, juce::Justification::centredLeft, true);
}

void MixerPanel::paintHoldGlow (juce::Graphics& g, const Palette& pal) const
{
    auto r = holdGlowArea (3);
    // Before the first layout the key has no size; this keeps the width and height from ever going
    // below 0.
    r.setSize (juce::jmax (0, r.getWidth()), juce::jmax (0, r.getHeight()));
    g.setColour (pal.withAlpha (9, 0x59));
    g.drawRoundedRectangle (r.toFloat(), 5.0f, 2.0f);
}
} // namespace oruk::quarin::edit
