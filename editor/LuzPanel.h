#pragma once

// LA LUZ, the synth: its switch, the voice model and six knobs.

#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"

namespace oruk::quarin::edit
{
class LuzPanel : public ModulePanel
{
public:
    LuzPanel() : ModulePanel ("02  LA LUZ") {}
    void bind (Binder& b);
    void layout();
    /** The caption of one of its knobs: FORM and VOICES are named by the voice model
        (0..4), the others keep label. */
    juce::String captionOf (const juce::Component& knob, const juce::String& label, int model) const;

    Toggle luzToggle;
    Choice modelBox;
    Knob formKnob;
    Knob voicesKnob;
    Knob octaveKnob;
    Knob spreadKnob;
    Knob breathKnob;
    Knob motionKnob;
};
} // namespace oruk::quarin::edit

namespace oruk::quarin
{
/** Captions of the FORM and VOICES knobs by voice model (0..4; clamped). */
juce::String formName (int model);
juce::String voicesName (int model);
} // namespace oruk::quarin
