#pragma once
// LA VOZ's waveform: the sample's peaks with the loop lit, dragged to set START and
// LENGTH, double-clicked to load.
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class OrukQuarinProcessor;

namespace oruk::quarin
{
struct Sample;
}

/** Shows the current sample's peak overview with the loop (START to START + LENGTH)
    lit, or the heard loop while the sound engine reports one, a play-position dot and
    the sample's name and length. Drag sets START, shift-drag LENGTH, both as one
    named undo step; a double-click asks the owner to load a sample. */
class SampleView : public juce::Component,
                   public juce::SettableTooltipClient
{
public:
    /** What the view shows and moves: LA VOZ's sample, START and LENGTH (the parameters
        and their plain values), what the engine last heard of them and when, and the
        opening of the undo step a drag makes. */
    struct Feed
    {
        const std::shared_ptr<oruk::quarin::Sample>& sample;
        juce::RangedAudioParameter& start;
        juce::RangedAudioParameter& length;
        const std::atomic<float>& startNow;
        const std::atomic<float>& lengthNow;
        const std::atomic<float>& heardStart;
        const std::atomic<float>& heardLength;
        const std::atomic<std::uint32_t>& heardAt;
        std::function<void (const juce::String& stepName)> beginStep;
    };

    /** The feed of the processor's LA VOZ. */
    static Feed feedOf (OrukQuarinProcessor& processor);

    explicit SampleView (Feed feed);
    ~SampleView() override = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Called on a double-click. */
    std::function<void()> onLoad;
    Feed feed;
    /** Play position as a proportion of the sample; negative: no dot. */
    float playhead = -1.0f;
    /** LENGTH (plain) when the current drag began. */
    float lengthAtPress = 0.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleView)
};
