// Voice start, control rate and the voice pipeline: each voice's envelope, LA LUZ model (files
// Luz*.cpp) and LA VOZ sampler, stretch by stretch between control ticks, then the glass, CELOSIA
// and the gain for all the voices at once in lanes (VoiceShaping.cpp).
#include "engine/Engine.h"
#include "engine/LuzCoro.h"
#include "engine/Sines.h"
#include "engine/VoiceParts.h"
#include "engine/VoiceShaping.h"

#include <algorithm>
#include <cmath>

namespace oruk::quarin
{

using namespace voice;

namespace
{

// Four drawbar-like sets of eight levels. setupCall blends two neighbouring rows by the form
// value: at 0.5 it is halfway between rows 1 and 2, so the first level is 0.35 * 0.5 + 0.5 * 0.5 =
// 0.425.
constexpr float kStops[4][8] = {
    { 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },
    { 0.35f, 1.0f, 0.55f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f },
    { 0.5f, 1.0f, 0.75f, 0.45f, 0.55f, 0.25f, 0.2f, 0.15f },
    { 0.6f, 1.0f, 0.85f, 0.65f, 0.75f, 0.5f, 0.45f, 0.45f },
};

/** Catmull-Rom reads of two channels at one position (the same as two readAt calls). */
inline void readPair (const float* a, const float* b, int len, double x, float& outA, float& outB) noexcept
{
    // Grains may start before the sound or run past it, so an outside position reads as silence
    // instead of touching memory out of range.
    if (len < 4 || x < 0.0 || x > (double) (len - 1))
    {
        outA = outB = 0.0f;
        return;
    }
    const int i = (int) x;
    const float t = (float) (x - (double) i);
    // Neighbours past an edge repeat the edge sample. At x = len - 1 the fraction is 0, so the
    // result is the last sample itself.
    const int im1 = std::max (i - 1, 0), i1 = std::min (i + 1, len - 1), i2 = std::min (i + 2, len - 1);
    // The cubic in Horner form gives y0 at t = 0 and y1 at t = 1, so adjoining segments meet
    // without a step.
    auto spline = [t] (float ym1, float y0, float y1, float y2) {
        return ((((y2 - ym1) * 0.5f + (y0 - y1) * 1.5f) * t + (ym1 + 2.0f * y1 - 2.5f * y0 - 0.5f * y2)) * t
                + (y1 - ym1) * 0.5f)
                   * t
               + y0;
    };
    outA = spline (a[im1], a[i], a[i1], a[i2]);
    outB = spline (b[im1], b[i], b[i1], b[i2]);
}

/** Catmull-Rom read of one channel at a fractional position; 0 outside the sound. */
inline float readAt (const float* s, int len, double x) noexcept
{
    if (len < 4 || x < 0.0 || x > (double) (len - 1))
        return 0.0f;
    const int i = (int) x;
    const float t = (float) (x - (double) i);
    float ym1, y0, y1, y2;
    // Inside the sound all four neighbours exist and need no clamping; the other branch repeats
    // the first or last sample.
    if (i >= 1 && i + 2 < len)
    {
        ym1 = s[i - 1];
        y0 = s[i];
        y1 = s[i + 1];
        y2 = s[i + 2];
    }
    else
    {
        ym1 = s[std::max (i - 1, 0)];
        y0 = s[i];
        y1 = s[std::min (i + 1, len - 1)];
        y2 = s[std::min (i + 2, len - 1)];
    }
    return ((((y2 - ym1) * 0.5f + (y0 - y1) * 1.5f) * t + (ym1 + 2.0f * y1 - 2.5f * y0 - 0.5f * y2)) * t
            + (y1 - ym1) * 0.5f)
               * t
           + y0;
}

/** The filters of the sources; with `shaping`, those of the stages after them too. */
void clearFilters (Engine::Voice& v, bool shaping) noexcept
{
    for (auto& f : v.formantLeft) f.clear();
    for (auto& f : v.formantRight) f.clear();
    for (auto& f : v.bandLeft) f.clear();
    for (auto& f : v.bandRight) f.clear();
    v.breathLeft.clear();
    v.breathRight.clear();
    v.sourceLp[0] = v.sourceLp[1] = 0.0f;
    if (shaping)
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < kShapingStages; ++k)
                shapingStage (v, ch, k).clear();
}

/** After a non-finite result: nothing non-finite may stay in the voice's loops. Without `shaping`
    the stages after the sources keep their states (their lanes cleared themselves). */
void scrub (Engine::Voice& v, bool shaping = true) noexcept
{
    // Filter states are cleared outright, while the scalars below are reset just where they are
    // non-finite, so a sound envelope or phase carries on.
    clearFilters (v, shaping);
    auto fix = [] (float& x) { if (! std::isfinite (x)) x = 0.0f; };
    fix (v.envLevel);
    fix (v.filterEnv);
    fix (v.chiff);
    fix (v.energy[0]);
    fix (v.energy[1]);
    fix (v.driftCents);
    fix (v.driftPan);
    // The drift gain is a factor of the output, so it falls back to 1; 0 would mute the voice
    // until the drift glides up again.
    if (! std::isfinite (v.driftGain))
        v.driftGain = 1.0f;
    for (auto& u : v.unison)
    {
        fix (u.phase);
        for (auto& p : u.partialPhase)
            fix (p);
    }
    // Position 0 may lie outside the region; voz moves it back to the region's start on its next
    // sample.
    if (! std::isfinite (v.playPosition))
        v.playPosition = 0.0;
    // A grain whose position is lost has no useful place to resume, so it is dropped and its slot
    // becomes free.
    for (auto& g : v.grains)
        if (! std::isfinite (g.position))
            g.active = false;
}

// Gathers everything that stays fixed for one sourcePass call, so the per-sample code does no
// powers or exponentials of the parameters. Values that move with the control ticks belong in
// computeTick instead.
void setupCall (Call& c, const Engine& e, const Values& values, const Engine::Voice& v,
                double sr, const Sample* sample)
{
    c.sr = sr;
    c.srF = (float) sr;
    // A source faded down to almost nothing is skipped altogether, which saves its cost but also
    // stops its phases and draws.
    c.luzOn = values[pid::luzOn] >= 0.5f && e.luzLevelNow > 0.0001f;
    c.sample = sample;
    c.len = sample != nullptr ? sample->audio.getNumSamples() : 0;
    c.channels = sample != nullptr ? sample->audio.getNumChannels() : 0;
    // A sound without channels is silence: LA VOZ stays off.
    c.vozOn = values[pid::vozOn] >= 0.5f && sample != nullptr && c.len > 64 && c.channels > 0 && e.vozLevelNow > 0.0001f;
    c.shaping.glass = values[pid::glassOn] >= 0.5f;
    c.shaping.celosia = values[pid::celosiaOn] >= 0.5f;

    // Turns a time into the per-sample step of a one-pole glide. The divisor is how many time
    // constants fit in that time, and the floor keeps tau above zero.
    auto oneMinus = [sr] (float seconds, float floor, double divisor) {
        const double tau = (seconds <= floor ? (double) floor : (double) seconds) / divisor;
        return (float) (1.0 - std::exp (-1.0 / (tau * sr)));
    };
    // The attack aims at 1.25, and 1.609 is about ln 5: after the set time the level is 1.25 * (1
    // - 1/5) = 1, exactly where sourcePass ends the stage.
    c.attack1 = oneMinus (values[pid::attack], 0.001f, 1.609);
    c.decay1 = oneMinus (values[pid::decay], 0.01f, 4.6);
    // 6.9 is about ln 1000, so the release falls to a thousandth in the set time; the 4.6 of the
    // decay leaves a hundredth of the distance.
    c.release1 = oneMinus (values[pid::release], 0.01f, 6.9);
    c.filterAttack1 = oneMinus (values[pid::celosiaAttack], 0.001f, 2.3);
    c.filterRelease1 = oneMinus (values[pid::celosiaRelease], 0.01f, 4.6);
    c.sustain = std::clamp (values[pid::sustain], 0.0f, 1.0f);
    const float a = values[pid::velocity];
    // The amount a blends between a fixed gain of 1 and the velocity curve. Velocity 0.5 gives
    // 0.406 at a = 1, and 0.703 at a = 0.5.
    c.velocityGain = std::pow (v.velocity, 1.3f) * a + (1.0f - a);
    // The steal fade lasts 20 ms, 960 samples at 48 kHz. It divides the countdown in sourcePass,
    // so it must not be 0.
    c.stealLength = (int) (0.02 * sr);
    if (c.stealLength < 2)
        c.stealLength = 1;
    c.shaping.depth = values[pid::depth];
    c.shaping.dry = 1.0f - 0.55f * c.shaping.depth;

    c.model = (int) values[pid::model];
    c.count = unisonCount (values);
    c.W = values[pid::width];
    c.F = std::clamp (values[pid::form], 0.0f, 1.0f);
    c.S = values[pid::spread];
    c.B = values[pid::breath];
    c.M = values[pid::motion];
    c.shaping.celosiaType = std::clamp ((int) values[pid::celosiaType], 0, 4);

    // Dividing by the root of the unison count keeps the loudness of uncorrelated voices about
    // even; the other models scale in the same way.
    c.coroScale = 0.07f / std::sqrt ((float) c.count);

    c.organN = std::min (c.count, 4);
    {
        // The row index stops at 2 so that i + 1 stays inside the table. At F = 1 this gives i = 2
        // and X = 1, the last row unmixed.
        const float x3 = 3.0f * c.F;
        const int i = std::min ((int) x3, 2);
        const float X = x3 - (float) i;
        for (int s = 0; s < 8; ++s)
            c.organLevel[s] = kStops[i][s] * (1.0f - X) + kStops[i + 1][s] * X;
        c.organOctave = 0.22f * c.F + 0.08f;
        c.organScale = 0.22f / std::sqrt ((float) c.organN);
        // Per-sample factor of a decay with a 50 ms time constant.
        c.chiffDecay = (float) std::exp (-(1.0 / sr) / 0.05);
    }

    c.glassN = std::min (c.count, 4);
    c.glassBeat = 0.25f + 2.2f * c.M;
    c.glassScale = 0.3f / std::sqrt ((float) c.glassN);

    {
        // The root is one over the root of the band damping set in controlUpdate, so narrower
        // bands, which pass less noise, are raised. E goes from about 0.51 at F = 0 to 4.08 at F =
        // 1. Keep the two formulas in step.
        const float E = 0.32f * std::sqrt (160.0f * c.F * c.F + 2.5f);
        for (int b = 1; b <= 8; ++b)
            c.bandWeight[b - 1] = E / std::pow ((float) b, 0.55f);
        c.alientoScale = 3.2f / std::sqrt ((float) c.count);
    }

    c.haloN = std::min (c.count, 3);
    {
        // The centre is in octaves above the fundamental: F = 0 favours harmonic 1, and F = 1 lies
        // near harmonic 9, since 2 to the 3.2 is about 9.2. At F = 0 harmonic 2 is one octave away
        // and weighs exp (-1 / 1.3), about 0.46.
        const float centre = 3.2f * c.F;
        for (int h = 1; h <= 12; ++h)
        {
            const float d = std::log2 ((float) h) - centre;
            c.haloGauss[h - 1] = std::exp (-(d * d) / 1.3f);
        }
        c.haloScale = 0.28f / std::sqrt ((float) c.haloN);
    }

    // LA VOZ region and pitch: fixed for the call, since values and the bend are.
    c.mode = (int) values[pid::vozMode];
    c.srcRate = sample != nullptr ? sample->rate : 48000.0;
    if (c.len > 0)
    {
        const double len = (double) c.len;
        // Stopping two samples short of the end keeps the span above zero. With 48000 samples,
        // start 0.5 and length 0.25, the region runs from 24000 to 36000.
        c.st = std::clamp ((double) values[pid::start] * len, 0.0, len - 2.0);
        const double e2 = c.st + (double) values[pid::length] * len;
        // A region set shorter than 32 samples is widened to 32; otherwise its end is cut at the
        // end of the sound.
        c.en = e2 < c.st + 32.0 ? c.st + 32.0 : std::min (len, e2);
        c.span = c.en - c.st;
        const double ratio = std::exp2 (((double) v.note - (double) values[pid::root] + (double) values[pid::vozTune]
                                         + (double) e.bend)
                                        / 12.0);
        // Source samples per output sample. An octave above the root, a 44.1 kHz sound in a 48 kHz
        // engine steps 2 * 44100 / 48000 = 1.8375.
        c.step = ratio * c.srcRate / sr;
        c.xf = (double) values[pid::xfade] * c.span;
        // The scan ignores the note: at 1 it crosses the sound at its recorded speed whatever the
        // pitch.
        c.scanStep = (double) values[pid::scan] * c.srcRate / sr;
    }
    else
    {
        c.st = c.en = c.span = c.step = c.xf = c.scanStep = 0.0;
    }
    // Grain times are in milliseconds: 50 ms at 48 kHz is 2400 samples. The floor of 16 keeps a
    // grain from vanishing.
    c.grainLength = std::max ((int) (sr * (double) values[pid::grain] / 1000.0), 16);
    c.densityFactor = 1.0f + 7.0f * values[pid::density];
    c.smear = values[pid::smear];
    c.width = values[pid::width];
    // Evens out the level as more grains overlap: density factor 8 gives 1.2 / 2 = 0.6. Below a
    // factor of 2 the scale stays at 1.2, so sparse grains are not boosted.
    c.vozScale = 1.2f / std::sqrt (std::max (0.5f * c.densityFactor, 1.0f));
}

// Refreshes what the models derive from pitch and control state. It has to follow controlUpdate at
// each tick, because it reads the drift and motion just moved there.
void computeTick (Tick& t, const Call& c, const Engine::Voice& v, const Values& values, float bend)
{
    t.f = (float) pitchOf (v, values, bend);
    if (! c.luzOn)
        return;
    switch (c.model)
    {
        case 0: coroTick (t, c, v, t.f); break;
        case 1: organoTick (t, c, v, t.f); break;
        case 2: cristalTick (t, c, v, t.f); break;
        // Model 3 needs nothing here: its pitch is already in the band filters that controlUpdate
        // tunes.
        case 3: break;
        default: haloTick (t, c, v, t.f); break;
    }
}

/** sin (pi t / 2) and cos (pi t / 2) from the table. */
inline void quarter (const float* tab, double t, float& s, float& co) noexcept
{
    // The table is read in cycles, so a quarter cycle spans t from 0 to 1. The squares of the two
    // gains add up to 1, which holds the power steady in a crossfade.
    s = sineOf (tab, (float) (t / 4.0));
    co = sineOf (tab, (float) (t / 4.0 + 0.25));
}

// Makes one sample of LA VOZ: mode 0 plays a crossfaded loop, the others sum grains. Grain modes
// draw from the engine's shared generator, so calls must come in sample order for the draws to
// keep theirs.
void voz (Engine::Voice& v, const Call& c, uint32_t& rng, const float* tab, GrainLanes& lanes, float& outL, float& outR)
{
    const auto& audio = c.sample->audio;
    const float* s0 = audio.getReadPointer (0);
    // A mono sound feeds both sides from channel 0.
    const float* s1 = audio.getReadPointer (c.channels > 1 ? 1 : 0);
    const int len = c.len;

    if (c.mode == 0)
    {
        // The region can move between calls while the note sounds, so a position left outside is
        // taken back to the start.
        if (v.playPosition < c.st || v.playPosition >= c.en)
            v.playPosition = c.st;
        const double pos = v.playPosition;
        float l = readAt (s0, len, pos);
        float r = readAt (s1, len, pos);

        // The loop fade borrows sound from before the start if that side has room for all of it,
        // or at least as much room as the far side; otherwise from past the end. With region 12000
        // to 24000 and a fade of 3000, the 12000 samples before the start suffice.
        const bool before = (double) len - c.en <= c.st || c.xf <= c.st;
        const double room = before ? c.st : (double) len - c.en;
        const double fade = std::min (c.xf, room);
        // A fade of a sample or less is left out, which also rules out a division by zero below.
        if (fade > 1.0)
        {
            if (before)
            {
                if (pos >= c.en - fade)
                {
                    // With that region and fade, position 22500 gives t = 0.5 and mixes in
                    // position 10500. At the end the second read arrives at 12000, just where the
                    // wrap lands, so no jump is heard.
                    const double t = (pos - (c.en - fade)) / fade;
                    float sn, cs;
                    quarter (tab, t, sn, cs);
                    l = l * cs + readAt (s0, len, pos - c.span) * sn;
                    r = r * cs + readAt (s1, len, pos - c.span) * sn;
                }
            }
            else if (v.wrapped && pos < c.st + fade)
            {
                // Here the fade sits after the wrap and lets the sound past the end die away under
                // the start. It waits for the first wrap, since a note on its first pass has
                // nothing to fade from.
                const double t = (pos - c.st) / fade;
                float sn, cs;
                quarter (tab, t, sn, cs);
                l = l * sn + readAt (s0, len, pos + c.span) * cs;
                r = r * sn + readAt (s1, len, pos + c.span) * cs;
            }
        }

        v.playPosition += c.step;
        if (v.playPosition >= c.en)
        {
            // Subtracting the span keeps the fractional overshoot, so the loop does not drift in
            // pitch.
            v.playPosition -= c.span;
            v.wrapped = true;
        }
        const float p = std::clamp (v.driftPan, -1.0f, 1.0f);
        outL = l * leftGain (p) * 1.41f * 0.7f;
        outR = r * rightGain (p) * 1.41f * 0.7f;
        return;
    }

    if (c.mode == 1)
    {
        v.playPosition += c.scanStep;
        // fmod copes with a step of more than one span. A position that falls below the start is
        // set to the start, not to the far end.
        if (v.playPosition >= c.en || v.playPosition < c.st)
            v.playPosition = c.st + std::fmod (std::max (v.playPosition - c.st, 0.0), c.span);
    }

    // The old count is tested, so a countdown of N puts the next grain exactly N samples later.
    const int taken = v.grainCountdown--;
    if (taken <= 1)
    {
        const float sm = c.smear;
        const float u0 = draw (rng);
        // A grain of 2400 samples at density factor 4 starts every 600; full smear spreads that
        // from 360 to 840. The floor of 4 limits how often grains can start.
        v.grainCountdown = std::max (4, (int) ((float) c.grainLength / c.densityFactor * (1.0f + 0.4f * sm * (2.0f * u0 - 1.0f))));
        int free = 0;
        // With every slot busy the grain is skipped, but its countdown has already restarted, so
        // the next try comes one interval later.
        while (free < kGrains && lanes.active[free] != 0)
            ++free;
        if (free < kGrains)
        {
            const float u1 = draw (rng);
            lanes.active[free] = 1;
            lanes.reverse[free] = false;
            lanes.age[free] = 0;
            lanes.length[free] = c.grainLength;
            // Mode 1 scatters the centre around the scan position, by up to 0.3 s each way at full
            // smear; mode 2 holds it within 0.15 s after the start; the last branch picks anywhere
            // in the region.
            double centre, step = c.step;
            if (c.mode == 1)
                centre = v.playPosition + (double) ((2.0f * u1 - 1.0f) * sm * 0.3f) * c.srcRate;
            else if (c.mode == 2)
                centre = c.st + (double) (u1 * sm * 0.15f) * c.srcRate;
            else
            {
                const float u2 = draw (rng);
                // The chance of playing backwards goes from 10% without smear to 45% at full
                // smear.
                lanes.reverse[free] = 0.1f + 0.35f * sm > u2;
                centre = c.st + (double) u1 * c.span;
                const float u3 = draw (rng);
                // Random detune in cents: up to 4 either way without smear, 22 at full smear.
                step = c.step * std::exp2 ((double) ((2.0f * u3 - 1.0f) * (4.0f + 18.0f * sm)) / 1200.0);
                if (lanes.reverse[free])
                    step = -step;
            }
            lanes.step[free] = step;
            // Starts half a grain early so its middle falls on the centre: 2400 samples at step 2
            // begin 2400 source samples before it. A negative step puts the start after the
            // centre, as reverse play needs.
            lanes.position[free] = centre - (double) c.grainLength * step * 0.5;
            const float u4 = draw (rng);
            const float p = std::clamp ((2.0f * u4 - 1.0f) * c.width + v.driftPan, -1.0f, 1.0f);
            lanes.gainLeft[free] = leftGain (p);
            lanes.gainRight[free] = rightGain (p);
        }
    }

    bool busy[kGrains];
    bool any = false;
    for (int k = 0; k < kGrains; ++k)
    {
        // The flags are copied before grainShares, so the sum goes by which grains were active
        // before that call, even if it changes them.
        busy[k] = lanes.active[k] != 0;
        any = any || busy[k];
    }
    float l = 0.0f, r = 0.0f;
    if (any)
    {
        grainShares (lanes, s0, s1, len);
        for (int k = 0; k < kGrains; ++k)
            if (busy[k])
            {
                l += lanes.shareLeft[k];
                r += lanes.shareRight[k];
            }
    }
    outL = l * c.vozScale;
    outR = r * c.vozScale;
}

} // namespace

