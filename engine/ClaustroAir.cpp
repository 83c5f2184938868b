// SUSURRO (six whispering echoes circling the listener), RESPIRO (a slow breath of level and
// brightness) and VELADORA (a candle flicker that tilts, brightens and warms the sound).
//
// SUSURRO's echoes reach at least a twentieth of a second back, so within a block shorter than
// that no echo reads what the block writes: the block's reads run side by side in SIMD lanes along
// time, then the echoes' tones follow one sample after another, then the gains and the sums over
// the echoes run in lanes again, each in echo order. The vector sines of the dome's turn differ from
// the library's by a few units in the last place of a double, which the angles' floats round away
// but for rare ties.
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes the file named here once for each instruction set it builds
// for, so the path must resolve to this very file. The code under HWY_NAMESPACE is compiled each
// time, the part under HWY_ONCE a single time.
#define HWY_TARGET_INCLUDE "engine/ClaustroAir.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include "engine/ClaustroLanes.h"
#include "engine/ClaustroModules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace oruk::quarin::claustro::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

// Needs k.block to be at most kBlock, for the local buffers, and at most the nearest echo's whole
// delay less two. With a longer block the reads, which come first, would take ring frames that
// this block has yet to push. The state in e carries on between blocks and calls.
void SusurroEchoes (Susurro::Echoes& e, const Susurro::Chunk& k, Shared& chain, Gate& mix, float* l, float* r, int n)
{
    constexpr int B = Susurro::kBlock, E = Susurro::kEchoes;
    const hn::ScalableTag<float> df;
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype (dd)> dh; // floats as many as doubles
    const int NF = (int) hn::Lanes (df), ND = (int) hn::Lanes (dd);
    static constexpr double kSixthCos[6] = { 1.0, 0.5, -0.5, -1.0, -0.5, 0.5 };
    static constexpr double kSixthSin[6] = { 0.0, 0.86602540378443865, 0.86602540378443865, 0.0,
                                             -0.86602540378443865, -0.86602540378443865 };
    dsp::Ring& dome = e.dome;
    const int size = dome.mask + 1;
    const float* HWY_RESTRICT ring = dome.data.data();
    // Room for a block rounded up to whole vectors, read past its end (ignored) and its three
    // neighbours of the four-point read.
    alignas (64) float src[B + 3 + 64] = {};
    alignas (64) float tap[E][B + 64], sine[E][B + 64], cosine[E][B + 64], factor[E][B + 64], tone[E][B + 64];
    alignas (64) double turnSin[B + 32], turnCos[B + 32];
    alignas (64) float wetL[B + 64], wetR[B + 64];
    const auto half = hn::Set (df, 0.5f), one = hn::Set (df, 1.0f), zero = hn::Zero (df);
    const auto bright = hn::Set (df, k.bright), span = hn::Set (df, k.bright - k.dark), dark = hn::Set (df, k.dark);

    for (int start = 0; start < n; start += k.block)
    {
        const int m = std::min (k.block, n - start);
        // Lengths rounded up to whole vectors: 50 samples become 56 with 8 float lanes and 52 with
        // 4 double lanes. Results past m are computed but not used.
        const int mf = (m + NF - 1) / NF * NF, md = (m + ND - 1) / ND * ND;

        // The echoes' reads: a fixed delay each, so consecutive samples read consecutive frames.
        for (int q = 0; q < E; ++q)
        {
            const float t = k.frac[q];
            const auto ts = hn::Set (df, t);
            // src runs forward in time, so src[j] is the oldest of sample j's four points (p3) and
            // src[j + 3] the newest (p0). The fraction leads from p1 towards the older p2,
            // lengthening the delay. The mask wraps a negative index back into the ring.
            const int first = (dome.pos + 1 - k.whole[q] - 2) & dome.mask;
            // The read may cross the ring's end. With 10 frames left and m = 64, 10 of the 67
            // frames come from the end and 57 from the start; without a crossing the second copy
            // has length zero.
            const int length = m + 3, part = std::min (length, size - first);
            std::memcpy (src, ring + first, sizeof (float) * (size_t) part);
            std::memcpy (src + part, ring, sizeof (float) * (size_t) (length - part));
            for (int j = 0; j < mf; j += NF)
            {
                const auto p3 = hn::LoadU (df, src + j), p2 = hn::LoadU (df, src + j + 1);
                const auto p1 = hn::LoadU (df, src + j + 2), p0 = hn::LoadU (df, src + j + 3);
                hn::Store (catmullRom (df, p0, p1, p2, p3, ts), df, tap[q] + j);
            }
        }

        // The dome's turn, and each echo's angle: a sixth of a turn apart, all turned by it.
        for (int j = 0; j < m; ++j)
        {
            // The phase counts turns and stays within one turn. Taking off the floor also wraps a
            // backward turn: -0.25 becomes 0.75. turnSin holds the phases only until the next loop
            // replaces them with sines.
            e.phase += k.turnStep;
            e.phase -= std::floor (e.phase);
            turnSin[j] = e.phase;
        }
        for (int j = 0; j < md; j += ND)
        {
            const auto angle = hn::Mul (hn::Set (dd, 2.0 * kPi), hn::Load (dd, turnSin + j));
            hn::Store (hn::Sin (dd, angle), dd, turnSin + j);
            hn::Store (hn::Cos (dd, angle), dd, turnCos + j);
        }
        for (int q = 0; q < E; ++q)
        {
            const auto kc = hn::Set (dd, kSixthCos[q]), ks = hn::Set (dd, kSixthSin[q]);
            for (int j = 0; j < md; j += ND)
            {
                const auto ps = hn::Load (dd, turnSin + j), pc = hn::Load (dd, turnCos + j);
                // The angle sums, sin(a + b) = sin a cos b + cos a sin b and its cosine twin, give
                // all six echoes their angles from one sine and one cosine per sample.
                hn::Store (hn::DemoteTo (dh, hn::Add (hn::Mul (ps, kc), hn::Mul (pc, ks))), dh, sine[q] + j);
                hn::Store (hn::DemoteTo (dh, hn::Sub (hn::Mul (pc, kc), hn::Mul (ps, ks))), dh, cosine[q] + j);
            }
            for (int j = 0; j < mf; j += NF)
            {
                const auto c = hn::Load (df, cosine[q] + j);
                // An echo with a positive cosine keeps the bright coefficient. Otherwise the
                // coefficient slides in a straight line, from bright at cosine 0 through the
                // midpoint at -0.5 to dark at -1, so there is no jump where the two cases meet.
                hn::Store (hn::IfThenElse (hn::Gt (c, zero), bright, hn::Add (hn::Mul (hn::Add (c, one), span), dark)), df, factor[q] + j);
            }
        }

        // The tones, sample after sample; the dome hears the sample and the last echo's feedback.
        for (int j = 0; j < m; ++j)
        {
            const int i = start + j;
            const float x = (l[i] + r[i]) * 0.5f;
            // Subtracting this one-pole low-pass leaves the highs of the mono input, so the lows
            // stay out of the dome.
            e.low += (x - e.low) * k.lowCut;
            dome.push (tanhOr0 (x - e.low + e.feedback));
            for (int q = 0; q < E; ++q)
            {
                e.tone[q] += (tap[q][j] - e.tone[q]) * factor[q][j];
                tone[q][j] = e.tone[q];
            }
            // Heard by the next sample's push, which is why this loop cannot run in lanes along
            // time. The factor below 1 makes the repeats die away.
            e.feedback = 0.42f * e.tone[5];
        }

        // Each echo's gain and place between the ears, summed in echo order.
        for (int j = 0; j < mf; j += NF)
        {
            auto sumL = zero, sumR = zero;
            for (int q = 0; q < E; ++q)
            {
                const auto c = hn::Load (df, cosine[q] + j), s = hn::Load (df, sine[q] + j);
                // The gain is 1 at cosine 1 and 0.55 at cosine -1, before the echo's own scale.
                const auto gain = hn::Mul (hn::Mul (hn::Add (hn::Mul (hn::Add (hn::Mul (half, c), half), hn::Set (df, 0.45f)), hn::Set (df, 0.55f)),
                                                    hn::Set (df, k.echoScale[q])),
                                           hn::Load (df, tone[q] + j));
                // Equal-power panning: the squares of the two ear gains add up to 1, and a sine of
                // 1 puts the echo wholly on the right. The maximum with zero keeps a sine rounded
                // just past 1 from giving the root of a negative number.
                sumL = hn::Add (sumL, hn::Mul (gain, hn::Sqrt (hn::Max (zero, hn::Mul (hn::Sub (one, s), half)))));
                sumR = hn::Add (sumR, hn::Mul (gain, hn::Sqrt (hn::Max (zero, hn::Mul (hn::Add (one, s), half)))));
            }
            hn::Store (sumL, df, wetL + j);
            hn::Store (sumR, df, wetR + j);
        }
        for (int j = 0; j < m; ++j)
        {
            const int i = start + j;
            // The gate glides one step per sample, so this loop stays scalar. It comes last
            // because it overwrites l and r, which the tone loop above still has to read dry.
            const Blend& blend = mix.glideBlend (chain.mixRate);
            const float w = blend.wet * 0.9f;
            l[i] = l[i] * blend.dry + wetL[j] * w;
            r[i] = r[i] * blend.dry + wetR[j] * w;
        }
    }
}

