#pragma once

// EL ALIENTO, how a note breathes: the envelope, touch, drift and width knobs.

#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"

namespace oruk::quarin::edit
{
class AlientoPanel : public ModulePanel
{
public:
    AlientoPanel() : ModulePanel ("05  EL ALIENTO") {}
    void bind (Binder& b);
    void layout();

    Knob attackKnob;
    Knob decayKnob;
    Knob sustainKnob;
    Knob releaseKnob;
    Knob velocityKnob;
    Knob driftKnob;
    Knob widthKnob;
};
} // namespace oruk::quarin::edit