// Rebuilds the voice from nothing for a new note, also when sourcePass hands a stolen voice to its
// waiting note. The draws come from the shared generator, so changing their number or order
// changes every later random value.
void Engine::startVoice (Voice& voice, const Values& values, int note, float velocity)
{
    // The noise state is saved across the wipe and mixed with the note, so a reused voice does not
    // fall back to the default seed. The unsigned product is meant to wrap.
    const uint32_t kept = voice.noise;
    voice = Voice {};
    voice.active = true;
    voice.note = note;
    voice.velocity = velocity;
    voice.keyDown = true;
    voice.age = sampleClock;
    voice.noise = kept * 2654435761u + (uint32_t) note * 40503u + 1u;

    const int count = unisonCount (values);
    // All eight are filled whatever the unison count, because controlUpdate reads the motion of
    // all eight for the band filters of model 3.
    for (int k = 0; k < 8; ++k)
    {
        auto& u = voice.unison[k];
        const float u1 = draw (rng);
        // Spaces the unison evenly from -1 to 1: a count of 3 gives -1, 0 and 1. A single voice
        // gets 0, which also avoids dividing by zero.
        const float q = count >= 2 ? (float) k / (float) (count - 1) * 2.0f - 1.0f : 0.0f;
        u.spreadPos = q * (0.55f + 0.45f * u1);
        if (count >= 2)
        {
            const float u2 = draw (rng);
            // Even and odd voices go to opposite sides, and those further out in the spread sit
            // wider.
            const float s = (k % 2 == 0) ? 1.0f : -1.0f;
            u.pan = std::clamp (s * (std::abs (q) * 0.7f + 0.3f) * (0.7f + 0.3f * u2), -1.0f, 1.0f);
        }
        else
        {
            u.pan = 0.0f;
        }
        u.phase = draw (rng);
        // Value and target start equal, so the note does not open with a glide from zero.
        u.motionCents = u.motionCentsTarget = (2.0f * draw (rng) - 1.0f) * 3.0f;
        for (int j = 0; j < 12; ++j)
        {
            const float a = draw (rng);
            const float b = draw (rng);
            const float c = draw (rng);
            u.partialPhase[j] = a;
            u.partialOffset[j] = 2.0f * b - 1.0f;
            u.partialGain[j] = u.partialGainTarget[j] = 0.6f + 0.4f * c;
        }
    }
    const float drift = values[pid::drift];
    voice.driftCents = voice.driftCentsTarget = (2.0f * draw (rng) - 1.0f) * 4.0f * drift;
    voice.chiff = 1.0f;
    voice.driftPan = voice.driftPanTarget = (2.0f * draw (rng) - 1.0f) * 0.3f * drift;

    if (current != nullptr)
    {
        const double len = (double) current->audio.getNumSamples();
        // An empty sound gives a limit of max (0, 1) - 1 = 0, so the clamp still has a proper
        // range.
        voice.playPosition = std::clamp (len * (double) values[pid::start], 0.0, std::max (len, 1.0) - 1.0);
    }

    // The filters need coefficients before the first sample, and those depend on the note, drift
    // and play state set above, so this comes last.
    controlUpdate (voice, values);
    voice.controlCountdown = 32;
}

