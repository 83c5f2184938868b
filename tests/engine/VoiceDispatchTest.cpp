// The voice path's SIMD lanes give the same samples on every instruction set the processor offers:
// each model at its largest unison with every voice stage on, and the costliest factory presets,
// rendered once per available Highway target (forced one after another) and compared bit for bit.
#include "PresetRender.h"
#include "model/FactoryPresets.h"
#include "model/ParamIndex.h"
#include "model/ParamTable.h"

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
namespace pid = oruk::quarin::pid;

std::vector<std::pair<std::string, presetrender::Values>> cases()
{
    std::vector<std::pair<std::string, presetrender::Values>> list;
    for (int model = 0; model < 5; ++model)
    {
        auto v = oruk::quarin::defaultValues();
        v[pid::model] = (float) model;
        v[pid::voices] = 8.0f;
        v[pid::form] = 0.9f;
        v[pid::vozOn] = 1.0f;
        v[pid::vozMode] = 3.0f;
        v[pid::density] = 1.0f;
        v[pid::glassOn] = 1.0f;
        v[pid::celosiaOn] = 1.0f;
        list.emplace_back ("model " + std::to_string (model), v);
        if (model == 0)
            for (const float octave : { -2.0f, 2.0f })
            {
                // CORO's pulses with thousands of harmonics, and with a few and a wrap every
                // handful of samples.
                auto moved = v;
                moved[pid::octave] = octave;
                list.emplace_back ("model 0 at octave " + std::to_string ((int) octave), moved);
            }
    }
    for (const auto& p : oruk::quarin::getFactoryPresets())
        if (p.name == "Endurance" || p.name == "Cuerdas Setenta")
            list.emplace_back (p.name.toStdString(), p.values);
    return list;
}

TEST (VoiceDispatch, EveryTargetRendersTheSameSamples)
{
    const auto targets = hwy::SupportedAndGeneratedTargets();
    ASSERT_FALSE (targets.empty());
    const auto sample = presetrender::makeSample();
    const auto list = cases();
    std::vector<std::vector<float>> first;
    for (const int64_t target : targets)
    {
        SCOPED_TRACE (hwy::TargetName (target));
        hwy::SetSupportedTargetsForTest (target);
        for (size_t c = 0; c < list.size(); ++c)
        {
            SCOPED_TRACE (list[c].first);
            auto out = presetrender::render (list[c].second, 48000.0, sample.get());
            if (first.size() <= c)
            {
                first.push_back (std::move (out));
                continue;
            }
            ASSERT_EQ (out.size(), first[c].size());
            EXPECT_EQ (std::memcmp (out.data(), first[c].data(), out.size() * sizeof (float)), 0)
                << "differs from " << hwy::TargetName (targets.front());
        }
    }
    hwy::SetSupportedTargetsForTest (0);
    std::printf ("%zu targets compared\n", targets.size());
}

} // namespace
