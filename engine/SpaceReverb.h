#pragma once

// EL ESPACIO. Interface in place; the network itself is being written.
namespace oruk
{

class SpaceReverb
{
public:
    struct Params
    {
        int type = 0;          // 0 HALL, 1 ROOM, 2 PLATE, 3 SPRING, 4 SHIMMER, 5 CLOUD
        float size = 0.5f;     // 0..1
        float decay = 5.0f;    // seconds
        float preDelay = 0.0f; // milliseconds
    };

    void prepare (double sampleRate);
    void reset();
    /** Adds n wet samples into outL/outR; a null input reads as silence. */
    void process (const float* inL, const float* inR, float* outL, float* outR, int n, const Params&);

private:
    double sampleRate = 44100.0;
};

} // namespace oruk
