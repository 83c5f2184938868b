#pragma once

#include "model/Bitacora.h"

#include <vector>

namespace oruk::quarin::voyages
{

/** The 25 factory voyages in menu order. Built once. */
const std::vector<oruk::bitacora::Voyage>& getFactoryVoyages();

/** The parameter adaptor voyage lines are read through. Built once. */
const oruk::bitacora::Knobs& knobs();

/** The values of the first factory preset named exactly name outside bank "INIT". */
std::optional<Values> findFactoryPreset (const juce::String& name);

} // namespace oruk::quarin::voyages
