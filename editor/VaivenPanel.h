#pragma once

// VAIVÉN, the ferry between shores: its switches and choices, the FERRY knob or the PAD
// faders, KEEP, BITÁCORA and the shores strip, laid out for the line or for the pad.

#include "controls/Skins.h"
#include "controls/VaivenStrip.h"
#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"

class OrukQuarinProcessor;

namespace oruk::quarin::edit
{
class VaivenPanel : public ModulePanel
{
public:
    explicit VaivenPanel (OrukQuarinProcessor& processor);
    /** The controls, then KEEP, BITÁCORA and the strip (which the editor wires up). */
    void bind (Binder& b);
    /** The line layout, or the pad layout when pad: the strip grows into a square with
        the faders beside it, the tide row moves beside the faders and ROUTE and FERRY hide. */
    void layout (bool pad);
    /** The caption under the faders, or beside the FERRY knob. */
    void paintCaption (juce::Graphics& g, const Palette& pal) const;

    Toggle vaivenToggle;
    Toggle tideToggle;
    Toggle padToggle;
    Knob padXKnob;
    Knob padYKnob;
    /** Which layout the panel was last laid out for. */
    bool padLayout = false;
    Choice routeBox;
    Choice crossingBox;
    Choice tideRateBox;
    Choice tideShapeBox;
    Knob positionKnob;
    juce::TextButton keepKey { "KEEP" };
    juce::TextButton voyageKey;
    ui::VaivenStrip vaivenStrip;
};
} // namespace oruk::quarin::edit
