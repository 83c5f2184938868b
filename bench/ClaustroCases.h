#pragma once

// The CLAUSTRO chain's benchmark rig, compiled twice: once against today's chain (ClaustroBench.cpp)
// and once against the chain pinned for comparison (pinned/ClaustroBenchPinned.cpp, built with the
// pinned sources under a renamed namespace), so each case runs beside its old self in one program.
#include "engine/Claustro.h"
#include "model/ParamIndex.h"
#include "model/ParamTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace claustrobench
{
/** One module alone with its default settings (0..9 in chain order), or all ten for -1. */
void runNow (benchmark::State&, int module);
void runPinned (benchmark::State&, int module);
} // namespace claustrobench

namespace
{
namespace pid = oruk::quarin::pid;
using oruk::quarin::Claustro;

constexpr double kRate = 48000.0;
constexpr int kChunk = 64;

struct ModuleSwitch
{
    int on;
    int mix;
};
constexpr ModuleSwitch kModules[10] = {
    { pid::bocaOn, pid::bocaMix },
    { pid::eolicaOn, pid::eolicaMix },
    { pid::campanarioOn, pid::campanarioMix },
    { pid::cortejoOn, pid::cortejoMix },
    { pid::mantoOn, pid::mantoMix },
    { pid::ascensionOn, pid::ascensionMix },
    { pid::peregrinoOn, pid::peregrinoMix },
    { pid::susurroOn, pid::susurroMix },
    { pid::respiroOn, -1 },
    { pid::veladoraOn, -1 },
};

struct ChainRig
{
    Claustro chain;
    oruk::quarin::Values values = oruk::quarin::defaultValues();
    Claustro::Hearing hearing;
    std::vector<float> left, right, source;
    std::uint32_t seed = 12345;

    explicit ChainRig (int module) // -1: all ten
    {
        for (const auto& m : kModules)
            values[(size_t) m.on] = 0.0f;
        for (int i = 0; i < 10; ++i)
            if (module < 0 || module == i)
                values[(size_t) kModules[i].on] = 1.0f;
        hearing.levels[0] = hearing.levels[4] = hearing.levels[7] = 0.8f;
        hearing.lowest = 48;
        hearing.velocity = 0.8f;
        chain.prepare (kRate);
        left.resize (kChunk);
        right.resize (kChunk);
        source.resize (1 << 16);
        for (auto& s : source)
        {
            seed = seed * 1664525u + 1013904223u;
            s = 0.3f * ((float) (seed >> 8) / 8388608.0f - 1.0f);
        }
        for (int i = 0; i < 4000; ++i)
            step (i);
    }

    void step (long index)
    {
        const size_t at = (size_t) (index * kChunk) & (source.size() - 1);
        std::copy (source.begin() + (long) at, source.begin() + (long) at + kChunk, left.begin());
        std::copy (source.begin() + (long) at, source.begin() + (long) at + kChunk, right.begin());
        hearing.onsets = (index % 750) == 0 ? 1 : 0;
        chain.process (values, left.data(), right.data(), kChunk, hearing);
    }
};

[[maybe_unused]] void runChain (benchmark::State& state, int module)
{
    auto rig = std::make_unique<ChainRig> (module);
    long index = 0;
    for (auto _ : state)
    {
        rig->step (index++);
        benchmark::DoNotOptimize (rig->left.data());
    }
    const double seconds = double (state.iterations()) * kChunk / kRate;
    state.counters["realtime_x"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
}

} // namespace
