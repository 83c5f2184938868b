// Real-time factors of the ESPACIO reverb alone, each space type beside the reverb pinned for
// comparison ("today") in the same run (SpaceReverbCases.h): "Loud" feeds continuous noise; "Tail"
// feeds an impulse and then 30 s of silence, over and over, so the decaying state is measured too;
// "TailWithDenormals" is the tail without flush-to-zero, to show what denormals would cost.
#include "SpaceReverbCases.h"

#include <string>

void reverbbench::runNow (benchmark::State& state, const Spec& spec) { runReverb (state, spec); }

namespace
{
const bool registered = [] {
    static const char* const kTypes[6] = { "Hall", "Room", "Plate", "Spring", "Shimmer", "Cloud" };
    for (int type = 0; type < 6; ++type)
    {
        const std::string suffix = std::string ("/") + kTypes[type];
        for (const reverbbench::Spec spec : { reverbbench::Spec { type, false, true }, reverbbench::Spec { type, true, true } })
        {
            const std::string name = std::string (spec.tail ? "SpaceReverbTail" : "SpaceReverbLoud") + suffix;
#ifdef QUARIN_PINNED_BENCH
            benchmark::RegisterBenchmark ((name + "/today").c_str(), [spec] (benchmark::State& s) { reverbbench::runPinned (s, spec); })
                ->Unit (benchmark::kMicrosecond);
#endif
            benchmark::RegisterBenchmark ((name + "/now").c_str(), [spec] (benchmark::State& s) { reverbbench::runNow (s, spec); })
                ->Unit (benchmark::kMicrosecond);
        }
        const reverbbench::Spec raw { type, true, false };
        benchmark::RegisterBenchmark (("SpaceReverbTailWithDenormals" + suffix + "/now").c_str(),
                                      [raw] (benchmark::State& s) { reverbbench::runNow (s, raw); })
            ->Unit (benchmark::kMicrosecond);
    }
    return true;
}();
} // namespace
