#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace oruk::quarin
{
/** A reader for source as format reads it; owns source, and deletes it when no reader
    comes of it. JUCE's FLAC and Ogg Vorbis readers fill whatever their decoder does not
    deliver with silence up to the length the file claims, so those two formats are read
    through readers that stop where the decoded sound stops instead (libsndfile for FLAC,
    vorbisfile for Ogg Vorbis): a read that meets that end reports failure and lowers
    lengthInSamples to the frames decoded. A file that makes no claim has the largest
    length until then. */
juce::AudioFormatReader* createSoundReader (juce::AudioFormat& format, juce::InputStream* source);
} // namespace oruk::quarin
