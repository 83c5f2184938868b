/*
 * Ties the glass switch and five knobs to their parameters and places them by offsets from the
 * panel's area, so they move with it.
 */
#include "editor/VidrioPanel.h"

#include "model/ParamIndex.h"

namespace oruk::quarin::edit
{
void VidrioPanel::bind (Binder& b)
{
    b.toggle (*this, vidrioToggle, pid::glassOn, "roll");
    b.knob (*this, tintKnob, pid::tint, "TINT", "roll");
    b.knob (*this, depthKnob, pid::depth, "DEPTH", "roll");
    b.knob (*this, lightKnob, pid::light, "LIGHT", "roll");
    b.knob (*this, bloomKnob, pid::bloom, "BLOOM", "roll");
    b.knob (*this, lowCutKnob, pid::lowCut, "LOW CUT", "roll");
}

void VidrioPanel::layout()
{
    setArea ({ 636, 228, 340, 76 });
    const auto r = area();
    vidrioToggle.setBounds (r.getX() + 14, r.getY() + 33, 70, 24);
    // The row runs from 636 + 92 = 728 for 340 - 106 = 234 pixels, ending 14 short of the right
    // edge.
    knobRow ({ &tintKnob, &depthKnob, &lightKnob, &bloomKnob, &lowCutKnob }, r.getX() + 92, r.getWidth() - 106,
             r.getY() + 27);
}
} // namespace oruk::quarin::edit
