#include "processor/PadSetup.h"

#include "model/ParamTable.h"
#include "pad/PadTemplates.h"

namespace oruk::quarin
{

std::vector<int> padTargetIndices()
{
    std::vector<int> list;
    for (int i = 0; i < kNumParams; ++i)
    {
        if (getParamSpec (i).kind != 0 || i == 18 || (i >= 42 && i <= 53))
            continue;
        if (i >= 54 && i <= 68 && i != 58 && i != 63 && i != 68)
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
    if (i <= 7) return "LA LUZ";
    if (i <= 18) return "LA VOZ";
    if (i <= 24) return "EL VIDRIO";
    if (i <= 31) return "EL ALIENTO";
    if (i <= 37) return "EL ESPACIO";
    if (i <= 40) return "THE MIXER";
    if (i >= 54 && i <= 68) return "LFO";
    return {};
}

std::vector<oruk::pad::Template> padFactoryTemplates()
{
    return oruk::pad::factoryTemplates();
}

} // namespace oruk::quarin