// Runs at each control tick to move the slow random drifts and retune the voice's filters. The
// interval of 32 samples also stands in startVoice and sourcePass; all must change together or the
// glide times shift.
void Engine::controlUpdate (Voice& v, const Values& values)
{
    const double sr = rate;
    const float P = (float) (32.0 / sr);
    const int count = unisonCount (values);
    const float drift = values[pid::drift];
    const float motion = values[pid::motion];

    v.driftTimer -= P;
    // New drift targets come every 1.5 to 5 seconds; between them the values glide with a time
    // constant of 1.8 s, so no change is heard as a step.
    if (v.driftTimer <= 0.0f)
    {
        v.driftTimer = 1.5f + 3.5f * draw (rng);
        v.driftCentsTarget = (2.0f * draw (rng) - 1.0f) * 9.0f * drift;
        v.driftGainTarget = 1.0f + (2.0f * draw (rng) - 1.0f) * 0.22f * drift;
        v.driftPanTarget = (2.0f * draw (rng) - 1.0f) * 0.45f * drift;
    }
    const float c1 = 1.0f - std::exp (-P / 1.8f);
    v.driftCents += (v.driftCentsTarget - v.driftCents) * c1;
    v.driftGain += (v.driftGainTarget - v.driftGain) * c1;
    v.driftPan += (v.driftPanTarget - v.driftPan) * c1;

    const float c2 = 1.0f - std::exp (-P / 1.1f);
    for (int k = 0; k < count; ++k)
    {
        auto& u = v.unison[k];
        u.motionTimer -= P;
        if (u.motionTimer <= 0.0f)
        {
            // Each unison voice keeps its own timer of 0.7 to 3.3 seconds, so their motions do not
            // line up.
            u.motionTimer = 0.7f + 2.6f * draw (rng);
            u.motionCentsTarget = (2.0f * draw (rng) - 1.0f) * 7.0f * motion;
            for (int j = 0; j < 12; ++j)
                u.partialGainTarget[j] = std::clamp (1.0f - draw (rng) * motion, 0.0f, 1.0f);
        }
        u.motionCents += (u.motionCentsTarget - u.motionCents) * c2;
        for (int j = 0; j < 12; ++j)
            u.partialGain[j] += (u.partialGainTarget[j] - u.partialGain[j]) * c2 * 0.5f;
    }

    const float f = (float) pitchOf (v, values, bend);
    const float F = std::clamp (values[pid::form], 0.0f, 1.0f);
    // Cutoffs stay under 0.45 of the rate, 21600 Hz at 48 kHz, below the point where the filter's
    // tan runs away.
    const float top = (float) (0.45 * sr);

    switch ((int) values[pid::model])
    {
        case 0:
            coroControl (v, values, f, F, sr);
            break;
        case 1:
            // The breath filters are shared by the models: around the third harmonic here, on the
            // fundamental in model 2, broad and fixed in model 3. The small offset on the right
            // side widens the image.
            v.breathLeft.set (audible (std::min (3.0f * f, top), sr), 1.0f / 3.0f, sr);
            v.breathRight.set (audible (std::min (3.0f * f * 1.01f, top), sr), 1.0f / 3.0f, sr);
            break;
        case 2:
            v.breathLeft.set (audible (f, sr), 1.0f / 18.0f, sr);
            v.breathRight.set (audible (1.003f * f, sr), 1.0f / 18.0f, sr);
            break;
        case 3:
        {
            // Damping falls from 0.4 at F = 0 to about 0.006 at F = 1, turning broad noise into
            // nearly pitched bands. setupCall compensates the level with the same formula.
            const float k = 1.0f / (160.0f * F * F + 2.5f);
            for (int j = 1; j <= 8; ++j)
            {
                // Band j sits on harmonic j and wavers with the motion of unison voice j, whatever
                // the unison count.
                const float X = std::min ((float) j * f * (1.0f + 0.004f * motion * v.unison[j - 1].motionCents), top);
                v.bandLeft[j - 1].set (audible (X, sr), k, sr);
                v.bandRight[j - 1].set (audible (X * (1.0f + 0.0015f * (float) j), sr), k, sr);
            }
            v.breathLeft.set (std::min (top, 2500.0f), 2.0f, sr);
            v.breathRight.set (std::min (top, 2700.0f), 2.0f, sr);
            break;
        }
        default:
            break;
    }

    const float T = values[pid::tint];
    const float glassK = 1.0f / 4.5f;
    // Three resonances at ratios 1, 1.68 and 2.73 of the tint, not whole harmonics, with the right
    // side 2% higher.
    v.glassLeft[0].set (audible (T, sr), glassK, sr);
    v.glassLeft[1].set (audible (1.68f * T, sr), glassK, sr);
    v.glassLeft[2].set (audible (2.73f * T, sr), glassK, sr);
    v.glassRight[0].set (audible (1.02f * T, sr), glassK, sr);
    v.glassRight[1].set (audible (1.68f * T * 1.02f, sr), glassK, sr);
    v.glassRight[2].set (audible (2.73f * T * 1.02f, sr), glassK, sr);
    // Bloom closes the light filter while the envelope is low: at full bloom and level 0 it drops
    // three octaves, from 8000 Hz to 1000. The floor of 120 Hz keeps it from shutting the voice
    // off.
    const float L = audible (std::max (values[pid::light] * std::exp2 (-3.0f * values[pid::bloom] * (1.0f - v.envLevel)), 120.0f), sr);
    // Filters of one cutoff share its tan.
    v.lightLeft.set (L, 1.0f / 0.62f, sr);
    v.lightRight.setWarped (v.lightLeft.g, 1.0f / 0.62f);
    const float lowCut = audible (values[pid::lowCut], sr);
    v.lowCutLeft.set (lowCut, 1.0f / 0.6f, sr);
    v.lowCutRight.setWarped (v.lowCutLeft.g, 1.0f / 0.6f);

    if (values[pid::celosiaOn] >= 0.5f)
    {
        // The envelope moves the cutoff by up to six octaves and the key tracks from note 60.
        // Cutoff 500 Hz with amount 0.5 and a full envelope gives 4000 Hz; note 72 at full
        // tracking doubles that.
        const float fc = std::clamp (values[pid::celosiaCutoff]
                                         * std::exp2 (values[pid::celosiaEnv] * 6.0f * v.filterEnv
                                                      + ((float) v.note - 60.0f) * values[pid::celosiaKey] / 12.0f),
                                     20.0f, top);
        const float r = std::clamp (values[pid::celosiaRes], 0.0f, 1.0f);
        const int t = std::min ((int) values[pid::celosiaType], 4);
        // Squaring the resonance gives finer control at the low end. Type 0 puts most of it in the
        // first stage and keeps the second between 0.54 and 0.84; the other types use one value
        // for both.
        const float q1 = r * r * (t <= 0 ? 11.0f : 16.0f) + 0.5f;
        const float q2 = t <= 0 ? 0.54f + 0.3f * r : q1;
        v.celosiaLeft[0].set (fc, dampingOf (q1), sr);
        const float warped = v.celosiaLeft[0].g;
        v.celosiaLeft[1].setWarped (warped, dampingOf (q2));
        v.celosiaRight[0].setWarped (warped, dampingOf (q1));
        v.celosiaRight[1].setWarped (warped, dampingOf (q2));
    }
}