/** VELADORA's tilt, brightening and warmth for n samples of one channel, side by side along time:
    x in place, low its one-pole, p the flicker, amount the fade, each sample as the scalar form. */
void VeladoraGlow (float* x, const float* low, const float* p, const float* amount, float trim, float glow, int n)
{
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype (dd)> df;
    const int N = (int) hn::Lanes (dd);
    const auto half = hn::Set (df, 0.5f), trims = hn::Set (df, trim), glows = hn::Set (df, glow);
    // Loads and stores whole vectors, so every buffer needs room past n up to the next multiple of
    // N.
    for (int j = 0; j < n; j += N)
    {
        const auto in = hn::LoadU (df, x + j), lo = hn::LoadU (df, low + j), flame = hn::LoadU (df, p + j);
        // Equals low + (in - low) * (0.5 + 0.25 * flame): the part above the low-pass has weight
        // 0.5 at rest, 0.75 at flicker 1 and 0.25 at -1.
        const auto tilt = hn::Add (hn::Add (hn::Mul (half, in), hn::Mul (half, lo)), hn::Mul (hn::Mul (hn::Set (df, 0.25f), flame), hn::Sub (in, lo)));
        const auto y = hn::Mul (hn::Mul (tilt, hn::Add (hn::Set (df, 1.0f), hn::Mul (hn::Set (df, 0.22f), flame))), trims);
        // Only the difference that saturation makes, near zero for quiet samples. For y = 1 it is
        // tanh(1.6) / 1.6 - 1, about -0.42.
        const auto warm = hn::Sub (hn::Div (tanhOfLanes (dd, hn::Mul (hn::Set (df, 1.6f), y)), hn::Set (df, 1.6f)), y);
        // A glow of 0 leaves y as it is; at glow 1, y = 1 becomes about 0.74.
        const auto processed = hn::Add (y, hn::Mul (glows, hn::Add (hn::Mul (hn::Set (df, 0.9f), warm), hn::Mul (hn::Mul (hn::Set (df, 0.12f), y), hn::Abs (y)))));
        hn::StoreU (hn::Add (in, hn::Mul (hn::Sub (processed, in), hn::LoadU (df, amount + j))), df, x + j);
    }
}

} // namespace oruk::quarin::claustro::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace oruk::quarin::claustro
{
// Builds the table of per-target versions from which HWY_DYNAMIC_DISPATCH picks one at run time.
HWY_EXPORT (SusurroEchoes);
HWY_EXPORT (VeladoraGlow);

void Susurro::prepare (const Shared& chain)
{
    // The longest echo is six times 0.38 s, or 2.28 s, so 2.6 s leaves room for it and the
    // neighbours of its four-point read.
    echoes.dome.size ((int) (chain.sampleRate * 2.6) + 16);
}

void Susurro::reset() noexcept
{
    echoes.dome.clear();
    std::fill (std::begin (echoes.tone), std::end (echoes.tone), 0.0f);
    echoes.low = echoes.feedback = 0.0f;
    gate.settle();
}

void Respiro::reset() noexcept
{
    std::fill (std::begin (low), std::end (low), 0.0f);
    gate.settle();
}

void Veladora::reset() noexcept
{
    low[0] = low[1] = 0.0f;
    gate.settle();
}

//==============================================================================
Gate::Step Susurro::open (const Values& v) noexcept
{
    const auto step = gate.open (v[pid::susurroOn], v[pid::susurroMix]);
    // Emptied when the gate stops, so that a later opening does not replay old echoes.
    if (step == Gate::Step::stopped)
    {
        echoes.dome.clear();
        std::fill (std::begin (echoes.tone), std::end (echoes.tone), 0.0f);
        echoes.feedback = 0.0f;
    }
    return step;
}

bool Susurro::quietBelow (float floor) const noexcept
{
    // The dome is asked last, and only once the few single values have passed.
    return dsp::allWithin (echoes.tone, kEchoes, floor) && dsp::within (echoes.low, floor) && dsp::within (echoes.feedback, floor)
           && echoes.dome.quietBelow (floor);
}

void Susurro::flush() noexcept
{
    echoes.dome.silence();
    std::fill (std::begin (echoes.tone), std::end (echoes.tone), 0.0f);
    echoes.low = echoes.feedback = 0.0f;
}

void Susurro::skip (Shared& chain, const Values& v, int n)
{
    // The gate is opened before the length is looked at, so a change of switch or mix takes effect
    // even on an empty chunk.
    if (! Gate::runs (open (v)) || n <= 0)
        return;
    const double turnStep = clampf (v[pid::susurroTurn], -1.0f, 1.0f) * 0.35 / chain.sampleRate;
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        // Added sample by sample rather than as n steps at once, so the phase rounds exactly as it
        // does in process().
        echoes.phase += turnStep;
        echoes.phase -= std::floor (echoes.phase);
    }
    echoes.dome.skip (n);
    chain.meters[15] = (float) echoes.phase;
}

