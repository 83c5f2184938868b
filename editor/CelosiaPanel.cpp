/*
 * Binds the filter's switch, type box and six knobs to their parameters, then sets the switch, box
 * and two knobs at fixed coordinates and the other four in a row.
 */
#include "editor/CelosiaPanel.h"

#include "model/ParamIndex.h"

namespace oruk::quarin::edit
{
void CelosiaPanel::bind (Binder& b)
{
    b.toggle (*this, celosiaToggle, pid::celosiaOn, "roll");
    b.choice (*this, filterTypeBox, pid::celosiaType);
    b.knob (*this, cutoffKnob, pid::celosiaCutoff, "CUTOFF", "roll");
    b.knob (*this, resonanceKnob, pid::celosiaRes, "RES", "roll");
    b.knob (*this, filterEnvKnob, pid::celosiaEnv, "ENV", "roll");
    bipolar (filterEnvKnob);
    b.knob (*this, filterAttackKnob, pid::celosiaAttack, "ATTACK", "roll");
    b.knob (*this, filterReleaseKnob, pid::celosiaRelease, "RELEASE", "roll");
    b.knob (*this, keyTrackKnob, pid::celosiaKey, "KEY", "roll");
}

void CelosiaPanel::layout()
{
    setArea ({ 988, 64, 388, 150 });
    // These coordinates are absolute, so they don't follow when the area is moved.
    celosiaToggle.setBounds (1002, 96, 104, 24);
    filterTypeBox.setBounds (1114, 96, 96, 24);
    cutoffKnob.setBounds (1234, 90, 40, 40);
    resonanceKnob.setBounds (1314, 90, 40, 40);
    // Integer division cuts the width to a multiple of four: 1376 - 1016 gives 360, ending 14 px
    // inside the area.
    knobRow ({ &filterEnvKnob, &filterAttackKnob, &filterReleaseKnob, &keyTrackKnob }, 1002,
             (area().getRight() - 1016) / 4 * 4, 152);
}
} // namespace oruk::quarin::edit
