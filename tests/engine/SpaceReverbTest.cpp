// Impulse and decay behaviour of the ESPACIO reverb, rendered offline at 48 kHz.
#include "engine/SpaceReverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
using oruk::SpaceReverb;

constexpr double kRate = 48000.0;
constexpr int kBlock = 64;
constexpr double kPi = 3.14159265358979323846;

const char* kTypeNames[6] = { "HALL", "ROOM", "PLATE", "SPRING", "SHIMMER", "CLOUD" };

struct Stereo
{
    std::vector<float> left, right;
};

std::vector<float> noise (int n, float amplitude, std::uint32_t seed = 0x9e3779b9u)
{
    std::vector<float> v ((std::size_t) n);
    std::uint32_t x = seed;
    for (auto& s : v)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s = amplitude * ((float) (x >> 8) * (1.0f / 16777216.0f) * 2.0f - 1.0f);
    }
    return v;
}

std::vector<float> impulse (int n, float height = 1.0f)
{
    std::vector<float> v ((std::size_t) n, 0.0f);
    if (n > 0)
        v[0] = height;
    return v;
}

// Feeds `left` and `right` (empty = null pointer) in blocks; outputs start at 0.
Stereo run (SpaceReverb& reverb, const SpaceReverb::Params& params, const std::vector<float>& left,
            const std::vector<float>& right, int length)
{
    Stereo out { std::vector<float> ((std::size_t) length, 0.0f), std::vector<float> ((std::size_t) length, 0.0f) };
    for (int pos = 0; pos < length; pos += kBlock)
    {
        const int n = std::min (kBlock, length - pos);
        reverb.process (left.empty() ? nullptr : left.data() + pos, right.empty() ? nullptr : right.data() + pos,
                        out.left.data() + pos, out.right.data() + pos, n, params);
    }
    return out;
}

Stereo runMono (SpaceReverb& reverb, const SpaceReverb::Params& params, const std::vector<float>& in)
{
    return run (reverb, params, in, in, (int) in.size());
}

constexpr int kSettle = (int) (3.0 * kRate);

// Lets the smoothed size glide to `size` on another type, then switches to `type` without
// running a sample: the switch clears the state and the modulation phase but keeps the size.
void settle (SpaceReverb& reverb, int type, float size)
{
    SpaceReverb::Params other { (type + 1) % 6, size, 2.0f, 0.0f };
    run (reverb, other, {}, {}, kSettle);
    float scratch = 0.0f;
    reverb.process (nullptr, nullptr, &scratch, &scratch, 0, { type, size, 2.0f, 0.0f });
}

// Where the 2 Hz single-precision size glide from 0.5 stands after settle(): it stalls a
// little short of 1, where a step no longer changes the float.
float settledSize (float size)
{
    const float a = 1.0f - (float) std::exp (-4.0 * kPi / kRate);
    float s = 0.5f;
    for (int i = 0; i < kSettle; ++i)
        s += (size - s) * a;
    return s;
}

int firstNonZero (const std::vector<float>& v)
{
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i] != 0.0f)
            return (int) i;
    return -1;
}

bool allZero (const Stereo& s)
{
    return firstNonZero (s.left) < 0 && firstNonZero (s.right) < 0;
}

float peak (const Stereo& s)
{
    float p = 0.0f;
    for (std::size_t i = 0; i < s.left.size(); ++i)
        p = std::max ({ p, std::abs (s.left[i]), std::abs (s.right[i]) });
    return p;
}

bool allFinite (const Stereo& s)
{
    for (std::size_t i = 0; i < s.left.size(); ++i)
        if (! std::isfinite (s.left[i]) || ! std::isfinite (s.right[i]))
            return false;
    return true;
}

double energy (const Stereo& s, std::size_t from, std::size_t to)
{
    double e = 0.0;
    for (std::size_t i = from; i < to && i < s.left.size(); ++i)
        e += (double) s.left[i] * s.left[i] + (double) s.right[i] * s.right[i];
    return e;
}

// Reverberation time from the Schroeder integral of the tail from `start` on:
// a least-squares line through the -5..-25 dB part, extrapolated to 60 dB.
double rt60 (const Stereo& s, std::size_t start, double rate = kRate)
{
    const std::size_t n = s.left.size() - start;
    std::vector<double> level (n);
    double acc = 0.0;
    for (std::size_t i = s.left.size(); i-- > start;)
    {
        acc += (double) s.left[i] * s.left[i] + (double) s.right[i] * s.right[i];
        level[i - start] = acc;
    }
    const double total = level[0];
    if (! (total > 0.0))
        return 0.0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int count = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double db = 10.0 * std::log10 (level[i] / total);
        if (db > -5.0)
            continue;
        if (db < -25.0)
            break;
        const double t = (double) i / rate;
        sx += t, sy += db, sxx += t * t, sxy += t * db;
        ++count;
    }
    if (count < 100)
        return 0.0;
    const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
    return -60.0 / slope;
}

