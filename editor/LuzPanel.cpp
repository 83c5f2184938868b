/*
 * Binds the synth module's controls, sets them out in two rows of three knobs, and supplies
 * captions that change with the voice model. Only the FORM and VOICES captions depend on the
 * model; the binding stays the same whichever model is chosen.
 */
#include "editor/LuzPanel.h"

#include "model/ParamIndex.h"

namespace oruk::quarin::edit
{
void LuzPanel::bind (Binder& b)
{
    b.toggle (*this, luzToggle, pid::luzOn, "roll");
    b.choice (*this, modelBox, pid::model);
    b.knob (*this, formKnob, pid::form, "FORM", "roll");
    b.knob (*this, voicesKnob, pid::voices, "VOICES", "roll");
    b.knob (*this, octaveKnob, pid::octave, "OCTAVE", "roll");
    bipolar (octaveKnob);
    b.knob (*this, spreadKnob, pid::spread, "SPREAD", "roll");
    b.knob (*this, breathKnob, pid::breath, "BREATH", "roll");
    b.knob (*this, motionKnob, pid::motion, "MOTION", "roll");
}

void LuzPanel::layout()
{
    setArea ({ 636, 64, 340, 158 });
    const auto r = area();
    luzToggle.setBounds (650, 97, 70, 24);
    modelBox.setBounds (r.getX() + 92, 97, 96, 24);
    // The span of 340 - 210 = 130 gives slots of 43, so the knobs stand at x 836, 879 and 922. The
    // lower row has slots of 104 and stands at 685, 789 and 893.
    knobRow ({ &formKnob, &voicesKnob, &octaveKnob }, r.getX() + 196, r.getWidth() - 210, 91);
    knobRow ({ &spreadKnob, &breathKnob, &motionKnob }, r.getX() + 14, r.getWidth() - 28, 157);
}

juce::String LuzPanel::captionOf (const juce::Component& knob, const juce::String& label, int model) const
{
    // Knobs are told apart by address, so the caller must pass the panel's own knob and not a copy
    // of its label.
    if (&knob == &formKnob)
        return formName (model);
    if (&knob == &voicesKnob)
        return voicesName (model);
    return label;
}
} // namespace oruk::quarin::edit

namespace oruk::quarin
{
juce::String formName (int model)
{
    static const char* const names[] { "VOWEL", "STOPS", "GLASS", "AIR", "PARTIALS" };
    // Out-of-range models take the nearest name: -1 gives VOWEL and 7 gives PARTIALS. The order of
    // the names must match the model numbers here and in voicesName.
    return names[juce::jlimit (0, 4, model)];
}

juce::String voicesName (int model)
{
    static const char* const names[] { "SINGERS", "PIPES", "GLASSES", "BANKS", "COPIES" };
    return names[juce::jlimit (0, 4, model)];
}
} // namespace oruk::quarin
