/*
 * Tests for the caption animation, in which each letter passes through random signs, digits and,
 * where it has one, a katakana before settling. A call to set() with a text and a time in
 * milliseconds builds one cell per code point, holding a start time and a list of frames, and
 * shown() then picks each cell's frame for the time it is given. The tests pass made-up times
 * instead of waiting on a clock, and check cells, shown text and end against each other. The
 * on/off flag behind enabled() is shared by all captions, so tests that change it must put it
 * back.
 */
#include "controls/Descifre.h"

#include "QuarinBinaryData.h"
#include "controls/CodePoints.h"

#include <gtest/gtest.h>

namespace descifre = oruk::descifre;

namespace
{
// The literals hold raw UTF-8 bytes, while juce::String's plain char constructor expects ASCII, so
// non-ASCII text has to come through here.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// Comparing code points instead of bytes lets index i mean the same letter in the text, the shown
// string and the cells.
std::vector<int> points (const juce::String& s) { return oruk::utf8::codePoints (s); }

// Sets the shared flag for one scope; the destructor restores it even when a failed ASSERT returns
// early. It is only used with false here, so the animated tests need the flag to be on already.
struct Switch
{
    explicit Switch (bool on) : before (descifre::enabled()) { descifre::enabled() = on; }
    ~Switch() { descifre::enabled() = before; }
    bool before;
};

bool isSign (int c) { return descifre::marks().contains (c); }
bool isDigit (int c) { return c >= '0' && c <= '9'; }
} // namespace

TEST (Decipher, AlphabetsAndTheKatakanaTypeface)
{
    EXPECT_EQ (descifre::marks().size(), 13);
    EXPECT_EQ (descifre::marks()[0], 0xD8);
    EXPECT_EQ (descifre::marks()[5], 0xD7);
    EXPECT_EQ (descifre::marks()[12], '>');
    EXPECT_EQ (descifre::digits().size(), 10);

    // A kana of 0 means the letter has none. Upper-case accented letters share the base letter's
    // katakana (0xC1 gives the same as 'A'), but lower-case 0xE1 gives 0 although plain 'a' has
    // one.
    const struct
    {
        int letter, kana;
    } cases[] = {
        { 'A', 0x30A2 },
        { 0xC1, 0x30A2 },
        { 'a', 0x30A2 },
        { 'G', 0x30B8 },
        { 'J', 0x30B8 },
        { 0xD1, 0x30CB },
        { 'N', 0x30F3 },
        { 0xD8, 0x30AA },
        { 0xD3, 0x30AA },
        { 'V', 0x30F4 },
        { 'Z', 0x30BC },
        { 0xE1, 0 },
        { '7', 0 },
        { '!', 0 },
        { ' ', 0 },
        { 0x30A2, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (descifre::kanaOf (c.letter), c.kana) << c.letter;

    // The embedded subset loads and draws every katakana a letter can show.
    auto face = descifre::kanaTypeface();
    ASSERT_NE (face, nullptr);
    EXPECT_EQ (face, descifre::kanaTypeface()) << "made once";
    EXPECT_EQ (descifre::kana::size, (int) BinaryData::OrukDescifreKana_ttfSize);

    // Bytes that are no font give no typeface, so captions fall back to signs and digits.
    const char junk[] = "not a font at all, just some bytes that look nothing like one";
    EXPECT_EQ (descifre::kana::load (junk, sizeof (junk)), nullptr);
    EXPECT_EQ (descifre::kana::load (nullptr, 0), nullptr);
    // A TrueType header takes 12 bytes and each table entry 16, so 40 bytes end inside the second
    // entry.
    EXPECT_EQ (descifre::kana::load (descifre::kana::data, 40), nullptr) << "a cut-off table directory";
    EXPECT_NE (descifre::kana::load (descifre::kana::data, (size_t) descifre::kana::size), nullptr);
    for (int c = 'A'; c <= 'Z'; ++c)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        face->getGlyphPositions (juce::String::charToString ((juce::juce_wchar) descifre::kanaOf (c)), glyphs, offsets);
        // Checked before glyphs[0] is read, because juce::Array returns a default value for an
        // index out of range, and glyph 0 would be tested instead.
        ASSERT_EQ (glyphs.size(), 1);
        juce::Path outline;
        EXPECT_TRUE (face->getOutlineForGlyph (glyphs[0], outline) && ! outline.isEmpty()) << (char) c;
    }
}

TEST (Decipher, DisabledOrEmptyShowsTheTextAtOnce)
{
    {
        Switch off (false);
        descifre::Text caption;
        caption.set ("LA LUZ", 5000);
        EXPECT_EQ (caption.shown (5000), "LA LUZ");
        EXPECT_TRUE (caption.cells.empty());
        EXPECT_EQ (caption.end, 0.0);
    }
    descifre::Text caption;
    caption.set ({}, 5000);
    for (double t : { 0.0, 5000.0, 5200.0, 9000.0 })
        EXPECT_EQ (caption.shown (t), juce::String());
    EXPECT_EQ (caption.end, 0.0);

    // Disabled while running: the running animation carries on; the next set is plain.
    caption.set ("VOZ", 100);
    {
        Switch off (false);
        // The flag matters when set() runs, not in shown(): these cells were built while it was
        // on, so they still animate.
        EXPECT_NE (caption.shown (100), "VOZ");
        caption.set ("VIDRIO", 200);
        EXPECT_EQ (caption.shown (200), "VIDRIO");
    }
}

TEST (Decipher, RightAfterSetLettersAreSignsAndWhiteSpaceStays)
{
    const auto text = utf8 ("EL ESPACIO\t\xc3\x91 9!");
    descifre::Text caption;
    // Asking at the very time of set() comes before any cell has started, so each one shows its
    // first frame.
    caption.set (text, 20000);
    const auto shown = points (caption.shown (20000));
    const auto original = points (text);
    ASSERT_EQ (shown.size(), original.size());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        if (original[i] == ' ' || original[i] == '\t')
            EXPECT_EQ (shown[i], original[i]) << i;
        else
            EXPECT_TRUE (isSign (shown[i])) << i;
    }
}

