#pragma once

namespace oruk::quarin
{

/** The transport of one sub-block. */
struct Transport
{
    bool hosted = false; // a plug-in host drives the transport
    double bpm = 120.0;  // tempo in beats per minute
    int beatsPerBar = 4; // time-signature numerator, at least 1
};

} // namespace oruk::quarin
