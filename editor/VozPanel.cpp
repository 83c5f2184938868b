/*
 * Ties the sample controls to their parameters, places them in window coordinates, and paints the
 * input meter and the drop ring. layout also stores the meter's and label's boxes, which are plain
 * rectangles and not child components, so the meter can be painted only after layout has run. The
 * level, fill and recording state come in as arguments on each paint.
 */
#include "editor/VozPanel.h"

#include "controls/LookAndFeel.h"
#include "model/ParamIndex.h"

namespace oruk::quarin::edit
{
void VozPanel::bind (Binder& b)
{
    b.toggle (*this, vozToggle, pid::vozOn, "roll");
    b.choice (*this, modeBox, pid::vozMode);
    for (auto* key : { &loadKey, &emptyKey, &recInKey })
        addAndMakeVisible (key);
    addAndMakeVisible (sampleView);
    b.knob (*this, startKnob, pid::start, "START", "roll");
    b.knob (*this, lengthKnob, pid::length, "LENGTH", "roll");
    b.knob (*this, scanKnob, pid::scan, "SCAN", "roll");
    b.knob (*this, grainKnob, pid::grain, "GRAIN", "roll");
    b.knob (*this, smearKnob, pid::smear, "SMEAR", "roll");
    b.knob (*this, densityKnob, pid::density, "DENSITY", "roll");
    b.knob (*this, xfadeKnob, pid::xfade, "XFADE", "roll");
    b.knob (*this, rootKnob, pid::root, "ROOT", "roll");
    b.knob (*this, tuneKnob, pid::vozTune, "TUNE", "roll");
    bipolar (tuneKnob);
}

void VozPanel::layout()
{
    setArea ({ 24, 476, 400, 244 });
    inputMeterBox = { 396, 510, 8, 24 };
    // Twenty wide around an eight-wide meter, so both centre on x 400; the label ends one pixel
    // above the meter.
    inputLabelBox = { inputMeterBox.getX() - 6, inputMeterBox.getY() - 11, 20, 10 };
    vozToggle.setBounds (38, 510, 56, 24);
    modeBox.setBounds (100, 510, 90, 24);
    loadKey.setBounds (198, 510, 50, 24);
    emptyKey.setBounds (252, 510, 54, 24);
    recInKey.setBounds (310, 510, 80, 24);
    sampleView.setBounds (38, 540, 372, 58);
    const int right = area().getRight();
    // Dividing before multiplying rounds the width down to a whole number of knobs: 372 gives 5 x
    // 74 = 370 here and 4 x 93 = 372 in the next row.
    knobRow ({ &startKnob, &lengthKnob, &scanKnob, &grainKnob, &smearKnob }, 38, (right - 52) / 5 * 5, 606);
    knobRow ({ &densityKnob, &xfadeKnob, &rootKnob, &tuneKnob }, 38, (right - 52) / 4 * 4, 658);
}

void VozPanel::paintInputMeter (juce::Graphics& g, const Palette& pal, bool statics, bool bar, float level,
                                float fill, bool recording) const
{
    const auto box = inputMeterBox.toFloat();
    // The box goes under the bar. A call for the bar alone doesn't repaint the box, so it can't
    // erase a taller bar drawn earlier.
    if (statics)
    {
        g.setColour (pal[3]);
        g.fillRoundedRectangle (box, 3.0f);
        g.setColour (pal[2]);
        g.drawRoundedRectangle (box, 3.0f, 1.0f);
    }

    if (bar)
    {
        auto inner = juce::Rectangle<float> (box.getX() + 2.0f, box.getY() + 2.0f, juce::jmax (0.0f, box.getWidth() - 4.0f),
                                             juce::jmax (0.0f, box.getHeight() - 4.0f));
        // Only fill sets the height: 0.5 lights the lower 10 of the 20 inner pixels. level just
        // picks the colour, and near full scale it wins over recording.
        const auto lit = inner.removeFromBottom (inner.getHeight() * fill);
        if (level > 0.89f)
            g.setColour (pal[11]);
        else if (recording)
            g.setColour (pal.withAlpha (11, 217));
        else
            g.setColour (pal[9]);
        if (! lit.isEmpty())
            g.fillRect (lit);
    }

    if (statics)
    {
        g.setColour (captionColour (pal));
        g.setFont (LookAndFeel::data (8.5f));
        g.drawText ("IN", inputLabelBox, juce::Justification::centred, false);
    }
}

void VozPanel::paintDropRing (juce::Graphics& g, const Palette& pal) const
{
    g.setColour (pal.withAlpha (9, 0xcc));
    // The two-pixel line is centred on its path, so it covers one to three pixels inside the
    // area's edge.
    g.drawRoundedRectangle (area().reduced (2).toFloat(), 6.0f, 2.0f);
}
} // namespace oruk::quarin::edit
