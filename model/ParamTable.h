#pragma once

#include "model/ParamIndex.h"

#include <juce_core/juce_core.h>

#include <array>

namespace oruk::quarin
{

constexpr int kNumParams = pid::count;
static_assert (kNumParams == 118, "the parameter table holds 118 entries");

/** One parameter's description. kind: 0 continuous, 1 integer, 2 toggle, 3 choice. */
struct ParamSpec
{
    juce::String id;
    juce::String name;
    juce::String unit;
    int kind = 0;
    float min = 0.0f;
    float max = 1.0f;
    float def = 0.0f;
    float centre = 0.0f;
    juce::StringArray choices;
};

/** The entry at clamp (index, 0, 117); the table is built on the first call. */
const ParamSpec& getParamSpec (int index);

/** "LUZ", "VOZ", ... or an empty string for 42..53 and indices outside the table. */
juce::String partOf (int index);

/** A random new plain value near value, moved by up to amount of the (skewed) travel. */
float nudge (float value, int index, float amount, juce::Random& random);

/** The skew power of a parameter: 1 unless min < centre < max. */
float skewPower (const ParamSpec& spec) noexcept;

/** Plain value to its 0..1 position by the skew rule. */
float toNormalised (const ParamSpec& spec, float plain) noexcept;

/** 0..1 position to its plain value by the skew rule. */
float fromNormalised (const ParamSpec& spec, float position) noexcept;

/** The table defaults as a parameter vector. */
Values defaultValues();

} // namespace oruk::quarin
