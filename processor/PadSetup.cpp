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
    using oruk::pad::makeAxisTemplate;
    using oruk::pad::makeCornerTemplate;
    return {
        makeAxisTemplate ("THE WINDOW", 20, 21, 22, 37),
        makeAxisTemplate ("THE VOICES", 2, 4, 5, 6),
        makeAxisTemplate ("THE GLASS", 20, 21, 22, 23),
        makeAxisTemplate ("THE BREATH", 25, 28, 30, 31),
        makeAxisTemplate ("YOUR SAMPLE", 10, 12, 14, 15),
        makeAxisTemplate ("THE SPACE", 34, 35, 37, 36),
        makeCornerTemplate ("DUSK TO DAWN", { { { 22, false }, { 20, false }, { 37, true }, { 5, false } } }),
        makeCornerTemplate ("CHOIR TO GLASS", { { { 2, false }, { 21, false }, { 6, false }, { 4, false } } }),
        makeCornerTemplate ("NEAR AND FAR", { { { 37, false }, { 35, false }, { 22, true }, { 31, false } } }),
        makeCornerTemplate ("BREATH AND STONE", { { { 5, false }, { 24, false }, { 34, false }, { 30, false } } }),
    };
}

} // namespace oruk::quarin
