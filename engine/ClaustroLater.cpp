// Modules still to come: they pass the signal through untouched.
#include "engine/Claustro.h"

namespace oruk::quarin
{
void Claustro::prepareLater() {}
void Claustro::resetLater()
{
    cortejoNow = mantoNow = ascensionNow = peregrinoNow = susurroNow = 0.0f;
}
void Claustro::runCortejo (const std::array<float, 118>&, float*, float*, int) {}
void Claustro::runManto (const std::array<float, 118>&, float*, float*, int) {}
void Claustro::runAscension (const std::array<float, 118>&, float*, float*, int) {}
void Claustro::runPeregrino (const std::array<float, 118>&, float*, float*, int, const Hearing&) {}
void Claustro::runSusurro (const std::array<float, 118>&, float*, float*, int) {}
void Claustro::runRespiro (const std::array<float, 118>&, float*, float*, int) {}
void Claustro::runVeladora (const std::array<float, 118>&, float*, float*, int) {}
void Claustro::veilFrame (int, float, float) {}
} // namespace oruk::quarin