double measureRt60 (int type, float size, float decay, double rate = kRate)
{
    SpaceReverb reverb;
    reverb.prepare (rate);
    settle (reverb, type, size);
    const int burst = (int) (1.0 * rate);
    const int tail = (int) (1.3 * decay * rate) + (int) rate;
    auto in = noise (burst, 0.5f);
    in.resize ((std::size_t) (burst + tail), 0.0f);
    const auto out = runMono (reverb, { type, size, decay, 0.0f }, in);
    return rt60 (out, (std::size_t) burst, rate);
}

// Energy of the left channel within ±60 Hz of a frequency, summed over 0.5 Hz Goertzel bins.
double bandEnergy (const std::vector<float>& v, std::size_t from, std::size_t to, double centre)
{
    double total = 0.0;
    for (double hz = centre - 60.0; hz <= centre + 60.0; hz += 0.5)
    {
        const double w = 2.0 * kPi * hz / kRate;
        const double coeff = 2.0 * std::cos (w);
        double s1 = 0.0, s2 = 0.0;
        for (std::size_t i = from; i < to; ++i)
        {
            const double s0 = v[i] + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        total += s1 * s1 + s2 * s2 - coeff * s1 * s2;
    }
    return total;
}

struct NetworkShape
{
    double base, sizeScale, modDepth, modRate;
};

const NetworkShape kShapes[6] = {
    { 0.4, 1.8, 6.0, 0.31 },
    { 0.22, 0.55, 2.0, 0.31 },
    { 0.35, 0.75, 3.0, 0.31 },
    { 0.0, 0.0, 0.0, 0.0 },
    { 0.6, 1.55, 8.0, 0.31 },
    { 0.8, 1.4, 28.0, 0.17 },
};

// First sample at which delay line j's tap can see an impulse written into it at `entry`,
// following that line's own length and modulation.
// `sizeAt` gives the smoothed size at each sample when it is still gliding.
int expectedArrival (int type, float size, int j, int entry, const std::vector<float>* sizeAt = nullptr)
{
    const double lineMsTable[8] = { 29.7, 37.1, 41.1, 43.7, 53.3, 59.1, 67.9, 73.1 };
    const auto& s = kShapes[type];
    for (int t = entry; t < entry + 20000; ++t)
    {
        const double now = sizeAt != nullptr ? (*sizeAt)[(std::size_t) t] : size;
        const double scale = std::min (s.base + s.sizeScale * now, 2.2);
        const double phase = t * s.modRate / kRate;
        const double s1 = std::sin (2.0 * kPi * phase);
        const double s2 = std::sin (2.0 * kPi * 1.53 * phase + 1.1);
        double D = lineMsTable[j] * scale * kRate / 1000.0;
        if (type == SpaceReverb::cloud)
            D += (0.6 + 0.08 * j) * ((j & 1) ? s1 : s2) * s.modDepth;
        else if (j == 0)
            D += s1 * s.modDepth;
        else if (j == 5)
            D += s2 * s.modDepth;
        if ((double) (t - entry) > D - 1.0)
            return t;
    }
    return -1;
}

const int kNetworkTypes[5] = { SpaceReverb::hall, SpaceReverb::room, SpaceReverb::plate, SpaceReverb::shimmer,
                               SpaceReverb::cloud };

// SHIMMER plays its own output back an octave up: the shifter's two taps, 45 ms grains,
// first reach the output written after `leftArrival` here. Its read position lands on whole
// samples, so `slack` decides which side of the border the accumulated phase falls.
int shimmerArrival (int leftArrival, double slack)
{
    const double grain = 0.045 * kRate;
    for (int t = leftArrival + 1; t < leftArrival + 20000; ++t)
        for (int tap = 0; tap < 2; ++tap)
        {
            double u = (double) t / grain + 0.5 * tap;
            u -= std::floor (u);
            if (u > 0.0 && (double) t - ((1.0 - u) * grain + 2.0) > (double) leftArrival + slack)
                return t;
        }
    return -1;
}

struct Arrival
{
    int left, rightEarliest, rightLatest;
};

// First non-zero sample of each channel: left hears the even lines (line 0 shortest), right
// the odd ones (line 1 shortest), and in SHIMMER also the shifter.
Arrival expectedFirst (int type, float size, int entry)
{
    const int left = expectedArrival (type, size, 0, entry);
    const int right = expectedArrival (type, size, 1, entry);
    if (type != SpaceReverb::shimmer)
        return { left, right, right };
    return { left, std::min (right, shimmerArrival (left, -1e-6)), std::min (right, shimmerArrival (left, 1e-6)) };
}

void expectFirst (const Stereo& out, const Arrival& want)
{
    EXPECT_EQ (firstNonZero (out.left), want.left);
    EXPECT_GE (firstNonZero (out.right), want.rightEarliest);
    EXPECT_LE (firstNonZero (out.right), want.rightLatest);
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Where the first sound comes out

TEST (SpaceReverbImpulse, FirstSampleOfEachChannelIsWhereItsShortestLinePutsIt)
{
    for (int type : kNetworkTypes)
        for (float size : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (std::string (kTypeNames[type]) + " size " + std::to_string (size));
            SpaceReverb reverb;
            reverb.prepare (kRate);
            settle (reverb, type, size);
            const auto out = runMono (reverb, { type, size, 5.0f, 0.0f }, impulse (8000));
            expectFirst (out, expectedFirst (type, settledSize (size), 0));
        }
}

TEST (SpaceReverbImpulse, DiffusersSpreadTheImpulseAtTheirLengthsAndGains)
{
    // Four series allpasses of 229, 172, 611 and 447 samples at 48 kHz: the injection is
    // G^4 at once, then -G^3(1 - G^2) after each single allpass delay. Line 0 carries every
    // arrival to the left output, where its sum (interpolation and damping keep the area)
    // is compared with the first one's; the onsets show where the lengths put them.
    const double diffusion[6] = { 0.65, 0.6, 0.78, 0.0, 0.7, 0.8 };
    for (int type : kNetworkTypes)
    {
        SCOPED_TRACE (kTypeNames[type]);
        SpaceReverb reverb;
        reverb.prepare (kRate);
        settle (reverb, type, 1.0f);
        const float size = settledSize (1.0f);
        const auto out = runMono (reverb, { type, 1.0f, 5.0f, 0.0f }, impulse (8000));

        const double G = diffusion[type];
        struct Window
        {
            int from, to;
            double ratio;
        };
        const double delayed = -(1.0 - G * G) / G;
        const Window windows[] = {
            { 0, 150, 1.0 },
            { 172, 228, delayed },
            { 229, 343, delayed },
            { 447, 457, delayed },
            { 611, 618, delayed },
        };
        const int nextLine = expectedArrival (type, size, 2, 0);
        auto area = [&] (const Window& w) {
            const int from = expectedArrival (type, size, 0, w.from);
            const int to = expectedArrival (type, size, 0, w.to);
            double sum = 0.0;
            for (int t = from; t < to; ++t)
                sum += out.left[(std::size_t) t];
            // The onset stands far above what the previous arrival's damping left.
            EXPECT_GT (std::abs (out.left[(std::size_t) from]), 1e3f * std::abs (out.left[(std::size_t) from - 1]))
                << "onset " << w.from;
            return sum;
        };
        const double first = area (windows[0]);
        int checked = 0;
        for (const auto& w : windows)
            if (expectedArrival (type, size, 0, w.to) < nextLine)
            {
                EXPECT_NEAR (area (w) / first, w.ratio, 0.02 * std::abs (w.ratio)) << "after " << w.from;
                ++checked;
            }
        EXPECT_GE (checked, 3);
    }
}

TEST (SpaceReverbImpulse, EveryLineBringsTheImpulseWhereItsLengthPutsIt)
{
    // The diffusers turn the impulse into arrivals at sums of their lengths (229, 172, 611
    // and 447 samples); each line delays all of them, and the lines come back through the
    // mixing after two trips. For every line a size is chosen where its first arrival has no
    // other arrival in the ten samples before it on its channel, and the onset (with the
    // line's injection sign) is looked for exactly there. SHIMMER is left out: its shifter sounds on both channels all the time.
    const double lineMsTable[8] = { 29.7, 37.1, 41.1, 43.7, 53.3, 59.1, 67.9, 73.1 };
    std::vector<int> spread;
    for (int a = 0; a * 229 < 5000; ++a)
        for (int b = 0; a * 229 + b * 172 < 5000; ++b)
            for (int c = 0; a * 229 + b * 172 + c * 611 < 5000; ++c)
                for (int d = 0; a * 229 + b * 172 + c * 611 + d * 447 < 5000; ++d)
                    spread.push_back (a * 229 + b * 172 + c * 611 + d * 447);

    int checks[8] = {};
    for (int type : { SpaceReverb::hall, SpaceReverb::room, SpaceReverb::plate, SpaceReverb::cloud })
        for (int j = 2; j < 8; ++j)
        {
            SCOPED_TRACE (std::string (kTypeNames[type]) + " line " + std::to_string (j));
            const auto& shape = kShapes[type];
            const double slack = shape.modDepth * 1.2 + 2.0;
            bool found = false;
            for (int step = 0; step <= 40 && ! found; ++step)
            {
                const float size = settledSize ((float) step / 40.0f);
                const double scale = std::min (shape.base + shape.sizeScale * size, 2.2);
                double D[8];
                for (int k = 0; k < 8; ++k)
                    D[k] = lineMsTable[k] * scale * kRate / 1000.0;
                const double onset = D[j];
                bool isolated = true;
                for (int e : spread)
                    for (int k = j & 1; k < 8 && isolated; k += 2)
                    {
                        const double once = e + D[k];
                        if (! (k == j && e == 0) && once > onset - 10.0 - slack && once < onset + slack)
                            isolated = false;
                        for (int m = 0; m < 8 && isolated; ++m)
                        {
                            const double twice = once + D[m];
                            if (twice > onset - 10.0 - slack && twice < onset + slack)
                                isolated = false;
                        }
                    }
                if (! isolated)
                    continue;
                found = true;

                SpaceReverb reverb;
                reverb.prepare (kRate);
                settle (reverb, type, (float) step / 40.0f);
                const auto out = runMono (reverb, { type, (float) step / 40.0f, 5.0f, 0.0f }, impulse (8000));
                const auto& channel = (j & 1) != 0 ? out.right : out.left;
                const int at = expectedArrival (type, size, j, 0);
                EXPECT_GT (std::abs (channel[(std::size_t) at]), 1e3f * std::abs (channel[(std::size_t) at - 1]))
                    << "size " << (float) step / 40.0f << " at " << at;
                // Odd lines are injected with the opposite sign.
                EXPECT_GT (channel[(std::size_t) at] * ((j & 1) != 0 ? -1.0f : 1.0f), 0.0f) << "at " << at;
                ++checks[j];
            }
        }
    for (int j = 2; j < 8; ++j)
        EXPECT_GE (checks[j], 1) << "line " << j << " found no clear place";
}

TEST (SpaceReverbImpulse, SecondTripsCarryTheSignsOfTheHadamardMixing)
{
    // An arrival of line a is fed into line b with the weight (-1)^popcount(a & b) / sqrt(8)
    // and injected with the sign (-1)^a, so it comes out of b's channel after the two lengths
    // with the sign (-1)^a (-1)^popcount(a & b). Checked where such a second trip is alone.
    const double lineMsTable[8] = { 29.7, 37.1, 41.1, 43.7, 53.3, 59.1, 67.9, 73.1 };
    std::vector<int> spread;
    for (int a = 0; a * 229 < 9000; ++a)
        for (int b = 0; a * 229 + b * 172 < 9000; ++b)
            for (int c = 0; a * 229 + b * 172 + c * 611 < 9000; ++c)
                for (int d = 0; a * 229 + b * 172 + c * 611 + d * 447 < 9000; ++d)
                    spread.push_back (a * 229 + b * 172 + c * 611 + d * 447);
    std::sort (spread.begin(), spread.end());

    int checked = 0, negative = 0;
    bool seen[8][8] = {};
    for (int type : { SpaceReverb::hall, SpaceReverb::room, SpaceReverb::plate, SpaceReverb::cloud })
        for (int step = 0; step <= 40; ++step)
        {
            const float size = settledSize ((float) step / 40.0f);
            const auto& shape = kShapes[type];
            const double slack = shape.modDepth * 2.4 + 3.0;
            const double scale = std::min (shape.base + shape.sizeScale * size, 2.2);
            double D[8];
            for (int k = 0; k < 8; ++k)
                D[k] = lineMsTable[k] * scale * kRate / 1000.0;

            Stereo out;
            for (int a = 0; a < 8; ++a)
                for (int b = 0; b < 8; ++b)
                {
                    const double when = D[a] + D[b];
                    if (seen[a][b] || when > 3.0 * D[0] - slack)
                        continue;
                    auto near = [&] (double t) { return t > when - 10.0 - slack && t < when + slack; };
                    bool isolated = true;
                    for (int e : spread)
                    {
                        if (e > when + slack)
                            break;
                        for (int m = b & 1; m < 8 && isolated; m += 2)
                        {
                            if (near (e + D[m]))
                                isolated = false;
                            for (int k = 0; k < 8 && isolated; ++k)
                                if (! (e == 0 && k == a && m == b) && near (e + D[k] + D[m]))
                                    isolated = false;
                        }
                        if (! isolated)
                            break;
                    }
                    if (! isolated)
                        continue;

                    if (out.left.empty())
                    {
                        SpaceReverb reverb;
                        reverb.prepare (kRate);
                        settle (reverb, type, (float) step / 40.0f);
                        out = runMono (reverb, { type, (float) step / 40.0f, 5.0f, 0.0f }, impulse (12000));
                    }
                    const auto& channel = (b & 1) != 0 ? out.right : out.left;
                    const int at = expectedArrival (type, size, b, expectedArrival (type, size, a, 0));
                    const float sign = ((a & 1) != 0 ? -1.0f : 1.0f) * ((__builtin_popcount (a & b) & 1) != 0 ? -1.0f : 1.0f);
                    SCOPED_TRACE (std::string (kTypeNames[type]) + " size " + std::to_string (step / 40.0) + " line "
                                  + std::to_string (a) + " into " + std::to_string (b));
                    EXPECT_GT (std::abs (channel[(std::size_t) at]), 1e3f * std::abs (channel[(std::size_t) at - 1]));
                    EXPECT_GT (channel[(std::size_t) at] * sign, 0.0f);
                    seen[a][b] = true;
                    ++checked;
                    negative += sign < 0.0f ? 1 : 0;
                }
        }
    EXPECT_GE (checked, 6);
    EXPECT_GE (negative, 2);
}

TEST (SpaceReverbImpulse, SizeGlidesAtTwoHertzAndNeverCutsTheTail)
{
    // From size 0 to size 1 at the impulse: the lines lengthen while the sound travels, the
    // size following a 2 Hz one-pole sample by sample.
    const float a = 1.0f - (float) std::exp (-4.0 * kPi / kRate);
    for (int type : { SpaceReverb::hall, SpaceReverb::room, SpaceReverb::cloud })
    {
        SCOPED_TRACE (kTypeNames[type]);
        SpaceReverb reverb;
        reverb.prepare (kRate);
        settle (reverb, type, 0.0f);
        std::vector<float> sizeAt (30000);
        float now = settledSize (0.0f);
        for (auto& v : sizeAt)
            v = now += (1.0f - now) * a;
        const auto out = runMono (reverb, { type, 1.0f, 5.0f, 0.0f }, impulse (8000));
        const int gliding = expectedArrival (type, 0.0f, 0, 0, &sizeAt);
        EXPECT_EQ (firstNonZero (out.left), gliding);
        EXPECT_GT (gliding, expectedArrival (type, 0.0f, 0, 0) + 10);
        EXPECT_EQ (firstNonZero (out.right), expectedArrival (type, 0.0f, 1, 0, &sizeAt));
    }

    // A size change during a tail keeps the tail.
    for (int type = 0; type < 6; ++type)
    {
        SpaceReverb reverb;
        reverb.prepare (kRate);
        runMono (reverb, { type, 0.2f, 4.0f, 0.0f }, noise (24000, 0.5f));
        const auto after = run (reverb, { type, 0.9f, 4.0f, 0.0f }, {}, {}, 4800);
        EXPECT_GT (std::abs (after.left[0]) + std::abs (after.right[0]), 1e-4f) << kTypeNames[type];
        EXPECT_GT (energy (after, 2400, 4800), 1e-3) << kTypeNames[type];
    }
}

TEST (SpaceReverbImpulse, PreDelayShiftsTheFirstSample)
{
    struct Case
    {
        float ms;
        int samples;
    };
    const Case cases[] = { { 0.0f, 0 }, { 10.0f, 480 }, { 250.0f, 12000 }, { 400.0f, 12000 }, { -5.0f, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("pre-delay " + std::to_string (c.ms));
        for (int type : kNetworkTypes)
        {
            SpaceReverb reverb;
            reverb.prepare (kRate);
            settle (reverb, type, 0.5f);
            const auto out = runMono (reverb, { type, 0.5f, 5.0f, c.ms }, impulse (20000));
            SCOPED_TRACE (kTypeNames[type]);
            expectFirst (out, expectedFirst (type, 0.5f, c.samples));
        }

        // The spring's input filters and dispersion pass sound at once: it starts at the pre-delay.
        SpaceReverb spring;
        spring.prepare (kRate);
        const auto out = runMono (spring, { SpaceReverb::spring, 0.5f, 3.0f, c.ms }, impulse (20000));
        EXPECT_EQ (firstNonZero (out.left), c.samples);
        EXPECT_EQ (firstNonZero (out.right), c.samples);
    }
}

TEST (SpaceReverbImpulse, ProcessAddsIntoItsOutputs)
{
    for (int type = 0; type < 6; ++type)
    {
        SpaceReverb a, b;
        a.prepare (kRate);
        b.prepare (kRate);
        const SpaceReverb::Params p { type, 0.7f, 3.0f, 5.0f };
        const auto in = noise (4096, 0.3f);
        const auto wet = runMono (a, p, in);

        std::vector<float> l (in.size(), 0.25f), r (in.size(), -0.5f);
        for (std::size_t pos = 0; pos < in.size(); pos += kBlock)
            b.process (in.data() + pos, in.data() + pos, l.data() + pos, r.data() + pos, kBlock, p);
        for (std::size_t i = 0; i < in.size(); ++i)
        {
            ASSERT_EQ (l[i], 0.25f + wet.left[i]) << kTypeNames[type] << " at " << i;
            ASSERT_EQ (r[i], -0.5f + wet.right[i]) << kTypeNames[type] << " at " << i;
        }
    }
}

TEST (SpaceReverbImpulse, NullInputReadsAsSilence)
{
    const auto sig = noise (6000, 0.5f);
    const std::vector<float> zeros (sig.size(), 0.0f);
    for (int type = 0; type < 6; ++type)
    {
        SCOPED_TRACE (kTypeNames[type]);
        const SpaceReverb::Params p { type, 0.6f, 4.0f, 0.0f };
        SpaceReverb none, leftOnly, leftZeros;
        none.prepare (kRate);
        leftOnly.prepare (kRate);
        leftZeros.prepare (kRate);
        EXPECT_TRUE (allZero (run (none, p, {}, {}, (int) sig.size())));

        const auto a = run (leftOnly, p, sig, {}, (int) sig.size());
        const auto b = run (leftZeros, p, sig, zeros, (int) sig.size());
        EXPECT_GT (peak (a), 0.0f);
        EXPECT_EQ (a.left, b.left);
        EXPECT_EQ (a.right, b.right);
    }
}

TEST (SpaceReverbImpulse, UnpreparedReverbAddsNothing)
{
    for (int type = 0; type < 6; ++type)
    {
        SpaceReverb reverb;
        std::vector<float> in (256, 1.0f), l (256, 0.0f), r (256, 0.0f);
        reverb.process (in.data(), in.data(), l.data(), r.data(), 256, { type, 0.5f, 5.0f, 0.0f });
        EXPECT_TRUE (allZero ({ l, r })) << kTypeNames[type];
    }
}

// ---------------------------------------------------------------------------------------------
// Decay

TEST (SpaceReverbDecay, NoiseBurstDecaysInTheSetTimeAtSmallAndLargeSizes)
{
    struct Case
    {
        int type;
        float decay;
    };
    const Case cases[] = {
        { SpaceReverb::hall, 2.0f },
        { SpaceReverb::hall, 8.0f },
        { SpaceReverb::room, 1.0f },
        { SpaceReverb::room, 2.0f },
        { SpaceReverb::plate, 2.0f },
        { SpaceReverb::plate, 5.0f },
        { SpaceReverb::cloud, 2.0f },
        { SpaceReverb::cloud, 6.0f },
        { SpaceReverb::spring, 2.0f },
        { SpaceReverb::spring, 4.0f },
        { SpaceReverb::shimmer, 2.0f },
        { SpaceReverb::shimmer, 5.0f },
        { SpaceReverb::hall, 30.0f },
    };
    for (const auto& c : cases)
        for (float size : { 0.0f, 1.0f })
        {
            const double t = measureRt60 (c.type, size, c.decay);
            EXPECT_NEAR (t, c.decay, 0.2 * c.decay) << kTypeNames[c.type] << " size " << size;
        }
}

TEST (SpaceReverbDecay, DecayHoldsAtOtherSampleRates)
{
    // Delays, stage delays and the spring's dispersion allowance follow the rate.
    for (double rate : { 44100.0, 96000.0 })
        for (int type : { SpaceReverb::hall, SpaceReverb::spring, SpaceReverb::cloud })
            EXPECT_NEAR (measureRt60 (type, 0.5f, 3.0f, rate), 3.0, 0.6) << kTypeNames[type] << " at " << rate;
}

TEST (SpaceReverbDecay, DecayIsLimitedPerType)
{
    struct Case
    {
        int type;
        float asked, heard;
    };
    // Each pair must render identically: the limit is applied before anything else uses the time.
    const Case cases[] = {
        { SpaceReverb::room, 10.0f, 2.5f },
        { SpaceReverb::spring, 10.0f, 6.0f },
        { SpaceReverb::hall, 45.0f, 30.0f },
        { SpaceReverb::cloud, 0.05f, 0.2f },
        { SpaceReverb::spring, 0.0f, 0.2f },
        { SpaceReverb::plate, -3.0f, 0.2f },
    };
    const auto in = noise (48000, 0.4f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (kTypeNames[c.type]) + " " + std::to_string (c.asked));
        SpaceReverb a, b;
        a.prepare (kRate);
        b.prepare (kRate);
        const auto x = runMono (a, { c.type, 0.5f, c.asked, 0.0f }, in);
        const auto y = runMono (b, { c.type, 0.5f, c.heard, 0.0f }, in);
        EXPECT_EQ (x.left, y.left);
        EXPECT_EQ (x.right, y.right);
    }

    // And the limit is what one hears.
    EXPECT_NEAR (measureRt60 (SpaceReverb::room, 0.5f, 10.0f), 2.5, 0.5);
    EXPECT_NEAR (measureRt60 (SpaceReverb::spring, 0.5f, 10.0f), 6.0, 1.2);
}

TEST (SpaceReverbDecay, LongDecayAndLargeSizeStayBoundedUnderLoudInput)
{
    const int length = (int) (6.0 * kRate);
    auto in = noise (length, 4.0f);
    for (int type = 0; type < 6; ++type)
    {
        SpaceReverb reverb;
        reverb.prepare (kRate);
        const auto out = runMono (reverb, { type, 1.0f, 30.0f, 0.0f }, in);
        EXPECT_TRUE (allFinite (out)) << kTypeNames[type];
        EXPECT_LT (peak (out), 60.0f) << kTypeNames[type];
        EXPECT_GT (peak (out), 0.1f) << kTypeNames[type];
    }
}

// ---------------------------------------------------------------------------------------------
// State

TEST (SpaceReverbState, TypeChangeCutsTheTail)
{
    const auto loud = noise (24000, 0.8f);
    for (int from = 0; from < 6; ++from)
        for (int to = 0; to < 6; ++to)
        {
            SCOPED_TRACE (std::string (kTypeNames[from]) + " > " + kTypeNames[to]);
            SpaceReverb reverb;
            reverb.prepare (kRate);
            runMono (reverb, { from, 0.8f, 10.0f, 20.0f }, loud);
            const auto after = run (reverb, { to, 0.8f, 10.0f, 20.0f }, {}, {}, 12000);
            if (from == to)
                EXPECT_GT (peak (after), 1e-3f); // the tail goes on
            else
                EXPECT_TRUE (allZero (after));
        }
}

TEST (SpaceReverbState, ResetSilencesAndTheNextSoundBuildsUpAgain)
{
    for (int type = 0; type < 6; ++type)
    {
        SCOPED_TRACE (kTypeNames[type]);
        SpaceReverb reverb;
        reverb.prepare (kRate);
        const SpaceReverb::Params p { type, 0.5f, 8.0f, 0.0f };
        runMono (reverb, p, noise (20000, 0.8f));
        reverb.reset();
        EXPECT_TRUE (allZero (run (reverb, p, {}, {}, 20000)));
        EXPECT_GT (peak (runMono (reverb, p, impulse (8000))), 0.0f);
    }
}

TEST (SpaceReverbState, NonFiniteInputEntersAsZeroAndTheTailRecovers)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    const auto clean = noise (30000, 0.5f);
    for (int type = 0; type < 6; ++type)
        for (float b : bad)
        {
            SCOPED_TRACE (std::string (kTypeNames[type]) + " " + std::to_string (b));
            auto leftIn = clean, rightIn = clean;
            auto leftZero = clean, rightZero = clean;
            for (int at : { 100, 5000, 5001, 17000 })
            {
                leftIn[(std::size_t) at] = b;
                rightIn[(std::size_t) at] = at == 5001 ? b : 0.1f;
                // A pair with an unusable side enters as silence.
                leftZero[(std::size_t) at] = 0.0f;
                rightZero[(std::size_t) at] = 0.0f;
            }
            SpaceReverb hit, ref;
            hit.prepare (kRate);
            ref.prepare (kRate);
            const SpaceReverb::Params p { type, 0.6f, 5.0f, 3.0f };
            const auto out = run (hit, p, leftIn, rightIn, (int) clean.size());
            const auto want = run (ref, p, leftZero, rightZero, (int) clean.size());
            ASSERT_TRUE (allFinite (out));
            EXPECT_EQ (out.left, want.left);
            EXPECT_EQ (out.right, want.right);
            EXPECT_GT (energy (out, 20000, 30000), 0.0);
        }
}

TEST (SpaceReverbState, BadParametersAreLimited)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const auto in = noise (20000, 0.5f);
    for (int type = 0; type < 6; ++type)
    {
        SpaceReverb reverb;
        reverb.prepare (kRate);
        const auto out = runMono (reverb, { type, nan, nan, nan }, in);
        EXPECT_TRUE (allFinite (out)) << kTypeNames[type];
        EXPECT_GT (peak (out), 0.0f) << kTypeNames[type];
    }

    // Out-of-range types are clamped, not wrapped.
    SpaceReverb high, cloud, low, hall;
    for (auto* r : { &high, &cloud, &low, &hall })
        r->prepare (kRate);
    const auto a = runMono (high, { 9, 0.5f, 3.0f, 0.0f }, in);
    const auto b = runMono (cloud, { SpaceReverb::cloud, 0.5f, 3.0f, 0.0f }, in);
    const auto c = runMono (low, { -4, 0.5f, 3.0f, 0.0f }, in);
    const auto d = runMono (hall, { SpaceReverb::hall, 0.5f, 3.0f, 0.0f }, in);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (c.left, d.left);
}

