#pragma once

#include <juce_core/juce_core.h>

namespace oruk::quarin::ui
{

/** Undo-step names: a label, the unit separator U+001F and the time the step was
    named in milliseconds since 1970, so two steps with one label stay distinct.
    The panel that lists the history builds on these two helpers. */
struct HistoryPanel
{
    /** label + U+001F + the current wall-clock time in milliseconds, in decimal. */
    static juce::String name (const juce::String& label);

    /** The part before the first U+001F (all of it when there is none);
        "CHANGE" when that part is empty. */
    static juce::String labelOf (const juce::String& stepName);
};

} // namespace oruk::quarin::ui
