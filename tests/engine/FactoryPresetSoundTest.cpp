// Every factory preset, played as a chord through the engine, sounds at a sane level and
// sounds again once its chord has been let go.
#include "EngineHarness.h"
#include "model/FactoryPresets.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

using namespace enginetest;

// A voice-like recording for the presets that play LA VOZ: a 220 Hz tone with a few
// harmonics, a slow vibrato and a little breath.
std::unique_ptr<oruk::quarin::Sample> makeVoiceSample (double rate)
{
    auto s = std::make_unique<oruk::quarin::Sample>();
    const int length = (int) (3.0 * rate);
    s->audio.setSize (2, length);
    s->rate = rate;
    s->name = "voice";
    juce::Random random (17);
    double phase = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double t = i / rate;
        phase += 220.0 * (1.0 + 0.01 * std::sin (2.0 * juce::MathConstants<double>::pi * 5.0 * t)) / rate;
        double v = 0.0;
        for (int h = 1; h <= 6; ++h)
            v += std::sin (2.0 * juce::MathConstants<double>::pi * h * phase) / h;
        const float x = (float) (0.3 * v) + 0.02f * (random.nextFloat() * 2.0f - 1.0f);
        s->audio.setSample (0, i, x);
        s->audio.setSample (1, i, x);
    }
    s->makeOverview();
    return s;
}

double peakOf (const std::vector<float>& left, const std::vector<float>& right, size_t from, long count)
{
    return std::max (testsignals::peak (left, from, count), testsignals::peak (right, from, count));
}

TEST (FactoryPresetSound, EveryPresetSoundsAtASaneLevelAndAgainAfterItsRelease)
{
    const double rate = 44100.0;
    const auto voice = makeVoiceSample (rate);
    const auto& presets = oruk::quarin::getFactoryPresets();
    const int chord[] = { 60, 64, 67 };
    const double lowest = std::pow (10.0, -40.0 / 20.0), highest = std::pow (10.0, -0.5 / 20.0);

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.name.toStdString());

        // The chord for 2 s, then let go; in one run the chord comes back at 3 s. Both runs are
        // the same up to then, so their difference is what the second chord adds.
        auto render = [&] (bool again, std::vector<float>& right) {
            Harness h (rate, 64);
            h.engine->sample.store (voice.get());
            std::vector<Event> events;
            for (int note : chord)
                events.push_back ({ 0, on (note, 100) });
            for (int note : chord)
                events.push_back ({ h.at (2.0), off (note) });
            if (again)
                for (int note : chord)
                    events.push_back ({ h.at (3.0), on (note, 100) });
            auto left = h.run (preset.values, (int) (4.0 * rate), events, &right);
            h.engine->sample.store (nullptr);
            return left;
        };

        std::vector<float> right, quietRight;
        const auto left = render (true, right);
        const auto quietLeft = render (false, quietRight);
        ASSERT_TRUE (testsignals::allFinite (left));
        ASSERT_TRUE (testsignals::allFinite (right));

        const double first = peakOf (left, right, 0, (long) (2.0 * rate));
        EXPECT_GE (first, lowest) << "peak " << juce::Decibels::gainToDecibels (first) << " dBFS";
        EXPECT_LE (first, highest) << "peak " << juce::Decibels::gainToDecibels (first) << " dBFS";

        std::vector<float> addedLeft (left.size()), addedRight (right.size());
        for (size_t i = 0; i < left.size(); ++i)
        {
            addedLeft[i] = left[i] - quietLeft[i];
            addedRight[i] = right[i] - quietRight[i];
        }
        // The two runs match until the sub-block in which the chord comes back.
        EXPECT_EQ (peakOf (addedLeft, addedRight, 0, (long) (2.9 * rate)), 0.0);
        const double again = peakOf (addedLeft, addedRight, (size_t) (3.0 * rate), -1);
        // QUARIN_PRESET_LEVELS=1 lists every preset's levels, for balancing the banks.
        if (std::getenv ("QUARIN_PRESET_LEVELS") != nullptr)
        {
            double binHz = 1.0, weighted = 0.0, total = 0.0;
            const auto bins = testsignals::spectrum (left, rate, binHz, (size_t) (0.5 * rate), (long) (1.0 * rate));
            for (size_t k = 0; k < bins.size() / 2; ++k)
            {
                weighted += bins[k] * bins[k] * (double) k * binHz;
                total += bins[k] * bins[k];
            }
            auto db = [&] (double a, double b) { return juce::Decibels::gainToDecibels (testsignals::rms (quietLeft, (size_t) (a * rate), (long) ((b - a) * rate)), -120.0); };
            std::printf ("LEVEL %s|%.1f|%.1f|%.1f|%.1f|%.1f|%.0f\n", preset.name.toRawUTF8(),
                         juce::Decibels::gainToDecibels (first), juce::Decibels::gainToDecibels (again),
                         db (0.1, 0.4), db (1.5, 2.0), db (2.5, 2.9), total > 0.0 ? weighted / total : 0.0);
        }
        EXPECT_GE (again, lowest) << "second chord " << juce::Decibels::gainToDecibels (again) << " dBFS";
    }
}

} // namespace
