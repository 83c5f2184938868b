/*
 * Measures sample buffers and generates sine tones, with no state kept between calls. The
 * measurements that take a start and a count turn them into a clamped half-open range through
 * endOf, so a range beyond the buffer is simply empty. Level and crossing measurements then scan
 * the samples directly. The frequency measurements go through spectrum, which windows and
 * zero-pads the range, runs fft and hands back magnitudes with the bin spacing needed to turn an
 * index into Hz.
 */
#include "support/Signals.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace testsignals
{

namespace
{
constexpr double kPi = 3.14159265358979323846;

size_t endOf (const std::vector<float>& x, size_t from, long count)
{
    // Returning from itself gives an empty range and keeps end - from from wrapping around.
    // Otherwise the end is clamped: 100 samples, from 90, count 20 gives 100, not 110.
    if (from >= x.size())
        return from;
    return count < 0 ? x.size() : std::min (x.size(), from + (size_t) count);
}

// Works in place and needs a power-of-two length, which spectrum ensures by its padding.
void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    // Puts the input in bit-reversed order, with j as the reversed counter: for n = 8, i = 1, 2, 3
    // pairs with j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const double angle = -2.0 * kPi / (double) len;
        const std::complex<double> w (std::cos (angle), std::sin (angle));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> wn (1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}
} // namespace

double rms (const std::vector<float>& x, size_t from, long count)
{
    const size_t end = endOf (x, from, count);
    if (end <= from)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < end; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (end - from));
}

double peak (const std::vector<float>& x, size_t from, long count)
{
    const size_t end = endOf (x, from, count);
    double p = 0.0;
    for (size_t i = from; i < end; ++i)
        p = std::max (p, (double) std::abs (x[i]));
    return p;
}

long firstAbove (const std::vector<float>& x, float threshold, size_t from)
{
    // The result is an index into the whole buffer, not an offset from the start position.
    for (size_t i = from; i < x.size(); ++i)
        if (std::abs (x[i]) > threshold)
            return (long) i;
    return -1;
}

long lastAbove (const std::vector<float>& x, float threshold)
{
    // The test runs before the decrement, so the body sees size - 1 down to 0 and an empty buffer
    // is skipped.
    for (size_t i = x.size(); i-- > 0;)
        if (std::abs (x[i]) > threshold)
            return (long) i;
    return -1;
}

double zeroCrossingPitch (const std::vector<float>& x, double rate, size_t from, long count)
{
    const size_t end = endOf (x, from, count);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < end; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Places the crossing on the straight line between both samples: -0.25 then 0.75 gives
            // i - 1 + 0.25. The condition above makes the divisor positive.
            const double t = (double) (i - 1) + (double) -x[i - 1] / ((double) x[i] - (double) x[i - 1]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    if (crossings < 2)
        return 0.0;
    // N crossings enclose N - 1 periods: crossings at 10, 110 and 210 at 48000 Hz give 2 * 48000 /
    // 200 = 480 Hz.
    return (double) (crossings - 1) * rate / (last - first);
}

std::vector<double> spectrum (const std::vector<float>& x, double rate, double& binHz, size_t from, long count,
                              size_t minSize)
{
    const size_t end = endOf (x, from, count);
    const size_t len = end > from ? end - from : 0;
    size_t size = 1;
    while (size < std::max (len, minSize))
        size <<= 1;
    std::vector<std::complex<double>> a (size);
    for (size_t i = 0; i < len; ++i)
    {
        // The max avoids dividing by zero for a single sample, whose weight is then 0.
        const double w = 0.5 - 0.5 * std::cos (2.0 * kPi * (double) i / (double) std::max<size_t> (len - 1, 1));
        a[i] = (double) x[from + i] * w;
    }
    fft (a);
    // Real input makes the upper half a mirror image, so bins 0 to size / 2 suffice. Magnitudes
    // are not scaled for length or window.
    std::vector<double> mags (size / 2 + 1);
    for (size_t k = 0; k < mags.size(); ++k)
        mags[k] = std::abs (a[k]);
    binHz = rate / (double) size;
    return mags;
}

double peakFrequency (const std::vector<float>& x, double rate, double loHz, double hiHz, size_t from, long count)
{
    double binHz = 0.0;
    const auto mags = spectrum (x, rate, binHz, from, count, 1 << 16);
    // These limits leave a neighbour on both sides of a bin for the interpolation.
    const size_t lo = std::max<size_t> (1, (size_t) std::floor (loHz / binHz));
    const size_t hi = std::min (mags.size() - 2, (size_t) std::ceil (hiHz / binHz));
    size_t best = lo;
    for (size_t k = lo; k <= hi; ++k)
        if (mags[k] > mags[best])
            best = k;
    if (mags[best] <= 0.0)
        return 0.0;
    const double a = mags[best - 1], b = mags[best], c = mags[best + 1];
    const double denom = a - 2.0 * b + c;
    // Offset of the parabola's vertex, in bins: magnitudes 1, 3, 2 give 0.5 * -1 / -3, about 0.17
    // towards the larger neighbour.
    const double shift = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
    return ((double) best + shift) * binHz;
}

double fundamental (const std::vector<float>& x, double rate, double loHz, double hiHz, double relative, size_t from,
                    long count)
{
    double binHz = 0.0;
    const auto mags = spectrum (x, rate, binHz, from, count, 1 << 16);
    const size_t lo = std::max<size_t> (1, (size_t) std::floor (loHz / binHz));
    const size_t hi = std::min (mags.size() - 2, (size_t) std::ceil (hiHz / binHz));
    double strongest = 0.0;
    for (size_t k = lo; k <= hi; ++k)
        strongest = std::max (strongest, mags[k]);
    if (strongest <= 0.0)
        return 0.0;
    for (size_t k = lo; k <= hi; ++k)
    {
        // Scanning upwards makes the first bin that passes the lowest peak. With relative 0.1 and
        // a strongest of 50, it needs at least 5 and no larger neighbour.
        if (mags[k] < relative * strongest || mags[k] < mags[k - 1] || mags[k] < mags[k + 1])
            continue;
        const double a = mags[k - 1], b = mags[k], c = mags[k + 1];
        const double denom = a - 2.0 * b + c;
        const double shift = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
        return ((double) k + shift) * binHz;
    }
    // Reached when no bin in the band is a peak, as when magnitudes keep rising past hi.
    return 0.0;
}

double energyShareAbove (const std::vector<float>& x, double rate, double hz, size_t from, long count)
{
    double binHz = 0.0;
    const auto mags = spectrum (x, rate, binHz, from, count);
    double total = 0.0, above = 0.0;
    for (size_t k = 0; k < mags.size(); ++k)
    {
        const double e = mags[k] * mags[k];
        total += e;
        if ((double) k * binHz >= hz)
            above += e;
    }
    return total > 0.0 ? above / total : 0.0;
}

bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}

std::vector<float> sine (double hz, double rate, size_t samples, float amplitude)
{
    std::vector<float> s (samples);
    for (size_t i = 0; i < samples; ++i)
        s[i] = amplitude * (float) std::sin (2.0 * kPi * hz * (double) i / rate);
    return s;
}

} // namespace testsignals
