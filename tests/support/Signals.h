#pragma once

// Measurements of rendered audio for tests: levels, first sound, pitch and spectrum.
#include <cstddef>
#include <vector>

namespace testsignals
{

/** Root mean square over [from, from + count) (count < 0: to the end). */
double rms (const std::vector<float>& x, size_t from = 0, long count = -1);

/** Largest absolute value over [from, from + count) (count < 0: to the end). */
double peak (const std::vector<float>& x, size_t from = 0, long count = -1);

/** Index of the first sample whose magnitude exceeds threshold, or -1. */
long firstAbove (const std::vector<float>& x, float threshold = 0.0f, size_t from = 0);

/** Index of the first non-zero sample, or -1. */
inline long firstNonZero (const std::vector<float>& x, size_t from = 0) { return firstAbove (x, 0.0f, from); }

/** Index of the last sample whose magnitude exceeds threshold, or -1. */
long lastAbove (const std::vector<float>& x, float threshold = 0.0f);

/** Pitch in Hz from rising zero crossings over [from, from + count), interpolated between samples;
    0 when there are fewer than two crossings. Suited to signals dominated by one partial. */
double zeroCrossingPitch (const std::vector<float>& x, double rate, size_t from = 0, long count = -1);

/** Magnitude spectrum of a Hann-windowed stretch, zero-padded to a power of two of at least
    minSize points. bins[k] is the magnitude at k * rate / size; binHz receives rate / size. */
std::vector<double> spectrum (const std::vector<float>& x, double rate, double& binHz, size_t from = 0,
                              long count = -1, size_t minSize = 0);

/** Frequency in Hz of the strongest spectral peak between loHz and hiHz, refined by parabolic
    interpolation; 0 when the stretch is silent. */
double peakFrequency (const std::vector<float>& x, double rate, double loHz, double hiHz, size_t from = 0,
                      long count = -1);

/** Frequency in Hz of the lowest spectral peak between loHz and hiHz whose magnitude reaches
    `relative` times the strongest one there (the fundamental of a harmonic tone), refined by
    parabolic interpolation; 0 when the stretch is silent. */
double fundamental (const std::vector<float>& x, double rate, double loHz, double hiHz, double relative = 0.1,
                    size_t from = 0, long count = -1);

/** Share (0..1) of the spectral energy at or above hz. */
double energyShareAbove (const std::vector<float>& x, double rate, double hz, size_t from = 0, long count = -1);

/** True when every sample is finite. */
bool allFinite (const std::vector<float>& x);

/** A sine of the given frequency and amplitude. */
std::vector<float> sine (double hz, double rate, size_t samples, float amplitude = 1.0f);

} // namespace testsignals
