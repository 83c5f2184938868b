#pragma once

// Loads the built plug-ins through JUCE's hosting classes and renders them block by block,
// the way a host's audio thread calls them.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace hostrig
{

enum class Format
{
    vst3,
    lv2
};

const char* formatName (Format format);

/** The plug-in as a host holds it. Null with a message on failure. */
struct Loaded
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

/** Loads the built plug-in of this format, prepared for rate and block with a stereo output.
    The LV2 bundle is found where a user installs it: the test HOME's ~/.lv2. */
Loaded load (Format format, double rate, int block);

/** A host transport: tempo, position in beats and play state, moved on by render. */
struct HostClock : public juce::AudioPlayHead
{
    double bpm = 90.0;
    double ppq = 0.0;
    bool playing = true;
    double rate = 48000.0;
    juce::int64 samples = 0;

    juce::Optional<PositionInfo> getPosition() const override;
    void advance (int numSamples);
};

/** A note event at a sample of the render. */
struct Note
{
    int sample = 0;
    int note = 60;
    bool on = true;
};

/** What a render heard: both output channels. */
struct Heard
{
    std::vector<float> left, right;
    bool finite() const;
    float peak() const;
};

/** Renders total samples in blocks of block (the last one shorter), sending notes at their
    samples and moving clock (when given) on by each block. */
Heard render (juce::AudioPluginInstance& plugin, int block, int total, const std::vector<Note>& notes,
              HostClock* clock = nullptr);

/** Moves a parameter to the normalised value as one gesture, as a host's automation does. */
void automate (juce::AudioProcessorParameter& parameter, float normalised);

/** The normalised value of a choice or integer parameter with count positions at position. */
inline float stepValue (int position, int count)
{
    return count > 1 ? (float) position / (float) (count - 1) : 0.0f;
}

/** The saved state as a host writes it into a project. */
juce::MemoryBlock saveState (juce::AudioPluginInstance& plugin);

} // namespace hostrig
