// A factory voyage: its shores built from the sound the knobs hold and the VAIVÉN settings
// that make the ferry travel between them, as one undo step.

#include "processor/OrukQuarinProcessor.h"

#include "model/ParamIndex.h"
#include "model/StepNames.h"
#include "model/Voyages.h"

#include <algorithm>
#include <cmath>

namespace pid = oruk::quarin::pid;

void OrukQuarinProcessor::loadVoyage (const oruk::bitacora::Voyage& voyage)
{
    // Knob moves not yet filed belong to the step they were made in, not to this one.
    flushParameterTree();

    rollBase.reset();

    Values current {};
    for (int i = 0; i < kNumParams; ++i)
    {
        auto* p = params[(size_t) i];
        current[(size_t) i] = p->convertFrom0to1 (p->getValue());
    }

    const oruk::bitacora::PresetLookup lookup = [] (const juce::String& name) { return oruk::quarin::voyages::findFactoryPreset (name); };
    const auto& knobs = oruk::quarin::voyages::knobs();

    std::array<std::optional<Shore>, 8> set;
    const auto upperName = voyage.name.toUpperCase();

    for (int i = 0; i < (int) voyage.lines.size(); ++i)
    {
        auto line = oruk::bitacora::readLine (voyage.lines[(size_t) i], knobs, current, lookup);
        if (! line)
            continue;

        // The shore is the knobs' sound wherever the line leaves a parameter alone.
        for (int k = 0; k < kNumParams; ++k)
            if (std::isnan (line->values[(size_t) k]))
                line->values[(size_t) k] = current[(size_t) k];

        const auto name = line->name.isNotEmpty() ? line->name
                                                  : upperName + " " + juce::String::charToString ((juce::juce_wchar) ('B' + i));
        set[(size_t) i + 1] = Shore { name, line->values };
    }

    Values newValues = current;
    newValues[pid::vaivenOn] = 1.0f;
    newValues[pid::vaivenPos] = voyage.pos;
    newValues[pid::vaivenRoute] = (float) juce::jlimit (0, 6, voyage.route);
    newValues[pid::vaivenTide] = voyage.tide ? 1.0f : 0.0f;
    newValues[pid::vaivenTideRate] = (float) voyage.tideRate;
    newValues[pid::vaivenTideShape] = (float) voyage.tideShape;
    newValues[pid::vaivenCrossing] = (float) voyage.crossing;
    newValues[pid::vaivenPad] = voyage.pad ? 1.0f : 0.0f;
    newValues[pid::vaivenPadX] = voyage.padX;
    newValues[pid::vaivenPadY] = voyage.padY;

    setValues (newValues, oruk::quarin::steps::name (juce::String::fromUTF8 ("BITÁCORA") + "  " + upperName));
    changeShores (set, {});
    voyageName = voyage.name;

    beforeRoll.reset();
    atOriginal = false;
    rollBase.reset();
}
