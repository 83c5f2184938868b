#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace oruk::quarin
{

/** Reads Core Audio Format files (linear PCM and Apple Lossless) through libsndfile,
    standing where the platform's own reader stands on macOS. It reads only; it claims
    ".caf" alone so that no extension has two readers. */
class SndfileAudioFormat : public juce::AudioFormat
{
public:
    SndfileAudioFormat();
    ~SndfileAudioFormat() override;

    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails) override;

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    using juce::AudioFormat::createWriterFor;
};

} // namespace oruk::quarin

namespace oruk::quarin
{
/** A reader through libsndfile for a stream of the given major format (SF_FORMAT_CAF,
    SF_FORMAT_FLAC, ...), or null. Unlike JUCE's FLAC reader, which fills what its decoder
    does not deliver with silence up to the claimed length, a read that meets the end of
    the decoded sound reports failure and lowers lengthInSamples to the frames decoded. */
juce::AudioFormatReader* createSndfileReader (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                              int majorFormat, const juce::String& formatName);

/** WAV, AIFF, FLAC, Ogg Vorbis, the platform reader for CAF, then MP3, in that order. */
void registerSoundFormats (juce::AudioFormatManager& manager);
} // namespace oruk::quarin
