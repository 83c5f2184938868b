#pragma once

#include "pad/PadTemplate.h"

#include <array>
#include <utility>
#include <vector>

namespace oruk::pad
{

/** An axis template: the ids of the four given table indices steered by X, Y, Z and W. */
Template makeAxisTemplate (const juce::String& name, int x, int y, int z, int w);

/** A corner template: for corners 0..3 a (table index, pulls down) pair. */
Template makeCornerTemplate (const juce::String& name, const std::array<std::pair<int, bool>, 4>& corners);

/** The ten factory templates in menu order ("THE WINDOW" first). */
std::vector<Template> factoryTemplates();

} // namespace oruk::pad
