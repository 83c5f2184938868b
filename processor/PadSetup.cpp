/*
 * Picks which table rows the pad may steer and names the module a pick belongs to, both by
 * comparing row numbers with named rows, so they depend on the order of the parameter table.
 */
#include "processor/PadSetup.h"

#include "model/ParamIndex.h"
#include "model/ParamTable.h"
#include "pad/PadTemplates.h"

namespace oruk::quarin
{

std::vector<int> padTargetIndices()
{
    std::vector<int> list;
    for (int i = 0; i < kNumParams; ++i)
    {
        if (getParamSpec (i).kind != 0 || i == pid::vozTune || (i >= pid::vaivenOn && i <= pid::mixLock))
            continue;
        if (i >= pid::lfo1On && i <= pid::lfo3Depth && i != pid::lfo1Depth && i != pid::lfo2Depth && i != pid::lfo3Depth)
            continue;
        list.push_back (i);
    }
    return list;
}

juce::String padGroupOf (const std::vector<int>& targets, int targetIndex)
{
    if (targetIndex < 0 || targetIndex >= (int) targets.size())
        return {};
    const int i = targets[(size_t) targetIndex];
    // The first upper bound that fits wins, so the tests must stay in ascending order; a row past
    // output and outside the LFO range gets no name.
    if (i <= pid::octave) return "LA LUZ";
    if (i <= pid::vozTune) return "LA VOZ";
    if (i <= pid::lowCut) return "EL VIDRIO";
    if (i <= pid::width) return "EL ALIENTO";
    if (i <= pid::spaceMix) return "EL ESPACIO";
    if (i <= pid::output) return "THE MIXER";
    if (i >= pid::lfo1On && i <= pid::lfo3Depth) return "LFO";
    return {};
}

std::vector<oruk::pad::Template> padFactoryTemplates()
{
    return oruk::pad::factoryTemplates();
}

} // namespace oruk::quarin
