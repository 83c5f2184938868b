#pragma once

// What one engine benchmark case plays; shared by today's and the pinned engine's cases.
#include <benchmark/benchmark.h>

#include <string>

namespace enginebench
{
struct Spec
{
    std::string preset; // a factory preset by name, or empty for the worst case of `model`
    int model = 0;
    double rate = 48000.0;
    int notes = 12;
    bool voicePath = false; // the voices alone, without the chain, reverb and output stage
};

void runNow (benchmark::State&, const Spec&);
void runPinned (benchmark::State&, const Spec&);
} // namespace enginebench
