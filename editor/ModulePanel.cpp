/*
 * Gives the module panels their shared frame, knob spacing and canvas-wide layer, and makes
 * keyboard focus run across them. Focus movement gathers one flat list of components by walking
 * the tree, sorting the siblings at each level, and then steps through it to the next one that
 * accepts the focus. Both the traverser's full list and its single steps use that same walk, so
 * they agree on the order.
 */
#include "editor/ModulePanel.h"

#include "controls/LookAndFeel.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace oruk::quarin::edit
{
ModulePanel::ModulePanel (const juce::String& t) : title (t)
{
    // The panel lets clicks through, but its children still receive theirs.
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
    // The panel must already be a child of the canvas, or only the rectangle is stored and the
    // layer keeps its old bounds.
    if (auto* canvas = getParentComponent())
        setBounds (canvas->getLocalBounds());
}

void ModulePanel::knobRow (std::initializer_list<juce::Component*> knobs, int start, int span, int y)
{
    const int n = (int) knobs.size();
    // The list must not be empty, since its size is the divisor. Pixels left over by the
    // whole-number division stay at the right end.
    const int slot = span / n;
    int i = 0;
    for (auto* k : knobs)
        k->setBounds (start + (slot - 34) / 2 + i++ * slot, y, 34, 34);
}

namespace
{
/** Every visible, enabled component below parent in focus order, module panels left out
    and their controls sorted among their panel's siblings. */
void focusOrder (juce::Component& parent, std::vector<juce::Component*>& out)
{
    std::vector<juce::Component*> level;
    const auto take = [&level] (juce::Component* c) {
        if (c->isVisible() && c->isEnabled())
            level.push_back (c);
    };
    for (auto* child : parent.getChildren())
    {
        // A panel that is a focus container itself is taken as an ordinary component, so its
        // controls are not mixed with its siblings.
        if (dynamic_cast<ModulePanel*> (child) == nullptr || child->isKeyboardFocusContainer())
            take (child);
        else if (child->isVisible() && child->isEnabled())
            for (auto* inPanel : child->getChildren())
                take (inPanel);
    }
    const auto rank = [] (const juce::Component* c) {
        const int order = c->getExplicitFocusOrder();
        // An explicit order of 0 means none was set and ranks after all the set ones. Ties fall to
        // always on top, then y, then x.
        return std::make_tuple (order > 0 ? order : std::numeric_limits<int>::max(), c->isAlwaysOnTop() ? 0 : 1,
                                c->getY(), c->getX());
    };
    // Stable, so components with equal rank keep their order as children.
    std::stable_sort (level.begin(), level.end(),
                      [&rank] (const juce::Component* a, const juce::Component* b) { return rank (a) < rank (b); });
    for (auto* c : level)
    {
        out.push_back (c);
        // A nested focus container is listed, but what lies inside it belongs to its own focus
        // round.
        if (! c->isKeyboardFocusContainer())
            focusOrder (*c, out);
    }
}

bool takesFocus (const juce::Component* c, const juce::Component& container)
{
    return c->getWantsKeyboardFocus() && container.isParentOf (c);
}

/** The next (step 1) or previous (step -1) component after current that takes the focus. */
juce::Component* stepFrom (juce::Component* current, int step)
{
    auto* container = current != nullptr ? current->findKeyboardFocusContainer() : nullptr;
    if (container == nullptr)
        return nullptr;
    std::vector<juce::Component*> all;
    focusOrder (*container, all);
    const auto at = std::find (all.begin(), all.end(), current);
    // A component that is hidden or disabled is missing from the list, so there is no place to
    // step from.
    if (at == all.end())
        return nullptr;
    // The index is signed so that stepping back can pass below 0 and end the loop. There is no
    // wrapping: past either end the result is null.
    for (auto i = (std::ptrdiff_t) (at - all.begin()) + step; i >= 0 && i < (std::ptrdiff_t) all.size(); i += step)
        if (takesFocus (all[(size_t) i], *container))
            return all[(size_t) i];
    return nullptr;
}
} // namespace

juce::Component* CanvasFocusTraverser::getDefaultComponent (juce::Component* parent)
{
    const auto all = getAllComponents (parent);
    return all.empty() ? nullptr : all.front();
}

juce::Component* CanvasFocusTraverser::getNextComponent (juce::Component* current)
{
    return stepFrom (current, 1);
}

juce::Component* CanvasFocusTraverser::getPreviousComponent (juce::Component* current)
{
    return stepFrom (current, -1);
}

std::vector<juce::Component*> CanvasFocusTraverser::getAllComponents (juce::Component* parent)
{
    std::vector<juce::Component*> all;
    if (parent == nullptr)
        return all;
    focusOrder (*parent, all);
    // The same test as in stepFrom, applied after the walk because components that refuse the
    // focus can hold children that take it.
    all.erase (std::remove_if (all.begin(), all.end(), [parent] (const juce::Component* c) { return ! takesFocus (c, *parent); }),
               all.end());
    return all;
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
