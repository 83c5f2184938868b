// Finished takes: trimming, fades, file names and the WAV file, including failed writes.

#include "processor/ProcessorTakes.h"
#include "support/Child.h"
#include "support/Scratch.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace oruk::quarin;

namespace
{
/** A two-channel recording of `length` frames with a constant level over [from, to). */
juce::AudioBuffer<float> recording (int length, int from, int to, float level = 0.5f)
{
    juce::AudioBuffer<float> b (2, length);
    b.clear();
    for (int i = from; i < to; ++i)
    {
        b.setSample (0, i, level);
        b.setSample (1, i, -level);
    }
    return b;
}

using oruk::test::scratchFolder;
} // namespace

TEST (Takes, TrimKeepsOnlyTheSound)
{
    const auto rec = recording (6000, 500, 3500);
    const auto take = trimTake (rec, 5000, 48000.0);
    ASSERT_NE (take, nullptr);
    EXPECT_EQ (take->audio.getNumChannels(), 2);
    EXPECT_EQ (take->audio.getNumSamples(), 3000);
    EXPECT_FLOAT_EQ (take->audio.getSample (0, 1500), 0.5f);
    EXPECT_FLOAT_EQ (take->audio.getSample (1, 1500), -0.5f);

    // Only the first `length` frames count: the sound is cut where the recording stopped.
    const auto cut = trimTake (rec, 2000, 48000.0);
    ASSERT_NE (cut, nullptr);
    EXPECT_EQ (cut->audio.getNumSamples(), 1500);
}

TEST (Takes, TooLittleSoundIsNoTake)
{
    EXPECT_EQ (trimTake (recording (5000, 0, 0), 5000, 48000.0), nullptr);            // silence
    EXPECT_EQ (trimTake (recording (5000, 100, 1123), 5000, 48000.0), nullptr);       // 1023 frames of sound
    EXPECT_NE (trimTake (recording (5000, 100, 1124), 5000, 48000.0), nullptr);       // 1024
    EXPECT_EQ (trimTake (recording (5000, 0, 5000, 0.001f), 5000, 48000.0), nullptr); // |l| + |r| = 0.002 is quiet
    EXPECT_EQ (trimTake (recording (5000, 0, 5000), 0, 48000.0), nullptr);
    EXPECT_EQ (trimTake (juce::AudioBuffer<float>(), 10, 48000.0), nullptr);
}

TEST (Takes, FadeLengthsAndShapes)
{
    struct Case
    {
        int frames;
        double rate;
        int fade;
    };
    for (const auto& c : { Case { 1024, 48000.0, 240 }, Case { 1024, 44100.0, 220 }, Case { 2000, 192000.0, 500 } })
    {
        const auto take = trimTake (recording (c.frames, 0, c.frames, 1.0f), c.frames, c.rate);
        ASSERT_NE (take, nullptr);
        const float* d = take->audio.getReadPointer (0);
        EXPECT_EQ (d[0], 0.0f) << c.rate;
        EXPECT_FLOAT_EQ (d[1], 1.0f / (float) c.fade) << c.rate;
        EXPECT_FLOAT_EQ (d[c.fade - 1], (float) (c.fade - 1) / (float) c.fade) << c.rate;
        EXPECT_EQ (d[c.fade], 1.0f) << c.rate; // full level between the fades
        EXPECT_EQ (d[c.frames - c.fade - 1], 1.0f) << c.rate;
        EXPECT_EQ (d[c.frames - c.fade], 1.0f) << c.rate;                   // the fade-out starts at 1
        EXPECT_FLOAT_EQ (d[c.frames - 1], 1.0f / (float) c.fade) << c.rate; // and ends at 1/fade
        EXPECT_FLOAT_EQ (take->audio.getSample (1, c.frames - 1), -1.0f / (float) c.fade) << c.rate;
    }
}

TEST (Takes, FileNamesAndTheSecondTakeInTheSameSecond)
{
    const auto folder = scratchFolder ("names");
    const juce::Time when (2026, 11, 21, 18, 4, 5); // months count from 0
    const auto first = takeFileFor (folder, when);
    EXPECT_EQ (first.getFileName(), "TAKE 2026-12-21 18.04.05.wav");

    const auto take = trimTake (recording (3000, 0, 3000), 3000, 48000.0);
    ASSERT_TRUE (writeTake (*take, 48000.0, first));
    const auto second = takeFileFor (folder, when);
    EXPECT_EQ (second.getFileName(), "TAKE 2026-12-21 18.04.05(2).wav");
    ASSERT_TRUE (writeTake (*take, 48000.0, second));
    EXPECT_TRUE (first.existsAsFile());
    EXPECT_EQ (takeFileFor (folder, when).getFileName(), "TAKE 2026-12-21 18.04.05(3).wav");
    folder.deleteRecursively();
}

