// LA VOZ's sample: reading sound files, installing a sample as an undo step and the
// load operation the editor calls for a chosen or dropped file.

#include "processor/OrukQuarinProcessor.h"

#include "model/StepNames.h"
#include "processor/SoundReaders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using oruk::quarin::Sample;

/** No sound we read is longer than this; the rest of a longer file is left out. */
constexpr double kMaxSeconds = 600.0;
/** The highest sample rate in use for recorded sound. A reader that claims more is
    reading something that is not sound, and 600 s of it would not fit in memory. */
constexpr double kMaxRate = 768000.0;
/** A sound needs more frames than this. */
constexpr juce::int64 kMinFrames = 64;
/** Frames asked of a reader at a time; a failing read is retried in smaller pieces down
    to kMinFrames, so as much as the file really holds is kept. */
constexpr int kReadChunk = 1 << 16;
/** JUCE's WAV and AIFF readers step through a file 5,760 bytes at a time: a wider frame
    would never advance. */
constexpr juce::int64 kMaxBytesPerFrame = 5760;
/** A sample holds two float channels. */
constexpr juce::int64 kSampleBytesPerFrame = 2 * (juce::int64) sizeof (float);
/** A replaced sample kept for undo counts one unit per this many bytes of it. */
constexpr juce::int64 kBytesPerUndoUnit = 32 * 1024;

/** A read-only stream over a regular file. Anything else (a directory, a FIFO, a device)
    is never opened for reading: a FIFO would block the message thread until someone
    writes into it. The open itself does not block, and the file type is checked again
    on the open descriptor, so a file swapped for a FIFO in between is refused as well. */
class RegularFileStream : public juce::InputStream
{
public:
    static std::unique_ptr<RegularFileStream> open (const juce::File& file)
    {
        const auto path = file.getFullPathName();
        struct stat info
        {};
        if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
            return {};

        const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return {};
        if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
        {
            ::close (fd);
            return {};
        }
        return std::unique_ptr<RegularFileStream> (new RegularFileStream (fd, (juce::int64) info.st_size));
    }

    ~RegularFileStream() override { ::close (fd); }

    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return position >= length; }
    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        if (newPosition < 0)
            return false;
        position = newPosition;
        return true;
    }

    int read (void* destBuffer, int maxBytesToRead) override
    {
        if (maxBytesToRead <= 0 || destBuffer == nullptr)
            return 0;
        auto* bytes = static_cast<char*> (destBuffer);
        int done = 0;
        while (done < maxBytesToRead)
        {
            const auto got = ::pread (fd, bytes + done, (size_t) (maxBytesToRead - done), (off_t) position);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += (int) got;
            position += got;
        }
        return done;
    }

private:
    RegularFileStream (int descriptor, juce::int64 size) : fd (descriptor), length (size) {}

    int fd;
    juce::int64 length;
    juce::int64 position = 0;
};

/** Reads `count` frames from `start` of the file into dest (the second channel may be null
    for a mono file) and returns how many frames from start were delivered. A reader that
    met the end of its decoded sound says so by its lowered length. Any other read the
    reader reports as failed may have left unconverted data behind, so its range is
    cleared and read again in halves; what still fails stays silent and ends the sound. */
int readFrames (juce::AudioFormatReader& reader, float* const* dest, int numChannels, juce::int64 start, int count)
{
    if (reader.read (dest, numChannels, start, count))
        return count;
    if (reader.lengthInSamples < start + count)
        return (int) juce::jlimit<juce::int64> (0, count, reader.lengthInSamples - start);

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::clear (dest[c], count);

    if (count <= (int) kMinFrames)
        return 0;

    const int half = count / 2;
    const int first = readFrames (reader, dest, numChannels, start, half);
    if (first < half)
        return first;
    float* rest[2] = { dest[0] + half, numChannels > 1 ? dest[1] + half : nullptr };
    return half + readFrames (reader, rest, numChannels, start + half, count - half);
}

/** The frames an uncompressed file holds from where its reader's data starts, or -1 when
    its frames are of a kind the reader cannot step through or convert. The data's start
    is where the stream stands after reading the first frame, less that frame. */
juce::int64 framesPresent (juce::AudioFormatReader& reader, juce::InputStream& stream, juce::int64 streamBytes)
{
    const int bits = (int) reader.bitsPerSample;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return -1;
    const juce::int64 bytesPerFrame = (juce::int64) reader.numChannels * bits / 8;
    if (bytesPerFrame > kMaxBytesPerFrame)
        return -1;

    float first = 0.0f;
    float* into[1] = { &first };
    reader.read (into, 1, 0, 1);
    const auto dataStart = stream.getPosition() - bytesPerFrame;
    return dataStart < 0 ? 0 : (streamBytes - dataStart) / bytesPerFrame;
}

