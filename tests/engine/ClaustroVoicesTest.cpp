// BOCA's vowel formants, EÓLICA's sympathetic strings and CAMPANARIO's bells.
#include "ClaustroRig.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace claustrotest;

namespace
{
// Averages the bins from hz - width to hz + width, so bands of different bin counts compare
// fairly. With bins 0.5 Hz apart, 270 Hz and the default width cover bins 490 to 590. The start is
// held at bin 1 to leave out DC, the end stops at the last bin, and a band without bins gives 0.
// binHz must be above zero.
double bandLevel (const std::vector<double>& bins, double binHz, double hz, double width = 25.0)
{
    double sum = 0.0;
    int count = 0;
    for (size_t k = (size_t) std::max (1.0, (hz - width) / binHz); k <= (size_t) ((hz + width) / binHz) && k < bins.size(); ++k)
    {
        sum += bins[k];
        ++count;
    }
    return count > 0 ? sum / count : 0.0;
}

// A semitone is 100 cents and an octave 1200; a pitch below the reference gives a negative result.
// Both frequencies must be above zero.
double cents (double hz, double reference) { return 1200.0 * std::log2 (hz / reference); }
} // namespace

// The two cases swap their strong and weak frequencies: the second formant of one vowel row is the
// quiet place of the other. A filter stuck on one row would therefore pass one case and fail the
// other.
TEST (ClaustroBoca, TheFormantsSitOnTheChosenVowelRow)
{
    struct Case
    {
        float vowel;
        double strong;
        double weak;
    };
    // Vowel 1 (last row): F2 2290 Hz at -10 dB; vowel 0 (first row): F2 870 Hz at -12 dB, F3 2250 Hz at -30 dB.
    for (const Case c : { Case { 1.0f, 2290.0, 870.0 }, Case { 0.0f, 870.0, 2290.0 } })
    {
        Rig rig;
        rig.set (pid::bocaOn, 1.0f);
        rig.set (pid::bocaVowel, c.vowel);
        rig.set (pid::bocaMove, 0.0f);
        rig.set (pid::bocaMix, 1.0f);
        // One second of noise brings the vowel to its setting, as the meter confirms, before the
        // two seconds that are measured.
        rig.through (noise (48000));
        EXPECT_NEAR (rig.chain.meters()[18], c.vowel, 1.0e-3);

        const auto out = rig.through (noise (96000, 0.5f, 7));
        double binHz = 0.0;
        const auto bins = testsignals::spectrum (out, 48000.0, binHz);
        SCOPED_TRACE (c.vowel);
        EXPECT_GT (bandLevel (bins, binHz, c.strong), 3.0 * bandLevel (bins, binHz, c.weak));
        // The first formant lies at 270 Hz in the last row and 300 Hz in the first. 600 Hz falls
        // between first and second formant in both rows, so it serves as the valley to compare
        // with.
        const double first = c.vowel == 1.0f ? 270.0 : 300.0;
        EXPECT_GT (bandLevel (bins, binHz, first), 3.0 * bandLevel (bins, binHz, 600.0));
        // The second formants are 10 and 12 dB down in their rows, so the first one has to come
        // out louder.
        EXPECT_GT (bandLevel (bins, binHz, first), bandLevel (bins, binHz, c.strong));
    }
}

// Reads the vowel meter every 2400 samples, or 50 ms, for 200 rounds, which makes ten seconds of
// drift. The range must exceed 0.1 and stay within 0 to 1 around the setting of 0.5, apart from a
// rounding margin of one millionth at the lower end.
TEST (ClaustroBoca, MoveDriftsTheVowelAroundItsSetting)
{
    Rig rig;
    rig.set (pid::bocaOn, 1.0f);
    rig.set (pid::bocaVowel, 0.5f);
    rig.set (pid::bocaMove, 1.0f);
    rig.set (pid::bocaMix, 1.0f);
    // Both start at the opposite end of the range, so the first reading replaces them.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        rig.through (noise (2400, 0.2f, (unsigned) i));
        lo = std::min (lo, rig.chain.meters()[18]);
        hi = std::max (hi, rig.chain.meters()[18]);
    }
    EXPECT_GT (hi - lo, 0.1f);
    EXPECT_GE (lo, 0.5f - 0.5f - 1.0e-6f);
    EXPECT_LE (hi, 1.0f);
}

TEST (ClaustroEolica, OnlyTheHeardPitchClassesRingAtTheirPitch)
{
    Rig rig;
    rig.set (pid::eolicaOn, 1.0f);
    rig.set (pid::eolicaMix, 1.0f);
    rig.set (pid::eolicaRing, 8.0f);
    rig.hearing.levels[0] = 0.9f;  // C
    rig.hearing.levels[4] = 0.6f;  // E
    rig.hearing.levels[7] = 0.3f;  // G
    rig.hearing.levels[2] = 0.04f; // below the gate's threshold
    // This first second sets the strings ringing and is thrown away; the pitches are measured on
    // the two seconds that follow.
    rig.through (noise (48000, 0.3f));
    const auto out = rig.through (noise (96000, 0.3f, 8));

    // Meters 0 to 11 follow the pitch classes from C. D, at index 2, was given 0.04 and has to
    // read exactly 0 like those left unset.
    for (int i = 0; i < 12; ++i)
    {
        if (i == 0 || i == 4 || i == 7)
            EXPECT_GT (rig.chain.meters()[i], 0.0f) << "string " << i;
        else
            EXPECT_EQ (rig.chain.meters()[i], 0.0f) << "string " << i;
    }

    struct Peak
    {
        double hz, lo, hi;
    };
    // C and E in the octave from middle C, G in the octave below.
    for (const Peak p : { Peak { 261.63, 245.0, 280.0 }, Peak { 329.63, 312.0, 350.0 }, Peak { 196.0, 185.0, 207.0 } })
    {
        // The window from lo to hi keeps neighbouring strings out of the peak search.
        const double found = testsignals::peakFrequency (out, 48000.0, p.lo, p.hi);
        EXPECT_NEAR (cents (found, p.hz), 0.0, 10.0) << p.hz;
        // Half a semitone above the string, for C about 269.3 Hz, the level must be at least four
        // times lower. This tells a ringing string from noise that merely passes through.
        EXPECT_GT (toneLevel (out, 48000.0, p.hz), 4.0 * toneLevel (out, 48000.0, p.hz * std::pow (2.0, 0.5 / 12.0))) << p.hz << " " << found;
    }
    EXPECT_GT (toneLevel (out, 48000.0, 261.63), 10.0 * toneLevel (out, 48000.0, 293.66)) << "D stays closed";
}

