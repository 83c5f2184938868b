/*
 * Builds pad set-ups from positions in the parameter table. Each maker looks its indices up and
 * keeps only the id strings, so a finished Template no longer depends on table positions. The axis
 * maker leaves the corner ids empty and the corner maker leaves the axis ids empty.
 */
#include "pad/PadTemplates.h"

#include "model/ParamTable.h"

namespace oruk::pad
{

Template makeAxisTemplate (const juce::String& name, int x, int y, int z, int w)
{
    Template t;
    t.name = name;
    t.corners = false;
    // The order here is the order of Template::axis, so slot 0 is X and slot 3 is W.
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
    namespace pid = quarin::pid;
    // The first entry is also what a pad without targets receives, so putting another one in front
    // changes that default. In DUSK TO DAWN, corner 2 (shown as Y) carries true and pulls spaceMix
    // towards 0.
    return {
        makeAxisTemplate ("THE WINDOW", pid::tint, pid::depth, pid::light, pid::spaceMix),
        makeAxisTemplate ("THE VOICES", pid::form, pid::spread, pid::breath, pid::motion),
        makeAxisTemplate ("THE GLASS", pid::tint, pid::depth, pid::light, pid::bloom),
        makeAxisTemplate ("THE BREATH", pid::attack, pid::release, pid::drift, pid::width),
        makeAxisTemplate ("YOUR SAMPLE", pid::start, pid::scan, pid::smear, pid::density),
        makeAxisTemplate ("THE SPACE", pid::spaceSize, pid::spaceDecay, pid::spaceMix, pid::spacePre),
        makeCornerTemplate ("DUSK TO DAWN", { { { pid::light, false }, { pid::tint, false }, { pid::spaceMix, true }, { pid::breath, false } } }),
        makeCornerTemplate ("CHOIR TO GLASS", { { { pid::form, false }, { pid::depth, false }, { pid::motion, false }, { pid::spread, false } } }),
        makeCornerTemplate ("NEAR AND FAR", { { { pid::spaceMix, false }, { pid::spaceDecay, false }, { pid::light, true }, { pid::width, false } } }),
        makeCornerTemplate ("BREATH AND STONE", { { { pid::breath, false }, { pid::lowCut, false }, { pid::spaceSize, false }, { pid::drift, false } } }),
    };
}

} // namespace oruk::pad
