#pragma once

#include "engine/Sample.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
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

/** How far the audio thread has come: the blocks it has finished and whether it is inside one.
    A replaced sample may be freed only once the audio thread can no longer hold it, which these
    two tell without a clock (a stalled audio thread holds it as long as it needs). */
struct AudioProgress
{
    std::atomic<std::uint32_t> blocksDone { 0 };
    std::atomic<bool> busy { false };

    /** Marks one block of the audio thread, from its start to its end. */
    struct Block
    {
        explicit Block (AudioProgress& p) noexcept : progress (p) { progress.busy.store (true); }
        ~Block()
        {
            progress.blocksDone.fetch_add (1);
            progress.busy.store (false);
        }
        AudioProgress& progress;
        JUCE_DECLARE_NON_COPYABLE (Block)
    };
};

/** Replaced samples with the count of finished audio blocks when they left the audio path
    (taken after the new sample was published). */
using RetiredSamples = std::vector<std::pair<std::shared_ptr<Sample>, std::uint32_t>>;

/** Drops every entry the audio thread can no longer be reading: all of them while it is between
    blocks, otherwise those retired two or more finished blocks ago (the block under way then
    has ended, and the one after it read the new sample). The others keep their order. */
void releaseRetired (RetiredSamples& retired, const AudioProgress& progress);

/** The seconds of a take as the status line writes them, one decimal. */
juce::String takeSeconds (int frames, double rate);

} // namespace oruk::quarin
