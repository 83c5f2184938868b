#pragma once

// LA CELOSÍA, the filter: its switch, its type and six knobs.

#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"

namespace oruk::quarin::edit
{
class CelosiaPanel : public ModulePanel
{
public:
    CelosiaPanel() : ModulePanel (juce::String::fromUTF8 ("11  LA CELOS\xc3\x8d"
                                                          "A"))
    {}
    void bind (Binder& b);
    void layout();

    Toggle celosiaToggle;
    Choice filterTypeBox;
    Knob cutoffKnob;
    Knob resonanceKnob;
    Knob filterEnvKnob;
    Knob filterAttackKnob;
    Knob filterReleaseKnob;
    Knob keyTrackKnob;
};
} // namespace oruk::quarin::edit
