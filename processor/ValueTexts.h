#pragma once

#include "model/ParamTable.h"

#include <juce_core/juce_core.h>

namespace oruk::quarin
{

/** "C4" for 60: the note's letter name, then its octave (middle C is octave 4); clamped to 0..127. */
juce::String noteName (int note);

/** "-2 OCT", "0 OCT", "+1 OCT". */
juce::String octaveText (int octave);

/** The host text of a continuous parameter's plain value, formatted by the row's unit. */
juce::String unitText (const ParamSpec& spec, float value);

} // namespace oruk::quarin
