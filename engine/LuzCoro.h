#pragma once

// LA LUZ model CORO in two passes over a stretch of samples. The pulse periods are jittered by draws
// from the voice's shared generator, which LA VOZ's grains draw from in the same samples, so the
// phases, wraps and draws are stepped sample by sample in the caller's loop (coroStep); the pulses,
// breath and filters of the whole stretch follow at once (coro), the slots in SIMD lanes.
#include "engine/VoiceParts.h"

#include <cstdint>

namespace oruk::quarin::voice
{

/** What each CORO slot needs at each sample of a stretch to shape its pulse, row by slot. */
struct CoroRows
{
    alignas (64) float phase[8][kSegment];     // after this sample's step and wrap
    alignas (64) float harmonics[8][kSegment]; // 2 G + 1, G from the increment before a new period
    alignas (64) float gain[8][kSegment];      // the period's gain
    alignas (64) uint32_t noise[8][kSegment];  // the breath noise generator's state after its step
};

/** CORO's filters at a control tick, for pitch f and FORM F. */
void coroControl (Engine::Voice& v, const Values& values, float f, float F, double sr) noexcept;

/** Steps every slot's phase for sample j of the stretch, drawing a new period from rng at each
    wrap, and records what the pulse at that sample needs. */
void coroStep (Engine::Voice& v, const Call& c, Tick& t, uint32_t& rng, CoroRows& rows, int j) noexcept;

/** Renders the m samples recorded in rows into outL and outR. */
void coro (Engine::Voice& v, const Call& c, const Tick& t, const CoroRows& rows, int m, float* outL, float* outR) noexcept;

} // namespace oruk::quarin::voice
