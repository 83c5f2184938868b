/*
 * Morphs a block's parameter values between the knobs and up to seven stored shores, on the
 * normalised scale. publish() and withdraw() change the shared copies and bump version;
 * takeShores() brings them into the audio copies that morph() blends. Within morph(), the tide
 * phase or a glide gives a position on a line or pad, the position picks and weighs the shores,
 * and the result is converted back into values. Position and tidePhase persist between blocks, so
 * morph() must run once per block. While morphing is off, follow() holds the position at the
 * knobs, and a later glide starts from there.
 */
#include "processor/Ferry.h"

#include "model/ParamIndex.h"

#include <algorithm>
#include <cmath>

namespace pid = oruk::quarin::pid;

namespace oruk::vaiven
{
namespace
{
constexpr int kCount = quarin::kNumParams;
constexpr double kTwoPi = 6.283185307179586;

/** A choice value as a whole number in lo..hi; anything unreadable is lo. */
int wholeIn (float value, int lo, int hi) noexcept
{
    // Needed before the cast, because NaN passes through clamp() and has no int value. Clamping as
    // float also brings huge values into int range first.
    if (! std::isfinite (value))
        return lo;
    return (int) std::clamp (std::trunc (value), (float) lo, (float) hi);
}

bool isOn (float value) noexcept { return value >= 0.5f; }

float clamp01 (float v) noexcept
{
    if (! (v >= 0.0f)) // also NaN
        return 0.0f;
    return std::min (v, 1.0f);
}

double clamp01 (double v) noexcept
{
    if (! (v >= 0.0))
        return 0.0;
    return std::min (v, 1.0);
}

/** SINE is 0 and stands in for any shape outside 1..3. */
int shapeOf (float value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    const auto s = std::trunc (value);
    // Unlike wholeIn(), a value out of range does not go to the nearest end: 3.9 gives 3, but 4
    // gives 0.
    return (s >= 1.0f && s <= 3.0f) ? (int) s : 0;
}

double smooth (double t) noexcept { return t * t * (3.0 - 2.0 * t); }

/** The square's path for STEP and HOLD: A, B, D, C. */
constexpr double kPathX[4] { 0.0, 1.0, 1.0, 0.0 };
constexpr double kPathY[4] { 0.0, 0.0, 1.0, 1.0 };
} // namespace

//==============================================================================
int Ferry::modeFor (int index, int kind) noexcept
{
    // The range test relies on the order of the parameter table: a parameter inserted between
    // these two becomes fixed as well.
    if (index == pid::root || (index >= pid::luzLevel && index <= pid::lfo3Depth))
        return kFixed;
    return kind == 0 ? kBlend : kSwitch;
}

Ferry::Ferry() : Ferry ([] {
                     std::vector<int> m ((size_t) kCount);
                     for (int i = 0; i < kCount; ++i)
                         m[(size_t) i] = modeFor (i, quarin::getParamSpec (i).kind);
                     return m;
                 }())
{
}

// modes is declared before count, so it is already filled when its size is read here; swapping the
// two members would break this.
Ferry::Ferry (std::vector<int> modesToUse) : modes (std::move (modesToUse)), count ((int) modes.size())
{
    // Sized once here so that the later copies under the lock need no allocation.
    for (auto& v : published)
        v.assign ((size_t) kCount, 0.0f);
    for (auto& v : audioShores)
        v.assign ((size_t) kCount, 0.0f);
}

//==============================================================================
void Ferry::publish (int slot, const quarin::Values& normalised)
{
    // Slot 0 is refused because it stands for the knobs, which morph() supplies itself.
    if (count != kCount || slot < 1 || slot >= kSlots)
        return;

    // Values, flag and version change under one lock, so takeShores() cannot pick up a
    // half-written shore.
    const juce::SpinLock::ScopedLockType hold (lock);
    std::copy (normalised.begin(), normalised.end(), published[slot].begin());
    present[slot] = true;
    ++version;
}

void Ferry::withdraw (int slot)
{
    if (slot < 1 || slot >= kSlots)
        return;

    const juce::SpinLock::ScopedLockType hold (lock);
    // The values stay in place. Once takeShores() has copied the lowered flag, shoreOf() answers
    // with the knobs for this slot.
    present[slot] = false;
    ++version;
}

//==============================================================================
bool Ferry::takeShores() noexcept
{
    // A failed try leaves audioVersion behind version, so a later block picks the change up.
    if (! lock.tryEnter())
        return false;

    bool took = false;
    if (version != audioVersion)
    {
        for (int s = 1; s < kSlots; ++s)
        {
            // Copied for withdrawn slots too; otherwise their old shore would go on being blended.
            audioPresent[s] = present[s];
            if (present[s] && ! published[s].empty() && published[s].size() == audioShores[s].size())
                std::copy (published[s].begin(), published[s].end(), audioShores[s].begin());
        }
        audioVersion = version;
        took = true;
    }
    lock.exit();
    return took;
}

const float* Ferry::shoreOf (int slot, const quarin::Values& knobsNorm) const noexcept
{
    if (slot >= 1 && slot < kSlots && audioPresent[slot])
        return audioShores[slot].data();
    return knobsNorm.data();
}

//==============================================================================
void Ferry::follow (const quarin::Values& values) noexcept
{
    lineNow.store (clamp01 (values[pid::vaivenPos]), std::memory_order_relaxed);
    padNow[0].store (clamp01 (values[pid::vaivenPadX]), std::memory_order_relaxed);
    padNow[1].store (clamp01 (values[pid::vaivenPadY]), std::memory_order_relaxed);
}

void Ferry::run (quarin::Values& values, const Params& params, const Clock& clock,
                 quarin::Values& knobsNorm, quarin::Values& morphed) noexcept
{
    if (isOn (values[pid::vaivenOn]))
        morph (values, params, clock, knobsNorm, morphed);
    else
        follow (values);
}

float Ferry::linePosition (const quarin::Values& values, bool tideOn, int shape, double f,
                           int crossing, int segments, double blockBeats) const noexcept
{
    const int shores = segments + 1;

    if (tideOn)
    {
        switch (shape)
        {
            case 1:
                return (float) f;
            case 2:
                // Gives each shore an equal share of the period: with 2 segments, f = 0.5 gives
                // floor(1.5) = 1 and position 0.5. min() catches a product that rounds up to
                // shores.
                return (float) (std::min (std::floor (shores * f), (double) segments) / segments);
            case 3:
            {
                // Travels to the last shore and back once per period, resting while the fraction
                // of x is below one half and easing over the other half. With 2 segments, f = 0.4
                // gives tri 0.8, x 1.6, k 1, t 0.2 and position (1 + 0.104) / 2 = 0.552.
                const double tri = 1.0 - std::abs (2.0 * f - 1.0);
                const double x = tri * segments;
                const double k = std::min (std::floor (x), (double) (segments - 1));
                const double t = std::clamp (2.0 * (x - k - 0.5), 0.0, 1.0);
                return (float) ((k + smooth (t)) / segments);
            }
            default:
                return (float) (0.5 - 0.5 * std::cos (kTwoPi * f));
        }
    }

    const float target = clamp01 (values[pid::vaivenPos]);
    if (crossing <= 0)
        return target;

    // The crossing time is per segment. With 4 segments, a crossing of 1 beat and blocks of 0.01
    // beats, step is 0.0025, so the 0.25 between neighbouring shores takes 100 blocks, one beat.
    const auto step = (float) (blockBeats / kCrossingBeats[(size_t) crossing] / segments);
    const float now = lineNow.load (std::memory_order_relaxed);
    // Lands exactly on the target, so the glide cannot overshoot and swing around it.
    if (step >= std::abs (target - now))
        return target;
    return target > now ? now + step : now - step;
}

void Ferry::padPosition (const quarin::Values& values, bool tideOn, int shape, double f,
                         int crossing, double blockBeats, float& x, float& y) const noexcept
{
    const double tx = clamp01 ((double) values[pid::vaivenPadX]);
    const double ty = clamp01 ((double) values[pid::vaivenPadY]);

    double px = tx, py = ty;

    if (tideOn)
    {
        // The centre is held 0.3 from the edges so that a swing of 0.3 stays on the pad.
        const double cx = std::clamp (tx, 0.3, 0.7);
        const double cy = std::clamp (ty, 0.3, 0.7);

        switch (shape)
        {
            case 1:
                px = cx + 0.3 * std::sin (kTwoPi * f);
                py = cy + 0.18 * std::sin (2.0 * kTwoPi * f);
                break;
            case 2:
            {
                // One quarter of the period per corner: f = 0.6 gives k = 2, the point (1, 1).
                const auto k = (int) std::min (std::floor (4.0 * f), 3.0);
                px = kPathX[k];
                py = kPathY[k];
                break;
            }
            case 3:
            {
                const double u = 4.0 * f;
                const auto k = (int) std::min (std::floor (u), 3.0);
                // Rests at corner k for half its quarter, then eases to the next, with corner 3
                // leading back to 0. For f = 0.2, u is 0.8 and t is smooth(0.6) = 0.648, which
                // gives the point (0.648, 0).
                const double t = smooth (std::clamp (2.0 * (u - k - 0.5), 0.0, 1.0));
                const int next = (k + 1) % 4;
                px = kPathX[k] + (kPathX[next] - kPathX[k]) * t;
                py = kPathY[k] + (kPathY[next] - kPathY[k]) * t;
                break;
            }
            default:
                px = cx + 0.3 * std::cos (kTwoPi * f);
                py = cy + 0.3 * std::sin (kTwoPi * f);
                break;
        }
    }
    else if (crossing > 0)
    {
        // Moves straight towards the target at one side length per crossing time, so a full
        // diagonal takes about 1.41 times as long. When the target is within one step, px and py
        // already hold it, which also avoids dividing by a zero length.
        const double step = blockBeats / kCrossingBeats[(size_t) crossing];
        const double nx = padNow[0].load (std::memory_order_relaxed);
        const double ny = padNow[1].load (std::memory_order_relaxed);
        const double dx = tx - nx, dy = ty - ny;
        const double length = std::sqrt (dx * dx + dy * dy);
        if (step < length)
        {
            px = nx + dx / length * step;
            py = ny + dy / length * step;
        }
    }

    x = (float) clamp01 (px);
    y = (float) clamp01 (py);
}

void Ferry::morph (quarin::Values& values, const Params& params, const Clock& clock,
                   quarin::Values& knobsNorm, quarin::Values& morphed) noexcept
{
    // With fewer modes than parameters only the first entries morph, and the rest of values is
    // left alone.
    const int n = std::min (count, kCount);

    // Must be filled before the blend, since shoreOf() returns it for slot 0 and for absent
    // shores.
    for (int i = 0; i < kCount; ++i)
        knobsNorm[(size_t) i] = params[(size_t) i]->convertTo0to1 (values[(size_t) i]);

    const int route = wholeIn (values[pid::vaivenRoute], 0, 6);
    const bool tideOn = isOn (values[pid::vaivenTide]);
    const int rate = wholeIn (values[pid::vaivenTideRate], 0, 8);
    const int shape = shapeOf (values[pid::vaivenTideShape]);
    const int crossing = wholeIn (values[pid::vaivenCrossing], 0, 8);
    const bool padMode = isOn (values[pid::vaivenPad]);

    takeShores();

    // A tempo of zero, below zero or NaN becomes 120 before the clamp.
    const double bpm = std::clamp (clock.bpm > 0.0 ? clock.bpm : 120.0, 20.0, 999.0);
    // 512 samples at 48000 Hz and 120 bpm are 0.0213 beats. Without a sample rate no time passes,
    // so glides and a free tide stand still.
    const double blockBeats = clock.sampleRate > 0.0 ? clock.numSamples / clock.sampleRate * bpm / 60.0 : 0.0;

    double f = 0.0;
    if (tideOn)
    {
        const double period = kTideBeats[(size_t) rate];
        // While the host plays, the phase is tied to its position, so a jump in the song moves the
        // tide too. Otherwise the tide runs on from the last stored phase, without a break when
        // the transport stops.
        const double phase = (clock.hosted && clock.playing && clock.hasPosition)
                                 ? clock.ppq / period
                                 : tidePhase + blockBeats / period;
        tidePhase = phase;
        // floor() also wraps a position before the song's start: phase -0.25 gives 0.75.
        f = phase - std::floor (phase);
    }

    if (! padMode)
    {
        const int segments = route + 1;
        const int shores = route + 2;

        const float position = linePosition (values, tideOn, shape, f, crossing, segments, blockBeats);
        lineNow.store (position, std::memory_order_relaxed);

        // With route 1 there are 3 shores: position 0.75 gives x 1.5, seg 1 and t 0.5, halfway
        // between slots 1 and 2. The clamp on seg keeps position 1 on the last pair with t = 1
        // instead of reaching past the last shore.
        const float x = clamp01 (position) * (float) (shores - 1);
        const int seg = std::clamp ((int) std::floor (x), 0, shores - 2);
        const float t = std::clamp (x - (float) seg, 0.0f, 1.0f);
        const float* a = shoreOf (seg, knobsNorm);
        const float* b = shoreOf (seg + 1, knobsNorm);

        for (int i = 0; i < n; ++i)
        {
            const int mode = modes[(size_t) i];
            if (mode == kBlend)
                morphed[(size_t) i] = a[i] + (b[i] - a[i]) * t;
            else if (mode == kSwitch)
                morphed[(size_t) i] = t < 0.5f ? a[i] : b[i];
            else
                morphed[(size_t) i] = knobsNorm[(size_t) i];
        }
    }
    else
    {
        float x = 0.0f, y = 0.0f;
        padPosition (values, tideOn, shape, f, crossing, blockBeats, x, y);
        padNow[0].store (x, std::memory_order_relaxed);
        padNow[1].store (y, std::memory_order_relaxed);

        // Bilinear weights that sum to 1, in the order of corner[]: slot 0 at (0, 0), 1 at (1, 0),
        // 2 at (0, 1), 3 at (1, 1). The point (0.25, 0.5) gives 0.375, 0.125, 0.375, 0.125.
        const float w[4] { (1.0f - x) * (1.0f - y), x * (1.0f - y), (1.0f - x) * y, x * y };
        const float* corner[4] { knobsNorm.data(), shoreOf (1, knobsNorm), shoreOf (2, knobsNorm),
                                 shoreOf (3, knobsNorm) };
        // The strict comparison lets the lowest slot win a tie, so at the centre of the pad
        // switches come from the knobs.
        int nearest = 0;
        for (int k = 1; k < 4; ++k)
            if (w[k] > w[nearest])
                nearest = k;

        for (int i = 0; i < n; ++i)
        {
            const int mode = modes[(size_t) i];
            if (mode == kBlend)
                morphed[(size_t) i] = w[0] * corner[0][i] + w[1] * corner[1][i]
                                      + w[2] * corner[2][i] + w[3] * corner[3][i];
            else if (mode == kSwitch)
                morphed[(size_t) i] = corner[nearest][i];
            else
                morphed[(size_t) i] = knobsNorm[(size_t) i];
        }
    }

    // Fixed parameters are not written back, so they keep their exact plain value instead of one
    // that went through the normalised scale and back.
    for (int i = 0; i < n; ++i)
        if (modes[(size_t) i] == kBlend || modes[(size_t) i] == kSwitch)
            values[(size_t) i] = params[(size_t) i]->convertFrom0to1 (morphed[(size_t) i]);
}

} // namespace oruk::vaiven
