#pragma once

// The stages after a voice's sources (the glass with its light and low cut, CELOSIA, the voice's
// gain) for several voices side by side in SIMD lanes. Each voice's sources for a chunk go into its
// lane first, voice after voice, with the coefficient changes of its control ticks; then the stages
// run for every lane at once and the voices are summed in voice order, so each sample is the float
// one voice alone would give. Internal to the engine.
#include "engine/Engine.h"

#include <cstdint>

namespace oruk::quarin::voice
{

/** Voices side by side: the widest unit holds sixteen floats. */
constexpr int kGroupLanes = 16;
/** Samples per chunk at most. */
constexpr int kGroupChunk = 256;
/** Per channel: the glass's three bands, the light, the low cut and CELOSIA's two stages. */
constexpr int kShapingStages = 7;
/** Control ticks per lane and chunk at most (one every 32 samples). */
constexpr int kGroupTicks = kGroupChunk / 32 + 2;

/** One stage of one channel for every lane: coefficients and integrator states, lane by lane. */
using StageLanes = dsp::SvfLanes<kGroupLanes>;

struct StageCoefficients
{
    float k, a1, a2, a3;
};

/** What every lane of a chunk shares: the stages that run and their fixed settings. */
struct Shaping
{
    bool glass = false, celosia = false;
    int celosiaType = 0;
    float depth = 0.0f, dry = 1.0f;
    float luzLevel = 0.0f, vozLevel = 0.0f; // for the energy meters
};

/** One chunk of up to kGroupLanes voices. Sample j of lane l sits at j * kGroupLanes + l. */
struct VoiceGroup
{
    StageLanes stage[2][kShapingStages];
    alignas (64) float x[2][kGroupChunk * kGroupLanes]; // the sources' mix in, the voice's output out
    alignas (64) float gain[kGroupChunk * kGroupLanes];
    alignas (64) float luzSum[kGroupChunk * kGroupLanes]; // |left| + |right| of each source
    alignas (64) float vozSum[kGroupChunk * kGroupLanes];
    alignas (64) float energy[2][kGroupLanes];  // the voices' energy meters
    alignas (64) int32_t rendered[kGroupLanes]; // samples each voice played in the chunk
    uint16_t change[kGroupChunk];               // lanes whose coefficients change before the sample
    uint16_t clearAfter[kGroupChunk];           // lanes whose stages are cleared after the sample
    uint16_t faulted = 0;                       // lanes whose stages gave a non-finite sample
    StageCoefficients ticks[kGroupLanes][kGroupTicks][2][kShapingStages];
    int tickCount[kGroupLanes];
    Shaping shaping;
};

/** The shaping filters of a voice in the order of the lanes' stages. */
inline Svf& shapingStage (Engine::Voice& v, int channel, int s) noexcept
{
    if (s < 3)
        return (channel == 0 ? v.glassLeft : v.glassRight)[s];
    if (s == 3)
        return channel == 0 ? v.lightLeft : v.lightRight;
    if (s == 4)
        return channel == 0 ? v.lowCutLeft : v.lowCutRight;
    return (channel == 0 ? v.celosiaLeft : v.celosiaRight)[s - 5];
}

/** Runs the stages over n samples of the first `lanes` lanes (whole vectors beyond may be touched,
    never past kGroupLanes): applies each lane's recorded coefficient changes in turn, clears its
    stages where asked or where they gave a non-finite sample (then that sample is 0 and the lane is
    marked in `faulted`), leaves x * gain in x and moves each energy meter over the samples its
    voice played. */
void shapeGroup (VoiceGroup& g, const Shaping& s, int lanes, int n) noexcept;

/** The lanes shapeGroup runs at once on this processor. */
int shapeWidth() noexcept;

} // namespace oruk::quarin::voice
