#pragma once

#include "pad/PadTemplate.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace oruk::quarin
{

/** Table indices of the parameters the pad may steer, in table order: every
    continuous row except TUNE, the VAIVÉN / tempo / pad block and the LFO rows other
    than the three depths. A pad target index is a position in this list. */
std::vector<int> padTargetIndices();

/** The module name a pad target belongs to ("LA LUZ", ... "LFO"); empty for a target
    index outside targets and for targets of no named module. */
juce::String padGroupOf (const std::vector<int>& targets, int targetIndex);

/** The ten factory pad templates in menu order, "THE WINDOW" first. */
std::vector<oruk::pad::Template> padFactoryTemplates();

} // namespace oruk::quarin
