// CORTEJO's ensemble delays and MANTO's spectral veil.
#include "ClaustroRig.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace claustrotest;
using oruk::quarin::ClaustroProbe;

namespace
{
// The position at must lie below count, because the index is unchecked; with the default position,
// count has to be at least 1.
std::vector<float> impulse (size_t count, size_t at = 0, float height = 1.0f)
{
    std::vector<float> x (count, 0.0f);
    x[at] = height;
    return x;
}
} // namespace

// At depth 0 the three voices read the same point, so their gains add to 3 x 0.58 = 1.74. The
// one-pole coefficient e comes to about 0.692, which puts about 1.204 on sample 527 and 0.371, a
// factor of 0.308 less, on sample 528.
TEST (ClaustroCortejo, WithoutDepthEveryVoiceReadsTheBaseDelay)
{
    Rig rig;
    rig.set (pid::cortejoOn, 1.0f);
    rig.set (pid::cortejoDepth, 0.0f);
    rig.set (pid::cortejoMix, 1.0f);
    // Half a second passes before the impulse, so the result is judged on a chain that has already
    // been running with these settings.
    rig.silence (24000);

    std::vector<float> outR;
    const auto outL = rig.through (impulse (2000), &outR);
    // 11 ms at 48 kHz less one sample; three voices x 0.58 through the 9 kHz one-pole.
    const float e = 1.0f - (float) std::exp (-2.0 * 3.14159265358979 * 9000.0 / 48000.0);
    const std::vector<float>* both[] = { &outL, &outR };
    for (const auto* out : both)
    {
        EXPECT_EQ (testsignals::firstAbove (*out, 1.0e-3f), 527);
        EXPECT_NEAR ((*out)[527], 1.74f * e, 1.0e-4);
        EXPECT_NEAR ((*out)[528], 1.74f * e * (1.0f - e), 1.0e-4);
    }
}

TEST (ClaustroCortejo, DepthSpreadsTheVoicesAroundTheBaseDelay)
{
    Rig rig;
    rig.set (pid::cortejoOn, 1.0f);
    rig.set (pid::cortejoDepth, 1.0f);
    rig.set (pid::cortejoRate, 0.0f);
    rig.set (pid::cortejoMix, 1.0f);
    rig.silence (24000);
    // One impulse through three voices marks where they read. The limits are a little wider than
    // 11 ms plus or minus 5.08 ms: sample 279 at the early end and sample 780 at the late end.
    const auto out = rig.through (impulse (2000));
    // The slow modulator swings up to 5 ms, the fast one 0.08 ms, around 11 ms.
    EXPECT_GE (testsignals::firstAbove (out, 1.0e-3f), (long) (48 * 5.9) - 4);
    EXPECT_LE (testsignals::lastAbove (out, 1.0e-3f), (long) (48 * 16.1) + 8);
    // With the voices aligned this sample would be about 1.2. Staying under half of that shows
    // that they no longer meet at the base delay; the absolute value also covers a negative
    // reading.
    EXPECT_LT (std::abs (out[527]), 0.5f * 1.2f);
}

TEST (ClaustroCortejo, TheRingsKeepListeningWhileOff)
{
    // Sound only while CORTEJO is off; once on, its voices replay what they heard.
    Rig rig;
    rig.set (pid::cortejoMix, 1.0f);
    rig.through (testsignals::sine (330.0, 48000.0, 48000, 0.5f));
    rig.set (pid::cortejoOn, 1.0f);
    const auto out = rig.through (std::vector<float> (1000, 0.0f));
    // The input is silent here, so the sound must come from the rings. 400 samples are 8.3 ms,
    // less than the 11 ms base delay, so a voice reading near that delay is still inside the sine
    // written before the switch.
    EXPECT_GT (testsignals::rms (out, 0, 400), 0.01);
}

TEST (ClaustroManto, TheVeilStartsAFullFrameAndAHalfLate)
{
    Rig rig;
    rig.set (pid::mantoOn, 1.0f);
    rig.set (pid::mantoMix, 1.0f);
    auto in = noise (8192, 0.5f, 41);
    // Silence from sample 512 on keeps the input itself out of the stretch being checked; whatever
    // sounds later has to come out of the veil.
    std::fill (in.begin() + 512, in.end(), 0.0f);
    const auto out = rig.through (in);
    // The first frame is taken after 512 samples and lands 1536 samples further on.
    for (size_t i = 512; i < 2049; ++i)
        ASSERT_EQ (out[i], 0.0f) << i;
    // The first frame begins at 512 + 1536 = 2048, and a Hann window opens at zero, so the
    // earliest sample that can sound is 2049. The upper limit, 2560, is one hop of 512 samples
    // after the frame's start.
    const long first = testsignals::firstNonZero (out, 512);
    EXPECT_GE (first, 2049);
    EXPECT_LT (first, 2560);
    EXPECT_GT (rig.chain.meters()[14], 0.0f);
}

