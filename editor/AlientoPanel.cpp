/*
 * Binds seven knobs to their parameters and sets them in two rows, four above three, inside a
 * fixed area.
 */
#include "editor/AlientoPanel.h"

#include "model/ParamIndex.h"

namespace oruk::quarin::edit
{
void AlientoPanel::bind (Binder& b)
{
    b.knob (*this, attackKnob, pid::attack, "ATTACK", "roll");
    b.knob (*this, decayKnob, pid::decay, "DECAY", "roll");
    b.knob (*this, sustainKnob, pid::sustain, "SUSTAIN", "roll");
    b.knob (*this, releaseKnob, pid::release, "RELEASE", "roll");
    b.knob (*this, velocityKnob, pid::velocity, "VELOCITY", "roll");
    b.knob (*this, driftKnob, pid::drift, "DRIFT", "roll");
    b.knob (*this, widthKnob, pid::width, "WIDTH", "roll");
}

void AlientoPanel::layout()
{
    // The area has to be set first, since both rows are measured from it: x 650, width 312, at y
    // 337 and 403.
    setArea ({ 636, 310, 340, 158 });
    const auto r = area();
    knobRow ({ &attackKnob, &decayKnob, &sustainKnob, &releaseKnob }, r.getX() + 14, r.getWidth() - 28, r.getY() + 27);
    knobRow ({ &velocityKnob, &driftKnob, &widthKnob }, r.getX() + 14, r.getWidth() - 28, r.getY() + 93);
}
} // namespace oruk::quarin::edit
