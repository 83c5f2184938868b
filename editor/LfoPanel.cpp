/*
 * Binds and lays out three equal LFO groups, working out the parameters and the horizontal place
 * of each from its index. The scopes are built with the output values and switches handed to the
 * constructor, while the other controls get their parameters through the Binder. The canvas
 * painter calls for the separators apart from the layout, and they take their place from the same
 * rectangle.
 */
#include "editor/LfoPanel.h"

#include "model/ParamIndex.h"

namespace oruk::quarin::edit
{
// The switch pointers are dereferenced at once, so none may be null.
LfoPanel::LfoPanel (const std::array<std::atomic<float>, 3>& outputs, const std::array<const std::atomic<float>*, 3>& on)
    : ModulePanel ("10  LFO"),
      lfoScopes { { { 0, outputs[0], *on[0] }, { 1, outputs[1], *on[1] }, { 2, outputs[2], *on[2] } } }
{
}

void LfoPanel::bind (Binder& b)
{
    // Each LFO's five parameters follow its switch in the table.
    for (size_t k = 0; k < 3; ++k)
    {
        // The distance between the first two switches serves as the stride, so the third LFO must
        // lie just as far on, and the order within a group must stay switch, wave, rate, target,
        // depth.
        const int row = pid::lfo1On + (pid::lfo2On - pid::lfo1On) * (int) k;
        b.toggle (*this, lfoToggles[k], row, "roll");
        b.choice (*this, lfoWaveBoxes[k], row + 1);
        b.choice (*this, lfoRateBoxes[k], row + 2);
        b.choice (*this, lfoTargetBoxes[k], row + 3);
        b.knob (*this, lfoDepthKnobs[k], row + 4, "DEPTH", "roll");
        bipolar (lfoDepthKnobs[k]);
        addAndMakeVisible (lfoScopes[k]);
    }
}

void LfoPanel::layout()
{
    setArea ({ 24, 728, 952, 112 });
    for (int k = 0; k < 3; ++k)
    {
        const auto i = (size_t) k;
        // Gives 38, 350 and 662.
        const int x0 = area().getX() + 14 + 312 * k;
        lfoToggles[i].setBounds (x0, 762, 58, 24);
        lfoWaveBoxes[i].setBounds (x0 + 64, 762, 92, 24);
        lfoRateBoxes[i].setBounds (x0 + 162, 762, 76, 24);
        lfoTargetBoxes[i].setBounds (x0, 794, 156, 24);
        lfoScopes[i].setBounds (x0 + 162, 794, 76, 24);
        lfoDepthKnobs[i].setBounds (x0 + 248, 764, 42, 42);
    }
}

void LfoPanel::paintSeparators (juce::Graphics& g, const Palette& pal) const
{
    const auto r = area();
    g.setColour (pal[6]);
    // The rules fall at x 340 and 652, in the gaps between groups: the first group's knob ends at
    // 328 and the second group starts at 350.
    for (int x : { r.getX() + 316, r.getX() + 628 })
        if (r.getBottom() - 12 > r.getY() + 34)
            g.fillRect (x, r.getY() + 34, 1, r.getBottom() - 12 - (r.getY() + 34));
}
} // namespace oruk::quarin::edit
