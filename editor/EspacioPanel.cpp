/*
 * Ties the controls of the space module to their parameters and places them at fixed canvas
 * coordinates inside the panel's rectangle.
 */
#include "editor/EspacioPanel.h"

#include "model/ParamIndex.h"

namespace oruk::quarin::edit
{
void EspacioPanel::bind (Binder& b)
{
    b.toggle (*this, espacioToggle, pid::spaceOn, "roll");
    b.choice (*this, spaceTypeBox, pid::spaceType);
    b.knob (*this, spaceSizeKnob, pid::spaceSize, "SIZE", "roll");
    b.knob (*this, spaceDecayKnob, pid::spaceDecay, "DECAY", "roll");
    b.knob (*this, preDelayKnob, pid::spacePre, "PRE", "roll");
    b.knob (*this, spaceMixKnob, pid::spaceMix, "MIX", "roll");
}

void EspacioPanel::layout()
{
    setArea ({ 432, 476, 192, 244 });
    espacioToggle.setBounds (446, 510, 76, 24);
    // The width follows the panel: 192 - 110 = 82, so the box ends at 610, 14 pixels inside the
    // right edge at 624.
    spaceTypeBox.setBounds (528, 510, area().getWidth() - 110, 24);
    spaceSizeKnob.setBounds (460, 556, 44, 44);
    spaceDecayKnob.setBounds (552, 556, 44, 44);
    preDelayKnob.setBounds (460, 632, 44, 44);
    spaceMixKnob.setBounds (552, 632, 44, 44);
}
} // namespace oruk::quarin::edit
