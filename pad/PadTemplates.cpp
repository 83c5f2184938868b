#include "pad/PadTemplates.h"

#include "model/ParamTable.h"

namespace oruk::pad
{

Template makeAxisTemplate (const juce::String& name, int x, int y, int z, int w)
{
    Template t;
    t.name = name;
    t.corners = false;
    const int indices[] = { x, y, z, w };
    for (int i = 0; i < 4; ++i)
        t.axis[(size_t) i] = quarin::getParamSpec (indices[i]).id;
    return t;
}

Template makeCornerTemplate (const juce::String& name, const std::array<std::pair<int, bool>, 4>& corners)
{
    Template t;
    t.name = name;
    t.corners = true;
    for (size_t i = 0; i < 4; ++i)
    {
        t.corner[i] = quarin::getParamSpec (corners[i].first).id;
        t.down[i] = corners[i].second;
    }
    return t;
}

std::vector<Template> factoryTemplates()
{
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

} // namespace oruk::pad
