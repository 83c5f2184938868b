#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace oruk::pad
{

/** One complete pad set-up under a name. Targets are parameter ids, empty for none. */
struct Template
{
    juce::String name;
    bool corners = false;                                        // corner mode instead of axis mode
    std::array<juce::String, 4> axis;                            // ids steered by X, Y, Z, W
    std::array<juce::String, 4> corner;                          // ids of corners 0..3
    std::array<bool, 4> down { { false, false, false, false } }; // corner pulls towards 0
};

} // namespace oruk::pad
