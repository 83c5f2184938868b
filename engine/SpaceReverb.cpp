#include "engine/SpaceReverb.h"

namespace oruk
{
void SpaceReverb::prepare (double rate) { sampleRate = rate > 0.0 ? rate : 44100.0; reset(); }
void SpaceReverb::reset() {}
void SpaceReverb::process (const float*, const float*, float*, float*, int, const Params&) {}
} // namespace oruk
