#pragma once

// THE MIXER: the levels of LA LUZ and LA VOZ, OUT, MIX LOCK, TEMPO and HOLD, in a strip
// under the window picture.

#include "controls/Skins.h"
#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"

namespace oruk::quarin::edit
{
class MixerPanel : public ModulePanel
{
public:
    MixerPanel() : ModulePanel ("07  THE MIXER") {}
    void bind (Binder& b);
    /** The strip between the window picture's bottom and the window panel's; TEMPO shows
        only in the standalone application, which has no song to follow. */
    void layout (juce::Rectangle<int> windowPanel, int pictureBottom, bool standalone);
    /** The rule along its top and its title, no frame. */
    void paintStatics (juce::Graphics& g, const Palette& pal) const;
    /** Where HOLD's glow goes, margin pixels round the key. */
    juce::Rectangle<int> holdGlowArea (int margin) const { return holdToggle.getBounds().expanded (margin); }
    /** HOLD's glow while it holds notes. */
    void paintHoldGlow (juce::Graphics& g, const Palette& pal) const;

    Toggle holdToggle;
    Knob luzLevelKnob;
    Knob vozLevelKnob;
    Knob outKnob;
    Knob tempoKnob;
    Toggle mixLockToggle { "LOCK" };
};
} // namespace oruk::quarin::edit
