#include "engine/Claustro.h"

namespace oruk::quarin
{
void Claustro::prepare (double rate) { sampleRate = rate > 0.0 ? rate : 48000.0; reset(); }
void Claustro::reset() {}
void Claustro::process (const std::array<float, 118>&, float*, float*, int, const Hearing&) {}
} // namespace oruk::quarin
