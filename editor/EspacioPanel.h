#pragma once

// EL ESPACIO, the space: its switch, its type and four large knobs.

#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"

namespace oruk::quarin::edit
{
class EspacioPanel : public ModulePanel
{
public:
    EspacioPanel() : ModulePanel ("06  EL ESPACIO") {}
    void bind (Binder& b);
    void layout();

    Toggle espacioToggle;
    Choice spaceTypeBox;
    Knob spaceSizeKnob;
    Knob spaceDecayKnob;
    Knob preDelayKnob;
    Knob spaceMixKnob;
};
} // namespace oruk::quarin::edit
