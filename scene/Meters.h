#pragma once
// The engine's meter snapshot, as the window picture names it.
#include "engine/Meters.h"

namespace oruk::anima
{
using Meters = oruk::quarin::Meters;
} // namespace oruk::anima
