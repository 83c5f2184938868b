#pragma once
// The picture's integer hash and the value noise built on it.

namespace oruk::anima
{
/** A hash of three integers as a float from 0 to 1. Pure and cheap: the same cell always
    gives the same value, so shapes built from it stay put from frame to frame. */
float hash3 (int x, int y, int z) noexcept;

/** Smooth value noise from 0 to 1: the hash at the eight corners of the unit cell around
    (x, y, z), blended with a smoothstep along x, then y, then z. */
float noise3 (float x, float y, float z) noexcept;
} // namespace oruk::anima
