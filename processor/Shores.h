#pragma once

#include "model/ParamIndex.h"
#include "model/ParamTable.h"
#include "processor/Ferry.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <optional>

namespace oruk::vaiven
{

/** A named snapshot of the 118 plain parameter values: one side of a crossing. */
struct Shore
{
    juce::String name;
    quarin::Values values {};
};

/** Slot 0 stays empty (the knobs); slots 1..7 are shores B..H. */
using Shores = std::array<std::optional<Shore>, kSlots>;

/** True for the parameters a shore's text leaves out: HOLD, the VAIVÉN block, TEMPO,
    PAD, PAD X, PAD Y and MIX LOCK. */
constexpr bool leftOutOfText (int index) noexcept { return index >= oruk::quarin::pid::hold && index <= oruk::quarin::pid::mixLock; }

/** "id=value" tokens joined by single spaces, in table order. */
juce::String shoreText (const quarin::Values& values);

/** Values read from a shore's text: table defaults, then each token naming a parameter,
    clamped to its range; anything unreadable is skipped or reads as 0. */
quarin::Values readShoreText (const juce::String& text);

/** The VAIVEN element of a set of shores. */
juce::ValueTree shoresTree (const Shores& shores, const juce::String& voyage);

/** A set of shores read from a VAIVEN element; an invalid tree gives an empty set. */
Shores readShores (const juce::ValueTree& vaiven);

} // namespace oruk::vaiven
