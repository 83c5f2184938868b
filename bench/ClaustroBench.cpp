// Real-time factors of the CLAUSTRO chain at 48 kHz in 64-sample chunks: each module alone
// with its default settings, all ten together, and the spread of MANTO's cost over chunks.
#include "engine/Claustro.h"
#include "model/ParamTable.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace
{
namespace pid = oruk::quarin::pid;
using oruk::quarin::Claustro;

constexpr double kRate = 48000.0;
constexpr int kChunk = 64;

struct ModuleSwitch { int on; int mix; };
constexpr ModuleSwitch kModules[10] = {
    { pid::bocaOn, pid::bocaMix }, { pid::eolicaOn, pid::eolicaMix }, { pid::campanarioOn, pid::campanarioMix },
    { pid::cortejoOn, pid::cortejoMix }, { pid::mantoOn, pid::mantoMix }, { pid::ascensionOn, pid::ascensionMix },
    { pid::peregrinoOn, pid::peregrinoMix }, { pid::susurroOn, pid::susurroMix }, { pid::respiroOn, -1 }, { pid::veladoraOn, -1 },
};

struct ChainRig
{
    Claustro chain;
    oruk::quarin::Values values = oruk::quarin::defaultValues();
    Claustro::Hearing hearing;
    std::vector<float> left, right, source;
    std::uint32_t seed = 12345;

    explicit ChainRig (int module)   // -1: all ten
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

void runChain (benchmark::State& state, int module)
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

void claustroBoca (benchmark::State& s) { runChain (s, 0); }
void claustroEolica (benchmark::State& s) { runChain (s, 1); }
void claustroCampanario (benchmark::State& s) { runChain (s, 2); }
void claustroCortejo (benchmark::State& s) { runChain (s, 3); }
void claustroManto (benchmark::State& s) { runChain (s, 4); }
void claustroAscension (benchmark::State& s) { runChain (s, 5); }
void claustroPeregrino (benchmark::State& s) { runChain (s, 6); }
void claustroSusurro (benchmark::State& s) { runChain (s, 7); }
void claustroRespiro (benchmark::State& s) { runChain (s, 8); }
void claustroVeladora (benchmark::State& s) { runChain (s, 9); }
void claustroAllTen (benchmark::State& s) { runChain (s, -1); }

BENCHMARK (claustroBoca)->Name ("ClaustroBoca")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroEolica)->Name ("ClaustroEolica")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroCampanario)->Name ("ClaustroCampanario")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroCortejo)->Name ("ClaustroCortejo")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroManto)->Name ("ClaustroManto")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroAscension)->Name ("ClaustroAscension")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroPeregrino)->Name ("ClaustroPeregrino")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroSusurro)->Name ("ClaustroSusurro")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroRespiro)->Name ("ClaustroRespiro")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroVeladora)->Name ("ClaustroVeladora")->Unit (benchmark::kMicrosecond);
BENCHMARK (claustroAllTen)->Name ("ClaustroAllTen")->Unit (benchmark::kMicrosecond);

// The costliest 64-sample chunk over the mean one (each chunk timed alone, the best of
// several passes per chunk position within MANTO's 512-sample hop so that interrupts and
// cache misses of the machine do not count).
void claustroMantoChunkSpread (benchmark::State& state)
{
    auto rig = std::make_unique<ChainRig> (4);
    double worstRatio = 0.0;
    for (auto _ : state)
    {
        double best[8];
        std::fill (std::begin (best), std::end (best), 1.0e9);
        long index = 0;
        for (int pass = 0; pass < 200; ++pass)
            for (int k = 0; k < 8; ++k)
            {
                const auto t0 = std::chrono::steady_clock::now();
                rig->step (index++);
                const auto t1 = std::chrono::steady_clock::now();
                best[index % 8] = std::min (best[index % 8], std::chrono::duration<double, std::micro> (t1 - t0).count());
            }
        double sum = 0.0, worst = 0.0;
        for (double b : best)
        {
            sum += b;
            worst = std::max (worst, b);
        }
        worstRatio = worst / (sum / 8.0);
    }
    state.counters["max_over_mean"] = worstRatio;
}
BENCHMARK (claustroMantoChunkSpread)->Name ("ClaustroMantoChunkSpread")->Unit (benchmark::kMillisecond)->Iterations (5);
} // namespace

namespace
{
// PEREGRINO going idle with both 2^20-sample rings written through: the costliest chunk from
// the switch-off to the end of the idle clearing, in microseconds (the fade, then the
// clearing spread over idle chunks).
void claustroPeregrinoIdleWorstChunk (benchmark::State& state)
{
    double worst = 0.0, mean = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto rig = std::make_unique<ChainRig> (6);
        rig->values[pid::peregrinoTime] = 7.0f;
        rig->hearing.bpm = 20.0;
        for (long i = 0; i < 48000L * 23 / kChunk; ++i)
            rig->step (i);
        rig->values[pid::peregrinoOn] = 0.0f;
        state.ResumeTiming();
        worst = 0.0;
        double sum = 0.0;
        const int chunks = 48000 / kChunk;   // the fade and the clearing end well within a second
        for (int i = 0; i < chunks; ++i)
        {
            const auto t0 = std::chrono::steady_clock::now();
            rig->step (i);
            const auto t1 = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro> (t1 - t0).count();
            worst = std::max (worst, us);
            sum += us;
        }
        mean = sum / chunks;
    }
    state.counters["worst_us"] = worst;
    state.counters["mean_us"] = mean;
    state.counters["chunk_budget_us"] = kChunk / kRate * 1.0e6;
}
BENCHMARK (claustroPeregrinoIdleWorstChunk)->Name ("ClaustroPeregrinoIdleWorstChunk")->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
