#pragma once
// What the window picture's caption plate says: the sounding model (or LUZ OFF), LA VOZ
// when a sample plays, and the pitch classes above a twentieth of full level.
#include "scene/Meters.h"

#include <juce_core/juce_core.h>

class OrukQuarinProcessor;

namespace oruk::anima
{
/** From the editor's raw meter snapshot (not the picture's smoothed levels) and the
    processor's parameters, e.g. "CORO  +  VOZ   C E G" or "LUZ OFF   SILENCE". */
juce::String captionText (const Meters& snapshot, const OrukQuarinProcessor& processor);
} // namespace oruk::anima

namespace oruk::anima
{
/** The picture clock as minutes (not wrapped at 60), seconds and frames at 30 a second:
    62 minutes 5.5 seconds reads "62:05:15". */
juce::String clockText (double seconds);
} // namespace oruk::anima