void Engine::renderVoice (Voice& v, const Values& values, int n, float* left, float* right)
{
    Voice* one[] = { &v };
    renderVoiceGroup (one, 1, values, n, left, right);
}

// Adds the voices to left and right without clearing them. Each batch first fills its lanes
// through sourcePass, is then shaped together, and last gets its states copied back to the voices.
void Engine::renderVoiceGroup (Voice* const* list, int count, const Values& values, int n, float* left, float* right)
{
    if (n <= 0 || count <= 0)
        return;
    if (n > kGroupChunk)
    {
        // Longer than a chunk: voice after voice, each in chunks, as each voice alone would play.
        for (int k = 0; k < count; ++k)
            for (int done = 0; done < n; done += kGroupChunk)
                renderVoiceGroup (list + k, 1, values, std::min (kGroupChunk, n - done), left + done, right + done);
        return;
    }

    auto& g = *group;
    const int width = shapeWidth();
    for (int first = 0; first < count; first += kGroupLanes)
    {
        const int lanes = std::min (kGroupLanes, count - first);
        // These masks hold one bit per lane for each sample. sourcePass just sets bits, so last
        // batch's bits must go first.
        std::fill (g.change, g.change + n, (uint16_t) 0);
        std::fill (g.clearAfter, g.clearAfter + n, (uint16_t) 0);
        g.faulted = 0;
        bool ended[kGroupLanes] {};
        bool any = false;
        // The sources, voice after voice, so the random draws keep their order.
        for (int l = 0; l < lanes; ++l)
        {
            // The flag is read before sourcePass, which can end the voice: one that ends in this
            // call still has samples to shape.
            any = any || list[first + l]->active;
            ended[l] = sourcePass (*list[first + l], values, n, l);
        }
        if (! any)
            continue;
        // Lanes past the last voice in its vector run on silence.
        for (int l = lanes; l < std::min (kGroupLanes, (lanes + width - 1) / width * width); ++l)
        {
            // The vector code works on full widths: 5 voices at width 4 run 8 lanes, so lanes 5 to
            // 7 are zeroed or they would carry values of an earlier batch.
            for (auto& channel : g.stage)
                for (auto& st : channel)
                    st.k[l] = st.a1[l] = st.a2[l] = st.a3[l] = st.s1[l] = st.s2[l] = 0.0f;
            for (int j = 0; j < n; ++j)
                g.x[0][j * kGroupLanes + l] = g.x[1][j * kGroupLanes + l] = g.gain[j * kGroupLanes + l] = 0.0f;
            g.energy[0][l] = g.energy[1][l] = 0.0f;
            g.rendered[l] = 0;
        }

        // Shapes g.x in place. Each active voice wrote the same g.shaping, as it depends on the
        // parameters and engine levels, not on the voice.
        shapeGroup (g, g.shaping, lanes, n);

        for (int j = 0; j < n; ++j)
        {
            // Voices are added in list order onto the buffer, so the rounding matches mixing them
            // one after another.
            float l = left[j], r = right[j];
            for (int k = 0; k < lanes; ++k)
            {
                l += g.x[0][j * kGroupLanes + k];
                r += g.x[1][j * kGroupLanes + k];
            }
            left[j] = l;
            right[j] = r;
        }
        for (int l = 0; l < lanes; ++l)
        {
            auto& v = *list[first + l];
            if (ended[l] && v.active)
                continue; // a waiting note started in its place
            v.energy[0] = g.energy[0][l];
            v.energy[1] = g.energy[1][l];
            // An ended voice gets its energies back but no filter states; startVoice wipes those
            // before the next note.
            if (ended[l])
                continue;
            for (int ch = 0; ch < 2; ++ch)
                for (int k = 0; k < kShapingStages; ++k)
                    g.stage[ch][k].giveStates (l, shapingStage (v, ch, k));
            // A stage that blew up cleared itself at once; what came before it is cleared now.
            if ((g.faulted >> l) & 1u)
                scrub (v, false);
        }
    }
}

