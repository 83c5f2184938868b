#pragma once

// LA VOZ, your sample: its switch and mode, the sample keys, the sample view, nine knobs
// and the input meter beside REC IN.

#include "controls/SampleView.h"
#include "controls/Skins.h"
#include "editor/ControlKinds.h"
#include "editor/ModulePanel.h"

namespace oruk::quarin::edit
{
class VozPanel : public ModulePanel
{
public:
    explicit VozPanel (SampleView::Feed feed) : ModulePanel ("03  LA VOZ"), sampleView (std::move (feed)) {}
    /** The switch, the mode, then the sample keys and view (which the editor wires up),
        then the knobs. */
    void bind (Binder& b);
    void layout();
    /** The input meter: its box and "IN" with the statics, its bar (fill 0..1 of the box,
        gold near full scale, deep gold while a take records) when bar is asked for. */
    void paintInputMeter (juce::Graphics& g, const Palette& pal, bool statics, bool bar, float level, float fill,
                          bool recording) const;
    /** The ring that shows sound files dragged over the editor land in LA VOZ. */
    void paintDropRing (juce::Graphics& g, const Palette& pal) const;

    Toggle vozToggle;
    Choice modeBox;
    juce::TextButton loadKey { "LOAD" };
    juce::TextButton emptyKey { "EMPTY" };
    juce::TextButton recInKey { "REC IN" };
    SampleView sampleView;
    Knob startKnob;
    Knob lengthKnob;
    Knob scanKnob;
    Knob grainKnob;
    Knob smearKnob;
    Knob densityKnob;
    Knob xfadeKnob;
    Knob rootKnob;
    Knob tuneKnob;
    /** The input meter beside REC IN, and where "IN" names it: above it, clear of the
        sample view. */
    juce::Rectangle<int> inputMeterBox, inputLabelBox;
};
} // namespace oruk::quarin::edit
