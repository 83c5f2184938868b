#pragma once

// EL CLAUSTRO: ten effect modules in two columns of five, each a switch over three knobs
// (PEREGRINO with its echo time beside the switch).

#include "controls/Skins.h"
#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"
#include "model/ParamIndex.h"

#include <array>

namespace oruk::quarin::edit
{
class ClaustroPanel : public ModulePanel
{
public:
    /** The modules' switches; the panel is lit while any of them is on. */
    static constexpr std::array<int, 10> kSwitches { pid::eolicaOn, pid::cortejoOn, pid::ascensionOn, pid::peregrinoOn,
                                                     pid::mantoOn, pid::susurroOn, pid::campanarioOn, pid::respiroOn,
                                                     pid::bocaOn, pid::veladoraOn };

    ClaustroPanel() : ModulePanel ("09  EL CLAUSTRO") {}
    /** EÓLICA, CORTEJO, ASCENSIÓN and PEREGRINO, which the controls table lists before
        LA CELOSÍA. */
    void bindFirstModules (Binder& b);
    /** MANTO, SUSURRO, CAMPANARIO, RESPIRO, BOCA and VELADORA, listed after it. */
    void bindLastModules (Binder& b);
    void layout();
    /** The rules between the columns and between the rows of modules. */
    void paintSeparators (juce::Graphics& g, const Palette& pal) const;

    Toggle eolicaToggle;
    Toggle cortejoToggle;
    Toggle ascensionToggle;
    Toggle peregrinoToggle;
    Knob ringKnob;
    Knob brightKnob;
    Knob eolicaMixKnob;
    Knob cortejoDepthKnob;
    Knob cortejoRateKnob;
    Knob cortejoMixKnob;
    Knob riseKnob;
    Knob heightKnob;
    Knob ascensionMixKnob;
    Knob feedbackKnob;
    Knob walkKnob;
    Knob echoMixKnob;
    Choice echoTimeBox;
    Toggle mantoToggle;
    Toggle susurroToggle;
    Toggle campanarioToggle;
    Toggle respiroToggle;
    Toggle bocaToggle;
    Toggle veladoraToggle;
    Knob blurKnob;
    Knob shimmerKnob;
    Knob mantoMixKnob;
    Knob domeKnob;
    Knob turnKnob;
    Knob susurroMixKnob;
    Knob tollKnob;
    Knob bronzeKnob;
    Knob bellMixKnob;
    Knob paceKnob;
    Knob breathDepthKnob;
    Knob openKnob;
    Knob vowelKnob;
    Knob moveKnob;
    Knob bocaMixKnob;
    Knob flameKnob;
    Knob draftKnob;
    Knob glowKnob;
};
} // namespace oruk::quarin::edit
