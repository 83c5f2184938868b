// LA VOZ samples: every sound format read from files made here, the limits on length,
// mono and non-finite data, files that are not sound, the status texts, and the swap
// as an undo step that keeps replaced samples alive on the retired list.
#include "model/StepNames.h"
#include "processor/OrukQuarinProcessor.h"
#include "processor/ProcessorTakes.h"
#include "support/AllocationCounter.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

using oruk::quarin::Sample;

namespace
{
// The static makes the scratch folder once, at first use, and the tests in this program share it.
// File names are therefore shared as well.
juce::File folder()
{
    static const auto dir = oruk::test::scratchFolder ("sample-tests");
    return dir;
}

// Clears whatever an earlier test or run left under this name, be it a file, a folder or a pipe,
// and returns a path where nothing exists yet. The missing-file case depends on that, since
// another test writes a file of the same name, Gone.wav.
juce::File freshFile (const juce::String& name)
{
    auto f = folder().getChildFile (name);
    f.deleteRecursively();
    return f;
}

constexpr double kPi = 3.14159265358979323846;

// Left 440 Hz at 0.5, right 660 Hz at 0.25, a third channel 880 Hz at 0.125: a swapped
// or doubled channel shows.
float signalAt (int channel, int frame, double rate)
{
    // The value depends on channel, frame and rate alone, so a test can work out any expected
    // sample again without keeping the written buffer.
    const double t = frame / rate;
    // The shift doubles the divisor with each channel: 0.5 / 1, 0.5 / 2, 0.5 / 4.
    const double level = 0.5 / (1 << channel);
    return (float) (level * std::sin (2.0 * kPi * 440.0 * (1.0 + 0.5 * channel) * t));
}

/** A sound file written by libsndfile; false when this libsndfile cannot write it. */
bool writeSound (const juce::File& file, int format, int channels, int rate, int frames)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    // Returns null when this build of the library lacks the codec or the container, which the
    // caller may treat as a reason to skip.
    SNDFILE* out = sf_open (file.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    if (out == nullptr)
        return false;
    // Interleaved: with two channels, frame 3 lies at indexes 6 and 7.
    std::vector<float> data ((size_t) frames * (size_t) channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[(size_t) i * (size_t) channels + (size_t) c] = signalAt (c, i, rate);
    // This call counts in frames, not in single samples, so the channel count must not be
    // multiplied in.
    sf_writef_float (out, data.data(), frames);
    // Closing writes out what the encoder still holds and completes the header, so it has to
    // happen before the file is read.
    sf_close (out);
    return true;
}

// Lowest byte first, as WAV requires: 44100 is 0xAC44 and goes out in four bytes as 44 AC 00 00.
// With bytes set to 2, the upper half of v is dropped.
void appendLE (juce::MemoryOutputStream& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.writeByte ((char) ((v >> (8 * i)) & 0xff));
}

/** The bytes of a WAV file with the given header fields and data; claimedData < 0 means
    the data chunk states its real size. */
juce::MemoryBlock wavBytes (int tag, int channels, std::uint32_t rate, int bits, const void* data, size_t bytes,
                            long long claimedData = -1)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // The size stated in the header can differ from the bytes that follow, which allows a file
    // that claims more or less than it has.
    const std::uint32_t dataSize = claimedData < 0 ? (std::uint32_t) bytes : (std::uint32_t) claimedData;
    out.write ("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk with its
    // heading and 8 for the data heading make 36, plus the data.
    appendLE (out, 36 + dataSize, 4);
    out.write ("WAVE", 4);
    out.write ("fmt ", 4);
    appendLE (out, 16, 4);
    // The tests pass 1 for integer samples and 3 for floating point; bits must fit the choice.
    appendLE (out, (std::uint32_t) tag, 2);
    appendLE (out, (std::uint32_t) channels, 2);
    appendLE (out, rate, 4);
    // Bytes per second: 48000 Hz with two 16-bit channels gives 192000. For a rate like 4000000000
    // the unsigned product wraps round, which is well defined and leaves the rate field itself
    // intact.
    appendLE (out, rate * (std::uint32_t) (channels * bits / 8), 4);
    appendLE (out, (std::uint32_t) (channels * bits / 8), 2);
    appendLE (out, (std::uint32_t) bits, 2);
    out.write ("data", 4);
    appendLE (out, dataSize, 4);
    // An empty vector may hand over a null pointer, so nothing is written when there are no bytes.
    if (bytes > 0)
        out.write (data, bytes);
    // The stream may have reserved more room than it used; flushing trims the block to the bytes
    // actually written.
    out.flush();
    return block;
}

/** A 16-bit mono WAV of frames frames at rate, a ramp that is never silent. */
juce::File monoWav (const juce::String& name, int frames, std::uint32_t rate = 44100)
{
    // The ramp runs from 1000 to 20999 and starts again at frame 20000, so it stays within 16 bits
    // and a test can work out the value of any frame.
    std::vector<std::int16_t> pcm ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        pcm[(size_t) i] = (std::int16_t) (1000 + (i % 20000));
    auto f = freshFile (name);
    const auto bytes = wavBytes (1, 1, rate, 16, pcm.data(), pcm.size() * 2);
    f.replaceWithData (bytes.getData(), bytes.getSize());
    return f;
}

juce::File writeBytes (const juce::String& name, const juce::MemoryBlock& bytes)
{
    auto f = freshFile (name);
    f.replaceWithData (bytes.getData(), bytes.getSize());
    return f;
}

// Adds up in double, because a float sum loses small terms over tens of thousands of samples. An
// empty buffer gives 0 instead of a division by zero.
double rms (const juce::AudioBuffer<float>& b, int channel)
{
    double sum = 0.0;
    for (int i = 0; i < b.getNumSamples(); ++i)
        sum += (double) b.getSample (channel, i) * b.getSample (channel, i);
    return std::sqrt (sum / juce::jmax (1, b.getNumSamples()));
}

// Collects the status texts in order, so a test can check both the wording and that nothing else
// was said.
struct SayLog
{
    juce::StringArray said;
    // The callback keeps a pointer to this log, so the log must stay in place while the processor
    // may still speak. Attaching replaces the processor's former callback.
    void attach (OrukQuarinProcessor& p)
    {
        p.onSay = [this] (const juce::String& t) { said.add (t); };
    }
};

// The caller passes the name with its extension and already in capitals; it is put in as given.
juce::String notASound (const juce::String& fileName)
{
    return "LA VOZ  |  " + fileName + " IS NOT A SOUND QUARIN CAN READ";
}
} // namespace

//==============================================================================
struct FormatCase
{
    const char* file;
    int format;
    // Chooses the check: sample by sample when true, length and loudness when false.
    bool lossless;
};

void PrintTo (const FormatCase& c, std::ostream* os) { *os << c.file; }

class SampleFormats : public ::testing::TestWithParam<FormatCase>
{};

// Goes through loadSample and not just the reader, so one pass covers decoding, the swap into the
// engine and the status text.
TEST_P (SampleFormats, ReadsBothChannelsAtTheFileRate)
{
    const auto& c = GetParam();
    constexpr int frames = 44100;
    const auto file = freshFile (c.file);
    // A format the library cannot write says nothing about reading it, so the case is skipped and
    // not failed.
    if (! writeSound (file, c.format, 2, 44100, frames))
        GTEST_SKIP() << "this libsndfile cannot write " << c.file << ": " << sf_strerror (nullptr);

    OrukQuarinProcessor p;
    SayLog log;
    log.attach (p);
    p.loadSample (file);

    ASSERT_NE (p.sample, nullptr) << log.said.joinIntoString ("\n");
    const auto& s = *p.sample;
    EXPECT_EQ (s.audio.getNumChannels(), 2);
    EXPECT_EQ (s.rate, 44100.0);
    EXPECT_EQ (s.name, file.getFileNameWithoutExtension());
    EXPECT_EQ (s.path, file.getFullPathName());
    // The overview has 256 entries here for one second of sound, not one per frame.
    EXPECT_EQ (s.overview.size(), 256u);
    // The engine holds a plain pointer to the very object the processor owns; a pointer to a copy
    // would not be kept alive by p.sample.
    EXPECT_EQ (p.engine.sample.load(), p.sample.get());

    if (c.lossless)
    {
        // Asserted before the loop, since a shorter buffer would be read past its end.
        ASSERT_EQ (s.audio.getNumSamples(), frames);
        // Each 37th frame keeps the check quick. One 16-bit step is about 0.00003, so the
        // tolerance of 0.0001 leaves room for rounding and little else.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < frames; i += 37)
                ASSERT_NEAR (s.audio.getSample (ch, i), signalAt (ch, i, 44100.0), 1.0e-4f) << ch << " " << i;
    }
    else
    {
        // Codec delay and padding move the edges a little; the levels tell the channels apart.
        EXPECT_NEAR (s.audio.getNumSamples(), frames, 4000);
        // A sine's RMS is its level divided by the square root of 2: about 0.354 on the left and
        // 0.177 on the right. The accepted bands, 0.304 to 0.404 and 0.147 to 0.207, do not
        // overlap, so swapped channels fail.
        EXPECT_NEAR (rms (s.audio, 0), 0.5 / std::sqrt (2.0), 0.05);
        EXPECT_NEAR (rms (s.audio, 1), 0.25 / std::sqrt (2.0), 0.03);
    }

    const auto name = file.getFileNameWithoutExtension();
    // The seconds come from the frames actually read, so the text also holds for codecs that pad
    // the sound. Comparing the whole list means that exactly one text was said.
    EXPECT_EQ (log.said, juce::StringArray { "LA VOZ  |  " + name.toUpperCase() + "  |  "
                                             + juce::String ((float) s.audio.getNumSamples() / 44100.0f, 1)
                                             + " S  |  SET ROOT TO THE NOTE IT IS" });
}

// The extension takes part in choosing the reader, so AIFF appears under both of its spellings and
// CAF with two codecs. A dot is not allowed in a test name and becomes an underscore.
INSTANTIATE_TEST_SUITE_P (
    Samples, SampleFormats,
    ::testing::Values (FormatCase { "Wave.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true },
                       FormatCase { "Aiff.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, true },
                       FormatCase { "Aif.aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, true },
                       FormatCase { "Flac.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true },
                       FormatCase { "Vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false },
                       FormatCase { "Mpeg.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false },
                       FormatCase { "Pcm.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, true },
                       FormatCase { "Alac.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, true }),
    [] (const auto& info) { return juce::File::createLegalFileName (info.param.file).replace (".", "_").toStdString(); });

//==============================================================================
TEST (Samples, MonoFilesPlayTheSameOnBothSides)
{
    for (const auto& [name, format] : { std::pair<const char*, int> { "Mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 },
                                        { "Mono.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16 },
                                        { "Mono.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16 } })
    {
        const auto file = freshFile (name);
        // Being unable to write one of these formats counts as a failure here, not as a reason to
        // skip.
        ASSERT_TRUE (writeSound (file, format, 1, 48000, 4800));
        OrukQuarinProcessor p;
        // Reads without swapping, so the processor's current sample and history are not involved.
        const auto s = p.readSampleFile (file);
        ASSERT_NE (s, nullptr) << name;
        ASSERT_EQ (s->audio.getNumSamples(), 4800);
        // Compared for equality because both sides should carry the same decoded value, not two
        // similar ones.
        for (int i = 0; i < 4800; ++i)
            ASSERT_EQ (s->audio.getSample (0, i), s->audio.getSample (1, i)) << name << " " << i;
        // One comparison with the source signal, as two equal channels of silence would pass the
        // loop above.
        EXPECT_NEAR (s->audio.getSample (0, 100), signalAt (0, 100, 48000.0), 1.0e-4f);
    }
}

// The third channel is 880 Hz at 0.125. Mixed into the others it would exceed the tight tolerance,
// so this also shows that extra channels are dropped and not folded in. A 24-bit step is about
// 0.00000012, which makes 0.000001 a fair limit.
TEST (Samples, MoreThanTwoChannelsGiveTheFirstTwo)
{
    const auto file = freshFile ("Three.wav");
    ASSERT_TRUE (writeSound (file, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 3, 48000, 2000));
    OrukQuarinProcessor p;
    const auto s = p.readSampleFile (file);
    ASSERT_NE (s, nullptr);
    ASSERT_EQ (s->audio.getNumChannels(), 2);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2000; ++i)
            ASSERT_NEAR (s->audio.getSample (c, i), signalAt (c, i, 48000.0), 1.0e-6f) << c << " " << i;
}

// The limit is tested on both sides: 64 frames are refused and 65 accepted in full. A file with a
// valid header and no frames is refused as well.
TEST (Samples, ASoundNeedsMoreThan64Frames)
{
    OrukQuarinProcessor p;
    EXPECT_EQ (p.readSampleFile (monoWav ("Short64.wav", 64)), nullptr);
    const auto s = p.readSampleFile (monoWav ("Short65.wav", 65));
    ASSERT_NE (s, nullptr);
    EXPECT_EQ (s->audio.getNumSamples(), 65);
    EXPECT_EQ (p.readSampleFile (monoWav ("Empty.wav", 0)), nullptr);
}

TEST (Samples, RatesUpTo768kHzAreSound)
{
    OrukQuarinProcessor p;
    // 768000 is the last rate accepted and 768001 the first refused. The same file name serves all
    // rates because each write clears the one before.
    for (const auto& [rate, sound] : { std::pair<std::uint32_t, bool> { 8000, true }, { 192000, true }, { 768000, true }, { 768001, false }, { 0x7fffffffu, false } })
    {
        const auto s = p.readSampleFile (monoWav ("Rate.wav", 1000, rate));
        EXPECT_EQ (s != nullptr, sound) << rate;
        if (s != nullptr)
        {
            EXPECT_EQ (s->rate, (double) rate);
        }
    }
}

TEST (Samples, OnlyTheFirst600SecondsAreKept)
{
    OrukQuarinProcessor p;
    SayLog log;
    log.attach (p);
    // The low rate makes a 700-second file of just 1.4 MB. The limit counts seconds, so 600 * 1000
    // = 600000 frames remain.
    p.loadSample (monoWav ("Long.wav", 700000, 1000)); // 700 s at 1000 Hz
    ASSERT_NE (p.sample, nullptr);
    EXPECT_EQ (p.sample->audio.getNumSamples(), 600000);
    // The last kept frame: 599999 % 20000 is 19999, plus 1000 gives 20999, divided by 32768 about
    // 0.641. It shows that the start was kept and not the end, and reading channel 1 checks the
    // mono copy too.
    EXPECT_EQ (p.sample->audio.getSample (1, 599999), (float) (1000 + 599999 % 20000) / 32768.0f);
    ASSERT_EQ (log.said.size(), 1);
    // The text states the kept length, not the 700 seconds in the file.
    EXPECT_EQ (log.said[0], "LA VOZ  |  LONG  |  600.0 S  |  SET ROOT TO THE NOTE IT IS");
}

TEST (Samples, ChoirIsNamedAsTheFileSpellsItAndSaidInCapitals)
{
    OrukQuarinProcessor p;
    SayLog log;
    log.attach (p);
    // 88200 frames at the default 44100 Hz are the 2.0 seconds in the text.
    p.loadSample (monoWav ("Choir.wav", 88200));
    ASSERT_NE (p.sample, nullptr);
    EXPECT_EQ (log.said, juce::StringArray { "LA VOZ  |  CHOIR  |  2.0 S  |  SET ROOT TO THE NOTE IT IS" });
    const auto steps = p.undoManager.getUndoDescriptions();
    ASSERT_EQ (steps.size(), 1);
    // The step keeps the file's own spelling, while the status above shows it in capitals.
    EXPECT_EQ (oruk::quarin::steps::labelOf (steps[0]), "LA VOZ  Choir");
}

TEST (Samples, SilentStretchesReadBackBesideSound)
{
    // Left silent then sounding, right the other way round, over several read pieces.
    constexpr int frames = 300000, turn = 100000;
    // Interleaved pairs, left at even indexes and right at odd ones.
    std::vector<std::int16_t> pcm ((size_t) frames * 2);
    for (int i = 0; i < frames; ++i)
    {
        // Full scale is 32768, so 16384 reads back as 0.5 and -8192 as -0.25. Both are exact in a
        // float, which allows the checks below to ask for equality.
        pcm[(size_t) i * 2] = (std::int16_t) (i < turn ? 0 : 16384);
        pcm[(size_t) i * 2 + 1] = (std::int16_t) (i < turn ? -8192 : 0);
    }
    OrukQuarinProcessor p;
    const auto s = p.readSampleFile (writeBytes ("Turns.wav", wavBytes (1, 2, 48000, 16, pcm.data(), pcm.size() * 2)));
    ASSERT_NE (s, nullptr);
    ASSERT_EQ (s->audio.getNumSamples(), frames);
    // Each frame is checked, as sound left over from an earlier piece in a channel that has gone
    // silent could be short.
    for (int i = 0; i < frames; ++i)
    {
        ASSERT_EQ (s->audio.getSample (0, i), i < turn ? 0.0f : 0.5f) << i;
        ASSERT_EQ (s->audio.getSample (1, i), i < turn ? -0.25f : 0.0f) << i;
    }
}

TEST (Samples, NonFiniteValuesBecomeSilence)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 100 stereo frames, where index 2 * f is the left and 2 * f + 1 the right side of frame f.
    // Index 99 is therefore frame 49 right, and 150 is frame 75 left.
    std::vector<float> data (2 * 100, 0.25f);
    data[20] = nan;
    data[21] = -inf;
    data[99] = inf;
    std::uint32_t signalling = 0x7f800001u; // a signalling NaN pattern
    // Copied as bytes because passing the pattern through a float assignment may turn it into a
    // quiet NaN on some processors.
    std::memcpy (&data[150], &signalling, 4);
    // A good value right beside a bad one, to show that the rest of the frame survives.
    data[151] = 0.75f;

    OrukQuarinProcessor p;
    const auto s = p.readSampleFile (writeBytes ("Holes.wav", wavBytes (3, 2, 48000, 32, data.data(), data.size() * 4)));
    ASSERT_NE (s, nullptr);
    ASSERT_EQ (s->audio.getNumSamples(), 100);
    EXPECT_EQ (s->audio.getSample (0, 10), 0.0f); // frame 10 left
    EXPECT_EQ (s->audio.getSample (1, 10), 0.0f); // frame 10 right
    EXPECT_EQ (s->audio.getSample (1, 49), 0.0f);
    EXPECT_EQ (s->audio.getSample (0, 75), 0.0f);
    EXPECT_EQ (s->audio.getSample (1, 75), 0.75f);
    // The next frame keeps its value, so the damage is mended sample by sample and not by
    // silencing a stretch.
    EXPECT_EQ (s->audio.getSample (0, 11), 0.25f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE (std::isfinite (s->audio.getSample (c, i)));
}

//==============================================================================
// Files that are not sound: the status says so, the current sample stays, no step is made.

TEST (Samples, WhatIsNotASoundLeavesTheCurrentSample)
{
    std::vector<std::int16_t> pcm (4000, 1000);
    // A readable WAV. It is reused below cut short and under a foreign extension, so that in those
    // cases the cut or the name alone is the reason for refusal.
    const auto good = wavBytes (1, 1, 44100, 16, pcm.data(), pcm.size() * 2);

    struct Bad
    {
        juce::String what;
        juce::File file;
    };
    std::vector<Bad> bad;
    {
        auto text = freshFile ("Notes.wav");
        text.replaceWithText ("these are words, not sound\n");
        bad.push_back ({ "text renamed .wav", text });
    }
    // The fmt body covers bytes 20 to 35, so 30 bytes end in the middle of it, before any data
    // chunk.
    bad.push_back ({ "truncated header", writeBytes ("Cut.wav", juce::MemoryBlock (good.getData(), 30)) });
    bad.push_back ({ "zero frames", monoWav ("Nothing.wav", 0) });
    {
        auto dir = freshFile ("Folder.wav");
        dir.createDirectory();
        bad.push_back ({ "a directory", dir });
    }
    {
        // Opening a pipe for reading normally waits until someone writes to it, and here no one
        // does. The loader must therefore refuse it by kind before opening; otherwise the test
        // would hang instead of failing.
        auto fifo = freshFile ("Pipe.wav");
        ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
        bad.push_back ({ "a FIFO", fifo });
    }
    // Length in seconds is frames divided by rate, which has no meaning for a rate of 0.
    bad.push_back ({ "a rate of 0", writeBytes ("NoRate.wav", wavBytes (1, 1, 0, 16, pcm.data(), pcm.size() * 2)) });
    bad.push_back ({ "a rate no sound has",
                     writeBytes ("FastRate.wav", wavBytes (1, 1, 4000000000u, 16, pcm.data(), pcm.size() * 2)) });
    {
        auto caf = freshFile ("Noise.caf");
        caf.replaceWithText ("caff but not really");
        bad.push_back ({ "text renamed .caf", caf });
    }
    bad.push_back ({ "an unknown extension", writeBytes ("Sound.xyz", good) });
    bad.push_back ({ "a missing file", freshFile ("Gone.wav") });

    OrukQuarinProcessor p;
    // Loaded before the log is attached, so its own status text does not mix with those of the bad
    // files.
    p.loadSample (monoWav ("Kept.wav", 1000));
    ASSERT_NE (p.sample, nullptr);
    const auto kept = p.sample;
    const int steps = p.undoManager.getUndoDescriptions().size();

    SayLog log;
    log.attach (p);
    for (const auto& b : bad)
    {
        log.said.clear();
        // Each file is tried twice, first through the reader alone and then through the whole
        // load, to show that the refusal comes from reading.
        EXPECT_TRUE (p.readSampleFile (b.file) == nullptr) << b.what;
        p.loadSample (b.file);
        EXPECT_EQ (log.said, juce::StringArray { notASound (b.file.getFileName().toUpperCase()) }) << b.what;
        EXPECT_TRUE (p.sample == kept) << b.what;
        // The engine must still point at the kept object, so a failed load does not interrupt what
        // is sounding.
        EXPECT_TRUE (p.engine.sample.load() == kept.get()) << b.what;
        EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), steps) << b.what;
    }
    // No bad file replaced anything, so nothing was retired.
    EXPECT_TRUE (p.retired.empty());
}

//==============================================================================
// A reader that comes up short: it delivers `good` frames of a known ramp, and a read that
// reaches beyond them leaves garbage behind and reports failure.

namespace
{
class ShortReader : public juce::AudioFormatReader
{
public:
    // The base class takes over the stream and deletes it together with the reader.
    ShortReader (juce::InputStream* in, int channelCount, juce::int64 claimed, juce::int64 goodFrames)
        : juce::AudioFormatReader (in, "Short file"), good (goodFrames)
    {
        sampleRate = 8000.0;
        numChannels = (unsigned int) channelCount;
        // The claimed length is what the loader sees at first; good is where the data really ends.
        lengthInSamples = claimed;
        bitsPerSample = 32;
        // Together with 32 bits this declares the samples as whole numbers at full 32-bit scale,
        // which readSamples then delivers.
        usesFloatingPointData = false;
    }

    // Left runs through 1 to 100 and right through 201 to 300, each times 2 to the power of 20, so
    // the channels cannot be confused and no value is 0. Divided by 2 to the power of 31, frame 0
    // gives 1/2048 and 201/2048, both exact in a float.
    static int valueAt (int channel, juce::int64 frame) { return (int) ((frame % 100) + 1 + 200 * channel) << 20; }

    // Fills the whole request in any case and reports failure if it reaches past good. With 70000
    // good frames, a read of 8192 from 65536 delivers 4464 real frames, garbage after them, and
    // false. Destinations may be null and are then passed over.
    bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
    {
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                for (int i = 0; i < count; ++i)
                    dest[c][offset + i] = start + i < good ? valueAt (c, start + i) : 0x7f7f7f7f;
        return start + count <= good;
    }

    juce::int64 good;
};

class ShortFormat : public juce::AudioFormat
{
public:
    ShortFormat() : juce::AudioFormat ("Short file", ".short") {}
    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    bool isCompressed() override { return true; }

    // The file's text: channels, claimed frames, frames it really delivers.
    juce::AudioFormatReader* createReaderFor (juce::InputStream* in, bool deleteOnFailure) override
    {
        // A text of "2 100000 70000" means two channels, 100000 frames claimed and 70000
        // delivered. The stream is used up here; the reader keeps it just to own it.
        const auto words = juce::StringArray::fromTokens (in->readEntireStreamAsString(), " ", "");
        if (words.size() != 3)
        {
            // On failure the stream belongs to the caller unless this flag hands it over; on
            // success the reader owns it. Deleting it without the flag would free it twice.
            if (deleteOnFailure)
                delete in;
            return nullptr;
        }
        return new ShortReader (in, words[0].getIntValue(), words[1].getLargeIntValue(), words[2].getLargeIntValue());
    }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }
    using juce::AudioFormat::createWriterFor;
};

// Writes the three numbers that ShortFormat reads back; the name must end in .short for that
// format to be chosen.
juce::File shortFile (const juce::String& name, int channels, int claimed, int good)
{
    auto f = freshFile (name);
    f.replaceWithText (juce::String (channels) + " " + juce::String (claimed) + " " + juce::String (good));
    return f;
}
} // namespace

TEST (Samples, AShortReadKeepsWhatWasDeliveredAndNoGarbage)
{
    OrukQuarinProcessor p;
    // The manager takes ownership of the format; false means that it does not become the default
    // one.
    p.formatManager.registerFormat (new ShortFormat(), false);

    for (int channels : { 1, 2 })
    {
        const auto s = p.readSampleFile (shortFile ("Cut.short", channels, 100000, 70000));
        ASSERT_NE (s, nullptr) << channels;
        const int n = s->audio.getNumSamples();
        EXPECT_LE (n, 70000);
        // The failing read has to be repeated in smaller pieces to get this close to the end: at
        // most 127 of the 70000 good frames may be lost, so n lies between 69873 and 70000.
        // Dropping the whole failed piece would usually lose far more.
        EXPECT_GT (n, 70000 - 128) << "the failing read is narrowed down";
        for (int i = 0; i < n; ++i)
        {
            // Scales the whole number by 2 to the power of 31, so a single garbage frame among the
            // kept ones would stand out as almost 1.0.
            const float left = (float) ShortReader::valueAt (0, i) / (float) 0x80000000u;
            ASSERT_EQ (s->audio.getSample (0, i), left) << i;
            // A mono source has to appear unchanged on the right as well.
            const float right = channels == 1 ? left : (float) ShortReader::valueAt (1, i) / (float) 0x80000000u;
            ASSERT_EQ (s->audio.getSample (1, i), right) << channels << " " << i;
        }
    }
}

// The minimum length is applied to the frames delivered, not to those claimed: 0, 60 and 10 frames
// all fall short of 65, whatever the header promises.
TEST (Samples, AReaderThatDeliversTooLittleIsNotASound)
{
    OrukQuarinProcessor p;
    p.formatManager.registerFormat (new ShortFormat(), false);
    SayLog log;
    log.attach (p);
    EXPECT_EQ (p.readSampleFile (shortFile ("Hollow.short", 1, 100000, 0)), nullptr);
    EXPECT_EQ (p.readSampleFile (shortFile ("Thin.short", 2, 100000, 60)), nullptr);
    p.loadSample (shortFile ("Hollow.short", 2, 5000, 10));
    EXPECT_EQ (log.said, juce::StringArray { notASound ("HOLLOW.SHORT") });
    EXPECT_EQ (p.sample, nullptr);
}

//==============================================================================
TEST (Samples, SwapsUndoAndRedoAndEveryReplacedSampleIsRetired)
{
    OrukQuarinProcessor p;
    p.loadSample (monoWav ("First.wav", 500));
    ASSERT_NE (p.sample, nullptr);
    const auto first = p.sample;
    EXPECT_TRUE (p.retired.empty()); // nothing was current before

    p.loadSample (monoWav ("Second.wav", 700));
    const auto second = p.sample;
    ASSERT_NE (second, first);
    ASSERT_EQ (p.retired.size(), 1u);
    // An entry's first member is the sample itself, so the list shares ownership of it.
    EXPECT_EQ (p.retired[0].first, first);

    // Undo is a swap as well, so the sample it takes away is retired like one replaced by a load,
    // and is added at the end of the list.
    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (p.sample, first);
    EXPECT_EQ (p.engine.sample.load(), first.get());
    ASSERT_EQ (p.retired.size(), 2u);
    EXPECT_EQ (p.retired[1].first, second);

    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (p.sample, nullptr);
    EXPECT_EQ (p.engine.sample.load(), nullptr);
    // The first sample joins a second time, as the list records replacements and not distinct
    // samples.
    EXPECT_EQ (p.retired.size(), 3u);

    // Two redos for the two loads; the second one must bring back the same object, not a newly
    // read file.
    ASSERT_TRUE (p.undoManager.redo());
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_EQ (p.sample, second);
    EXPECT_EQ (p.engine.sample.load(), second.get());

    // EMPTY: no sample, one step; with none current nothing more is retired.
    p.swapSample (nullptr, "EMPTY");
    EXPECT_EQ (p.sample, nullptr);
    const auto retiredNow = p.retired.size();
    // Replacing nothing with nothing must not put an empty entry on the list.
    p.swapSample (nullptr, "EMPTY");
    EXPECT_EQ (p.retired.size(), retiredNow);
    EXPECT_EQ (oruk::quarin::steps::labelOf (p.undoManager.getUndoDescriptions()[0]), "EMPTY");
}

TEST (Samples, AReplacedSampleIsFreedOnlyAfterItsRetirementAndItsSteps)
{
    OrukQuarinProcessor p;
    // Watches the sample without keeping it alive, so expired tells exactly when the last owner
    // lets go.
    std::weak_ptr<Sample> watch;
    {
        p.loadSample (monoWav ("Gone.wav", 500));
        watch = p.sample;
    }
    p.swapSample (nullptr, "EMPTY");
    // The undo steps share ownership too. Clearing them leaves the retired list as the last
    // holder, which is what the rest of the test examines.
    p.undoManager.clearUndoHistory();
    ASSERT_EQ (p.retired.size(), 1u);
    EXPECT_FALSE (watch.expired()) << "the retired list keeps it for the audio thread";

    // The audio thread inside a block that began before the swap: it may still hold it.
    p.audioProgress.busy = true;
    // Called while a block is marked as running, so the sample has to stay on the list.
    oruk::quarin::releaseRetired (p.retired, p.audioProgress);
    EXPECT_FALSE (watch.expired());
    {
        // Building a Block and letting it go at once stands for one audio block that begins and
        // ends.
        const oruk::quarin::AudioProgress::Block ended (p.audioProgress);
    }
    p.audioProgress.busy = true; // one block done, the next under way: that one read the new sample
    oruk::quarin::releaseRetired (p.retired, p.audioProgress);
    // One finished block is not yet enough here, because another is marked as under way.
    EXPECT_FALSE (watch.expired());
    // Counts a second block as finished, after which the next call releases the sample.
    p.audioProgress.blocksDone.fetch_add (1);
    oruk::quarin::releaseRetired (p.retired, p.audioProgress);
    EXPECT_TRUE (watch.expired());
}

TEST (Samples, TheAudioPathNeitherFreesNorAllocatesWhenTheSampleChanges)
{
    OrukQuarinProcessor p;
    p.prepareToPlay (48000.0, 256);
    p.loadSample (monoWav ("PlayA.wav", 48000));
    // Read ahead of time, so that file access and its allocations stay outside the counted blocks.
    const auto b = p.readSampleFile (monoWav ("PlayB.wav", 24000));
    ASSERT_NE (b, nullptr);

    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer notes, none;
    notes.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    // Room is reserved in advance so that a buffer growing during a block is not counted against
    // the processor.
    notes.ensureSize (4096);
    none.ensureSize (4096);

    float loudest = 0.0f;
    const auto run = [&] (juce::MidiBuffer& midi) {
        // Eight blocks of 256 frames are about 43 ms at 48 kHz. The notes go in with the first
        // block alone and no note-off follows, so the note is still held when the samples are
        // swapped later.
        for (int k = 0; k < 8; ++k)
        {
            block.clear();
            // Made anew for each block and placed after the clearing, so it counts from just
            // before processBlock.
            oruk::test::AllocationCounter counter;
            p.processBlock (block, k == 0 ? midi : none);
            EXPECT_EQ (counter.total(), 0u);
            loudest = std::max (loudest, block.getMagnitude (0, 256));
        }
    };
    run (notes);
    p.swapSample (b, "LA VOZ  PlayB");
    run (none);
    p.swapSample (nullptr, "EMPTY");
    run (none);
    // Takes back EMPTY, so sample B returns. Nothing was current before that, so this swap retires
    // nothing and the list stays at two.
    ASSERT_TRUE (p.undoManager.undo());
    run (none);
    // Without sound the voice might never have touched the sample, and the allocation counts would
    // prove little.
    EXPECT_GT (loudest, 0.0f) << "the note sounded";
    EXPECT_EQ (p.retired.size(), 2u); // A and B, held for the audio thread until the timer lets go
}