TEST (Decipher, EachLetterStepsThroughSignsDigitsKatakanaAndSettles)
{
    descifre::Text caption;
    const double t0 = 1000;
    // The literal is split before the last "a" because a hex escape takes in every hex digit that
    // follows, and "\xa9a" would be read as one escape.
    caption.set (utf8 ("LUZ \xc3\x89 9!\xc3\xa9"
                       "a"),
                 t0);
    ASSERT_EQ (caption.cells.size(), 10u);

    for (size_t j = 0; j < caption.cells.size(); ++j)
    {
        const auto& cell = caption.cells[j];
        const int kana = descifre::kanaOf (cell.letter);
        const bool space = cell.letter == ' ';
        // Three signs, two digits, two katakana and the letter make 8 frames; without katakana it
        // is 6. A space has only itself, so it never changes.
        ASSERT_EQ (cell.frames.size(), space ? 1 : (kana != 0 ? 8 : 6)) << j;
        EXPECT_EQ (cell.frames.getLast(), cell.letter);
        if (! space)
        {
            for (int k = 0; k < 3; ++k)
                EXPECT_TRUE (isSign (cell.frames[k]));
            EXPECT_TRUE (isDigit (cell.frames[3]) && isDigit (cell.frames[4]));
            if (kana != 0)
            {
                EXPECT_TRUE (cell.frames[5] == kana && cell.frames[6] == kana);
            }
        }

        // Starts 120 ms after set, 55 ms apart here (ten code points), plus under 160 ms jitter.
        EXPECT_GE (cell.start, t0 + 120 + 55.0 * (double) j);
        EXPECT_LT (cell.start, t0 + 120 + 55.0 * (double) j + 160);

        // Frames change every 95 ms; the letter stays once reached.
        auto at = [&] (double t) { return points (caption.shown (t))[j]; };
        if (cell.start - 1 > t0)
        {
            EXPECT_EQ (at (cell.start - 1), cell.frames[0]);
        }
        // Sampling 1 ms into each frame keeps rounding at the frame edges out of the result. The
        // exact moment of settling is checked separately below.
        for (int k = 0; k < cell.frames.size() && cell.start + 95.0 * k + 1 < caption.end; ++k)
            EXPECT_EQ (at (cell.start + 95.0 * k + 1), cell.frames[k]) << j << " frame " << k;
        EXPECT_EQ (at (cell.start + 95.0 * (cell.frames.size() - 1)), cell.letter);
    }

    // A digit, a punctuation mark and a lower-case accented letter settle 475 ms after
    // their start; a letter with katakana 665 ms after.
    EXPECT_EQ (caption.cells[0].frames.size() - 1, 7);
    for (size_t j : { 6u, 7u, 8u })
        EXPECT_EQ (caption.cells[j].frames.size() - 1, 5) << j;
    EXPECT_EQ (caption.cells[9].frames.size() - 1, 7) << "a..z have katakana";

    // The last cell need not be the last to settle: with 55 ms spacing, a neighbour before it with
    // 100 ms more jitter and as many frames ends 45 ms later. The end is therefore the maximum
    // over all cells.
    double latest = 0;
    for (const auto& cell : caption.cells)
        latest = std::max (latest, cell.start + 95.0 * (cell.frames.size() - 1));
    EXPECT_DOUBLE_EQ (caption.end, latest);
}