TEST (Takes, WrittenAsTwentyFourBitStereoWav)
{
    const auto folder = scratchFolder ("wav");
    auto rec = recording (4000, 0, 4000, 0.25f);
    rec.setSample (0, 2000, 1.7f); // beyond full scale: clamped in the file
    const auto take = trimTake (rec, 4000, 44100.0);
    const auto file = takeFileFor (folder.getChildFile ("made/on/demand"), juce::Time::getCurrentTime());
    ASSERT_TRUE (writeTake (*take, 44100.0, file));

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    ASSERT_EQ (reader->lengthInSamples, 4000);
    juce::AudioBuffer<float> back (2, 4000);
    reader->read (&back, 0, 4000, 0, true, true);
    EXPECT_NEAR (back.getSample (0, 1000), 0.25f, 1.0f / 8388608.0f);
    EXPECT_NEAR (back.getSample (1, 1000), -0.25f, 1.0f / 8388608.0f);
    EXPECT_NEAR (back.getSample (0, 2000), 1.0f, 1e-6f);
    EXPECT_NEAR (back.getSample (0, 3999), take->audio.getSample (0, 3999), 1.0f / 8388608.0f);
    EXPECT_EQ (takeSeconds (take->audio.getNumSamples(), 44100.0), "0.1");
    EXPECT_EQ (takeSeconds (96000, 48000.0), "2.0");
    folder.deleteRecursively();
}

TEST (Takes, AFailedWriteLeavesNoFile)
{
    const auto folder = scratchFolder ("fail");
    const auto take = trimTake (recording (48000, 0, 48000), 48000, 48000.0);

    // A folder that cannot be made: its parent is a file.
    ASSERT_TRUE (folder.getChildFile ("blocker").create());
    const auto blocked = folder.getChildFile ("blocker").getChildFile ("Takes").getChildFile ("TAKE x.wav");
    EXPECT_FALSE (writeTake (*take, 48000.0, blocked));
    EXPECT_FALSE (blocked.exists());

    // A disk that fills up after 8 KB.
    const auto file = folder.getChildFile ("TAKE full.wav");
    auto* previous = std::signal (SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = 8192;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &tight), 0);
    const bool written = writeTake (*take, 48000.0, file);
    setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, previous);
    EXPECT_FALSE (written);
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1); // only the blocker: no temporary left

    // A short take whose whole file is one piece: the last write falls short by a byte.
    const auto shortTake = trimTake (recording (4000, 0, 4000), 4000, 48000.0);
    ASSERT_NE (shortTake, nullptr);
    const auto whole = folder.getChildFile ("TAKE whole.wav");
    ASSERT_TRUE (writeTake (*shortTake, 48000.0, whole));
    const auto size = whole.getSize();
    ASSERT_LT (size, 32768);
    ASSERT_TRUE (whole.deleteFile());
    const auto cut = folder.getChildFile ("TAKE cut.wav");
    EXPECT_TRUE (oruk::test::inChild ([&] { return writeTake (*shortTake, 48000.0, cut) ? 1 : 0; }, 10, (long) size - 1).returned (0));
    EXPECT_FALSE (cut.exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, "*"), 1); // the blocker

    EXPECT_FALSE (writeTake (*take, 0.0, file));
    folder.deleteRecursively();
}

TEST (Takes, RetiredSamplesGoOnceTheAudioThreadIsPastThem)
{
    auto a = std::make_shared<Sample>(), b = std::make_shared<Sample>(), c = std::make_shared<Sample>();
    std::weak_ptr<Sample> watchB = b;
    RetiredSamples retired { { a, 9u }, { b, 8u }, { c, 10u } };
    b.reset();

    AudioProgress progress;
    progress.blocksDone = 10u;
    progress.busy = true; // inside block 11: a may still be read there, b no longer
    releaseRetired (retired, progress);
    ASSERT_EQ (retired.size(), 2u);
    EXPECT_TRUE (watchB.expired());
    EXPECT_EQ (retired[0].first, a); // the rest keep their order
    EXPECT_EQ (retired[1].first, c);

    progress.blocksDone = 11u;
    releaseRetired (retired, progress);
    ASSERT_EQ (retired.size(), 1u);
    EXPECT_EQ (retired[0].first, c);

    // However long the audio thread stays inside a block, what it may hold stays.
    progress.busy = true;
    releaseRetired (retired, progress);
    EXPECT_EQ (retired.size(), 1u);

    // Between blocks nothing can be held: everything goes, audio running or stopped.
    progress.busy = false;
    releaseRetired (retired, progress);
    EXPECT_TRUE (retired.empty());

    RetiredSamples wrapped { { a, 0xffffffffu } }; // the count wraps in between
    progress.busy = true;
    progress.blocksDone = 0u;
    releaseRetired (wrapped, progress);
    EXPECT_EQ (wrapped.size(), 1u);
    progress.blocksDone = 1u;
    releaseRetired (wrapped, progress);
    EXPECT_TRUE (wrapped.empty());
}

TEST (Takes, AProcessBlockMarksItsProgress)
{
    AudioProgress progress;
    {
        const AudioProgress::Block block (progress);
        EXPECT_TRUE (progress.busy.load());
        EXPECT_EQ (progress.blocksDone.load(), 0u);
    }
    EXPECT_FALSE (progress.busy.load());
    EXPECT_EQ (progress.blocksDone.load(), 1u);
}
