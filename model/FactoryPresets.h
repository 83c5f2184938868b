#pragma once

#include "model/ParamTable.h"

#include <vector>

namespace oruk::quarin
{

/** A factory preset: name, bank and a full parameter vector. */
struct Preset
{
    juce::String name;
    juce::String bank;
    Values values {};
};

/** The factory presets in program order, "INIT" first. Built once. */
const std::vector<Preset>& getFactoryPresets();

} // namespace oruk::quarin