// ---------------------------------------------------------------------------------------------
// SHIMMER and SPRING specifics

TEST (SpaceReverbShimmer, TailGainsTheOctaveAbove)
{
    // A 500 Hz tone: SHIMMER's loop keeps adding 1000 Hz, HALL's tail stays at 500 Hz.
    std::vector<float> tone ((std::size_t) (0.5 * kRate));
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.5f * (float) std::sin (2.0 * kPi * 500.0 * (double) i / kRate);
    tone.resize ((std::size_t) (3.0 * kRate), 0.0f);

    auto octaveRatio = [&] (int type) {
        SpaceReverb reverb;
        reverb.prepare (kRate);
        const auto out = runMono (reverb, { type, 0.5f, 6.0f, 0.0f }, tone);
        const std::size_t from = (std::size_t) (1.0 * kRate), to = (std::size_t) (3.0 * kRate);
        return bandEnergy (out.left, from, to, 1000.0) / bandEnergy (out.left, from, to, 500.0);
    };
    const double shimmer = octaveRatio (SpaceReverb::shimmer);
    const double hall = octaveRatio (SpaceReverb::hall);
    EXPECT_GT (shimmer, 100.0 * hall);
    // The loop feeds the shifted tail back at twice its level: the octave outgrows the
    // tone itself (about 1.9 here; half the loop gain would leave about 0.35).
    EXPECT_GT (shimmer, 1.0);
    EXPECT_LT (shimmer, 4.0);
}

