// Real-time factors of the ESPACIO reverb alone: each space type at size 1, decay 30 s,
// 48 kHz, in the engine's 64-sample chunks. "Loud" feeds continuous noise; "Tail" feeds an
// impulse and then 30 s of silence, over and over, so the decaying state is measured too.
#include "engine/SpaceReverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 64;
constexpr int kTailBlocks = (int) (30.0 * kRate) / kBlock;

std::vector<float> benchNoise (int n)
{
    std::vector<float> v ((std::size_t) n);
    std::uint32_t x = 0x2545f491u;
    for (auto& s : v)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = 0.5f * ((float) (x >> 8) * (1.0f / 16777216.0f) * 2.0f - 1.0f);
    }
    return v;
}

void reportRealtime (benchmark::State& state)
{
    const double seconds = double (state.iterations()) * kBlock / kRate;
    state.counters["realtime_x"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}

void SpaceReverbLoud (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    oruk::SpaceReverb reverb;
    reverb.prepare (kRate);
    const oruk::SpaceReverb::Params params { (int) state.range (0), 1.0f, 30.0f, 0.0f };
    const auto in = benchNoise ((int) kRate);
    std::vector<float> left (kBlock), right (kBlock);
    std::size_t pos = 0;
    for (auto _ : state)
    {
        reverb.process (in.data() + pos, in.data() + pos, left.data(), right.data(), kBlock, params);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        pos = (pos + kBlock) % in.size();
    }
    reportRealtime (state);
}

void runTail (benchmark::State& state)
{
    oruk::SpaceReverb reverb;
    reverb.prepare (kRate);
    const oruk::SpaceReverb::Params params { (int) state.range (0), 1.0f, 30.0f, 0.0f };
    std::vector<float> impulse (kBlock, 0.0f);
    impulse[0] = 1.0f;
    std::vector<float> left (kBlock), right (kBlock);
    int block = 0;
    for (auto _ : state)
    {
        const float* in = block == 0 ? impulse.data() : nullptr;
        reverb.process (in, in, left.data(), right.data(), kBlock, params);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        if (++block == kTailBlocks)
            block = 0;
    }
    reportRealtime (state);
}

void SpaceReverbTail (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    runTail (state);
}

// The same tail without flush-to-zero, to show what denormals would cost.
void SpaceReverbTailWithDenormals (benchmark::State& state)
{
    runTail (state);
}

void spaceTypes (benchmark::internal::Benchmark* b)
{
    b->ArgName ("type");
    for (int type = 0; type < 6; ++type)
        b->Arg (type);
    b->Unit (benchmark::kMicrosecond);
    b->MinTime (1.0);
}
} // namespace

BENCHMARK (SpaceReverbLoud)->Apply (spaceTypes);
BENCHMARK (SpaceReverbTail)->Apply (spaceTypes);
BENCHMARK (SpaceReverbTailWithDenormals)->Apply (spaceTypes);
