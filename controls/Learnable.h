#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace oruk::quarin::ui
{

/** A control that ignores right-clicks and ctrl-clicks, so such a click never moves, toggles
    or presses it. The click still reaches the mouse listeners of the control's parents,
    where the editor opens the MIDI-learn menu for the control. */
template <typename T>
class Learnable : public T
{
public:
    using T::T;

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! isLearnClick (e))
            T::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! isLearnClick (e))
            T::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! isLearnClick (e))
            T::mouseUp (e);
    }

    /** The toolkit's pop-up-menu click: the right button, or ctrl with any button. */
    static bool isLearnClick (const juce::MouseEvent& e) noexcept
    {
        return e.mods.isPopupMenu() || e.mods.isCtrlDown();
    }
};

} // namespace oruk::quarin::ui
