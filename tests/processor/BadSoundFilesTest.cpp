// Sound files whose headers claim what their data does not hold: each is read for what
// it holds, in bounded time and memory, or refused with the current sample kept. The
// files are written here byte by byte: FLAC streams of constant frames (any length in a
// few bytes per frame), WAV and AIFF headers over a little data. Last, long samples one
// after another in the undo history. Kept out of the ThreadSanitizer run: single-threaded,
// and what they decode or allocate is large.
#include "processor/OrukQuarinProcessor.h"
#include "support/Scratch.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
juce::File fileNamed (const juce::String& name)
{
    static const auto dir = oruk::test::scratchFolder ("bad-sound-files");
    auto f = dir.getChildFile (name);
    f.deleteRecursively();
    return f;
}

juce::File writeFile (const juce::String& name, const std::vector<std::uint8_t>& bytes)
{
    auto f = fileNamed (name);
    f.replaceWithData (bytes.data(), bytes.size());
    return f;
}

/** Big-endian bit writer, as FLAC lays out its headers. */
struct Bits
{
    std::vector<std::uint8_t> bytes;
    int used = 8; // bits used in the last byte

    void put (std::uint64_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i)
        {
            if (used == 8)
            {
                bytes.push_back (0);
                used = 0;
            }
            if ((value >> i) & 1u)
                bytes.back() |= (std::uint8_t) (0x80u >> used);
            ++used;
        }
    }
};

std::uint8_t crc8 (const std::uint8_t* d, size_t n)
{
    std::uint8_t crc = 0;
    for (size_t i = 0; i < n; ++i)
    {
        crc ^= d[i];
        for (int b = 0; b < 8; ++b)
            crc = (std::uint8_t) ((crc & 0x80u) != 0 ? (crc << 1) ^ 0x07u : crc << 1);
    }
    return crc;
}

std::uint16_t crc16 (const std::uint8_t* d, size_t n)
{
    std::uint16_t crc = 0;
    for (size_t i = 0; i < n; ++i)
    {
        crc ^= (std::uint16_t) (d[i] << 8);
        for (int b = 0; b < 8; ++b)
            crc = (std::uint16_t) ((crc & 0x8000u) != 0 ? (crc << 1) ^ 0x8005u : crc << 1);
    }
    return crc;
}

/** The 16-bit value every frame of block i holds: never silent, different per block. */
int blockValue (int block, int channel) { return (100 + (block % 1000) * 20) * (channel == 0 ? 1 : -1); }

/** A 16-bit FLAC stream whose STREAMINFO claims claimedFrames (0: unknown) at rate and
    whose data is blocks constant blocks of blockSize frames. */
std::vector<std::uint8_t> constantFlac (std::uint32_t rate, int channels, int blockSize, int blocks,
                                        std::uint64_t claimedFrames)
{
    Bits out;
    for (char c : { 'f', 'L', 'a', 'C' })
        out.put ((std::uint8_t) c, 8);
    out.put (1, 1); // the last metadata block
    out.put (0, 7); // STREAMINFO
    out.put (34, 24);
    out.put ((std::uint64_t) blockSize, 16);
    out.put ((std::uint64_t) blockSize, 16);
    out.put (0, 24); // frame sizes unknown
    out.put (0, 24);
    out.put (rate, 20);
    out.put ((std::uint64_t) channels - 1, 3);
    out.put (15, 5); // 16 bits
    out.put (claimedFrames, 36);
    for (int i = 0; i < 16; ++i)
        out.put (0, 8); // no MD5

    for (int b = 0; b < blocks; ++b)
    {
        Bits frame;
        frame.put (0xfff8, 16); // sync, fixed block size
        frame.put (7, 4);       // block size - 1 follows in 16 bits
        frame.put (0, 4);       // rate from STREAMINFO
        frame.put ((std::uint64_t) channels - 1, 4);
        frame.put (0, 3); // sample size from STREAMINFO
        frame.put (0, 1);
        // The frame number, UTF-8 coded.
        const auto n = (std::uint32_t) b;
        if (n < 0x80)
            frame.put (n, 8);
        else if (n < 0x800)
        {
            frame.put (0xc0 | (n >> 6), 8);
            frame.put (0x80 | (n & 0x3f), 8);
        }
        else
        {
            frame.put (0xe0 | (n >> 12), 8);
            frame.put (0x80 | ((n >> 6) & 0x3f), 8);
            frame.put (0x80 | (n & 0x3f), 8);
        }
        frame.put ((std::uint64_t) blockSize - 1, 16);
        frame.put (crc8 (frame.bytes.data(), frame.bytes.size()), 8);
        for (int c = 0; c < channels; ++c)
        {
            frame.put (0, 8); // CONSTANT subframe, no wasted bits
            frame.put ((std::uint16_t) (std::int16_t) blockValue (b, c), 16);
        }
        frame.put (crc16 (frame.bytes.data(), frame.bytes.size()), 16);
        out.bytes.insert (out.bytes.end(), frame.bytes.begin(), frame.bytes.end());
    }
    return out.bytes;
}