TEST (SpaceReverbSpring, RandomGeneratorIsDrand48SeededWithEleven)
{
    std::uint64_t state = 11;
    unsigned short xsubi[3] = { 11, 0, 0 };
    for (int i = 0; i < 2000; ++i)
    {
        const auto bits = (std::uint32_t) jrand48 (xsubi);
        const float want = std::min ((float) ((double) bits / 4294967296.0), 0.99999988f);
        ASSERT_EQ (SpaceReverb::draw (state), want) << "draw " << i;
    }

    // A state whose successor has all 32 drawn bits set would round to 1.0f: it is held just below.
    std::uint64_t inverse = 25214903917ull;
    for (int i = 0; i < 6; ++i)
        inverse *= 2ull - 25214903917ull * inverse;
    const std::uint64_t successor = 0xffffffff0000ull;
    std::uint64_t before = ((successor - 11ull) * inverse) & 0xffffffffffffull;
    EXPECT_EQ (SpaceReverb::draw (before), 0.99999988f);
    EXPECT_EQ (before, successor);
}

TEST (SpaceReverbSpring, WobbleIsRepeatableAndRunsOnThroughResets)
{
    const auto in = noise (30000, 0.5f);
    const SpaceReverb::Params p { SpaceReverb::spring, 0.5f, 3.0f, 0.0f };
    SpaceReverb a, b;
    a.prepare (kRate);
    b.prepare (kRate);
    const auto first = runMono (a, p, in);
    EXPECT_EQ (first.left, runMono (b, p, in).left);

    // After a reset the generator has moved on: the same input gives a different wobble.
    a.reset();
    const auto second = runMono (a, p, in);
    EXPECT_TRUE (allFinite (second));
    EXPECT_NE (first.left, second.left);
    // Only the slow wobble differs, so the two stay close in level.
    const double e1 = energy (first, 0, in.size()), e2 = energy (second, 0, in.size());
    EXPECT_NEAR (e2 / e1, 1.0, 0.2);
}

