#pragma once

// EL VIDRIO, the coloured glass every voice passes through: its switch and five knobs.

#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"

namespace oruk::quarin::edit
{
class VidrioPanel : public ModulePanel
{
public:
    VidrioPanel() : ModulePanel ("04  EL VIDRIO") {}
    void bind (Binder& b);
    void layout();

    Toggle vidrioToggle;
    Knob tintKnob;
    Knob depthKnob;
    Knob lightKnob;
    Knob bloomKnob;
    Knob lowCutKnob;
};
} // namespace oruk::quarin::edit