void appendLE (std::vector<std::uint8_t>& b, std::uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back ((std::uint8_t) (v >> (8 * i)));
}

void appendBE (std::vector<std::uint8_t>& b, std::uint64_t v, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b.push_back ((std::uint8_t) (v >> (8 * i)));
}

/** Audio bytes of frames frames that are never silent. */
std::vector<std::uint8_t> someAudio (size_t bytes)
{
    std::vector<std::uint8_t> d (bytes);
    for (size_t i = 0; i < bytes; ++i)
        d[i] = (std::uint8_t) (17 + i % 200);
    return d;
}

/** A PCM WAV whose data chunk claims claimedBytes and holds data. */
std::vector<std::uint8_t> wav (int channels, int bits, std::uint32_t rate, const std::vector<std::uint8_t>& data,
                               std::uint32_t claimedBytes)
{
    std::vector<std::uint8_t> b;
    for (char c : { 'R', 'I', 'F', 'F' })
        b.push_back ((std::uint8_t) c);
    appendLE (b, 36ull + claimedBytes, 4);
    for (char c : { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' })
        b.push_back ((std::uint8_t) c);
    appendLE (b, 16, 4);
    appendLE (b, 1, 2);
    appendLE (b, (std::uint64_t) channels, 2);
    appendLE (b, rate, 4);
    appendLE (b, (std::uint64_t) rate * (std::uint64_t) (channels * bits / 8), 4);
    appendLE (b, (std::uint64_t) (channels * bits / 8), 2);
    appendLE (b, (std::uint64_t) bits, 2);
    for (char c : { 'd', 'a', 't', 'a' })
        b.push_back ((std::uint8_t) c);
    appendLE (b, claimedBytes, 4);
    b.insert (b.end(), data.begin(), data.end());
    return b;
}

/** A PCM AIFF at 48 kHz whose COMM claims claimedFrames and whose SSND chunk claims
    claimedBytes of sound and holds data. */
std::vector<std::uint8_t> aiff (int channels, int bits, const std::vector<std::uint8_t>& data, std::uint32_t claimedFrames,
                                std::uint32_t claimedBytes)
{
    std::vector<std::uint8_t> b;
    for (char c : { 'F', 'O', 'R', 'M' })
        b.push_back ((std::uint8_t) c);
    appendBE (b, 4 + 26 + 16 + (std::uint64_t) claimedBytes, 4);
    for (char c : { 'A', 'I', 'F', 'F', 'C', 'O', 'M', 'M' })
        b.push_back ((std::uint8_t) c);
    appendBE (b, 18, 4);
    appendBE (b, (std::uint64_t) channels, 2);
    appendBE (b, claimedFrames, 4);
    appendBE (b, (std::uint64_t) bits, 2);
    // 48000 as an 80-bit extended float: exponent 16383 + 15, mantissa 48000 << 48.
    appendBE (b, 16383 + 15, 2);
    appendBE (b, 48000ull << 48, 8);
    for (char c : { 'S', 'S', 'N', 'D' })
        b.push_back ((std::uint8_t) c);
    appendBE (b, 8ull + claimedBytes, 4);
    appendBE (b, 0, 4); // offset
    appendBE (b, 0, 4); // block size
    b.insert (b.end(), data.begin(), data.end());
    return b;
}

struct Said
{
    juce::StringArray lines;
    void attach (OrukQuarinProcessor& p)
    {
        p.onSay = [this] (const juce::String& t) { lines.add (t); };
    }
};

juce::String notASound (const juce::File& f)
{
    return "LA VOZ  |  " + f.getFileName().toUpperCase() + " IS NOT A SOUND QUARIN CAN READ";
}

/** A processor with a short sample loaded, to see that a refused file keeps it. */
struct Loaded
{
    OrukQuarinProcessor p;
    std::shared_ptr<oruk::quarin::Sample> kept;
    Said said;

    Loaded()
    {
        p.loadSample (writeFile ("Kept.wav", wav (1, 16, 44100, someAudio (2000), 2000)));
        kept = p.sample;
        said.attach (p);
    }
};
} // namespace

//==============================================================================
TEST (BadSoundFiles, AFlacIsAsLongAsWhatItsFramesHold)
{
    struct Case
    {
        const char* what;
        std::uint32_t rate;
        int channels, blockSize, blocks;
        std::uint64_t claimed;
    };
    const Case cases[] = {
        { "claims 2^36 frames at 768 kHz, holds 0.2 s", 768000, 2, 4096, 38, (1ull << 36) - 1 },
        { "claims 600 s, holds 2 s", 48000, 1, 4000, 24, 48000ull * 600 },
        { "claims nothing, holds 1.5 s", 44100, 2, 1024, 65, 0 },
        { "claims fewer frames than it holds", 48000, 2, 1000, 10, 5000 },
    };
    for (const auto& c : cases)
    {
        OrukQuarinProcessor p;
        const auto s = p.readSampleFile (writeFile ("Claims.flac", constantFlac (c.rate, c.channels, c.blockSize, c.blocks, c.claimed)));
        ASSERT_NE (s, nullptr) << c.what;
        const auto held = (std::uint64_t) c.blockSize * (std::uint64_t) c.blocks;
        const auto expected = (int) (c.claimed != 0 ? std::min (held, c.claimed) : held);
        EXPECT_EQ (s->audio.getNumSamples(), expected) << c.what;
        EXPECT_EQ (s->rate, (double) c.rate) << c.what;
        for (int i = 0; i < s->audio.getNumSamples(); i += 997)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (s->audio.getSample (ch, i), (float) blockValue (i / c.blockSize, c.channels > 1 ? ch : 0) / 32768.0f)
                    << c.what << " frame " << i;
    }
}

TEST (BadSoundFiles, AnOggWhoseLastPageClaimsTenMinutesGivesTheSecondItHolds)
{
    // One second of Vorbis, its last page's granule position (the stream's length) raised
    // to ten minutes, the page's checksum made good again.
    const auto f = fileNamed ("Claims.ogg");
    {
        SF_INFO info {};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* out = sf_open (f.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
        ASSERT_NE (out, nullptr) << sf_strerror (nullptr);
        std::vector<float> tone (48000);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * std::sin (0.05f * (float) i);
        sf_writef_float (out, tone.data(), (sf_count_t) tone.size());
        sf_close (out);
    }
    juce::MemoryBlock block;
    ASSERT_TRUE (f.loadFileAsData (block));
    auto* bytes = static_cast<std::uint8_t*> (block.getData());
    size_t last = 0;
    for (size_t i = 0; i + 27 < block.getSize(); ++i)
        if (std::memcmp (bytes + i, "OggS", 4) == 0)
            last = i;
    ASSERT_GT (last, 0u);
    auto* page = bytes + last;
    size_t pageSize = 27 + page[26];
    for (int i = 0; i < page[26]; ++i)
        pageSize += page[27 + i];
    ASSERT_EQ (last + pageSize, block.getSize());
    const std::uint64_t claimed = 48000ull * 600;
    for (int i = 0; i < 8; ++i)
        page[6 + i] = (std::uint8_t) (claimed >> (8 * i));
    std::memset (page + 22, 0, 4);
    std::uint32_t crc = 0;
    for (size_t i = 0; i < pageSize; ++i)
    {
        crc ^= (std::uint32_t) page[i] << 24;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        page[22 + i] = (std::uint8_t) (crc >> (8 * i));
    f.replaceWithData (block.getData(), block.getSize());

    OrukQuarinProcessor p;
    const auto s = p.readSampleFile (f);
    ASSERT_NE (s, nullptr);
    // The codec's own padding may follow the tone; ten minutes of silence may not.
    EXPECT_NEAR (s->audio.getNumSamples(), 48000, 2048);
    float peak = 0.0f;
    for (int i = 46000; i < 47000; ++i)
        peak = std::max (peak, std::abs (s->audio.getSample (0, i)));
    EXPECT_GT (peak, 0.4f);
}

TEST (BadSoundFiles, AFlacThatHoldsNothingIsNotASound)
{
    // STREAMINFO claiming ten minutes at 768 kHz, then no frames; or garbage after it.
    juce::Random random (83);
    std::vector<std::uint8_t> garbage = constantFlac (768000, 2, 4096, 0, 768000ull * 600);
    for (int i = 0; i < 1500; ++i)
        garbage.push_back ((std::uint8_t) random.nextInt (256));

    Loaded l;
    for (const auto& [name, bytes] : { std::pair { "Hollow.flac", constantFlac (768000, 2, 4096, 0, 768000ull * 600) },
                                       std::pair { "Garbage.flac", garbage } })
    {
        const auto f = writeFile (name, bytes);
        l.said.lines.clear();
        l.p.loadSample (f);
        EXPECT_EQ (l.said.lines, juce::StringArray { notASound (f) }) << name;
        EXPECT_EQ (l.p.sample, l.kept) << name;
    }
}

TEST (BadSoundFiles, AFileIsOpenedOnlyAsTheContainerItsNameSays)
{
    // libsndfile would take any container it recognises, Ogg among them, whose reader leaks on
    // damaged streams: a .flac must begin as FLAC and a .caf as CAF.
    const auto flac = constantFlac (48000, 1, 4000, 24, 0);
    std::vector<std::uint8_t> tagged { 'I', 'D', '3', 3, 0, 0, 0, 0, 0, 12 };
    tagged.resize (tagged.size() + 12, 0);
    tagged.insert (tagged.end(), flac.begin(), flac.end());

    Loaded l;
    const auto loadsAsFlac = writeFile ("Tagged.flac", tagged);
    l.p.loadSample (loadsAsFlac);
    ASSERT_NE (l.p.sample, l.kept) << "a FLAC behind an ID3v2 tag still reads";
    l.p.loadSample (writeFile ("Kept.wav", wav (1, 16, 44100, someAudio (2000), 2000)));
    l.kept = l.p.sample;

    std::vector<std::uint8_t> ogg { 'O', 'g', 'g', 'S', 0, 2 };
    ogg.resize (400, 0);
    const auto wavBytes = wav (1, 16, 44100, someAudio (2000), 2000);
    for (const auto& [name, bytes] : { std::pair { "Ogg.flac", ogg }, std::pair { "Ogg.caf", ogg },
                                       std::pair { "Wave.flac", wavBytes }, std::pair { "Wave.caf", wavBytes } })
    {
        const auto f = writeFile (name, bytes);
        l.said.lines.clear();
        l.p.loadSample (f);
        EXPECT_EQ (l.said.lines, juce::StringArray { notASound (f) }) << name;
        EXPECT_EQ (l.p.sample, l.kept) << name;
    }
}

TEST (BadSoundFiles, MoreSoundThanOneSampleMayHoldIsRefusedAndSaidSo)
{
    // A WAV whose header claims 600 s at 768 kHz stereo and whose bytes are there (a
    // sparse file) is refused before it is read.
    Loaded l;
    const auto wavFile = fileNamed ("Vast.wav");
    {
        const std::uint32_t bytes = 768000u * 600u * 4u;
        const auto header = wav (2, 16, 768000, someAudio (4000), bytes);
        wavFile.replaceWithData (header.data(), header.size());
        juce::FileOutputStream out (wavFile);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (out.setPosition (44 + (juce::int64) bytes - 1));
        out.writeByte (1);
    }
    l.p.loadSample (wavFile);
    EXPECT_EQ (l.said.lines, juce::StringArray { "LA VOZ  |  VAST.WAV IS TOO LONG TO HOLD  |  UP TO 87.4 S AT 768000 HZ" });
    EXPECT_EQ (l.p.sample, l.kept);
    wavFile.deleteFile();

    // A valid FLAC of constant frames, 600 s at 768 kHz in about 100 KB, is decoded only
    // up to the budget (here a smaller one, so the test stays short) and then refused.
    l.said.lines.clear();
    l.p.maxSampleBytes = 16 << 20;
    l.p.loadSample (writeFile ("Vast.flac", constantFlac (768000, 2, 65535, 7032, 65535ull * 7032)));
    EXPECT_EQ (l.said.lines, juce::StringArray { "LA VOZ  |  VAST.FLAC IS TOO LONG TO HOLD  |  UP TO 2.7 S AT 768000 HZ" });
    EXPECT_EQ (l.p.sample, l.kept);
}

TEST (BadSoundFiles, FramesTooWideForTheReadersAreNotSound)
{
    // JUCE's WAV and AIFF readers step through 5,760 bytes at a time: a wider frame would
    // never advance. 65 frames each, enough to be a sound.
    struct Case
    {
        int channels, bits;
        bool sound;
    };
    const Case cases[] = { { 2000, 24, false }, { 1441, 32, false }, { 1440, 32, true }, { 1920, 24, true } };
    for (const auto& c : cases)
    {
        const auto bytes = (std::uint32_t) (65 * c.channels * c.bits / 8);
        const auto data = someAudio (bytes);
        for (const auto& f : { writeFile ("Wide.wav", wav (c.channels, c.bits, 48000, data, bytes)),
                               writeFile ("Wide.aiff", aiff (c.channels, c.bits, data, 65, bytes)) })
        {
            Loaded l;
            l.p.loadSample (f);
            EXPECT_EQ (l.p.sample != l.kept, c.sound) << f.getFileName() << " " << c.channels << " x " << c.bits;
            if (c.sound)
            {
                EXPECT_EQ (l.p.sample->audio.getNumSamples(), 65);
            }
            else
            {
                EXPECT_EQ (l.said.lines, juce::StringArray { notASound (f) });
            }
        }
    }
}

TEST (BadSoundFiles, AnUncompressedFileClaimingMoreGivesTheFramesItHolds)
{
    // 4000 frames of 16-bit mono and half a frame more; the header claims more, as a WAV
    // written to a pipe (every size at its largest) or a cut recording does.
    auto data = someAudio (8001);
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        { "Pipe.wav", wav (1, 16, 44100, data, 0xffffffffu) },
        { "Cut.wav", wav (1, 16, 44100, data, 4000000) },
        { "Cut.aiff", aiff (1, 16, data, 2000000, 4000000) },
    };
    for (const auto& c : cases)
    {
        OrukQuarinProcessor p;
        const auto s = p.readSampleFile (writeFile (c.name, c.bytes));
        ASSERT_NE (s, nullptr) << c.name;
        EXPECT_EQ (s->audio.getNumSamples(), 4000) << c.name;
        const bool little = juce::String (c.name).endsWith (".wav");
        const auto last = (std::int16_t) (little ? data[7998] | data[7999] << 8 : data[7998] << 8 | data[7999]);
        EXPECT_EQ (s->audio.getSample (0, 3999), (float) last / 32768.0f) << c.name;
    }
}

TEST (BadSoundFiles, ReplacedSamplesKeptForUndoCountByTheirSize)
{
    // Five ten-minute stereo samples at 96 kHz loaded one after another, 461 MB each
    // (zeroed pages, never touched): the history keeps the newest steps whose replaced
    // samples fit its units, and the current sample whatever it drops.
    OrukQuarinProcessor p;
    std::vector<std::weak_ptr<oruk::quarin::Sample>> made;
    for (int i = 0; i < 5; ++i)
    {
        auto s = std::make_shared<oruk::quarin::Sample>();
        s->audio.setSize (2, 96000 * 600, false, true, false);
        made.push_back (s);
        p.swapSample (std::move (s), "LA VOZ  Long" + juce::String (i));
        p.retired.clear();
    }
    EXPECT_LE (p.undoManager.getNumberOfUnitsTakenUpByStoredCommands(), OrukQuarinProcessor::undoUnits);
    EXPECT_TRUE (made[0].expired());
    EXPECT_TRUE (made[1].expired());
    EXPECT_EQ (p.sample, made[4].lock());

    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (p.sample, made[3].lock());
    ASSERT_TRUE (p.undoManager.undo());
    EXPECT_EQ (p.sample, made[2].lock());
    EXPECT_FALSE (p.undoManager.canUndo());
    ASSERT_TRUE (p.undoManager.redo());
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_EQ (p.sample, made[4].lock());
}
