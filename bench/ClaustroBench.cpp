// Real-time factors of the CLAUSTRO chain at 48 kHz in 64-sample chunks: each module alone
// with its default settings and all ten together, each beside the chain pinned for comparison
// ("today") in the same run, and the spread of MANTO's cost over chunks.
#include "ClaustroCases.h"

#include <chrono>
#include <string>

void claustrobench::runNow (benchmark::State& state, int module) { runChain (state, module); }

namespace
{
const char* const kNames[10] = { "Boca", "Eolica", "Campanario", "Cortejo", "Manto", "Ascension", "Peregrino", "Susurro", "Respiro", "Veladora" };

const bool registered = [] {
    for (int module = 0; module <= 10; ++module)
    {
        const int which = module == 10 ? -1 : module;
        const std::string name = std::string ("Claustro") + (module == 10 ? "AllTen" : kNames[module]);
#ifdef QUARIN_PINNED_BENCH
        benchmark::RegisterBenchmark ((name + "/today").c_str(), [which] (benchmark::State& s) { claustrobench::runPinned (s, which); })
            ->Unit (benchmark::kMicrosecond);
#endif
        benchmark::RegisterBenchmark ((name + "/now").c_str(), [which] (benchmark::State& s) { claustrobench::runNow (s, which); })
            ->Unit (benchmark::kMicrosecond);
    }
    return true;
}();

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
        const int chunks = 48000 / kChunk; // the fade and the clearing end well within a second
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
