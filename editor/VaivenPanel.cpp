/*
 * Hands the ferry's controls to the binder, places them in window coordinates for one of two
 * layouts, and draws the caption that belongs to the layout in use. bind puts the controls into
 * the panel; layout then places them and decides which of them show. The caption keeps no state of
 * its own: it reads the visibility and bounds that layout left on the controls, so layout has to
 * come before painting.
 */
#include "editor/VaivenPanel.h"

#include "controls/LookAndFeel.h"
#include "model/ParamIndex.h"

namespace oruk::quarin::edit
{
VaivenPanel::VaivenPanel (OrukQuarinProcessor& processor)
    : ModulePanel ("08  " + juce::String::fromUTF8 ("VAIV\xc3\x89N")), vaivenStrip (processor)
{
}

void VaivenPanel::bind (Binder& b)
{
    b.toggle (*this, vaivenToggle, pid::vaivenOn, "roll");
    b.choice (*this, routeBox, pid::vaivenRoute);
    b.choice (*this, crossingBox, pid::vaivenCrossing);
    b.toggle (*this, tideToggle, pid::vaivenTide, "roll");
    b.choice (*this, tideRateBox, pid::vaivenTideRate);
    b.choice (*this, tideShapeBox, pid::vaivenTideShape);
    b.toggle (*this, padToggle, pid::vaivenPad, "pill");
    // PAD X and PAD Y are faders, captioned together under them.
    b.knob (*this, padXKnob, pid::vaivenPadX, "", "text");
    // Set after the binder call, so this slider style stands whatever style the binder chose.
    padXKnob.setSliderStyle (juce::Slider::LinearHorizontal);
    b.knob (*this, padYKnob, pid::vaivenPadY, "", "text");
    padYKnob.setSliderStyle (juce::Slider::LinearVertical);
    b.knob (*this, positionKnob, pid::vaivenPos, "FERRY", "roll");
    addAndMakeVisible (keepKey);
    addAndMakeVisible (voyageKey);
    vaivenStrip.setTooltip ("THE SHORES. A is always the knobs. Click B .. H to take a preset (or the knobs as they are "
                            "now) as a shore. Drag along the line to send the ferry between them: the sound crosses, the "
                            "knobs never move. Shores live in the song, not in presets");
    addAndMakeVisible (vaivenStrip);
}

void VaivenPanel::layout (bool pad)
{
    setArea ({ 636, 476, 340, 244 });
    // Positions taken from r follow the area; the literal ones don't, so moving the area means
    // changing both.
    const auto r = area();
    padLayout = pad;
    vaivenToggle.setBounds (650, 512, 84, 24);
    routeBox.setBounds (742, 512, 96, 24);
    padToggle.setBounds (846, 512, 48, 24);
    keepKey.setBounds (r.getRight() - 66, 512, 52, 24);
    voyageKey.setBounds (r.getRight() - 190, r.getY() + 7, 176, 20);
    // The FERRY knob and the two faders are never shown together. paintCaption tells the layouts
    // apart by the knob's visibility.
    routeBox.setVisible (! pad);
    positionKnob.setVisible (! pad);
    padXKnob.setVisible (pad);
    padYKnob.setVisible (pad);
    if (pad)
    {
        vaivenStrip.setBounds (650, 544, 312, 132);
        padXKnob.setBounds (650, 678, 132, 18);
        // Spans the strip's height, 544 to 676, but x 784 lies inside the strip's 650 to 962, so
        // it must be raised above the strip below.
        padYKnob.setBounds (784, 544, 18, 132);
        crossingBox.setBounds (810, 632, 70, 22);
        tideToggle.setBounds (886, 632, 76, 22);
        tideRateBox.setBounds (810, 658, 74, 22);
        tideShapeBox.setBounds (888, 658, 74, 22);
        // Above the strip they overlap.
        for (juce::Component* c : { (juce::Component*) &padXKnob, (juce::Component*) &padYKnob,
                                    (juce::Component*) &crossingBox, (juce::Component*) &tideToggle,
                                    (juce::Component*) &tideRateBox, (juce::Component*) &tideShapeBox })
            c->toFront (false);
    }
    else
    {
        vaivenStrip.setBounds (650, 546, 312, 52);
        positionKnob.setBounds (654, 610, 40, 40);
        crossingBox.setBounds (710, 618, 86, 24);
        tideToggle.setBounds (808, 618, 56, 24);
        tideRateBox.setBounds (870, 618, 92, 24);
        tideShapeBox.setBounds (870, 648, 92, 24);
    }
}

void VaivenPanel::paintCaption (juce::Graphics& g, const Palette& pal) const
{
    g.setColour (captionColour (pal));
    g.setFont (LookAndFeel::data (9.0f));
    // With the knob hidden the caption hangs one pixel under the X fader. Otherwise it starts at
    // 694 + 16 = 710, level with the crossing box, and ends at 860, ten pixels short of the tide
    // shape box.
    if (! positionKnob.isVisible())
        g.drawText (juce::String::fromUTF8 ("PAD X  \xc2\xb7  PAD Y   RIGHT-CLICK: MIDI LEARN"), padXKnob.getX(),
                    padXKnob.getBottom() + 1, 240, 11, juce::Justification::centredLeft, true);
    else
        g.drawText ("FROM A TO THE LAST SHORE", positionKnob.getRight() + 16, tideShapeBox.getY() + 6, 150, 12,
                    juce::Justification::centredLeft, true);
}
} // namespace oruk::quarin::edit
