#include "model/FactoryPresets.h"

namespace oruk::quarin
{
namespace
{

void build (std::vector<Preset>& presets)
{
    presets.reserve (160);
    presets.push_back ({ "INIT", "INIT", defaultValues() });
}

} // namespace

const std::vector<Preset>& getFactoryPresets()
{
    static const std::vector<Preset> presets = []
    {
        std::vector<Preset> list;
        build (list);
        return list;
    }();
    return presets;
}

} // namespace oruk::quarin
