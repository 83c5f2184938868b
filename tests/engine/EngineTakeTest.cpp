// The input take recorder and the input level follower, driven through Engine::process with a
// generated input, and the sample overview.
#include "EngineHarness.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using oruk::quarin::Engine;

namespace
{
juce::AudioBuffer<float> ramp (int channels, int samples, int silentFor, float scale = 0.01f)
{
    juce::AudioBuffer<float> b (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            b.setSample (c, i, i < silentFor ? 0.0f : scale * (float) ((i % 50) + 1) / 50.0f * (c == 0 ? 1.0f : -1.0f));
    return b;
}
} // namespace

TEST (EngineTake, ArmWaitsForSoundThenRecordsTheWholeSubBlock)
{
    Harness h;
    auto& e = *h.engine;
    ASSERT_EQ (e.toggleTake(), Engine::TakeAction::armed);
    EXPECT_EQ (e.takeState.load(), 1);
    EXPECT_EQ (e.take.getNumChannels(), 2);
    EXPECT_EQ (e.take.getNumSamples(), 48000 * 60);

    // Silence for three sub-blocks, then sound that passes 0.003 only late in the fourth.
    auto input = ramp (2, 64 * 8, 64 * 3 + 40, 0.01f);
    h.run (dryValues(), 64 * 3, {}, nullptr, &input);
    EXPECT_EQ (e.takeState.load(), 1);
    EXPECT_EQ (e.takeWritePos.load(), 0);

    juce::AudioBuffer<float> rest (2, 64 * 5);
    for (int c = 0; c < 2; ++c)
        rest.copyFrom (c, 0, input, c, 64 * 3, 64 * 5);
    h.run (dryValues(), 64 * 5, {}, nullptr, &rest);
    EXPECT_EQ (e.takeState.load(), 2);
    EXPECT_EQ (e.takeWritePos.load(), 64 * 5);
    // The sub-block that woke the recorder is in the take from its first (silent) sample on.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64 * 5; ++i)
            ASSERT_EQ (e.take.getSample (c, i), rest.getSample (c, i)) << c << " " << i;

    // Stop: the next sub-block is still written, then the take is done.
    EXPECT_EQ (e.toggleTake(), Engine::TakeAction::stopping);
    h.run (dryValues(), 64, {}, nullptr, &rest);
    EXPECT_EQ (e.takeState.load(), 3);
    EXPECT_EQ (e.finishedTakeLength(), 64 * 6);
    EXPECT_FALSE (e.takeStop.load());
}

TEST (EngineTake, MonoInputFillsBothChannels)
{
    Harness h;
    auto& e = *h.engine;
    e.toggleTake();
    auto input = ramp (1, 256, 0, 0.5f);
    h.run (dryValues(), 256, {}, nullptr, &input);
    ASSERT_EQ (e.takeWritePos.load(), 256);
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_EQ (e.take.getSample (0, i), input.getSample (0, i));
        ASSERT_EQ (e.take.getSample (1, i), input.getSample (0, i));
    }
}

TEST (EngineTake, AFullTakeEndsWithItsLastPartialSubBlock)
{
    Harness h;
    auto& e = *h.engine;
    e.toggleTake();
    e.take.setSize (2, 100); // a short buffer stands for a full minute
    auto input = ramp (2, 256, 0, 0.5f);
    h.run (dryValues(), 64, {}, nullptr, &input);
    EXPECT_EQ (e.takeState.load(), 2);
    h.run (dryValues(), 64, {}, nullptr, &input);
    EXPECT_EQ (e.takeState.load(), 3);
    EXPECT_EQ (e.takeWritePos.load(), 100);
    EXPECT_EQ (e.take.getSample (0, 99), input.getSample (0, 35));
}

TEST (EngineTake, WithoutAnInputViewARunningTakeKeepsAdvancing)
{
    Harness h;
    auto& e = *h.engine;
    e.toggleTake();
    auto input = ramp (2, 64, 0, 0.5f);
    h.run (dryValues(), 64, {}, nullptr, &input);
    ASSERT_EQ (e.takeState.load(), 2);
    h.run (dryValues(), 128);
    EXPECT_EQ (e.takeWritePos.load(), 192);
    EXPECT_EQ (e.take.getSample (0, 100), 0.0f);
}

TEST (EngineTake, CancelWhileArmedAndAFinishedTakeIsKeptUntilCollected)
{
    Harness h;
    auto& e = *h.engine;
    EXPECT_EQ (e.toggleTake(), Engine::TakeAction::armed);
    EXPECT_EQ (e.toggleTake(), Engine::TakeAction::cancelled);
    EXPECT_EQ (e.takeState.load(), 0);
    auto input = ramp (2, 64, 0, 0.5f);
    h.run (dryValues(), 64, {}, nullptr, &input);
    EXPECT_EQ (e.takeState.load(), 0); // a cancelled recorder does not wake up
    EXPECT_EQ (e.takeWritePos.load(), 0);

    e.toggleTake();
    h.run (dryValues(), 64, {}, nullptr, &input);
    e.toggleTake();
    h.run (dryValues(), 64, {}, nullptr, &input);
    ASSERT_EQ (e.takeState.load(), 3);
    const float kept = e.take.getSample (0, 10);

    // Arming again before the take was collected must not throw it away.
    EXPECT_EQ (e.toggleTake(), Engine::TakeAction::waiting);
    EXPECT_EQ (e.takeState.load(), 3);
    EXPECT_EQ (e.finishedTakeLength(), 128);
    EXPECT_EQ (e.take.getSample (0, 10), kept);

    EXPECT_TRUE (e.releaseFinishedTake());
    EXPECT_FALSE (e.releaseFinishedTake());
    EXPECT_EQ (e.finishedTakeLength(), -1);
    EXPECT_EQ (e.toggleTake(), Engine::TakeAction::armed);
    EXPECT_EQ (e.takeWritePos.load(), 0);
}

TEST (EngineTake, InputLevelJumpsUpAndFallsByEEveryThreeTenths)
{
    Harness h;
    auto& e = *h.engine;
    juce::AudioBuffer<float> input (2, 64);
    input.clear();
    input.setSample (1, 10, -0.6f);
    h.run (dryValues(), 64, {}, nullptr, &input);
    EXPECT_FLOAT_EQ (e.inputLevel.load(), 0.6f);
    h.run (dryValues(), 14400); // 0.3 s without an input view
    EXPECT_NEAR (e.inputLevel.load(), 0.6f / std::exp (1.0f), 1e-4f);
}

TEST (EngineSample, OverviewBinsCoverEveryFrame)
{
    oruk::quarin::Sample s;
    s.audio.setSize (2, 100);
    s.audio.clear();
    s.audio.setSample (1, 99, -0.75f);
    s.audio.setSample (0, 0, 0.25f);
    s.audio.setSample (0, 50, 0.5f);
    s.makeOverview();
    ASSERT_EQ (s.overview.size(), 256u);
    // 100 frames over 256 bins: each bin covers at least one frame, so frames repeat.
    EXPECT_EQ (s.overview[0], 0.25f);
    EXPECT_EQ (s.overview[1], 0.25f); // floor(100/256) = 0: bin 1 also reads frame 0
    EXPECT_EQ (s.overview[128], 0.5f);
    EXPECT_EQ (s.overview[255], 0.75f);
    EXPECT_EQ (s.overview[200], 0.0f);

    s.audio.clear(); // marked clear
    s.makeOverview();
    for (float b : s.overview)
        EXPECT_EQ (b, 0.0f);

    oruk::quarin::Sample empty;
    empty.makeOverview();
    EXPECT_EQ (empty.overview.size(), 256u);
}
