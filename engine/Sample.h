#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace oruk::quarin
{

/** A loaded or recorded LA VOZ sound; never changed once published. */
struct Sample
{
    juce::AudioBuffer<float> audio; // 2 channels
    double rate = 48000.0;          // sample rate of the source
    juce::String name;              // file name without extension
    juce::String path;              // full path of the source file
    std::vector<float> overview;    // 256 peak bins for the sample view

    void makeOverview();
};

} // namespace oruk::quarin
