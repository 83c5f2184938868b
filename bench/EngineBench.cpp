// Real-time factors of the engine alone, each case beside the same case on the engine pinned for
// comparison ("today"), measured in the same run:
//   worst/model:M/rate:R   every module on at its costliest (EngineCases.h), 12 notes, per LA LUZ model
//   preset/NAME            the costliest factory presets under a 12-note chord at 48 kHz
//   notes/N                the voices alone (worst case, ÓRGANO) with 1 to 24 notes at 48 kHz
//   voices/model:M         the voices alone in the worst case of each LA LUZ model, 12 notes at 48 kHz
//   rate/R                 the worst case (ÓRGANO) and "Endurance" from 44.1 to 192 kHz
// scripts/bench-engine.sh runs them and prints the factors side by side. ENGINE_BENCH_OFF lists
// parameter indices to switch off in the worst case, to see what each part costs.
#include "EngineCases.h"

void enginebench::runNow (benchmark::State& state, const Spec& spec) { runCase (state, spec); }

namespace
{
std::string rateName (double rate) { return std::to_string ((int) rate); }

void add (const std::string& name, const enginebench::Spec& spec)
{
#ifdef QUARIN_PINNED_BENCH
    benchmark::RegisterBenchmark (("engine/" + name + "/today").c_str(),
                                  [spec] (benchmark::State& s) { enginebench::runPinned (s, spec); })
        ->Unit (benchmark::kMicrosecond);
#endif
    benchmark::RegisterBenchmark (("engine/" + name + "/now").c_str(),
                                  [spec] (benchmark::State& s) { enginebench::runNow (s, spec); })
        ->Unit (benchmark::kMicrosecond);
}

const bool registered = [] {
    for (double rate : { 48000.0, 96000.0 })
        for (int model = 0; model < 5; ++model)
            add ("worst/model:" + std::to_string (model) + "/rate:" + rateName (rate), { "", model, rate, 12, false });
    for (const char* name : { "Endurance", "Cuerdas Setenta" })
        add (std::string ("preset/") + name, { name, 0, 48000.0, 12, false });
    for (int notes : { 1, 4, 8, 12, 24 })
        add ("notes/" + std::to_string (notes), { "", 1, 48000.0, notes, true });
    for (int model = 0; model < 5; ++model)
        add ("voices/model:" + std::to_string (model), { "", model, 48000.0, 12, true });
    for (double rate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        add ("rate/" + rateName (rate) + "/worst:1", { "", 1, rate, 12, false });
        add ("rate/" + rateName (rate) + "/Endurance", { "Endurance", 0, rate, 12, false });
    }
    return true;
}();
} // namespace
