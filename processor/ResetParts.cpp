// RESET: chosen parts back to the table defaults, and the shores emptied, as one undo step.

#include "processor/OrukQuarinProcessor.h"

#include "model/StepNames.h"

#include <algorithm>

juce::StringArray OrukQuarinProcessor::applyReset (const juce::StringArray& parts)
{
    // Knob moves not yet filed belong to the step they were made in, not to this one.
    flushParameterTree();

    // The roll's working record no longer describes the knobs; the ORIGINAL stays.
    rollBase.reset();

    Values values {};
    for (int i = 0; i < kNumParams; ++i)
    {
        auto* p = params[(size_t) i];
        values[(size_t) i] = p->convertFrom0to1 (p->getValue());
        const auto part = oruk::quarin::partOf (i);
        if (part.isNotEmpty() && parts.contains (part))
            values[(size_t) i] = oruk::quarin::getParamSpec (i).def;
    }

    const bool anyShore = std::any_of (shores.begin(), shores.end(), [] (const auto& s) { return s.has_value(); });
    const bool clearShores = anyShore && parts.contains ("SHORES");

    juce::StringArray result (parts);
    if (! clearShores)
        result.removeString ("SHORES");
    if (result.isEmpty())
        return result;

    setValues (values, oruk::quarin::steps::name ("RESET  " + result.joinIntoString (" ")));

    if (clearShores)
    {
        changeShores ({}, {}); // joins the RESET step
        voyageName = {};
    }
    return result;
}