void Susurro::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! Gate::runs (open (v)) || ! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    // The spacing of the echoes in samples, 0.05 to 0.38 s: 2400 to 18240 at 48 kHz.
    const double S = (0.05 + 0.33 * clampf (v[pid::susurroDome], 0.0f, 1.0f)) * R;
    Chunk k;
    k.turnStep = clampf (v[pid::susurroTurn], -1.0f, 1.0f) * 0.35 / R;
    // One-pole coefficients for corner frequencies in Hz, 1 - exp(-2 pi f / R). At 48 kHz, 260 Hz
    // gives about 0.033 and 11000 Hz about 0.76.
    k.lowCut = 1.0f - (float) std::exp (-2.0 * kPi * 260.0 / R);
    k.bright = 1.0f - (float) std::exp (-2.0 * kPi * 11000.0 / R);
    k.dark = 1.0f - (float) std::exp (-2.0 * kPi * 2600.0 / R);
    for (int q = 0; q < kEchoes; ++q)
    {
        k.echoScale[q] = 0.8f * std::pow (0.78f, (float) q);
        // Echo q lies q + 1 spacings back: with S = 2400.5, echo 2 lies 7201.5 samples back, split
        // into 7201 and 0.5.
        const double delay = (q + 1) * S;
        k.whole[q] = (int) delay;
        k.frac[q] = (float) (delay - k.whole[q]);
    }
    // The nearest echo reads up to two frames newer than its whole delay; the block writes none of them.
    k.block = std::clamp (k.whole[0] - 2, 1, kBlock);
    HWY_DYNAMIC_DISPATCH (SusurroEchoes) (echoes, k, chain, gate, l, r, n);
    chain.meters[15] = (float) echoes.phase;
}

