#include "processor/SndfileAudioFormat.h"

#include <sndfile.h>

#include <cstring>
#include <limits>
#include <vector>

namespace oruk::quarin
{
namespace
{
// libsndfile reads through these callbacks straight from a JUCE stream.
sf_count_t streamLength (void* user) { return static_cast<juce::InputStream*> (user)->getTotalLength(); }
sf_count_t streamTell (void* user) { return static_cast<juce::InputStream*> (user)->getPosition(); }

sf_count_t streamSeek (sf_count_t offset, int whence, void* user)
{
    auto* in = static_cast<juce::InputStream*> (user);
    juce::int64 target = offset;
    if (whence == SEEK_CUR)
        target += in->getPosition();
    else if (whence == SEEK_END)
        target += in->getTotalLength();
    if (target < 0 || ! in->setPosition (target))
        return -1;
    return in->getPosition();
}

sf_count_t streamRead (void* data, sf_count_t count, void* user)
{
    auto* in = static_cast<juce::InputStream*> (user);
    sf_count_t done = 0;
    auto* bytes = static_cast<char*> (data);
    while (done < count)
    {
        const int chunk = (int) juce::jmin<sf_count_t> (count - done, 1 << 30);
        const int got = in->read (bytes + done, chunk);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

sf_count_t streamWrite (const void*, sf_count_t, void*) { return 0; }

/** Its length starts as the file's claim (the largest length when it makes none) and
    drops to the frames really decoded once a read meets their end. */
class SndfileReader : public juce::AudioFormatReader
{
public:
    SndfileReader (juce::InputStream* in, SNDFILE* f, const SF_INFO& info, const juce::String& name)
        : juce::AudioFormatReader (in, name), file (f)
    {
        sampleRate = info.samplerate;
        numChannels = (unsigned int) info.channels;
        lengthInSamples = info.frames > 0 ? info.frames : std::numeric_limits<juce::int64>::max();
        usesFloatingPointData = true;
        bitsPerSample = 32;
    }

    ~SndfileReader() override { sf_close (file); }

    bool readSamples (int* const* dest, int numDest, int destOffset, juce::int64 start, int numSamples) override
    {
        clearSamplesBeyondAvailableLength (dest, numDest, destOffset, start, numSamples, lengthInSamples);
        if (numSamples <= 0)
            return true;

        const int channels = (int) numChannels;
        if (sf_seek (file, start, SEEK_SET) < 0)
            return false;

        constexpr int kFrames = 4096;
        scratch.resize ((size_t) (kFrames * channels));
        int done = 0;
        while (done < numSamples)
        {
            const int want = juce::jmin (kFrames, numSamples - done);
            const auto got = (int) sf_readf_float (file, scratch.data(), want);
            for (int c = 0; c < numDest; ++c)
            {
                if (dest[c] == nullptr)
                    continue;
                auto* out = reinterpret_cast<float*> (dest[c]) + destOffset + done;
                if (c < channels)
                    for (int i = 0; i < got; ++i)
                        out[i] = scratch[(size_t) (i * channels + c)];
                else
                    juce::FloatVectorOperations::clear (out, got);
            }
            if (got < want)
            {
                // The decoder's end: what it could not deliver stays silent, and the
                // length is what it did deliver.
                lengthInSamples = start + done + got;
                for (int c = 0; c < numDest; ++c)
                    if (dest[c] != nullptr)
                        juce::FloatVectorOperations::clear (reinterpret_cast<float*> (dest[c]) + destOffset + done + got,
                                                            numSamples - done - got);
                return false;
            }
            done += got;
        }
        return true;
    }

private:
    SNDFILE* file;
    std::vector<float> scratch;
};
} // namespace

namespace
{
bool bytesAt (juce::InputStream& in, juce::int64 at, const char (&magic)[5])
{
    char head[4] {};
    return in.setPosition (at) && in.read (head, 4) == 4 && std::memcmp (head, magic, 4) == 0;
}

/** Whether the stream begins as the container it is opened as. libsndfile finds the format from
    the content whatever it is told, and its Ogg reader leaks on some damaged streams, so what is
    not the expected container never reaches it (JUCE's own FLAC reader refused such files too). */
bool startsAs (juce::InputStream& in, int majorFormat)
{
    if (majorFormat == SF_FORMAT_CAF)
        return bytesAt (in, 0, "caff");
    if (majorFormat != SF_FORMAT_FLAC)
        return true;
    juce::int64 at = 0;
    std::uint8_t id3[10] {};
    // A FLAC file may begin with an ID3v2 tag: its size is four 7-bit bytes after the header.
    if (in.setPosition (0) && in.read (id3, 10) == 10 && std::memcmp (id3, "ID3", 3) == 0)
        at = 10 + (((juce::int64) (id3[6] & 0x7f) << 21) | ((id3[7] & 0x7f) << 14) | ((id3[8] & 0x7f) << 7) | (id3[9] & 0x7f));
    return bytesAt (in, at, "fLaC");
}
} // namespace

juce::AudioFormatReader* createSndfileReader (juce::InputStream* source, bool deleteStreamIfOpeningFails,
                                              int majorFormat, const juce::String& formatName)
{
    if (source == nullptr)
        return nullptr;

    SF_VIRTUAL_IO io { streamLength, streamSeek, streamRead, streamWrite, streamTell };
    SF_INFO info {};
    const bool expected = startsAs (*source, majorFormat);
    source->setPosition (0);
    if (auto* file = expected ? sf_open_virtual (&io, SFM_READ, &info, source) : nullptr)
    {
        if ((info.format & SF_FORMAT_TYPEMASK) == majorFormat && info.channels > 0 && info.samplerate > 0 && info.frames >= 0)
            return new SndfileReader (source, file, info, formatName);
        sf_close (file);
    }

    if (deleteStreamIfOpeningFails)
        delete source;
    return nullptr;
}

SndfileAudioFormat::SndfileAudioFormat() : juce::AudioFormat ("CAF file", juce::StringArray { ".caf" }) {}
SndfileAudioFormat::~SndfileAudioFormat() = default;

juce::AudioFormatReader* SndfileAudioFormat::createReaderFor (juce::InputStream* source, bool deleteStreamIfOpeningFails)
{
    return createSndfileReader (source, deleteStreamIfOpeningFails, SF_FORMAT_CAF, getFormatName());
}

} // namespace oruk::quarin

namespace oruk::quarin
{
void registerSoundFormats (juce::AudioFormatManager& manager)
{
    // JUCE's basic formats, with the CAF reader in the place the platform reader takes
    // among them (before MP3).
    manager.registerFormat (new juce::WavAudioFormat(), true);
    manager.registerFormat (new juce::AiffAudioFormat(), false);
#if JUCE_USE_FLAC
    manager.registerFormat (new juce::FlacAudioFormat(), false);
#endif
#if JUCE_USE_OGGVORBIS
    manager.registerFormat (new juce::OggVorbisAudioFormat(), false);
#endif
    manager.registerFormat (new SndfileAudioFormat(), false);
#if JUCE_USE_MP3AUDIOFORMAT
    manager.registerFormat (new juce::MP3AudioFormat(), false);
#endif
}
} // namespace oruk::quarin
