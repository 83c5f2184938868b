#pragma once

// EL CLAUSTRO. Interface in place; the modules are being written.
#include <array>

namespace oruk::quarin
{

class Claustro
{
public:
    /** What the chain hears in one chunk. */
    struct Hearing
    {
        float levels[12] {};    // per pitch class, largest envelope level of the sounding voices
        int onsets = 0;         // note-ons since the previous chunk
        float velocity = 0.0f;  // velocity 0..1 of the latest note-on
        int lowest = -1;        // lowest sounding note, -1 for none
        double bpm = 120.0;
        int beatsPerBar = 4;
    };

    float meters[20] {};        // display values, copied by the engine after every sub-block

    void prepare (double sampleRate);
    void reset();
    /** Runs the ten modules in order over n samples, in place. */
    void process (const std::array<float, 118>& values, float* left, float* right, int n, const Hearing&);

private:
    double sampleRate = 48000.0;
};

} // namespace oruk::quarin
