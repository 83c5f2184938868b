#pragma once

// A module panel of the editor: a layer of the design canvas owning the controls drawn in
// the panel's rectangle.

#include "controls/Skins.h"
#include "editor/ControlKinds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace oruk::quarin::edit
{
/** The editor's control builders, as a panel binds its controls through them: each sets a
    control up for its parameter (tooltip, caption, MIDI target, attachment) and adds it
    to the panel. */
struct Binder
{
    std::function<void (juce::Component& panel, Toggle& button, int index, const char* style)> toggle;
    std::function<void (juce::Component& panel, Knob& knob, int index, const char* label, const char* side)> knob;
    std::function<void (juce::Component& panel, juce::ComboBox& box, int index)> choice;
};

/** Covers the whole canvas, so its controls' bounds are canvas coordinates and they are
    drawn through exactly the transform they would have as the canvas's own children (an
    offset panel would round differently at fractional window scales). It takes no clicks
    itself, so a press beside its controls still reaches the canvas (the module menu), and
    it paints nothing: the canvas painter draws the frame, the captions and the marks. */
class ModulePanel : public juce::Component
{
public:
    /** title: its number, two spaces and its name, as its frame shows it. */
    explicit ModulePanel (const juce::String& title);

    /** The panel's rectangle on the canvas: its frame and its module zone. */
    juce::Rectangle<int> area() const noexcept { return rectangle; }
    /** The frame with its title, dimmed while the module is off. */
    void paintFrame (juce::Graphics& g, bool lit) const;

    const juce::String title;

protected:
    /** Sets the rectangle, and spreads the layer over the canvas it stands on. */
    void setArea (juce::Rectangle<int> r);
    /** Spreads 34 x 34 knobs evenly over a span: slot = span / n, each centred in its slot. */
    static void knobRow (std::initializer_list<juce::Component*> knobs, int start, int span, int y);
    /** Marks a knob whose ring grows both ways from its middle. */
    static void bipolar (juce::Component& knob);

private:
    juce::Rectangle<int> rectangle;
};

/** Keyboard focus moves as if the module panels were not there: their controls take
    their turn among the canvas's other children, by explicit focus order, then always on
    top first, then top to bottom and left to right, the order the toolkit gives siblings. */
class CanvasFocusTraverser : public juce::ComponentTraverser
{
public:
    juce::Component* getDefaultComponent (juce::Component* parent) override;
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override;
};

/** The colour of the captions on the canvas: the dim text, raised to a contrast of 5 on a
    panel. */
juce::Colour captionColour (const Palette& pal);

/** The canvas's children in order, each module panel replaced by its own children. */
std::vector<juce::Component*> controlsOn (const juce::Component& canvas);
} // namespace oruk::quarin::edit