//==============================================================================
float Respiro::breathe (Shared& chain, double P, double R)
{
    // One breath lasts stretch * P seconds.
    phase += 1.0 / ((double) stretch * P * R);
    if (phase >= 1.0)
    {
        // Drawn once per breath: a draw of -1 gives 0.85 and a draw of 1 gives 1.15. Taking 1 off
        // the phase, rather than zeroing it, keeps the overshoot.
        stretch = 0.85f + 0.3f * (0.5f + 0.5f * chain.draw());
        phase -= 1.0;
    }
    const float at = (float) phase;
    // The breath rises smoothly to 1 over the first 0.4 of the cycle, falls along half a cosine
    // until 0.9 (0.5 at phase 0.65) and rests at 0 for the remainder.
    if (at < 0.4f)
    {
        const float x = clampf (at / 0.4f, 0.0f, 1.0f);
        return x * x * (3.0f - 2.0f * x);
    }
    if (at < 0.9f)
        return 0.5f + 0.5f * std::cos (2.0f * (float) kPi * (at - 0.4f));
    return 0.0f;
}

bool Respiro::quietBelow (float floor) const noexcept { return dsp::allWithin (low, 4, floor); }

void Respiro::flush() noexcept { std::fill (std::begin (low), std::end (low), 0.0f); }

