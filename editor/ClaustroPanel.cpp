/*
 * Binds and arranges ten modules, each a switch with three knobs, one of them with a choice box as
 * well. Binding is split over two methods, and both have to run before all the controls are bound.
 * The layout sets the modules in two columns of five, in an order of its own that doesn't follow
 * the binding. The separators are worked out from the area's size, while the modules stand at
 * fixed offsets from its corner, so a change to the height or the row offsets must keep the two in
 * step.
 */
#include "editor/ClaustroPanel.h"

namespace oruk::quarin::edit
{
namespace
{
/** One module: its switch, then its three knobs 38 px below it. */
void placeModule (juce::Component& onKey, int switchWidth, juce::Component& a, juce::Component& b, juce::Component& c,
                  int x, int y)
{
    onKey.setBounds (x, y, switchWidth, 24);
    // The 38 px count from the switch's top, so 14 px stay free under its 24. The knobs repeat
    // every 56 px and the last ends at x + 157.
    a.setBounds (x + 11, y + 38, 34, 34);
    b.setBounds (x + 67, y + 38, 34, 34);
    c.setBounds (x + 123, y + 38, 34, 34);
}
} // namespace

void ClaustroPanel::bindFirstModules (Binder& b)
{
    b.toggle (*this, eolicaToggle, pid::eolicaOn, "roll");
    b.knob (*this, ringKnob, pid::eolicaRing, "RING", "roll");
    b.knob (*this, brightKnob, pid::eolicaBright, "BRIGHT", "roll");
    b.knob (*this, eolicaMixKnob, pid::eolicaMix, "MIX", "roll");
    b.toggle (*this, cortejoToggle, pid::cortejoOn, "roll");
    b.knob (*this, cortejoDepthKnob, pid::cortejoDepth, "DEPTH", "roll");
    b.knob (*this, cortejoRateKnob, pid::cortejoRate, "RATE", "roll");
    b.knob (*this, cortejoMixKnob, pid::cortejoMix, "MIX", "roll");
    b.toggle (*this, ascensionToggle, pid::ascensionOn, "roll");
    b.knob (*this, riseKnob, pid::ascensionRise, "RISE", "roll");
    b.knob (*this, heightKnob, pid::ascensionHeight, "HEIGHT", "roll");
    b.knob (*this, ascensionMixKnob, pid::ascensionMix, "MIX", "roll");
    bipolar (riseKnob);
    b.toggle (*this, peregrinoToggle, pid::peregrinoOn, "roll");
    b.choice (*this, echoTimeBox, pid::peregrinoTime);
    // The caption differs from the parameter's name here: REPEAT turns peregrinoFeedback.
    b.knob (*this, feedbackKnob, pid::peregrinoFeedback, "REPEAT", "roll");
    b.knob (*this, walkKnob, pid::peregrinoWalk, "WALK", "roll");
    b.knob (*this, echoMixKnob, pid::peregrinoMix, "MIX", "roll");
}

void ClaustroPanel::bindLastModules (Binder& b)
{
    b.toggle (*this, mantoToggle, pid::mantoOn, "roll");
    b.knob (*this, blurKnob, pid::mantoBlur, "BLUR", "roll");
    b.knob (*this, shimmerKnob, pid::mantoShimmer, "SHIMMER", "roll");
    b.knob (*this, mantoMixKnob, pid::mantoMix, "MIX", "roll");
    b.toggle (*this, susurroToggle, pid::susurroOn, "roll");
    b.knob (*this, domeKnob, pid::susurroDome, "DOME", "roll");
    b.knob (*this, turnKnob, pid::susurroTurn, "TURN", "roll");
    b.knob (*this, susurroMixKnob, pid::susurroMix, "MIX", "roll");
    bipolar (turnKnob);
    b.toggle (*this, campanarioToggle, pid::campanarioOn, "roll");
    b.knob (*this, tollKnob, pid::campanarioToll, "TOLL", "roll");
    b.knob (*this, bronzeKnob, pid::campanarioBronze, "BRONZE", "roll");
    b.knob (*this, bellMixKnob, pid::campanarioMix, "MIX", "roll");
    b.toggle (*this, respiroToggle, pid::respiroOn, "roll");
    b.knob (*this, paceKnob, pid::respiroPace, "PACE", "roll");
    b.knob (*this, breathDepthKnob, pid::respiroDepth, "DEPTH", "roll");
    b.knob (*this, openKnob, pid::respiroOpen, "OPEN", "roll");
    b.toggle (*this, bocaToggle, pid::bocaOn, "roll");
    b.knob (*this, vowelKnob, pid::bocaVowel, "VOWEL", "roll");
    b.knob (*this, moveKnob, pid::bocaMove, "MOVE", "roll");
    b.knob (*this, bocaMixKnob, pid::bocaMix, "MIX", "roll");
    b.toggle (*this, veladoraToggle, pid::veladoraOn, "roll");
    b.knob (*this, flameKnob, pid::veladoraFlame, "FLAME", "roll");
    b.knob (*this, draftKnob, pid::veladoraDraft, "DRAFT", "roll");
    b.knob (*this, glowKnob, pid::veladoraGlow, "GLOW", "roll");
}

void ClaustroPanel::layout()
{
    setArea ({ 988, 222, 388, 618 });
    // The columns start at 1002 and 1182. A module in the left one ends at 1159, 23 px before the
    // right one.
    const int left = area().getX() + 14, right = area().getX() + 194;
    const int y0 = area().getY();
    placeModule (bocaToggle, 124, vowelKnob, moveKnob, bocaMixKnob, left, y0 + 34);
    placeModule (eolicaToggle, 124, ringKnob, brightKnob, eolicaMixKnob, right, y0 + 34);
    placeModule (campanarioToggle, 124, tollKnob, bronzeKnob, bellMixKnob, left, y0 + 148);
    placeModule (cortejoToggle, 124, cortejoDepthKnob, cortejoRateKnob, cortejoMixKnob, right, y0 + 148);
    placeModule (mantoToggle, 124, blurKnob, shimmerKnob, mantoMixKnob, left, y0 + 262);
    placeModule (ascensionToggle, 124, riseKnob, heightKnob, ascensionMixKnob, right, y0 + 262);
    // This switch is 100 wide instead of 124 to leave room for echoTimeBox: it ends at 1102 and
    // the box starts at 1106.
    placeModule (peregrinoToggle, 100, feedbackKnob, walkKnob, echoMixKnob, left, y0 + 376);
    placeModule (susurroToggle, 124, domeKnob, turnKnob, susurroMixKnob, right, y0 + 376);
    placeModule (respiroToggle, 124, paceKnob, breathDepthKnob, openKnob, left, y0 + 490);
    placeModule (veladoraToggle, 124, flameKnob, draftKnob, glowKnob, right, y0 + 490);
    echoTimeBox.setBounds (area().getX() + 118, y0 + 376, 64, 24);
}

void ClaustroPanel::paintSeparators (juce::Graphics& g, const Palette& pal) const
{
    const auto c = area();
    g.setColour (pal[6]);
    // With the present area x is 988 + 180 + 6 = 1174, in the gap between echoTimeBox, which ends
    // at 1170, and the right column at 1182.
    const int x = c.getX() + (c.getWidth() - 28) / 2 + 6, top = c.getY() + 34, bottom = c.getBottom() - 12;
    // An area too small for the margins draws no line, here or below.
    if (bottom > top)
        g.fillRect (x, top, 1, bottom - top);
    // 574 / 5 truncates to 114, the same distance as between the module rows. Each line thus falls
    // 8 px above the next row: the first at 222 + 114 + 26 = 362, with the second row at 370.
    const int step = (c.getHeight() - 44) / 5;
    const int left = c.getX() + 14, right = c.getRight() - 14;
    for (int k = 1; k <= 4; ++k)
        if (right > left)
            g.fillRect (left, c.getY() + k * step + 26, right - left, 1);
}
} // namespace oruk::quarin::edit
