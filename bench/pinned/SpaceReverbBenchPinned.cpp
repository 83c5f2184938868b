// The ESPACIO cases against the reverb pinned for comparison (see SpaceReverbBench.cpp).
#include "../SpaceReverbCases.h"

void reverbbench::runPinned (benchmark::State& state, const Spec& spec) { runReverb (state, spec); }