void Respiro::skip (Shared& chain, const Values& v, int n)
{
    if (! gate.openFade (v[pid::respiroOn]))
    {
        chain.meters[17] = 0.0f;
        return;
    }
    // Leaves the meter at its last value; going on would write 0 to it.
    if (n <= 0)
        return;
    const double P = 16.0 * std::pow (2.0, -3.0 * clampf (v[pid::respiroPace], 0.0f, 1.0f));
    float w = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        // Run for every sample even in silence, because the breath must keep its place and take
        // its random draws from the chain at the same points as in process().
        w = breathe (chain, P, chain.sampleRate);
    }
    chain.meters[17] = w;
}

void Respiro::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! gate.openFade (v[pid::respiroOn]))
    {
        chain.meters[17] = 0.0f;
        return;
    }
    if (! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    // Seconds per breath: 16 at pace 0, about 5.7 at 0.5 and 2 at 1.
    const double P = 16.0 * std::pow (2.0, -3.0 * clampf (v[pid::respiroPace], 0.0f, 1.0f));
    const float o = -6.0f * clampf (v[pid::respiroOpen], 0.0f, 1.0f);
    const float g = -0.85f * clampf (v[pid::respiroDepth], 0.0f, 1.0f);
    float w = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const float amount = gate.glide (chain.mixRate);
        w = breathe (chain, P, R);
        // The costly power and exponential run every 16 samples. Sample 0 is among them, so no
        // chunk starts on a coefficient left from earlier settings.
        if (i % 16 == 0)
        {
            // o is the fall in octaves when the breath is empty: at -6 and w = 0 the cutoff is
            // 18000 / 64, about 281 Hz.
            const double cutoff = 18000.0 * std::pow (2.0, (double) (o * (1.0f - w)));
            coef = 1.0f - (float) std::exp (-2.0 * kPi * cutoff / R);
        }
        const float gain = 1.0f + g * (1.0f - w);
        float* io[2] = { l + i, r + i };
        for (int c = 0; c < 2; ++c)
        {
            const float x = *io[c];
            float& first = low[2 * c];
            float& second = low[2 * c + 1];
            // Two one-poles in series per channel, with left in low[0] and low[1] and right in
            // low[2] and low[3].
            first += (x - first) * coef;
            second += (first - second) * coef;
            *io[c] = x + (second * gain - x) * amount;
        }
    }
    chain.meters[17] = w;
}

//==============================================================================
Veladora::Draft Veladora::draftOf (const Values& v, double R) noexcept
{
    const float a = clampf (v[pid::veladoraDraft], 0.0f, 1.0f);
    // The values fill Draft by position, so their order must match its fields. A stronger draft
    // shortens the holds, speeds up the slow part and gives the fast part more weight.
    return { clampf (v[pid::veladoraFlame], 0.0f, 1.0f), 1.4f - a, 1.2f - a, (6.0f * a + 2.0f) / (float) R, 30.0f / (float) R,
             0.7f * a + 0.3f, 1.0f / (float) R };
}

