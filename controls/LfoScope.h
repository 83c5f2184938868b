#pragma once
// A small trace of one LFO's recent outputs.
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

/** The last 60 outputs of LFO `index` (0..2), oldest at the left, lit while that LFO's
    ON switch is set. Its owner feeds it one value of `output` per display tick. */
class LfoScope : public juce::Component
{
public:
    static constexpr int kLength = 60;

    LfoScope (int index, const std::atomic<float>& output, const std::atomic<float>& onSwitch);
    ~LfoScope() override = default;

    void paint (juce::Graphics& g) override;

    /** Adds the newest output (-1..1), dropping the oldest; true when the trace changed
        (not when a value joins a ring that holds only that value). The owner repaints. */
    bool push (float value);

    int index;
    /** The LFO's newest output, written by the audio thread. */
    const std::atomic<float>& output;
    /** The LFO's ON switch (plain value). */
    const std::atomic<float>& onSwitch;
    std::array<float, kLength> ring {};
    int head = 0;           // the slot written next, which holds the oldest value
    int equalRun = kLength; // the newest values that equal each other, up to the ring's length

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoScope)
};
