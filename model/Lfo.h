#pragma once

#include <juce_core/juce_core.h>

namespace oruk::quarin
{

struct LfoTarget
{
    const char* name;
    int index;
};

constexpr int kNumLfoTargets = 32;

/** The 32 parameters an LFO can move, in the order of the LFO n TARGET choices. */
extern const LfoTarget kLfoTargets[kNumLfoTargets];

/** The value in -1..1 of wave 0..6 at a phase in cycles; seed feeds RANDOM and DRIFT. */
float lfoValue (int wave, double phase, int seed) noexcept;

juce::StringArray getLfoTargetNames();

/** Beats per LFO cycle for an LFO n RATE choice. */
double getLfoRateBeats (int choice, int beatsPerBar) noexcept;

/** Echo time in beats for a PEREGRINO ECHO TIME choice. */
double getEchoTimeBeats (int choice, int beatsPerBar) noexcept;

} // namespace oruk::quarin
