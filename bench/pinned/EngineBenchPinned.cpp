// The engine cases against the engine pinned for comparison (see EngineBench.cpp).
#include "../EngineCases.h"

void enginebench::runPinned (benchmark::State& state, const Spec& spec) { runCase (state, spec); }
