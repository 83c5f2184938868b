/*
 * Joins the pad panel to the editor: the current skin becomes a Style, pad axes become MIDI
 * targets, and a slot owns the one panel shown on the canvas. The slot's panel takes its callbacks
 * from the caller. A close callback wrapped by later() runs from the message loop, after the click
 * that asked for it has returned, so it may delete the panel through close().
 */
#include "pad/panel/PadPanelSlot.h"

#include "controls/LookAndFeel.h"
#include "controls/MidiMenus.h"
#include "controls/Skins.h"
#include "processor/OrukQuarinProcessor.h"

namespace oruk::pad
{

Style skinStyle()
{
    const auto& p = oruk::quarin::getPalette (oruk::quarin::currentSkin());
    Style s;
    s.title = "WXYZ";
    s.panel = p[0];
    s.well = p[3];
    s.text = p[8];
    s.dim = oruk::legible::reach (p[7], p[1], 5.0f);
    s.accent = p[9];
    s.line = p[6];
    s.font = [] (float size) { return oruk::quarin::LookAndFeel::font (size); };
    s.frame = [] (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title) { oruk::quarin::LookAndFeel::drawPanel (g, area, title, true); };
    return s;
}

std::vector<int> midiTargetsOf (const std::vector<int>& axes)
{
    std::vector<int> targets;
    // The clamp keeps an axis number outside 0..3 on a pad target: 7 gives the same target as 3.
    for (int a : axes)
        targets.push_back (oruk::quarin::kNumParams + juce::jlimit (0, 3, a));
    return targets;
}

Panel::MidiRequest midiRequest (OrukQuarinProcessor& processor, Panel::Say say)
{
    // The processor is held by reference and must outlive the request; say is owned by it.
    return [&processor, say = std::move (say)] (std::vector<int> axes, const juce::String& name, juce::Component* near) {
        oruk::quarin::ui::showMidiMenuFor (*processor.midiMap, OrukQuarinProcessor::describeMidiTarget,
                                           midiTargetsOf (axes), name, near, say);
    };
}

std::function<void()> later (juce::Component& owner, std::function<void()> then)
{
    juce::Component::SafePointer<juce::Component> safe (&owner);
    return [safe, then = std::move (then)] {
        juce::MessageManager::callAsync ([safe, then] {
            if (safe != nullptr && then)
                then();
        });
    };
}

Panel& PanelSlot::open (juce::Component& canvas, juce::Rectangle<int> bounds, Engine& engine,
                        Panel::MidiRequest onMidi, Panel::Say onSay, std::function<void()> onClose)
{
    // Without this reset, make_unique would build the new panel while the old one still lived.
    panel.reset();
    panel = std::make_unique<Panel> (engine, skinStyle(), std::move (onMidi), std::move (onSay));
    panel->onClose = std::move (onClose);
    panel->setVisible (true);
    canvas.addAndMakeVisible (*panel);
    panel->setBounds (bounds);
    panel->grabKeyboardFocus();
    return *panel;
}

void PanelSlot::close()
{
    panel.reset();
}

} // namespace oruk::pad
