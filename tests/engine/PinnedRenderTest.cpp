// Every factory preset, a 12-note chord and its release at 44.1, 48 and 96 kHz, rendered by the
// current engine and by the engine as it was at the pinned commit (a separate program built from
// that commit's sources): sample by sample the two agree within 1e-6 of the render's peak, so a
// faster voice path may round differently but never plays anything else. The presets are split into
// groups so the cases run side by side.
#include "PresetRender.h"
#include "model/FactoryPresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#ifndef QUARIN_PINNED_RENDER
#define QUARIN_PINNED_RENDER ""
#endif
#ifndef QUARIN_PINNED_MISSING
#define QUARIN_PINNED_MISSING "the test was built without the pinned engine's render tool"
#endif

namespace
{
constexpr int kGroups = 6;
constexpr double kTolerance = 1e-6; // of the peak of the pinned render

bool writeValues (const juce::File& file, const std::vector<presetrender::Values>& list)
{
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    out.setPosition (0);
    out.truncate();
    for (const auto& v : list)
        out.write (v.data(), v.size() * sizeof (float));
    out.flush();
    return out.getStatus().wasOk();
}

class PinnedRender : public testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P (PinnedRender, EveryPresetMatchesThePinnedEngine)
{
    const std::string tool = QUARIN_PINNED_RENDER;
    if (tool.empty())
        GTEST_SKIP() << "No pinned engine to compare with: " << QUARIN_PINNED_MISSING;

    const double rate = (double) std::get<0> (GetParam());
    const int group = std::get<1> (GetParam());
    const auto& presets = oruk::quarin::getFactoryPresets();
    std::vector<size_t> chosen;
    std::vector<presetrender::Values> values;
    for (size_t i = (size_t) group; i < presets.size(); i += kGroups)
    {
        chosen.push_back (i);
        values.push_back (presets[i].values);
    }
    ASSERT_FALSE (chosen.empty());

    const juce::TemporaryFile valuesFile (".values"), rendersFile (".raw");
    ASSERT_TRUE (writeValues (valuesFile.getFile(), values));
    juce::ChildProcess pinned;
    ASSERT_TRUE (pinned.start (juce::StringArray { juce::String (tool), valuesFile.getFile().getFullPathName(),
                                                   juce::String (rate, 1), rendersFile.getFile().getFullPathName() }))
        << "cannot start " << tool;
    const auto said = pinned.readAllProcessOutput();
    ASSERT_TRUE (pinned.waitForProcessToFinish (600000));
    ASSERT_EQ (pinned.getExitCode(), 0u) << said;

    juce::MemoryBlock raw;
    ASSERT_TRUE (rendersFile.getFile().loadFileAsData (raw));
    const size_t each = (size_t) presetrender::totalFrames (rate) * 2;
    ASSERT_EQ (raw.getSize(), chosen.size() * each * sizeof (float));
    const float* reference = static_cast<const float*> (raw.getData());

    const auto sample = presetrender::makeSample();
    double worst = 0.0;
    for (size_t p = 0; p < chosen.size(); ++p)
    {
        const auto& name = presets[chosen[p]].name;
        SCOPED_TRACE (name.toStdString());
        const float* want = reference + p * each;
        const auto got = presetrender::render (values[p], rate, sample.get());
        ASSERT_EQ (got.size(), each);
        double peak = 0.0;
        for (size_t i = 0; i < each; ++i)
            peak = std::max (peak, (double) std::abs (want[i]));
        ASSERT_TRUE (std::isfinite (peak));
        EXPECT_GT (peak, 1e-4) << "the performance must sound";
        const double allowed = kTolerance * peak;
        for (size_t i = 0; i < each; ++i)
        {
            const double diff = std::abs ((double) got[i] - (double) want[i]);
            if (! (diff <= allowed))
            {
                const size_t frame = i % (each / 2);
                FAIL() << (i < each / 2 ? "left" : "right") << " channel parts at sample " << frame << " ("
                       << (double) frame / rate << " s): " << got[i] << " against " << want[i] << ", peak " << peak;
            }
            worst = std::max (worst, diff / peak);
        }
    }
    std::printf ("%zu presets at %.0f Hz: largest difference %.3g of the peak\n", chosen.size(), rate, worst);
}

INSTANTIATE_TEST_SUITE_P (Presets, PinnedRender,
                          testing::Combine (testing::Values (44100, 48000, 96000), testing::Range (0, kGroups)),
                          [] (const testing::TestParamInfo<std::tuple<int, int>>& info)
                          {
                              return "at" + std::to_string (std::get<0> (info.param)) + "_group"
                                     + std::to_string (std::get<1> (info.param));
                          });

} // namespace
