#pragma once

#include <array>

// Table indices by parameter id, so code can write pid::tint instead of 20.
// The list runs in table order; the enum values are the table indices.
// One row of the table per line, as written (clang-format would put each call on its own).
// clang-format off
#define ORUK_QUARIN_PARAM_IDS(X) \
    X (luzOn) X (model) X (form) X (voices) X (spread) X (breath) X (motion) X (octave) X (vozOn) X (vozMode) \
    X (start) X (length) X (scan) X (grain) X (smear) X (density) X (xfade) X (root) X (vozTune) X (glassOn) \
    X (tint) X (depth) X (light) X (bloom) X (lowCut) X (attack) X (decay) X (sustain) X (release) \
    X (velocity) X (drift) X (width) X (spaceOn) X (spaceType) X (spaceSize) X (spaceDecay) X (spacePre) \
    X (spaceMix) X (luzLevel) X (vozLevel) X (output) X (hold) X (vaivenOn) X (vaivenPos) X (vaivenRoute) \
    X (vaivenTide) X (vaivenTideRate) X (vaivenTideShape) X (vaivenCrossing) X (tempo) X (vaivenPad) \
    X (vaivenPadX) X (vaivenPadY) X (mixLock) X (lfo1On) X (lfo1Wave) X (lfo1Rate) X (lfo1Target) \
    X (lfo1Depth) X (lfo2On) X (lfo2Wave) X (lfo2Rate) X (lfo2Target) X (lfo2Depth) X (lfo3On) X (lfo3Wave) \
    X (lfo3Rate) X (lfo3Target) X (lfo3Depth) X (eolicaOn) X (eolicaRing) X (eolicaBright) X (eolicaMix) \
    X (cortejoOn) X (cortejoDepth) X (cortejoRate) X (cortejoMix) X (ascensionOn) X (ascensionRise) \
    X (ascensionHeight) X (ascensionMix) X (peregrinoOn) X (peregrinoTime) X (peregrinoFeedback) \
    X (peregrinoWalk) X (peregrinoMix) X (mantoOn) X (mantoBlur) X (mantoShimmer) X (mantoMix) X (susurroOn) \
    X (susurroDome) X (susurroTurn) X (susurroMix) X (campanarioOn) X (campanarioToll) X (campanarioBronze) \
    X (campanarioMix) X (respiroOn) X (respiroPace) X (respiroDepth) X (respiroOpen) X (bocaOn) X (bocaVowel) \
    X (bocaMove) X (bocaMix) X (veladoraOn) X (veladoraFlame) X (veladoraDraft) X (veladoraGlow) X (celosiaOn) \
    X (celosiaType) X (celosiaCutoff) X (celosiaRes) X (celosiaEnv) X (celosiaAttack) X (celosiaRelease) \
    X (celosiaKey)
// clang-format on

namespace oruk::quarin::pid
{

enum Index : int
{
#define ORUK_QUARIN_PARAM_ENUM(name) name,
    ORUK_QUARIN_PARAM_IDS (ORUK_QUARIN_PARAM_ENUM)
#undef ORUK_QUARIN_PARAM_ENUM
        count
};

} // namespace oruk::quarin::pid

namespace oruk::quarin
{
/** A parameter vector: plain values in table order. */
using Values = std::array<float, pid::count>;
} // namespace oruk::quarin
