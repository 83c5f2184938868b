// Every factory preset, a 12-note chord and its release at 44.1, 48 and 96 kHz, rendered by the
// current engine and by the engine as it was at the pinned commit (a separate program built from
// that commit's sources): sample by sample the two agree within 1e-6 of the render's peak, so a
// faster voice path may round differently but never plays anything else. The presets are split into
// groups so the cases run side by side.
#include "PresetRender.h"
#include "model/FactoryPresets.h"
#include "model/ParamIndex.h"
#include "model/ParamTable.h"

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

/** Renders each parameter vector through the pinned engine's tool and through today's engine at
    one rate, and requires them to agree sample by sample within kTolerance of the pinned peak. */
void expectMatchesPinned (const std::vector<std::string>& names, const std::vector<presetrender::Values>& values, double rate)
{
    const std::string tool = QUARIN_PINNED_RENDER;
    if (tool.empty())
        GTEST_SKIP() << "No pinned engine to compare with: " << QUARIN_PINNED_MISSING;
    ASSERT_FALSE (values.empty());
    ASSERT_EQ (names.size(), values.size());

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
    ASSERT_EQ (raw.getSize(), values.size() * each * sizeof (float));
    const float* reference = static_cast<const float*> (raw.getData());

    const auto sample = presetrender::makeSample();
    double worst = 0.0;
    for (size_t p = 0; p < values.size(); ++p)
    {
        SCOPED_TRACE (names[p]);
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
    std::printf ("%zu renders at %.0f Hz: largest difference %.3g of the peak\n", values.size(), rate, worst);
}

class PinnedRender : public testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P (PinnedRender, EveryPresetMatchesThePinnedEngine)
{
    const double rate = (double) std::get<0> (GetParam());
    const int group = std::get<1> (GetParam());
    const auto& presets = oruk::quarin::getFactoryPresets();
    std::vector<std::string> names;
    std::vector<presetrender::Values> values;
    for (size_t i = (size_t) group; i < presets.size(); i += kGroups)
    {
        names.push_back (presets[i].name.toStdString());
        values.push_back (presets[i].values);
    }
    expectMatchesPinned (names, values, rate);
}

INSTANTIATE_TEST_SUITE_P (Presets, PinnedRender,
                          testing::Combine (testing::Values (44100, 48000, 96000), testing::Range (0, kGroups)),
                          [] (const testing::TestParamInfo<std::tuple<int, int>>& info) {
                              return "at" + std::to_string (std::get<0> (info.param)) + "_group"
                                     + std::to_string (std::get<1> (info.param));
                          });

// Every CLAUSTRO module on, mixed in loud and driven hard (short echoes at high feedback, a fast
// rise, bright strings, long bells), into each ESPACIO space at its largest, with the LA LUZ models
// taking turns at their largest unison and LA VOZ smearing: the effect chain's and the reverb's
// lanes against the pinned engine, including what their feedback loops make of any rounding.
class PinnedEffects : public testing::TestWithParam<int>
{
};

TEST_P (PinnedEffects, EveryModuleIntoEverySpaceMatchesThePinnedEngine)
{
    namespace pid = oruk::quarin::pid;
    static const char* const kSpaces[6] = { "HALL", "ROOM", "PLATE", "SPRING", "SHIMMER", "CLOUD" };
    std::vector<std::string> names;
    std::vector<presetrender::Values> values;
    for (int space = 0; space < 6; ++space)
    {
        auto v = oruk::quarin::defaultValues();
        v[pid::luzOn] = 1.0f;
        v[pid::model] = (float) (space % 5);
        v[pid::voices] = 8.0f;
        v[pid::vozOn] = 1.0f;
        v[pid::vozMode] = 3.0f;
        v[pid::spaceOn] = 1.0f;
        v[pid::spaceType] = (float) space;
        v[pid::spaceSize] = 1.0f;
        v[pid::spaceDecay] = 30.0f;
        v[pid::spacePre] = 12.0f;
        v[pid::spaceMix] = 0.7f;
        v[pid::vaivenOn] = 0.0f;
        for (int on : { pid::eolicaOn, pid::cortejoOn, pid::ascensionOn, pid::peregrinoOn, pid::mantoOn,
                        pid::susurroOn, pid::campanarioOn, pid::respiroOn, pid::bocaOn, pid::veladoraOn })
            v[(size_t) on] = 1.0f;
        for (int mix : { pid::eolicaMix, pid::cortejoMix, pid::ascensionMix, pid::peregrinoMix, pid::mantoMix,
                         pid::susurroMix, pid::campanarioMix, pid::bocaMix })
            v[(size_t) mix] = 0.8f;
        v[pid::eolicaBright] = 0.9f;
        v[pid::eolicaRing] = 12.0f;
        v[pid::cortejoDepth] = 0.9f;
        v[pid::ascensionRise] = space % 2 == 0 ? 0.9f : -0.7f;
        v[pid::ascensionHeight] = 0.5f;
        v[pid::peregrinoTime] = 0.0f; // 1/8: the echoes go round several times
        v[pid::peregrinoFeedback] = 0.95f;
        v[pid::peregrinoWalk] = 0.9f;
        v[pid::mantoBlur] = 0.3f;
        v[pid::mantoShimmer] = 0.8f;
        v[pid::susurroDome] = 0.9f;
        v[pid::susurroTurn] = -0.8f;
        v[pid::campanarioToll] = 15.0f;
        v[pid::respiroDepth] = 0.9f;
        v[pid::bocaMove] = 0.8f;
        v[pid::veladoraFlame] = 0.9f;
        v[pid::veladoraGlow] = 0.8f;
        names.push_back (std::string ("every module into ") + kSpaces[space]);
        values.push_back (v);
    }
    expectMatchesPinned (names, values, (double) GetParam());
}

INSTANTIATE_TEST_SUITE_P (Chain, PinnedEffects, testing::Values (48000, 96000),
                          [] (const testing::TestParamInfo<int>& info) { return "at" + std::to_string (info.param); });

/** Every module on at its costliest, VAIVÉN off: one LA LUZ model at the largest unison, LA VOZ
    smearing with long grains started densely, the glass, CELOSÍA's LOW 24, ESPACIO and all ten
    CLAUSTRO modules; `octave` moves the chord, so CORO's pulses go from thousands of harmonics
    down to a few. */
presetrender::Values everythingOn (int model, float octave)
{
    namespace pid = oruk::quarin::pid;
    auto v = oruk::quarin::defaultValues();
    v[pid::luzOn] = 1.0f;
    v[pid::model] = (float) model;
    v[pid::voices] = 8.0f;
    v[pid::octave] = octave;
    v[pid::vozOn] = 1.0f;
    v[pid::vozMode] = 3.0f;
    v[pid::grain] = 1000.0f;
    v[pid::density] = 1.0f;
    v[pid::glassOn] = 1.0f;
    v[pid::celosiaOn] = 1.0f;
    v[pid::celosiaType] = 0.0f;
    v[pid::spaceOn] = 1.0f;
    v[pid::vaivenOn] = 0.0f;
    for (int on : { pid::eolicaOn, pid::cortejoOn, pid::ascensionOn, pid::peregrinoOn, pid::mantoOn,
                    pid::susurroOn, pid::campanarioOn, pid::respiroOn, pid::bocaOn, pid::veladoraOn })
        v[(size_t) on] = 1.0f;
    return v;
}

class PinnedWorstCase : public testing::TestWithParam<int>
{
};

TEST_P (PinnedWorstCase, EveryModuleOnMatchesThePinnedEngine)
{
    std::vector<std::string> names;
    std::vector<presetrender::Values> values;
    for (int model = 0; model < 5; ++model)
    {
        names.push_back ("model " + std::to_string (model));
        values.push_back (everythingOn (model, 0.0f));
    }
    for (const float octave : { -2.0f, 2.0f })
    {
        names.push_back ("CORO at octave " + std::to_string ((int) octave));
        values.push_back (everythingOn (0, octave));
    }
    expectMatchesPinned (names, values, (double) GetParam());
}

INSTANTIATE_TEST_SUITE_P (EveryModule, PinnedWorstCase, testing::Values (44100, 48000, 96000),
                          [] (const testing::TestParamInfo<int>& info) { return "at" + std::to_string (info.param); });

// Each LA LUZ model at its largest unison with LA VOZ smearing, with the glass and each CELOSIA
// type, CELOSIA alone and the glass alone: every arrangement of the stages after the sources.
class PinnedStages : public testing::TestWithParam<int>
{
};

TEST_P (PinnedStages, EveryStageArrangementMatchesThePinnedEngine)
{
    namespace pid = oruk::quarin::pid;
    std::vector<std::string> names;
    std::vector<presetrender::Values> values;
    for (int model = 0; model < 5; ++model)
        for (int type = -1; type < 5; ++type)
        {
            auto v = oruk::quarin::defaultValues();
            v[pid::luzOn] = 1.0f;
            v[pid::model] = (float) model;
            v[pid::voices] = 8.0f;
            v[pid::form] = 0.7f;
            v[pid::vozOn] = 1.0f;
            v[pid::vozMode] = 3.0f;
            v[pid::density] = 1.0f;
            v[pid::glassOn] = type != 4 ? 1.0f : 0.0f;
            v[pid::depth] = 0.8f;
            v[pid::celosiaOn] = type >= 0 ? 1.0f : 0.0f;
            v[pid::celosiaType] = (float) std::max (type, 0);
            v[pid::celosiaRes] = 0.7f;
            v[pid::celosiaEnv] = 0.5f;
            names.push_back ("model " + std::to_string (model) + ", CELOSIA "
                             + (type >= 0 ? "type " + std::to_string (type) : std::string ("off"))
                             + (type != 4 ? ", glass" : ""));
            values.push_back (v);
        }
    expectMatchesPinned (names, values, (double) GetParam());
}

INSTANTIATE_TEST_SUITE_P (Voice, PinnedStages, testing::Values (48000, 96000),
                          [] (const testing::TestParamInfo<int>& info) { return "at" + std::to_string (info.param); });

} // namespace
