#pragma once

#include "engine/Sample.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace oruk::quarin
{

/** Frames of sound a take needs, once trimmed, to be kept. */
constexpr int kMinTakeFrames = 1024;

/** The first length frames of a two-channel recording, trimmed to where |left| + |right|
    exceeds 0.002 and faded in and out over min (5 ms, a quarter of the take). Null when fewer
    than kMinTakeFrames frames remain. Rate, name and path are left for the caller. */
std::shared_ptr<Sample> trimTake (const juce::AudioBuffer<float>& recorded, int length, double rate);

/** "TAKE %Y-%m-%d %H.%M.%S.wav" in folder; a name already taken gets a number in brackets. */
juce::File takeFileFor (const juce::File& folder, juce::Time when);

/** Writes the take as a 24-bit stereo WAV at rate. The file appears only once it is complete:
    a folder that cannot be made, a full disk or a failing writer leave no file and return false. */
bool writeTake (const Sample& take, double rate, const juce::File& file);

/** Replaced samples with the millisecond counter at which they left the audio path. */
using RetiredSamples = std::vector<std::pair<std::shared_ptr<Sample>, std::uint32_t>>;

/** Drops every entry retired more than 1000 ms before now (unsigned 32-bit difference, so the
    counter may wrap); the others keep their order. */
void releaseRetired (RetiredSamples& retired, std::uint32_t now);

/** The seconds of a take as the status line writes them, one decimal. */
juce::String takeSeconds (int frames, double rate);

} // namespace oruk::quarin
