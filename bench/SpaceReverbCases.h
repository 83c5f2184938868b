#pragma once

// The ESPACIO reverb's benchmark cases, compiled twice: once against today's reverb
// (SpaceReverbBench.cpp) and once against the reverb pinned for comparison
// (pinned/SpaceReverbBenchPinned.cpp, built with the pinned sources under a renamed namespace), so
// each case runs beside its old self in one program.
#include "engine/SpaceReverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace reverbbench
{
/** One space type at size 1, decay 30 s, 48 kHz, in 64-sample chunks: fed continuous noise
    (tail false) or an impulse and then 30 s of silence over and over (tail true). */
struct Spec
{
    int type = 0;
    bool tail = false;
    bool flushDenormals = true;
};

void runNow (benchmark::State&, const Spec&);
void runPinned (benchmark::State&, const Spec&);
} // namespace reverbbench

namespace
{
constexpr double kReverbRate = 48000.0;
constexpr int kReverbBlock = 64;
constexpr int kTailBlocks = (int) (30.0 * kReverbRate) / kReverbBlock;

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

[[maybe_unused]] void runReverb (benchmark::State& state, const reverbbench::Spec& spec)
{
    juce::ScopedNoDenormals noDenormals;
    if (! spec.flushDenormals)
        juce::FloatVectorOperations::disableDenormalisedNumberSupport (false);
    oruk::SpaceReverb reverb;
    reverb.prepare (kReverbRate);
    const oruk::SpaceReverb::Params params { spec.type, 1.0f, 30.0f, 0.0f };
    const auto noise = benchNoise ((int) kReverbRate);
    std::vector<float> impulse (kReverbBlock, 0.0f);
    impulse[0] = 1.0f;
    std::vector<float> left (kReverbBlock), right (kReverbBlock);
    std::size_t pos = 0;
    int block = 0;
    for (auto _ : state)
    {
        const float* in = nullptr;
        if (! spec.tail)
        {
            in = noise.data() + pos;
            pos = (pos + kReverbBlock) % noise.size();
        }
        else
        {
            in = block == 0 ? impulse.data() : nullptr;
            if (++block == kTailBlocks)
                block = 0;
        }
        reverb.process (in, in, left.data(), right.data(), kReverbBlock, params);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }
    const double seconds = double (state.iterations()) * kReverbBlock / kReverbRate;
    state.counters["realtime_x"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}
} // namespace
