/*
 * Turns a raw recording into a kept sample file and later lets go of samples that were replaced. A
 * recording is trimmed and faded into a fresh stereo buffer, given a file name from the time, and
 * encoded in memory before it reaches the disk. Releasing relies on the audio thread's block
 * counter and busy flag instead of a lock.
 */
#include "processor/ProcessorTakes.h"

#include "model/FileWrite.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>

namespace oruk::quarin
{

std::shared_ptr<Sample> trimTake (const juce::AudioBuffer<float>& recorded, int length, double rate)
{
    const int channels = recorded.getNumChannels();
    length = std::min (length, recorded.getNumSamples());
    if (channels < 1 || length < 1)
        return nullptr;

    const float* left = recorded.getReadPointer (0);
    const float* right = recorded.getReadPointer (std::min (1, channels - 1));
    const auto loud = [left, right] (int i) { return std::abs (left[i]) + std::abs (right[i]) > 0.002f; };

    int start = 0;
    while (start < length && ! loud (start))
        ++start;
    // If no frame is loud, start has reached length and the count stays 0, so the take is refused.
    // Quiet stretches between loud frames are kept.
    int end = start;
    for (int i = length - 1; i >= start; --i)
    {
        if (loud (i))
        {
            end = i + 1;
            break;
        }
    }
    const int count = end - start;
    if (count < kMinTakeFrames)
        return nullptr;

    auto take = std::make_shared<Sample>();
    take->audio.setSize (2, count);
    take->audio.copyFrom (0, 0, left + start, count);
    take->audio.copyFrom (1, 0, right + start, count);

    // At 48000 Hz, 5 ms is 240 frames; a take of 1024 frames at 96000 Hz is held to 256 instead of
    // 480, so the two ramps cannot overlap.
    const int fade = std::min ((int) (rate * 0.005), count / 4);
    if (fade >= 1)
    {
        for (int c = 0; c < 2; ++c)
        {
            float* d = take->audio.getWritePointer (c);
            for (int j = 0; j < fade; ++j)
            {
                d[j] *= (float) j / (float) fade;
                d[count - fade + j] *= (float) (fade - j) / (float) fade;
            }
        }
    }
    return take;
}

juce::File takeFileFor (const juce::File& folder, juce::Time when)
{
    return folder.getNonexistentChildFile ("TAKE " + when.formatted ("%Y-%m-%d %H.%M.%S"), ".wav", true);
}

bool writeTake (const Sample& take, double rate, const juce::File& file)
{
    if (take.audio.getNumChannels() < 1 || rate <= 0.0)
        return false;
    if (! file.getParentDirectory().createDirectory())
        return false;

    // The whole WAV is made in memory first, so the file on disk is either complete or absent.
    juce::MemoryBlock wav;
    {
        // This scope matters: destroying the writer completes the WAV header and flushes the
        // stream into wav, which is read after it.
        juce::WavAudioFormat format;
        auto* memory = new juce::MemoryOutputStream (wav, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (memory, rate, 2, 24, {}, 0));
        if (writer == nullptr)
        {
            // A writer takes over the stream only when it is created, so on failure it is still
            // ours to delete.
            delete memory;
            return false;
        }
        const float* channels[] = { take.audio.getReadPointer (0),
                                    take.audio.getReadPointer (std::min (1, take.audio.getNumChannels() - 1)) };
        if (! writer->writeFromFloatArrays (channels, 2, take.audio.getNumSamples()))
            return false;
    }

    return oruk::quarin::writeWholeFile (file, wav.getData(), wav.getSize()).wasOk();
}

void releaseRetired (RetiredSamples& retired, const AudioProgress& progress)
{
    if (retired.empty())
        return;
    // Sequentially consistent loads, matching the audio side's stores: a block that starts after
    // busy was seen false reads the sample published before this call.
    const bool between = ! progress.busy.load();
    const auto done = progress.blocksDone.load();
    // Unsigned subtraction stays right when the counter wraps: an entry retired at 4294967295 with
    // the counter now at 1 gives 2, so it goes.
    retired.erase (std::remove_if (retired.begin(), retired.end(),
                                   [between, done] (const auto& entry) { return between || (std::uint32_t) (done - entry.second) >= 2u; }),
                   retired.end());
}

juce::String takeSeconds (int frames, double rate)
{
    return juce::String ((float) frames / (float) rate, 1);
}

} // namespace oruk::quarin
