// Modules still to come: they pass the signal through untouched.
#include "engine/Claustro.h"

namespace oruk::quarin
{
void Claustro::prepareAir() {}
void Claustro::resetAir() { susurroNow = 0.0f; }
void Claustro::runSusurro (const std::array<float, 118>&, float*, float*, int) {}
void Claustro::runRespiro (const std::array<float, 118>&, float*, float*, int) {}
void Claustro::runVeladora (const std::array<float, 118>&, float*, float*, int) {}
} // namespace oruk::quarin
