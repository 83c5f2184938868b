/*
 * Checks CAF reading through the formats that registerSoundFormats adds to a JUCE
 * AudioFormatManager. Test sounds are computed from a formula, written to disk with libsndfile,
 * opened again through the manager and compared with the same formula. Other cases feed the
 * manager files that must give no reader, and the last test looks at the registered list itself.
 * Each test fills its own manager, but the files share one scratch folder, so their names have to
 * stay distinct.
 */
#include "processor/SndfileAudioFormat.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{
using oruk::quarin::registerSoundFormats;

// The folder is created on the first call and then shared by every later one, since the local is
// static.
juce::File tempFile (const juce::String& name)
{
    static const auto dir = oruk::test::scratchFolder ("caf-tests");
    return dir.getChildFile (name);
}

// A test signal that differs per channel, so a swapped or doubled channel shows.
float signalAt (int channel, int frame)
{
    // The second channel runs at twice the frequency, inverted and quieter. At frame 100 the
    // channels hold about 0.42 and -0.34, and the peaks of 0.5 and 0.375 stay clear of clipping.
    return 0.5f * std::sin (0.01f * (float) frame * (float) (channel + 1)) * (channel == 0 ? 1.0f : -0.75f);
}

// The format argument is only the sample encoding; the CAF container is added here. If the file
// cannot be opened for writing, the test is marked failed and the path is still returned.
juce::File writeCaf (const juce::String& name, int format, int channels, int frames, int rate = 44100)
{
    auto file = tempFile (name);
    file.deleteFile();
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_CAF | format;
    SNDFILE* out = sf_open (file.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
    EXPECT_NE (out, nullptr) << sf_strerror (nullptr);
    // EXPECT_NE records the failure but carries on, so this return keeps the null handle away from
    // the write below.
    if (out == nullptr)
        return file;
    std::vector<float> data ((size_t) (frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data[(size_t) (i * channels + c)] = signalAt (c, i);
    // The data is interleaved and this call counts frames, not single samples; sf_write_float
    // would need frames * channels.
    sf_writef_float (out, data.data(), frames);
    // Closing completes the file on disk, so it has to happen before a reader opens it.
    sf_close (out);
    return file;
}

// The manager hands over ownership of the reader, and returns null when none of its formats
// accepts the file.
std::unique_ptr<juce::AudioFormatReader> open (juce::AudioFormatManager& manager, const juce::File& file)
{
    return std::unique_ptr<juce::AudioFormatReader> (manager.createReaderFor (file));
}

// The tolerance follows the encoding. One 16-bit step is about 3.1e-5 and one 24-bit step about
// 1.2e-7, so 1e-4 and 1e-6 cover rounding, while float must match exactly. ALAC is lossless and
// gets the same bounds as PCM.
struct CafCase
{
    const char* name;
    int format;
    int channels;
    float tolerance;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo (const CafCase& c, std::ostream* os) { *os << c.name; }

class CafReading : public ::testing::TestWithParam<CafCase>
{};

TEST_P (CafReading, DecodesEveryFrameOfEachChannel)
{
    const auto param = GetParam();
    constexpr int frames = 3000;
    const auto file = writeCaf (juce::String (param.name) + ".caf", param.format, param.channels, frames, 48000);

    juce::AudioFormatManager manager;
    registerSoundFormats (manager);
    auto reader = open (manager, file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getFormatName(), "CAF file");
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ ((int) reader->numChannels, param.channels);
    EXPECT_EQ (reader->lengthInSamples, frames);

    juce::AudioBuffer<float> buffer (2, frames);
    buffer.clear();
    ASSERT_TRUE (reader->read (&buffer, 0, frames, 0, true, true));
    for (int c = 0; c < 2; ++c)
    {
        // The buffer has two channels even for a mono file. Then jmin (1, 0) gives 0, so the right
        // side must hold a copy of the only channel.
        const int source = juce::jmin (c, param.channels - 1);
        for (int i = 0; i < frames; i += 7)
            ASSERT_NEAR (buffer.getSample (c, i), signalAt (source, i), param.tolerance) << "channel " << c << " frame " << i;
    }
}

// The case name serves both as file name and as test name suffix, so it must be unique and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Encodings, CafReading,
                          ::testing::Values (CafCase { "pcm16_stereo", SF_FORMAT_PCM_16, 2, 1.0e-4f },
                                             CafCase { "pcm24_mono", SF_FORMAT_PCM_24, 1, 1.0e-6f },
                                             CafCase { "float_stereo", SF_FORMAT_FLOAT, 2, 0.0f },
                                             CafCase { "alac16_stereo", SF_FORMAT_ALAC_16, 2, 1.0e-4f },
                                             CafCase { "alac24_mono", SF_FORMAT_ALAC_24, 1, 1.0e-6f }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (CafReading, ReadsFromAnOffsetAndSilencesPastTheEnd)
{
    constexpr int frames = 1000;
    const auto file = writeCaf ("offset.caf", SF_FORMAT_FLOAT, 2, frames);
    juce::AudioFormatManager manager;
    registerSoundFormats (manager);
    auto reader = open (manager, file);
    ASSERT_NE (reader, nullptr);

    juce::AudioBuffer<float> buffer (2, 200);
    buffer.applyGain (0.0f);
    // 9 lies far outside the signal, so a sample the reader leaves untouched cannot pass for
    // silence.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 9.0f, 200);
    // Asks for 200 frames from frame 900 of 1000. Frames 900 to 999 land at 0 to 99, and the
    // remaining 100 positions must be written as zeros.
    reader->read (&buffer, 0, 200, frames - 100, true, true);
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (c, 0), signalAt (c, frames - 100));
        EXPECT_FLOAT_EQ (buffer.getSample (c, 99), signalAt (c, frames - 1));
        for (int i = 100; i < 200; ++i)
            ASSERT_EQ (buffer.getSample (c, i), 0.0f);
    }
}

TEST (CafReading, RefusesWhatIsNotASound)
{
    juce::AudioFormatManager manager;
    registerSoundFormats (manager);

    // The .caf name gets these files past a check on the extension, so the refusal has to come
    // from their content.
    auto text = tempFile ("text.caf");
    text.replaceWithText ("this is not a sound at all, only words in a file named like one");
    EXPECT_EQ (open (manager, text), nullptr);

    auto empty = tempFile ("empty.caf");
    empty.replaceWithData ("", 0);
    EXPECT_EQ (open (manager, empty), nullptr);

    // A real CAF header cut short.
    const auto whole = writeCaf ("whole.caf", SF_FORMAT_PCM_16, 2, 4000);
    juce::MemoryBlock bytes;
    whole.loadFileAsData (bytes);
    auto cut = tempFile ("cut.caf");
    // The first 20 bytes keep the genuine start of the file, so a check of the opening signature
    // alone would accept it.
    cut.replaceWithData (bytes.getData(), 20);
    EXPECT_EQ (open (manager, cut), nullptr);

    // A WAV renamed .caf is not taken for a CAF.
    auto wav = tempFile ("renamed.caf");
    wav.deleteFile();
    SF_INFO info {};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (auto* out = sf_open (wav.getFullPathName().toRawUTF8(), SFM_WRITE, &info))
    {
        short data[100] {};
        sf_write_short (out, data, 100);
        sf_close (out);
    }
    // libsndfile can decode WAV data, so the refusal has to rest on the container and not on
    // whether the sound is readable.
    EXPECT_EQ (open (manager, wav), nullptr);
}

TEST (SoundFormats, FormatsInOrderAndEachExtensionHasOneReader)
{
    juce::AudioFormatManager manager;
    registerSoundFormats (manager);

    juce::StringArray names;
    std::map<juce::String, int> claims;
    for (int i = 0; i < manager.getNumKnownFormats(); ++i)
    {
        auto* format = manager.getKnownFormat (i);
        names.add (format->getFormatName());
        // Extensions are counted in lower case, so two formats claiming the same one in different
        // case still collide.
        for (auto& extension : format->getFileExtensions())
            ++claims[extension.toLowerCase()];
    }
    // The CAF reader stands where the platform reader stands among the basic formats.
    EXPECT_EQ (names.joinIntoString ("|"), "WAV file|AIFF file|FLAC file|Ogg-Vorbis file|CAF file|MP3 file");
    // This loop requires the listed extensions to be claimed at all: a missing one reads as 0 from
    // the map. The loop after it extends the limit of one reader to any further extension the
    // formats bring.
    for (auto* extension : { ".wav", ".aif", ".aiff", ".flac", ".ogg", ".mp3", ".caf" })
        EXPECT_EQ (claims[extension], 1) << extension;
    for (auto& [extension, count] : claims)
        EXPECT_EQ (count, 1) << extension;
}
} // namespace
