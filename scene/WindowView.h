#pragma once
// The editor's view of the window picture: it holds the pane and routes the mouse to it.
#include "scene/AnimaPane.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows the window picture and turns the mouse into notes and parameter changes. */
class WindowView : public juce::Component
{
public:
    WindowView();
    ~WindowView() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    oruk::quarin::ui::AnimaPane pane;

private:
    /** The zone and time (ms) of the last wheel step: a burst on one zone is one undo step,
        over 400 ms after its last step. */
    const void* wheelZone = nullptr;
    double lastWheelMs = -1.0e9;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowView)
};
