#pragma once

// The three LFOs side by side, each with its switch, wave, rate, target, depth and scope.

#include "controls/LfoScope.h"
#include "controls/Skins.h"
#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"

#include <array>
#include <atomic>

namespace oruk::quarin::edit
{
class LfoPanel : public ModulePanel
{
public:
    /** outputs: each LFO's output now (-1..1); on: each LFO's switch, as the scopes read them. */
    LfoPanel (const std::array<std::atomic<float>, 3>& outputs, const std::array<const std::atomic<float>*, 3>& on);
    void bind (Binder& b);
    void layout();
    /** The rules between the LFOs. */
    void paintSeparators (juce::Graphics& g, const Palette& pal) const;

    std::array<Toggle, 3> lfoToggles;
    std::array<Choice, 3> lfoWaveBoxes;
    std::array<Choice, 3> lfoRateBoxes;
    std::array<Choice, 3> lfoTargetBoxes;
    std::array<Knob, 3> lfoDepthKnobs;
    std::array<LfoScope, 3> lfoScopes;
};
} // namespace oruk::quarin::edit