// Fills one lane with the unshaped sources, gains and coefficient changes for n samples. Returns
// true if the voice was idle or ended here, even when a waiting note has already restarted it; the
// caller then checks active to tell the two apart.
bool Engine::sourcePass (Voice& v, const Values& values, int n, int lane)
{
    auto& work = *group;
    // The masks are 16 bits wide, so a batch cannot hold more than 16 lanes.
    const auto bit = (uint16_t) (1u << lane);
    float* const outL = work.x[0];
    float* const outR = work.x[1];
    // Samples are interleaved by lane, all lanes of one sample side by side, so the shaping can
    // load them as a vector.
    auto put = [lane] (int j) { return (size_t) j * kGroupLanes + (size_t) lane; };
    auto silence = [&] (int from) {
        for (int j = from; j < n; ++j)
            outL[put (j)] = outR[put (j)] = work.gain[put (j)] = 0.0f;
    };
    // Loaded even for an idle voice, because renderVoiceGroup writes the lane's energies back to
    // it afterwards.
    work.energy[0][lane] = v.energy[0];
    work.energy[1][lane] = v.energy[1];
    work.rendered[lane] = 0;
    if (! v.active)
    {
        silence (0);
        return true;
    }

    // Taken before the loop can run controlUpdate, so the lane starts with the coefficients in
    // force at the first sample; later ones travel as ticks.
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 0; k < kShapingStages; ++k)
            work.stage[ch][k].take (lane, shapingStage (v, ch, k));
    work.tickCount[lane] = 0;

    const float* tab = sines().data();
    Call c;
    setupCall (c, *this, values, v, rate, current);
    Tick t;
    // The tick is local and a call can begin between two control ticks, so it is rebuilt here.
    computeTick (t, c, v, values, bend);
    const float luzLevel = luzLevelNow, vozLevel = vozLevelNow;
    work.shaping = c.shaping;
    work.shaping.luzLevel = luzLevel;
    work.shaping.vozLevel = vozLevel;

    float env[kSegment], fade[kSegment];
    float luzL[kSegment], luzR[kSegment], vozL[kSegment], vozR[kSegment];
    GrainLanes grains;

    for (int i = 0; i < n;)
    {
        // After a tick the count is 32; this line and the loop below take one per sample, so the
        // next tick falls 32 samples on, even across calls.
        const int taken = v.controlCountdown--;
        if (taken <= 1)
        {
            controlUpdate (v, values);
            v.controlCountdown = 32;
            computeTick (t, c, v, values, bend);
            // The stages take the tick's coefficients from this sample on.
            if (work.tickCount[lane] < kGroupTicks)
            {
                // Just coefficients are recorded: the running filter states live in the lane and
                // must not be overwritten halfway.
                auto& tick = work.ticks[lane][work.tickCount[lane]++];
                for (int ch = 0; ch < 2; ++ch)
                    for (int k = 0; k < kShapingStages; ++k)
                    {
                        const auto& f = shapingStage (v, ch, k);
                        tick[ch][k] = { f.k, f.a1, f.a2, f.a3 };
                    }
                work.change[i] = (uint16_t) (work.change[i] | bit);
            }
        }
        // From this sample up to the next control tick every model value stands still, so the
        // stretch is rendered stage by stage.
        const int m = std::min ({ n - i, std::max (v.controlCountdown, 1), kSegment });

        // The envelope and the steal fade first: they hear nothing of the audio and tell where the
        // voice ends. What the end sets off (a waiting note) follows the samples before it.
        int count = m;
        enum
        {
            going,
            released,
            stolen
        } end = going;
        for (int j = 0; j < m; ++j)
        {
            // The first sample of the stretch was already counted at the top of the outer loop.
            if (j > 0)
                --v.controlCountdown;
            switch (v.envStage)
            {
                case 0:
                    // Aiming above 1 lets the level reach 1 in finite time; a glide towards 1
                    // itself would never finish the stage.
                    v.envLevel += (1.25f - v.envLevel) * c.attack1;
                    if (v.envLevel >= 1.0f)
                    {
                        v.envLevel = 1.0f;
                        v.envStage = 1;
                    }
                    break;
                case 1:
                    // This stage has no end of its own: even at sustain 0 the voice stays active
                    // until it is released or stolen.
                    v.envLevel += (c.sustain - v.envLevel) * c.decay1;
                    break;
                default:
                    v.envLevel += (0.0f - v.envLevel) * c.release1;
                    if (v.envLevel < 0.0001f)
                        end = released;
                    break;
            }
            if (end != going)
            {
                // The sample on which the voice ends is not rendered, so count leaves it out.
                count = j;
                break;
            }
            float g = 1.0f;
            if (v.stealCountdown > 0)
            {
                const int left = v.stealCountdown--;
                if (v.stealCountdown == 0)
                {
                    end = stolen;
                    count = j;
                    break;
                }
                // From a countdown of 960 the gain starts at 960 / 960 = 1 and the last rendered
                // sample gets 2 / 960, so the cut is close to silent.
                g = (float) left / (float) c.stealLength;
            }
            env[j] = v.envLevel;
            fade[j] = g;
            if (c.shaping.celosia)
            {
                const bool up = v.envStage == 0 || v.envStage == 1;
                // Advances just while CELOSIA is on; controlUpdate reads it at the next tick to
                // move the cutoff.
                v.filterEnv += ((up ? 1.0f : 0.0f) - v.filterEnv) * (up ? c.filterAttack1 : c.filterRelease1);
            }
        }

        // A source that is off must leave zeros, since the mix below adds both sources regardless.
        std::fill (luzL, luzL + count, 0.0f);
        std::fill (luzR, luzR + count, 0.0f);
        std::fill (vozL, vozL + count, 0.0f);
        std::fill (vozR, vozR + count, 0.0f);
        if (c.vozOn)
            grains.load (v);
        if (c.luzOn && c.model == 0)
        {
            // CORO draws at each pulse period, LA VOZ at each grain: sample by sample, in that order.
            CoroRows rows {};
            for (int j = 0; j < count; ++j)
            {
                // The draws and pulse events are noted sample by sample here; coro turns the
                // collected rows into sound after the loop.
                coroStep (v, c, t, rng, rows, j);
                if (c.vozOn)
                    voz (v, c, rng, tab, grains, vozL[j], vozR[j]);
            }
            coro (v, c, t, rows, count, luzL, luzR);
        }
        else
        {
            if (c.luzOn)
            {
                switch (c.model)
                {
                    case 1: organo (v, c, t, tab, count, luzL, luzR); break;
                    case 2: cristal (v, c, t, tab, count, luzL, luzR); break;
                    case 3: aliento (v, c, count, luzL, luzR); break;
                    default: halo (v, c, t, tab, count, luzL, luzR); break;
                }
            }
            if (c.vozOn)
                for (int j = 0; j < count; ++j)
                    voz (v, c, rng, tab, grains, vozL[j], vozR[j]);
        }
        // The grains go back into the voice before the mix, because scrub repairs the voice and
        // not the working lanes.
        if (c.vozOn)
            grains.store (v);

        for (int j = 0; j < count; ++j)
        {
            const int at = i + j;
            // The same levels are handed to the shaping, so this tests the very mix that the
            // stages receive.
            const float x0 = luzLevel * luzL[j] + vozLevel * vozL[j], x1 = luzLevel * luzR[j] + vozLevel * vozR[j];
            if (! std::isfinite (x0) || ! std::isfinite (x1))
            {
                // The stages will give a non-finite sample here: they are cleared after it, and so is
                // every stage before them, which may be where the fault came from.
                scrub (v);
                work.clearAfter[at] = (uint16_t) (work.clearAfter[at] | bit);
            }
            outL[put (at)] = x0;
            outR[put (at)] = x1;

            // The gain travels apart from the audio and is applied after the filters, so a fade
            // does not change what they hear.
            float gain = env[j] * c.velocityGain * v.driftGain * fade[j];
            if (! std::isfinite (gain))
            {
                // A broken envelope or drift would otherwise poison every voice sharing the buffer.
                scrub (v);
                work.clearAfter[at] = (uint16_t) (work.clearAfter[at] | bit);
                gain = 0.0f;
            }
            work.gain[put (at)] = gain;
            // Source loudness before the level settings, both sides summed.
            work.luzSum[put (at)] = std::abs (luzL[j]) + std::abs (luzR[j]);
            work.vozSum[put (at)] = std::abs (vozL[j]) + std::abs (vozR[j]);
        }
        work.rendered[lane] = i + count;

        if (end != going)
        {
            // The rest of the lane is silenced before the voice is reused; a waiting note sounds
            // from the next call on.
            silence (i + count);
            // Cleared before startVoice may set it again, so renderVoiceGroup can tell an ended
            // voice from a restarted one.
            v.active = false;
            // A release that ends inside a steal fade still hands over to the waiting note.
            if (end == stolen ? v.pendingNote >= 0 : v.stealCountdown > 0 && v.pendingNote >= 0)
                startVoice (v, values, v.pendingNote, v.pendingVelocity);
            return true;
        }
        i += m;
    }
    return false;
}

} // namespace oruk::quarin