// Strings tuned for 48 kHz but run at 44.1 kHz would sound A at about 202 Hz, some 147 cents flat
// and outside the search window.
TEST (ClaustroEolica, StringsFollowTheSampleRate)
{
    Rig rig (44100.0);
    rig.set (pid::eolicaOn, 1.0f);
    rig.set (pid::eolicaMix, 1.0f);
    rig.hearing.levels[9] = 1.0f; // A, in the octave below middle C
    rig.through (noise (44100, 0.3f));
    const auto out = rig.through (noise (88200, 0.3f, 9));
    EXPECT_NEAR (cents (testsignals::peakFrequency (out, 44100.0, 210.0, 230.0), 220.0), 0.0, 10.0);
}

TEST (ClaustroCampanario, WithoutNotesOnlyTheInputRings)
{
    Rig rig;
    rig.set (pid::campanarioOn, 1.0f);
    rig.set (pid::campanarioMix, 1.0f);
    const auto out = rig.through (std::vector<float> (48000, 0.0f));
    // An exact zero is asked for: with silent input and no onset, nothing may excite the bells.
    EXPECT_EQ (testsignals::peak (out), 0.0);
    EXPECT_EQ (rig.chain.meters()[16], 0.0f);
}

TEST (ClaustroCampanario, ANoteStrikesABellTunedToTheLowestNote)
{
    Rig rig;
    rig.set (pid::campanarioOn, 1.0f);
    rig.set (pid::campanarioMix, 1.0f);
    rig.set (pid::campanarioToll, 10.0f);
    // The onset count acts as a running number. It stays at 1 through the whole first render and
    // goes to 2 for the next strike.
    rig.hearing.onsets = 1;
    rig.hearing.lowest = 64; // E: prime 164.81 Hz (+0.2 %), hum an octave below
    rig.hearing.velocity = 1.0f;
    const auto first = rig.through (std::vector<float> (96000, 0.0f));
    EXPECT_GT (rig.chain.meters()[16], 0.0f);
    // Note 64 is 329.63 Hz, and the bell's prime is expected an octave below it. The checks cover
    // hum, prime and the partial an octave above the prime; the hum is expected without the 0.2 %
    // offset.
    EXPECT_NEAR (testsignals::peakFrequency (first, 48000.0, 150.0, 180.0), 164.81 * 1.002, 0.4);
    EXPECT_NEAR (testsignals::peakFrequency (first, 48000.0, 70.0, 95.0), 82.41, 0.4);
    EXPECT_NEAR (testsignals::peakFrequency (first, 48000.0, 320.0, 340.0), 329.63 * 1.002, 0.6);

    // The next note strikes the other bell; the first one rings on.
    rig.hearing.onsets = 2;
    rig.hearing.lowest = 67; // G: prime 196.00 Hz (+0.2 %)
    const auto second = rig.through (std::vector<float> (96000, 0.0f));
    const double e = toneLevel (second, 48000.0, 164.81 * 1.002);
    const double g = toneLevel (second, 48000.0, 196.0 * 1.002);
    // 180 Hz lies between the two primes and gives the floor that both bells must exceed tenfold.
    // Finding E above it shows that the second strike did not cut off the first bell.
    const double between = toneLevel (second, 48000.0, 180.0);
    EXPECT_GT (g, 10.0 * between);
    EXPECT_GT (e, 10.0 * between);
    EXPECT_NEAR (testsignals::peakFrequency (second, 48000.0, 185.0, 205.0), 196.0 * 1.002, 0.4);
}

TEST (ClaustroCampanario, ALongerTollRingsLonger)
{
    double tail[2] {};
    for (int k = 0; k < 2; ++k)
    {
        Rig rig;
        rig.set (pid::campanarioOn, 1.0f);
        rig.set (pid::campanarioMix, 1.0f);
        rig.set (pid::campanarioToll, k == 0 ? 2.0f : 16.0f);
        rig.hearing.onsets = 1;
        rig.hearing.lowest = 60;
        rig.hearing.velocity = 1.0f;
        const auto out = rig.through (std::vector<float> (48000 * 3, 0.0f));
        // Dividing the third second by the first cancels the strength of the strike, so the two
        // tolls are compared by decay alone. With 2 less than a hundredth may be left, with 16
        // more than three tenths.
        tail[k] = testsignals::rms (out, 48000 * 2, 48000) / testsignals::rms (out, 0, 48000);
    }
    EXPECT_LT (tail[0], 0.01);
    EXPECT_GT (tail[1], 0.3);
}