TEST (Decipher, SettlesOnTheTextByItsEnd)
{
    const auto text = utf8 ("ASCENSI\xc3\x93N Y CELOS\xc3\x8d"
                            "A");
    descifre::Text caption;
    const double t0 = 123456.75;
    caption.set (text, t0);
    // Nineteen code points at 55 ms would spread over 990 ms. Taking 120, 160 and 665 from 1495
    // leaves 550 ms, so this longer text must be spaced more tightly.
    EXPECT_LE (caption.end, t0 + 1495);
    EXPECT_EQ (caption.shown (caption.end), text);
    EXPECT_EQ (caption.shown (caption.end + 5000), text);
    EXPECT_NE (caption.shown (caption.end - 0.5), text) << "the last letter is still on its katakana";

    // Driven by a clock: the shown text only ever gains settled letters.
    int settledBefore = 0;
    const auto want = points (text);
    // Running 40 ms past the end guarantees samples after the last letter has settled, which the
    // final count needs.
    for (double t = t0; t <= caption.end + 40; t += 10)
    {
        const auto now = points (caption.shown (t));
        ASSERT_EQ (now.size(), want.size());
        int settled = 0;
        // A letter counts only if it is both shown and due, so one that changed back after
        // settling would lower the count and fail the check.
        for (size_t i = 0; i < now.size(); ++i)
            settled += now[i] == want[i] && t >= caption.cells[i].start + 95.0 * (caption.cells[i].frames.size() - 1);
        EXPECT_GE (settled, settledBefore);
        settledBefore = settled;
    }
    EXPECT_EQ (settledBefore, (int) want.size());

    // The passed animation keeps its cells until the next set, which replaces it.
    EXPECT_FALSE (caption.cells.empty());
    caption.set ("OK", caption.end + 10);
    EXPECT_EQ (caption.cells.size(), 2u);
    // Here end belongs to the new animation. 300 ms before it, the last letter to settle is 365 ms
    // into its frames, on frame 3, a digit.
    EXPECT_NE (caption.shown (caption.end - 300), "OK");
}

TEST (Decipher, OneLetterSettlesWithinItsWindow)
{
    // The largest time is beyond the signed 32-bit limit of about 2.1e9, so times must keep
    // millisecond precision in a wider type.
    for (double t0 : { 0.0, 1.0, 777.5, 1.0e6, 3.3e9 })
    {
        descifre::Text caption;
        caption.set ("Q", t0);
        ASSERT_EQ (caption.cells.size(), 1u);
        EXPECT_GE (caption.end, t0 + 120 + 665);
        EXPECT_LT (caption.end, t0 + 120 + 160 + 665);
        EXPECT_EQ (caption.shown (caption.end), "Q");
    }
}

TEST (Decipher, TheSeedMixesTimeAndText)
{
    // Leaves out each cell's final frame, the letter itself, so a space gives an empty list.
    // Katakana frames stay in, though they follow from the letter and not the seed.
    auto frames = [] (const juce::String& text, double now) {
        descifre::Text caption;
        caption.set (text, now);
        std::vector<std::vector<int>> out;
        for (const auto& c : caption.cells)
            out.emplace_back (c.frames.begin(), c.frames.end() - 1);
        return out;
    };
    EXPECT_EQ (frames ("HALO DE SENOS", 5000), frames ("HALO DE SENOS", 5000));
    EXPECT_NE (frames ("HALO DE SENOS", 5000), frames ("HALO DE SENOS", 5001));
    EXPECT_NE (frames ("HALO DE SENOS", 5000), frames ("HALO DE SENOT", 5000));

    // The generator's own sequence: seed 7 × 1000 ^ 'A', then jitter, three signs, two digits.
    descifre::Text a;
    a.set ("A", 1000);
    ASSERT_EQ (a.cells.size(), 1u);
    // These exact values depend on the order of the draws: one more or one fewer before a frame
    // would shift everything after it.
    EXPECT_NEAR (a.cells[0].start, 1000 + 120 + 99.4281142577529, 1e-9);
    EXPECT_EQ (a.cells[0].frames[0], 0xB0);
    EXPECT_EQ (a.cells[0].frames[1], '<');
    EXPECT_EQ (a.cells[0].frames[2], '>');
    EXPECT_EQ (a.cells[0].frames[3], '2');
    EXPECT_EQ (a.cells[0].frames[4], '6');

    // Two letters: spacing 55 ms; the time's fraction is dropped from the seed.
    descifre::Text ok;
    ok.set ("OK", 12345.5);
    ASSERT_EQ (ok.cells.size(), 2u);
    // The start times keep the half millisecond that the seed drops. The second letter starts
    // about 51.8 ms after the first, not 55, because its jitter is smaller.
    EXPECT_NEAR (ok.cells[0].start, 12345.5 + 120 + 108.79790898412466, 1e-9);
    EXPECT_NEAR (ok.cells[1].start, 12345.5 + 120 + 55 + 105.60560043901205, 1e-9);
    // Takes only the five random frames of the second letter, stopping before its katakana. The
    // doubled "%" shows that the same sign may come twice in a row.
    EXPECT_EQ (juce::String (oruk::utf8::fromCodePoints ({ ok.cells[1].frames.begin(), ok.cells[1].frames.begin() + 5 })),
               "%%<24");
}