/** NaN and infinities (exponent bits all set) become silence. Tested on the bits, so
    no compiler setting can take the test away. */
void silenceNonFinite (float* d, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, d + i, sizeof bits);
        if ((bits & 0x7fffffffu) > 0x7f7fffffu)
            d[i] = 0.0f;
    }
}

bool allZero (const float* d, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        if (d[i] != 0.0f)
            return false;
    return true;
}

/** A zeroed two-channel buffer of frames frames, or false when there is no memory for it.
    Zeroed pages are only made real where sound is written. */
bool makeSilence (juce::AudioBuffer<float>& audio, juce::int64 frames)
{
    try
    {
        audio.setSize (2, (int) frames, false, true, false);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

/** Decoded pieces of kReadChunk frames per channel, left then right; a silent piece holds
    no memory. */
using Pieces = std::vector<std::unique_ptr<float[]>>;
} // namespace

//==============================================================================
std::shared_ptr<Sample> OrukQuarinProcessor::readSampleFile (const juce::File& file) const
{
    return readSound (file).sample;
}

OrukQuarinProcessor::SampleReading OrukQuarinProcessor::readSound (const juce::File& file) const
{
    const auto& formats = formatManager;
    SampleReading result;

    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioFormat* format = nullptr;
    juce::InputStream* source = nullptr;
    juce::int64 streamBytes = 0;
    for (int i = 0; i < formats.getNumKnownFormats() && reader == nullptr; ++i)
    {
        auto* candidate = formats.getKnownFormat (i);
        if (! candidate->canHandleFile (file))
            continue;
        auto stream = RegularFileStream::open (file);
        if (stream == nullptr)
            continue;
        streamBytes = stream->getTotalLength();
        source = stream.get();
        reader.reset (oruk::quarin::createSoundReader (*candidate, stream.release()));
        format = candidate;
    }
    if (reader == nullptr)
        return result;

    const double rate = reader->sampleRate;
    if (reader->numChannels < 1 || ! (rate > 0.0) || ! (rate <= kMaxRate))
        return result;
    result.rate = rate;

    // At most 600 s; an uncompressed file is held to the frames it has bytes for. A
    // compressed one is read until its decoder stops delivering: what it claims is no
    // evidence of what it holds, so memory follows what arrives.
    const bool compressed = format->isCompressed();
    auto frames = std::min (reader->lengthInSamples, (juce::int64) (rate * kMaxSeconds));
    if (! compressed && frames > kMinFrames)
        frames = std::min (frames, framesPresent (*reader, *source, streamBytes));
    if (frames <= kMinFrames)
        return result;

    const auto mostFrames = maxSampleBytes / kSampleBytesPerFrame;
    if (! compressed && frames > mostFrames)
    {
        result.tooLong = true;
        return result;
    }

    std::shared_ptr<Sample> sample;
    try
    {
        sample = std::make_shared<Sample>();
    }
    catch (const std::bad_alloc&)
    {
        return result;
    }
    if (! compressed && ! makeSilence (sample->audio, frames))
        return result;
    Pieces pieces;

    // Each piece is decoded into a small buffer first, made finite, and kept unless it is
    // silent.
    const int channels = reader->numChannels > 1 ? 2 : 1;
    juce::AudioBuffer<float> piece (2, kReadChunk);
    float* const into[2] = { piece.getWritePointer (0), piece.getWritePointer (1) };
    float* const readInto[2] = { into[0], channels > 1 ? into[1] : nullptr };
    juce::int64 delivered = 0;
    while (delivered < frames)
    {
        const int count = (int) std::min<juce::int64> (kReadChunk, frames - delivered);
        const int got = readFrames (*reader, readInto, channels, delivered, count);

        // A mono file plays the same on both sides; the copy is ours, so it holds also
        // when a read came up short.
        if (channels == 1)
            juce::FloatVectorOperations::copy (into[1], into[0], got);
        bool silent = true;
        for (int c = 0; c < 2; ++c)
        {
            silenceNonFinite (into[c], got);
            const bool quiet = allZero (into[c], got);
            silent = silent && quiet;
            if (! compressed && ! quiet)
                sample->audio.copyFrom (c, (int) delivered, into[c], got);
        }
        if (compressed)
        {
            try
            {
                pieces.emplace_back();
                if (! silent)
                {
                    pieces.back().reset (new float[2 * (size_t) kReadChunk]);
                    std::memcpy (pieces.back().get(), into[0], sizeof (float) * (size_t) got);
                    std::memcpy (pieces.back().get() + kReadChunk, into[1], sizeof (float) * (size_t) got);
                }
            }
            catch (const std::bad_alloc&)
            {
                return result;
            }
        }

        delivered += got;
        if (got < count)
            break;
        if (delivered > mostFrames)
        {
            result.tooLong = true;
            return result;
        }
    }
    reader.reset();

    if (delivered <= kMinFrames)
        return result;
    if (compressed)
    {
        if (! makeSilence (sample->audio, delivered))
            return result;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            const auto at = (juce::int64) i * kReadChunk;
            const int n = (int) std::min<juce::int64> (kReadChunk, delivered - at);
            if (pieces[i] != nullptr && n > 0)
                for (int c = 0; c < 2; ++c)
                    sample->audio.copyFrom (c, (int) at, pieces[i].get() + (size_t) c * kReadChunk, n);
            pieces[i].reset();
        }
    }
    else if (delivered < frames)
    {
        sample->audio.setSize (2, (int) delivered, true, false, true);
    }

    sample->rate = rate;
    sample->name = file.getFileNameWithoutExtension();
    sample->path = file.getFullPathName();
    sample->makeOverview();
    result.sample = std::move (sample);
    return result;
}

