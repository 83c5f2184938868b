#pragma once
// LA VOZ's waveform: the sample's peaks with the loop lit, dragged to set START and
// LENGTH, double-clicked to load.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class OrukQuarinProcessor;

/** Shows the current sample's peak overview with the loop (START to START + LENGTH)
    lit, or the heard loop while the sound engine reports one, a play-position dot and
    the sample's name and length. Drag sets START, shift-drag LENGTH, both as one
    named undo step; a double-click asks the owner to load a sample. */
class SampleView : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    static constexpr int kStart = 10, kLength = 11;

    explicit SampleView (OrukQuarinProcessor& processor);
    ~SampleView() override = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Called on a double-click. */
    std::function<void()> onLoad;
    OrukQuarinProcessor& processor;
    /** Play position as a proportion of the sample; negative: no dot. */
    float playhead = -1.0f;
    /** LENGTH (plain) when the current drag began. */
    float lengthAtPress = 0.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleView)
};
