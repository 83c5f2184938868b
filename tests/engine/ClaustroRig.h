#pragma once

// Drives the CLAUSTRO chain offline: default parameter values with every module off, chunks of
// a chosen size, a Hearing whose note-ons reach only the first chunk of a render.
#include "engine/Claustro.h"
#include "model/ParamTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace oruk::quarin
{
// Read access to the chain's inner state for the tests.
struct ClaustroProbe
{
    static std::uint32_t rng (const Claustro& c) { return c.shared.random.state; }
    static float mixRate (const Claustro& c) { return c.shared.mixRate; }
    static const std::vector<float>& veilOutput (const Claustro& c, int ch) { return c.manto.veil[ch].output; }
    static std::vector<float>& veilInput (Claustro& c, int ch) { return c.manto.veil[ch].input; }
    static int& veilOutIndex (Claustro& c, int ch) { return c.manto.veil[ch].outIndex; }
    static int& veilInIndex (Claustro& c, int ch) { return c.manto.veil[ch].inIndex; }
    static const std::vector<float>& veilMagnitude (const Claustro& c, int ch) { return c.manto.veil[ch].magnitude; }
    static const std::vector<float>& veilWindow (const Claustro& c) { return c.manto.window; }
    static double echoDelay (const Claustro& c) { return c.peregrino.delay; }
    static bool echoRingsClean (const Claustro& c)
    {
        for (const auto* ring : { &c.peregrino.left, &c.peregrino.right })
            for (float x : ring->data)
                if (x != 0.0f)
                    return false;
        return true;
    }
    static int echoSize (const Claustro& c) { return (int) c.peregrino.left.data.size(); }
};
} // namespace oruk::quarin

namespace claustrotest
{
using oruk::quarin::Claustro;
namespace pid = oruk::quarin::pid;

struct Module
{
    const char* name;
    int on;
    int mix; // -1: no MIX, the module fades by its amount
};

inline const std::vector<Module>& modules()
{
    static const std::vector<Module> list {
        { "BOCA", pid::bocaOn, pid::bocaMix },
        { "EOLICA", pid::eolicaOn, pid::eolicaMix },
        { "CAMPANARIO", pid::campanarioOn, pid::campanarioMix },
        { "CORTEJO", pid::cortejoOn, pid::cortejoMix },
        { "MANTO", pid::mantoOn, pid::mantoMix },
        { "ASCENSION", pid::ascensionOn, pid::ascensionMix },
        { "PEREGRINO", pid::peregrinoOn, pid::peregrinoMix },
        { "SUSURRO", pid::susurroOn, pid::susurroMix },
        { "RESPIRO", pid::respiroOn, -1 },
        { "VELADORA", pid::veladoraOn, -1 },
    };
    return list;
}

/** Deterministic noise in -amplitude..amplitude. */
inline std::vector<float> noise (size_t count, float amplitude = 0.5f, std::uint32_t seed = 99)
{
    std::vector<float> x (count);
    for (auto& s : x)
    {
        seed = seed * 1664525u + 1013904223u;
        s = amplitude * ((float) (seed >> 8) / 8388608.0f - 1.0f);
    }
    return x;
}

struct Rig
{
    double rate;
    Claustro chain;
    oruk::quarin::Values values = oruk::quarin::defaultValues();
    Claustro::Hearing hearing;
    int chunk = 64;

    explicit Rig (double r = 48000.0) : rate (r)
    {
        for (const auto& m : modules())
            values[(size_t) m.on] = 0.0f;
        chain.prepare (rate);
    }

    void set (int index, float value) { values[(size_t) index] = value; }

    /** Processes left and right in place, in chunks; note-ons reach the first chunk only. */
    void run (std::vector<float>& left, std::vector<float>& right)
    {
        for (size_t pos = 0; pos < left.size();)
        {
            const int n = (int) std::min<size_t> ((size_t) chunk, left.size() - pos);
            chain.process (values, left.data() + pos, right.data() + pos, n, hearing);
            hearing.onsets = 0;
            pos += (size_t) n;
        }
    }

    /** Renders count samples of silence. */
    void silence (size_t count)
    {
        quietLeft.assign (count, 0.0f);
        quietRight.assign (count, 0.0f);
        run (quietLeft, quietRight);
    }
    std::vector<float> quietLeft, quietRight;

    /** Runs a copy of the input through the chain and returns the result. */
    std::vector<float> through (const std::vector<float>& in, std::vector<float>* rightOut = nullptr,
                                const std::vector<float>* rightIn = nullptr)
    {
        std::vector<float> l = in, r = rightIn != nullptr ? *rightIn : in;
        run (l, r);
        if (rightOut != nullptr)
            *rightOut = r;
        return l;
    }
};

/** Magnitude of the component at hz (Goertzel over the whole stretch, Hann window). */
inline double toneLevel (const std::vector<float>& x, double rate, double hz, size_t from = 0, size_t count = 0)
{
    if (count == 0)
        count = x.size() - from;
    const double pi = 3.14159265358979323846;
    const double w = 2.0 * pi * hz / rate;
    double re = 0.0, im = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double win = 0.5 - 0.5 * std::cos (2.0 * pi * (double) i / (double) count);
        const double s = x[from + i] * win;
        re += s * std::cos (w * (double) i);
        im -= s * std::sin (w * (double) i);
    }
    return std::sqrt (re * re + im * im) / (double) count;
}
} // namespace claustrotest
