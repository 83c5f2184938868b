#include "model/FactoryPresets.h"

#include <gtest/gtest.h>

#include <thread>

namespace oruk::quarin
{
namespace
{

TEST (FactoryPresets, InitComesFirstWithTheTableDefaults)
{
    const auto& presets = getFactoryPresets();
    ASSERT_FALSE (presets.empty());
    EXPECT_EQ (presets[0].name, "INIT");
    EXPECT_EQ (presets[0].bank, "INIT");
    EXPECT_EQ (presets[0].values, defaultValues());
    EXPECT_EQ (presets[0].values[8], 1.0f);
}

TEST (FactoryPresets, ListIsBuiltOnce)
{
    const std::vector<Preset>* seen[2] {};
    std::thread a ([&] { seen[0] = &getFactoryPresets(); });
    std::thread b ([&] { seen[1] = &getFactoryPresets(); });
    a.join();
    b.join();
    EXPECT_EQ (seen[0], seen[1]);
    EXPECT_EQ (seen[0], &getFactoryPresets());
}

} // namespace
} // namespace oruk::quarin
