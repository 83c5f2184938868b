/*
 * Picks the reader for a sound stream: libsndfile for FLAC, the vorbisfile reader defined here for
 * Ogg Vorbis, the format's own for the rest. The Vorbis reader pulls bytes from the JUCE stream
 * through callbacks and remembers the frame its decoder stands at, so consecutive blocks decode
 * without a seek. A read that comes up short lowers the length, silences the rest and makes the
 * next read seek.
 */
#include "processor/SoundReaders.h"

#include "processor/SndfileAudioFormat.h"

#include <sndfile.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <limits>
#include <memory>

namespace oruk::quarin
{
namespace
{
/** Ogg Vorbis through vorbisfile, decoded in order from the start. */
class VorbisReader : public juce::AudioFormatReader
{
public:
    /** Null (the stream deleted) when vorbisfile cannot open it as Vorbis. */
    static juce::AudioFormatReader* open (juce::InputStream* source, const juce::String& name)
    {
        // The base class owns the stream, so dropping the reader on failure deletes it too.
        // sampleRate stays 0 when the stream opens but gives no usable channel count or rate.
        std::unique_ptr<VorbisReader> reader (new VorbisReader (source, name));
        return reader->opened && reader->sampleRate > 0.0 ? reader.release() : nullptr;
    }

    ~VorbisReader() override { ov_clear (&file); } // also after a failed open

    bool readSamples (int* const* dest, int numDest, int destOffset, juce::int64 start, int numSamples) override
    {
        clearSamplesBeyondAvailableLength (dest, numDest, destOffset, start, numSamples, lengthInSamples);
        if (numSamples <= 0)
            return true;

        int done = 0;
        // Seeks only when the request does not continue the last one: after frames 0 to 511
        // position is 512, and a block starting at 512 simply decodes on.
        if (start == position || ov_pcm_seek (&file, start) == 0)
        {
            position = start;
            while (done < numSamples)
            {
                float** pcm = nullptr;
                int link = 0;
                const long got = ov_read_float (&file, &pcm, numSamples - done, &link);
                if (got == OV_HOLE)
                    continue; // a gap in the pages: what follows still decodes
                if (got <= 0 || pcm == nullptr)
                    break;
                // A chained file may change its channel count from one link to the next.
                const auto* info = ov_info (&file, -1);
                const int here = info != nullptr ? info->channels : 0;
                for (int c = 0; c < numDest; ++c)
                {
                    if (dest[c] == nullptr)
                        continue;
                    auto* out = reinterpret_cast<float*> (dest[c]) + destOffset + done;
                    // pcm has one array for each channel of the current link, so a destination
                    // channel beyond them is cleared, not copied.
                    if (c < here)
                        juce::FloatVectorOperations::copy (out, pcm[c], (int) got);
                    else
                        juce::FloatVectorOperations::clear (out, (int) got);
                }
                done += (int) got;
                position += got;
            }
        }
        if (done == numSamples)
            return true;

        // The decoder's end: the rest stays silent and the length is what it delivered.
        lengthInSamples = start + done;
        // No valid start equals -1, so the next read has to seek. This also covers a seek that
        // failed, where the decoder's place is unknown.
        position = -1;
        // With 300 of 1000 frames decoded from 5000, the length becomes 5300 and the last 700
        // frames are cleared.
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                juce::FloatVectorOperations::clear (reinterpret_cast<float*> (dest[c]) + destOffset + done, numSamples - done);
        return false;
    }

private:
    VorbisReader (juce::InputStream* source, const juce::String& name) : juce::AudioFormatReader (source, name)
    {
        usesFloatingPointData = true;
        bitsPerSample = 32;
        // The close callback is null because the base class deletes the stream; ov_clear must not
        // close it as well.
        const ov_callbacks callbacks { readFrom, seekIn, nullptr, tellOf };
        if (ov_open_callbacks (source, &file, nullptr, 0, callbacks) != 0)
            return;
        opened = true;
        if (const auto* info = ov_info (&file, -1); info != nullptr && info->channels > 0 && info->rate > 0)
        {
            numChannels = (unsigned int) info->channels;
            sampleRate = (double) info->rate;
        }
        // Zero or a negative error code counts as no claim, which leaves reads unclipped until the
        // decoder's end is met.
        const auto claimed = ov_pcm_total (&file, -1);
        lengthInSamples = claimed > 0 ? claimed : std::numeric_limits<juce::int64>::max();
    }

    static size_t readFrom (void* into, size_t size, size_t count, void* source)
    {
        if (size == 0)
            return 0;
        // The cap keeps the byte count within the int that read takes. The result is counted in
        // whole items, and a negative one becomes 0.
        const auto bytes = (int) juce::jmin<size_t> (size * count, 1 << 30);
        return (size_t) juce::jmax (0, static_cast<juce::InputStream*> (source)->read (into, bytes)) / size;
    }

    static int seekIn (void* source, ogg_int64_t offset, int whence)
    {
        auto* in = static_cast<juce::InputStream*> (source);
        if (whence == SEEK_CUR)
            offset += in->getPosition();
        else if (whence == SEEK_END)
            offset += in->getTotalLength();
        // vorbisfile expects 0 for success and -1 for failure; a target before the start is
        // refused without touching the stream.
        return offset >= 0 && in->setPosition (offset) ? 0 : -1;
    }

    static long tellOf (void* source) { return (long) static_cast<juce::InputStream*> (source)->getPosition(); }

    OggVorbis_File file {};
    bool opened = false;
    // The frame the decoder delivers next, or -1 when a seek is needed first.
    juce::int64 position = 0;
};
} // namespace

juce::AudioFormatReader* createSoundReader (juce::AudioFormat& format, juce::InputStream* source)
{
    if (dynamic_cast<juce::FlacAudioFormat*> (&format) != nullptr)
        return createSndfileReader (source, true, SF_FORMAT_FLAC, format.getFormatName());
    if (dynamic_cast<juce::OggVorbisAudioFormat*> (&format) != nullptr)
        return VorbisReader::open (source, format.getFormatName());
    return format.createReaderFor (source, true);
}
} // namespace oruk::quarin
