// The CLAUSTRO cases against the chain pinned for comparison (see ClaustroBench.cpp).
#include "../ClaustroCases.h"

void claustrobench::runPinned (benchmark::State& state, int module) { runChain (state, module); }
