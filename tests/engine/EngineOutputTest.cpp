// The chunk mixer's output side: the ESPACIO gate and its tail, mono output.
#include "EngineHarness.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace enginetest;
using namespace testsignals;

namespace
{
constexpr double kRate = 48000.0;

Values shortNote()
{
    auto v = defaults();
    v[pid::glassOn] = 0.0f;
    v[pid::attack] = 0.005f;
    v[pid::release] = 0.05f;   // release
    v[pid::spaceOn] = 1.0f;    // ESPACIO on
    v[pid::spaceDecay] = 8.0f; // long decay
    v[pid::spacePre] = 0.0f;
    v[pid::spaceMix] = 0.4f;
    return v;
}
} // namespace

TEST (EngineOutput, SwitchingTheSpaceOffFadesItsTailThenResetsItOnce)
{
    Harness h (kRate);
    auto values = shortNote();
    h.run (values, (int) (0.3 * kRate), { { 0, on (60, 120) }, { (int) (0.2 * kRate), off (60) } });
    const auto tail = h.run (values, (int) (0.5 * kRate));
    ASSERT_EQ (h.engine->activeVoices.load(), 0);
    ASSERT_GT (rms (tail, (size_t) (0.4 * kRate)), 1e-4); // the reverb rings on after the voice
    EXPECT_EQ (h.engine->lastSpaceType, 5);

    values[pid::spaceOn] = 0.0f;
    const auto fading = h.run (values, (int) (0.5 * kRate));
    // 30 ms smoothing of the mix: still audible at first, gone well before half a second.
    EXPECT_GT (rms (fading, 0, (long) (0.01 * kRate)), 0.3 * rms (tail, (size_t) (0.49 * kRate)));
    EXPECT_LT (peak (fading, (size_t) (0.4 * kRate)), 1e-4);
    EXPECT_LE (h.engine->mixNow, 1e-4f);
    EXPECT_EQ (h.engine->lastSpaceType, -2);

    // The reset cleared the tank: switched on again, it is silent until something plays.
    values[pid::spaceOn] = 1.0f;
    const auto again = h.run (values, (int) (0.2 * kRate));
    EXPECT_LT (peak (again), 1e-4);
}

TEST (EngineOutput, MonoOutputCarriesTheLeftChannel)
{
    Harness stereo (kRate), mono (kRate);
    auto values = shortNote();
    values[pid::spaceOn] = 0.0f;
    const std::vector<Event> notes = { { 0, on (57) }, { 300, on (64) } };
    const auto left = stereo.run (values, 9600, notes);
    const auto single = mono.run (values, 9600, notes, nullptr, nullptr, 1);
    EXPECT_EQ (left, single);
}
