#pragma once
// What the engine shows of itself, taken as one snapshot per display tick by the editor
// and copied by the window picture.

namespace oruk::quarin
{
struct Meters
{
    float levels[12] {};    // pitch-class levels, C = 0
    int voices = 0;         // active voices
    float energy[2] {};     // LA LUZ and LA VOZ voice energy
    float peak = 0.0f;      // output peak
    float input = 0.0f;     // input level
    float playhead = -1.0f; // LA VOZ play position 0..1, -1 when none
    bool holdLatched = false;
    bool hasSample = false; // a sample with frames is loaded
    int recState = 0;       // take recorder: 0 idle, 1 waiting, 2 recording, 3 done
    float recSeconds = 0.0f;
    /** CLAUSTRO meters in the engine's order; BOCA's vowel (18) starts in the middle. */
    float claustro[20] { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0 };
};
} // namespace oruk::quarin