TEST (ClaustroManto, TheSpreadFrameWorkDoesNotDependOnChunkSizes)
{
    // Different seeds give the two sides different noise, so a mix-up between channels cannot hide
    // behind equal signals.
    const auto inL = noise (48000, 0.4f, 42), inR = noise (48000, 0.4f, 43);
    std::vector<float> reference, referenceR;
    // 64 runs first and becomes the reference. 37 does not divide the 512-sample hop, so its chunk
    // borders fall at a different place from hop to hop, while 1 and 256 test very fine and coarse
    // splits.
    for (int chunk : { 64, 1, 37, 256 })
    {
        Rig rig;
        rig.chunk = chunk;
        rig.set (pid::mantoOn, 1.0f);
        rig.set (pid::mantoMix, 0.8f);
        rig.set (pid::mantoShimmer, 0.6f);
        std::vector<float> outR;
        const auto out = rig.through (inL, &outR, &inR);
        if (reference.empty())
        {
            reference = out;
            referenceR = outR;
            // Guards the comparison itself: two silent outputs would match bit for bit and prove
            // nothing.
            EXPECT_GT (testsignals::rms (out, 30000), 0.05);
            continue;
        }
        SCOPED_TRACE (chunk);
        // The comparison is on bytes, with no tolerance, so even a different order of float
        // additions that changes the last bit would fail.
        ASSERT_EQ (std::memcmp (out.data(), reference.data(), out.size() * sizeof (float)), 0);
        ASSERT_EQ (std::memcmp (outR.data(), referenceR.data(), outR.size() * sizeof (float)), 0);
    }
}

// Calls one spectral frame by hand on channel 1, with the ring indices set so that both rings wrap
// inside the frame. This checks the transform, the windowing and the scaling apart from the
// scheduling that spreads a frame over chunks.
TEST (ClaustroManto, AFrameWithoutBlurOrShimmerGivesBackTheWindowedInput)
{
    Rig rig;
    auto& input = ClaustroProbe::veilInput (rig.chain, 1);
    const auto tone = testsignals::sine (1234.5, 48000.0, 2048, 0.7f);
    const auto wobble = noise (2048, 0.2f, 44);
    // Ring position 100 holds the oldest sample. The write wraps at i = 1948, which lands on
    // position 0, and the input index set below must name the same 100 or the frame would be read
    // rotated.
    for (size_t i = 0; i < 2048; ++i)
        input[(i + 100) & 2047] = tone[i] + wobble[i];
    ClaustroProbe::veilInIndex (rig.chain, 1) = 100;
    // The output ring has 4096 places, so a frame starting at 3000 wraps to position 0 at i =
    // 1096.
    ClaustroProbe::veilOutIndex (rig.chain, 1) = 3000;
    rig.chain.veilFrame (1, 1.0e-9f, 0.0f);

    const auto& output = ClaustroProbe::veilOutput (rig.chain, 1);
    const auto& window = ClaustroProbe::veilWindow (rig.chain);
    double worst = 0.0;
    for (size_t i = 0; i < 2048; ++i)
    {
        // The window counts twice, once before the transform and once after it. Squared Hann
        // windows at 75 % overlap add up to 1.5, and the factor 2/3 brings that sum back to 1.
        const double expected = (tone[i] + wobble[i]) * window[i] * window[i] * 2.0 / 3.0;
        worst = std::max (worst, std::abs (output[(3000 + i) & 4095] - expected));
    }
    // Bins 0 and 1024 lose their sign (phase 0), a small error over the frame.
    EXPECT_LT (worst, 2.0e-3);
    // 3000 + 2048 wraps to position 952, the first place after the frame; a value there would mean
    // the frame wrote too far.
    EXPECT_EQ (output[(3000 + 2048) & 4095], 0.0f);
    EXPECT_EQ (ClaustroProbe::veilOutput (rig.chain, 0)[3000], 0.0f) << "the other channel stays untouched";
}