TEST (SpaceReverbSpring, FirstSampleFollowsTheTankGainsAndFilters)
{
    // From silence, the first sample of an impulse passes every filter's instantaneous path:
    // the input filters, M = 0.625 tanh(1.6 u), the drip loop's 2000 Hz split and its sixteen
    // 0.55 allpasses (the springs' 80 dispersion stages leave only 0.6^80 of their share), the
    // output filters and the output gain, which the four spring lengths, the dispersion
    // allowance and the limited decay set.
    const double k = std::sqrt (2.0);
    auto svfLowNow = [&] (double hz) {
        const double g = std::tan (kPi * hz / kRate);
        return g * g / (1.0 + g * (g + k));
    };
    auto svfHighNow = [&] (double hz) {
        const double g = std::tan (kPi * hz / kRate);
        return 1.0 / (1.0 + g * (g + k));
    };
    const double springMs[4] = { 29.3, 36.7, 44.9, 40.3 };
    const double allowance = 120.0 * 5.0; // stage delay 5 samples at 48 kHz

    struct Case
    {
        float size, decay, height;
    };
    const Case cases[] = { { 0.5f, 3.0f, 0.2f }, { 0.5f, 1.0f, 1.0f }, { 0.0f, 6.0f, 0.5f }, { 1.0f, 10.0f, 0.5f }, { 1.0f, 0.4f, 2.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("size " + std::to_string (c.size) + " decay " + std::to_string (c.decay));
        SpaceReverb reverb;
        reverb.prepare (kRate);
        settle (reverb, SpaceReverb::spring, c.size);
        const double size = settledSize (c.size);
        const auto out = runMono (reverb, { SpaceReverb::spring, c.size, c.decay, 0.0f }, impulse (64, c.height));

        const double Td = std::clamp ((double) c.decay, 0.2, 6.0);
        const double c0 = 0.6 + 0.8 * size;
        double P = 0.0;
        for (double m : springMs)
        {
            const double g = std::pow (10.0, -3.0 * ((c0 * m / 1000.0 * kRate + allowance) / kRate) / Td);
            P += 1.0 / (1.0 - g * g);
        }
        const double O = std::clamp (std::pow (3.0 / (P / 4.0), 0.2), 0.3, 1.3) * 0.35;

        const double lowIn = svfLowNow (4800.0);
        const double u = c.height * svfHighNow (90.0) * lowIn * lowIn;
        const double M = 0.625 * std::tanh (1.6 * u);
        const double split = 1.0 - std::exp (-2.0 * kPi * 2000.0 / kRate);
        const double q = std::pow (0.55, 16) * M * (1.0 - split);
        const double lowOut = svfLowNow (5000.0);
        const double outFilters = svfHighNow (100.0) * lowOut * lowOut;

        EXPECT_NEAR (out.left[0], O * outFilters * 0.35 * q, 1e-4 * std::abs (O * outFilters * 0.35 * q));
        EXPECT_NEAR (out.right[0], -O * outFilters * 0.35 * q, 1e-4 * std::abs (O * outFilters * 0.35 * q));
    }
}