float Veladora::flicker (Shared& chain, const Draft& d)
{
    // The countdowns are in seconds, as tick is one sample's length. They start at 0, so the first
    // sample draws new targets.
    slowLeft -= d.tick;
    if (slowLeft <= 0.0f)
    {
        slowTarget = chain.draw();
        // The target is drawn before its hold time; swapping them would change the flicker for a
        // given random sequence. At draft 0.5 a draw of 0 holds for 0.7 * 0.9 = 0.63 s.
        slowLeft = (0.25f + 0.9f * (0.5f + 0.5f * chain.draw())) * d.slowSpan;
    }
    fastLeft -= d.tick;
    if (fastLeft <= 0.0f)
    {
        fastTarget = chain.draw();
        // Only the random part scales with the span, so a draw of -1 or more never holds for less
        // than 0.03 s.
        fastLeft = 0.03f + 0.08f * (0.5f + 0.5f * chain.draw()) * d.fastSpan;
    }
    slow += (slowTarget - slow) * d.slowSpeed;
    fast += (fastTarget - fast) * d.fastSpeed;
    // Flame scales only the result, so at flame 0 the targets and draws still run on.
    return (0.65f * slow + 0.35f * d.fastWeight * fast) * d.flame;
}

bool Veladora::quietBelow (float floor) const noexcept { return dsp::allWithin (low, 2, floor); }

void Veladora::flush() noexcept { low[0] = low[1] = 0.0f; }

void Veladora::skip (Shared& chain, const Values& v, int n)
{
    if (! gate.openFade (v[pid::veladoraOn]))
    {
        chain.meters[19] = 0.0f;
        return;
    }
    const Draft draft = draftOf (v, chain.sampleRate);
    for (int i = 0; i < n; ++i)
    {
        gate.glide (chain.mixRate);
        const float p = flicker (chain, draft);
        if (i % 16 == 0)
            chain.meters[19] = p;
    }
}

void Veladora::process (Shared& chain, const Values& v, float* l, float* r, int n)
{
    if (! gate.openFade (v[pid::veladoraOn]))
    {
        chain.meters[19] = 0.0f;
        return;
    }
    if (! cleanChunk (l, r, n))
        return;

    const double R = chain.sampleRate;
    const Draft draft = draftOf (v, R);
    const float f = draft.flame;
    const float glow = clampf (v[pid::veladoraGlow], 0.0f, 1.0f);
    const float trim = 1.0f + 0.12f * (1.0f - f);

    // The flicker and the low-passes sample by sample, then the shaping side by side in lanes.
    constexpr int kBlock = 64;
    // The 16 spare floats take the whole vectors that VeladoraGlow reads and writes past m.
    alignas (64) float amount[kBlock + 16] = {}, p[kBlock + 16] = {}, lows[2][kBlock + 16] = {}, x[2][kBlock + 16] = {};
    for (int start = 0; start < n; start += kBlock)
    {
        const int m = std::min (kBlock, n - start);
        for (int j = 0; j < m; ++j)
        {
            const int i = start + j;
            amount[j] = gate.glide (chain.mixRate);
            p[j] = flicker (chain, draft);
            // Counted from the chunk's start, as in skip(), so the meter is set at the same
            // samples there.
            if (i % 16 == 0)
            {
                chain.meters[19] = p[j];
                // Flicker 0 gives 2400 Hz, 1 about 11000 Hz and -1 about 520 Hz.
                const double cutoff = 2400.0 * std::pow (2.0, 2.2 * (double) p[j]);
                coef = 1.0f - (float) std::exp (-2.0 * kPi * cutoff / R);
            }
            const float in[2] = { l[i], r[i] };
            for (int c = 0; c < 2; ++c)
            {
                low[c] += (in[c] - low[c]) * coef;
                lows[c][j] = low[c];
                x[c][j] = in[c];
            }
        }
        float* out[2] = { l + start, r + start };
        for (int c = 0; c < 2; ++c)
        {
            // Works on the padded copy because its last vector may reach past m; in l or r that
            // would overwrite samples beyond the block. Both channels share the same flicker and
            // fade.
            HWY_DYNAMIC_DISPATCH (VeladoraGlow) (x[c], lows[c], p, amount, trim, glow, m);
            std::copy (x[c], x[c] + m, out[c]);
        }
    }
}

} // namespace oruk::quarin::claustro
#endif
