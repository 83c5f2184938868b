#pragma once
// The names every undo step is opened under: the processor, the controls and the editor
// name their steps here, and the HISTORY overlay reads them back.
#include <juce_core/juce_core.h>

namespace oruk::quarin::steps
{

/** A label, the unit separator U+001F and the time the step was named in milliseconds
    since 1970 (decimal), so two steps with one label stay distinct. */
juce::String name (const juce::String& label);

/** The part before the first U+001F (all of it when there is none); "CHANGE" when that
    part is empty. */
juce::String labelOf (const juce::String& stepName);

/** The milliseconds a step name carries after its separator, 0 when there are none. */
juce::int64 millisOf (const juce::String& stepName);

} // namespace oruk::quarin::steps
