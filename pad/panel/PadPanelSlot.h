#pragma once
// The editor's side of the pad panel: the look it hands the panel, and the place that
// holds the open panel over the design canvas.
#include "pad/panel/PadPanel.h"

#include <functional>
#include <memory>
#include <vector>

class OrukQuarinProcessor;

namespace oruk::pad
{

/** The panel's look in the current skin: titled "WXYZ", the palette's colours, the
    instrument's text font and its panel frame. Built afresh at every opening, so a
    panel reopened after a skin change takes the new colours. */
Style skinStyle();

/** The MIDI targets of pad axes: axis a (0..3) is target 118 + a. */
std::vector<int> midiTargetsOf (const std::vector<int>& axes);

/** The panel's MIDI-learn request as the editor serves it: the menu for the axes'
    targets under the given name, beside the asking component, reporting through say. */
Panel::MidiRequest midiRequest (OrukQuarinProcessor& processor, Panel::Say say);

/** A call that posts then() to the message loop and runs it there only while owner
    still exists: a panel's close key must not delete the panel from inside its own
    click. */
std::function<void()> later (juce::Component& owner, std::function<void()> then);

/** Holds the one open pad panel. */
class PanelSlot
{
public:
    bool isOpen() const noexcept { return panel != nullptr; }
    Panel* get() const noexcept { return panel.get(); }

    /** Builds a panel in the current skin, gives it onClose, adds it visible to canvas
        at bounds and gives it the keyboard focus. A panel already open is deleted first. */
    Panel& open (juce::Component& canvas, juce::Rectangle<int> bounds, Engine& engine,
                 Panel::MidiRequest onMidi, Panel::Say onSay, std::function<void()> onClose);

    /** Deletes the open panel (its timer stops, its menus' results are dropped). */
    void close();

private:
    std::unique_ptr<Panel> panel;
};

} // namespace oruk::pad