// Both measuring windows last half a second and start one second apart, at 0.5 s and 1.5 s of the
// silence. If the spectrum decays with blur as its time constant, their ratio is exp(-1 / blur):
// about 0.513 for 1.5 s and 0.920 for 12 s, each checked to within 8 %.
TEST (ClaustroManto, AFrozenSpectrumFadesWithTheBlurTime)
{
    for (float blur : { 1.5f, 12.0f })
    {
        Rig rig;
        rig.set (pid::mantoOn, 1.0f);
        rig.set (pid::mantoMix, 1.0f);
        rig.set (pid::mantoBlur, blur);
        rig.set (pid::mantoShimmer, 1.0f);
        rig.through (noise (48000 * 4, 0.5f, 45));
        const auto tail = rig.through (std::vector<float> (48000 * 3, 0.0f));
        // Starting half a second in leaves out the frames that still contain noise, since a frame
        // spans just 2048 samples.
        const double early = testsignals::rms (tail, 24000, 24000);
        const double late = testsignals::rms (tail, 72000, 24000);
        SCOPED_TRACE (blur);
        // A silent early window would leave the ratio below without meaning.
        EXPECT_GT (early, 0.0);
        EXPECT_NEAR (late / early, std::exp (-1.0 / blur), 0.08 * std::exp (-1.0 / blur));
    }
}

TEST (ClaustroManto, IdlingClearsTheVeilButKeepsListening)
{
    Rig rig;
    rig.set (pid::mantoOn, 1.0f);
    rig.set (pid::mantoMix, 1.0f);
    rig.set (pid::mantoBlur, 12.0f);
    rig.through (noise (48000, 0.5f, 46));
    rig.set (pid::mantoOn, 0.0f);
    // One second of fading at a blur of 12 s would leave about 92 % of the spectrum. The exact
    // zeros expected below therefore show a clearing, not a decay.
    rig.silence (48000);
    EXPECT_EQ (rig.chain.meters()[14], 0.0f);
    for (float m : ClaustroProbe::veilMagnitude (rig.chain, 0))
        ASSERT_EQ (m, 0.0f);

    // Back on: silence for at least the frame delay, then the input heard while off comes through.
    rig.through (noise (2048, 0.5f, 47));
    rig.set (pid::mantoOn, 1.0f);
    // The input is silent from the moment the veil is back on, so what comes out can stem only
    // from the noise played while it was off.
    const auto out = rig.through (std::vector<float> (4096, 0.0f));
    EXPECT_GT (testsignals::firstNonZero (out), 1536);
    EXPECT_GT (testsignals::rms (out, 2100), 0.0);
}

TEST (ClaustroManto, WithoutShimmerASteadyToneComesBackWholeOnItsOwnSide)
{
    Rig rig;
    rig.set (pid::mantoOn, 1.0f);
    rig.set (pid::mantoMix, 1.0f);
    rig.set (pid::mantoBlur, 0.1f);
    rig.set (pid::mantoShimmer, 0.0f);
    const auto left = testsignals::sine (1000.0, 48000.0, 48000 * 2, 0.2f);
    const auto right = testsignals::sine (1500.0, 48000.0, 48000 * 2, 0.2f);
    std::vector<float> outR;
    const auto outL = rig.through (left, &outR, &right);
    // The first second is left out, so the measurements see the steady state and not the veil
    // filling up.
    const size_t from = 48000;
    EXPECT_NEAR (testsignals::peakFrequency (outL, 48000.0, 200.0, 5000.0, from), 1000.0, 1.0);
    EXPECT_NEAR (testsignals::peakFrequency (outR, 48000.0, 200.0, 5000.0, from), 1500.0, 1.0);
    // The other side's tone must stay below a thousandth of this side's own, which is 60 dB down.
    EXPECT_LT (toneLevel (outL, 48000.0, 1500.0, from), 1.0e-3 * toneLevel (outL, 48000.0, 1000.0, from));
    EXPECT_LT (toneLevel (outR, 48000.0, 1000.0, from), 1.0e-3 * toneLevel (outR, 48000.0, 1500.0, from));
    // Hann frames at 75 % overlap add up to unity gain (then a gentle tanh).
    EXPECT_NEAR (testsignals::rms (outL, from), std::tanh (0.2) / std::sqrt (2.0), 0.01);
    // tanh (0.2) is about 0.1974, so a sine of that peak has an RMS of about 0.1396; the tolerance
    // of 0.01 is roughly 7 % of it.
    EXPECT_NEAR (testsignals::rms (outR, from), std::tanh (0.2) / std::sqrt (2.0), 0.01);
}
