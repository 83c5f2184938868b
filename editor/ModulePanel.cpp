#include "editor/ModulePanel.h"

#include "controls/LookAndFeel.h"

namespace oruk::quarin::edit
{
ModulePanel::ModulePanel (const juce::String& t) : title (t)
{
    setInterceptsMouseClicks (false, true);
}

void ModulePanel::paintFrame (juce::Graphics& g, bool lit) const
{
    LookAndFeel::drawPanel (g, rectangle.toFloat(), title, lit);
}

void ModulePanel::bipolar (juce::Component& knob)
{
    knob.getProperties().set ("bipolar", true);
}

void ModulePanel::setArea (juce::Rectangle<int> r)
{
    rectangle = r;
    if (auto* canvas = getParentComponent())
        setBounds (canvas->getLocalBounds());
}

void ModulePanel::knobRow (std::initializer_list<juce::Component*> knobs, int start, int span, int y)
{
    const int n = (int) knobs.size();
    const int slot = span / n;
    int i = 0;
    for (auto* k : knobs)
        k->setBounds (start + (slot - 34) / 2 + i++ * slot, y, 34, 34);
}

juce::Colour captionColour (const Palette& pal)
{
    return oruk::legible::reach (pal[7], pal[1], 5.0f);
}

std::vector<juce::Component*> controlsOn (const juce::Component& canvas)
{
    std::vector<juce::Component*> controls;
    for (auto* child : canvas.getChildren())
    {
        if (dynamic_cast<const ModulePanel*> (child) != nullptr)
            for (auto* inPanel : child->getChildren())
                controls.push_back (inPanel);
        else
            controls.push_back (child);
    }
    return controls;
}
} // namespace oruk::quarin::edit