//==============================================================================
void OrukQuarinProcessor::installSample (std::shared_ptr<Sample> s)
{
    // The replaced sample stays alive on the retired list until the audio thread can no
    // longer be reading it; the timer lets it go later, here on the message thread. Its block
    // count is taken after the new one is published.
    auto replaced = std::move (sample);
    sample = std::move (s);
    engine.sample.store (sample.get());
    if (replaced != nullptr)
        retired.emplace_back (std::move (replaced), audioProgress.blocksDone.load());
}

void OrukQuarinProcessor::swapSample (std::shared_ptr<Sample> newSample, const juce::String& label)
{
    struct SampleSwap : public juce::UndoableAction
    {
        SampleSwap (OrukQuarinProcessor& p, std::shared_ptr<Sample> b, std::shared_ptr<Sample> a)
            : processor (p), before (std::move (b)), after (std::move (a))
        {
        }

        bool perform() override
        {
            processor.installSample (after);
            return true;
        }

        bool undo() override
        {
            processor.installSample (before);
            return true;
        }

        // The history keeps the replaced sample alive, so it counts by its size.
        int getSizeInUnits() override
        {
            const auto bytes = before == nullptr ? 0
                                                 : (juce::int64) before->audio.getNumChannels()
                                                       * before->audio.getNumSamples() * (juce::int64) sizeof (float);
            return 10 + (int) (bytes / kBytesPerUndoUnit);
        }

        OrukQuarinProcessor& processor;
        std::shared_ptr<Sample> before, after;
    };

    beginStep (oruk::quarin::steps::name (label));
    // When the replaced samples take the history past its units, its oldest steps go,
    // below the usual least number of steps if need be. The current sample is not
    // counted: it stays whatever the history drops.
    undoManager.setMaxNumberOfStoredUnits (undoUnits, 1);
    undoManager.perform (new SampleSwap (*this, sample, std::move (newSample)));
    undoManager.setMaxNumberOfStoredUnits (undoUnits, undoLeastSteps);
}

void OrukQuarinProcessor::loadSample (const juce::File& file)
{
    const auto say = [this] (const juce::String& text) {
        if (onSay)
            onSay (text);
    };

    auto reading = readSound (file);
    auto s = std::move (reading.sample);
    if (s == nullptr && reading.tooLong)
    {
        const auto seconds = (float) ((double) (maxSampleBytes / kSampleBytesPerFrame) / reading.rate);
        say ("LA VOZ  |  " + file.getFileName().toUpperCase() + " IS TOO LONG TO HOLD  |  UP TO "
             + juce::String (seconds, 1) + " S AT " + juce::String (juce::roundToInt (reading.rate)) + " HZ");
        return;
    }
    if (s == nullptr)
    {
        say ("LA VOZ  |  " + file.getFileName().toUpperCase() + " IS NOT A SOUND QUARIN CAN READ");
        return;
    }

    const auto name = s->name;
    const int frames = s->audio.getNumSamples();
    const double rate = s->rate;
    swapSample (std::move (s), "LA VOZ  " + name);
    say ("LA VOZ  |  " + name.toUpperCase() + "  |  " + juce::String ((float) frames / (float) rate, 1)
         + " S  |  SET ROOT TO THE NOTE IT IS");
}
