/*
 * Runs a caption's opening animation and draws its frames. `Text::set` turns the caption into
 * cells, one per code point, whose frames and start times are fixed up front by a generator seeded
 * from the text and the time; `Text::shown` then only looks them up for a given moment. The string
 * it returns can mix letters with katakana, so `widthOf` and `draw` go through `arrange`, which
 * splits it between the caller's font and an embedded typeface. That typeface is built on first
 * use, and without it `set` leaves the katakana frames out.
 */
#include "controls/Descifre.h"

#include "QuarinBinaryData.h"
#include "controls/CodePoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace oruk::descifre
{
namespace kana
{
const char* const data = BinaryData::OrukDescifreKana_ttf;
const int size = BinaryData::OrukDescifreKana_ttfSize;
} // namespace kana

namespace
{
juce::Array<int> alphabet (const juce::String& text)
{
    juce::Array<int> out;
    for (auto c : utf8::codePoints (text))
        out.add (c);
    return out;
}

// The 48-bit linear congruential generator; each step yields bits 16..47.
struct Scramble
{
    std::uint64_t state;

    std::uint32_t next()
    {
        const std::uint64_t x = state * 25214903917ull + 11ull;
        // The product above may wrap at 64 bits; that loses nothing, as only the low 48 bits are
        // kept.
        state = x & ((std::uint64_t (1) << 48) - 1);
        return (std::uint32_t) (x >> 16);
    }

    int pick (const juce::Array<int>& from)
    {
        const auto r = next();
        // Scales the 32-bit draw to an index by multiply and shift, so the result stays below the
        // size: with ten digits, a draw of 0x80000000 gives index 5.
        return from[(int) (((std::uint64_t) r * (std::uint64_t) from.size()) >> 32)];
    }
};

bool isWhiteSpace (int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The seed's time part; a time that does not fit a 64-bit integer counts as 0.
std::int64_t wholePart (double value)
{
    // The limit lies just under 2^63 (about 9.22e18), beyond which the cast below would be
    // undefined.
    if (! std::isfinite (value) || std::abs (value) >= 9.0e18)
        return 0;
    return (std::int64_t) value;
}

constexpr double kFrameMs = 95.0;
} // namespace

bool& enabled()
{
    static bool on = true;
    return on;
}

const juce::Array<int>& marks()
{
    // `pick` selects by index, so reordering or adding signs changes every scramble. A hex digit
    // typed straight after an escape would be read as part of it.
    static const juce::Array<int> signs = alphabet (juce::String::fromUTF8 ("\xc3\x98\xc2\xb7:/+\xc3\x97=#%\xc2\xb0*<>"));
    return signs;
}

const juce::Array<int>& digits()
{
    static const juce::Array<int> numbers = alphabet ("0123456789");
    return numbers;
}

int kanaOf (int c)
{
    if (c >= 'a' && c <= 'z')
        c = c - 'a' + 'A';
    // Indexed by letter from A, so the order is fixed: 'b' becomes 'B', index 1, 0x30D3. G and J
    // share an entry.
    static constexpr int byLetter[26] = {
        0x30A2,
        0x30D3,
        0x30B7,
        0x30C7,
        0x30A8,
        0x30D5,
        0x30B8,
        0x30CF,
        0x30A4,
        0x30B8,
        0x30B1,
        0x30EB,
        0x30E0,
        0x30F3,
        0x30AA,
        0x30D4,
        0x30AD,
        0x30E9,
        0x30B9,
        0x30C8,
        0x30A6,
        0x30F4,
        0x30EF,
        0x30AF,
        0x30E4,
        0x30BC,
    };
    if (c >= 'A' && c <= 'Z')
        return byLetter[c - 'A'];
    switch (c)
    {
        case 0xC1: return 0x30A2; // Á
        case 0xC9: return 0x30A8; // É
        case 0xCD: return 0x30A4; // Í
        case 0xD1: return 0x30CB; // Ñ
        case 0xD3:
        case 0xD8: return 0x30AA; // Ó, Ø
        case 0xDA: return 0x30A6; // Ú
        default: return 0;
    }
}

namespace kana
{
juce::Typeface::Ptr load (const void* bytes, size_t numBytes)
{
    // The toolkit's FreeType typeface crashes on bytes FreeType cannot open, so only a
    // TrueType or OpenType table directory that fits the data goes that far.
    if (bytes == nullptr || numBytes < 12)
        return {};
    const auto* b = static_cast<const unsigned char*> (bytes);
    const auto tag = ((juce::uint32) b[0] << 24) | ((juce::uint32) b[1] << 16) | ((juce::uint32) b[2] << 8) | b[3];
    const size_t tables = ((size_t) b[4] << 8) | b[5];
    // The header takes 12 bytes and each table record 16, so a font with 10 tables needs at least
    // 172 bytes to pass.
    if ((tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */)
        || tables == 0 || 12 + 16 * tables > numBytes)
        return {};

    auto face = juce::Typeface::createSystemTypefaceFor (bytes, numBytes);
    if (face == nullptr)
        return {};
    // A font without the katakana gives no outline for them.
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    face->getGlyphPositions (juce::String::charToString ((juce::juce_wchar) 0x30A2), glyphs, offsets);
    juce::Path outline;
    if (glyphs.isEmpty() || ! face->getOutlineForGlyph (glyphs[0], outline) || outline.isEmpty())
        return {};
    return face;
}
} // namespace kana

juce::Typeface::Ptr kanaTypeface()
{
    // A failed load is kept as null too, so later calls do not try again.
    static const juce::Typeface::Ptr face = kana::load (kana::data, (size_t) kana::size);
    return face;
}

bool isKana (int c)
{
    return c >= 0x30A0 && c <= 0x30FF;
}

juce::GlyphArrangement arrange (const juce::String& shown, const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    const auto face = kanaTypeface();
    // With no face the katakana test below is false throughout, and the whole text becomes one run
    // in `font`.
    const auto kanaFont = face == nullptr ? font
                                          : juce::Font (face)
                                                .withHeight (font.getHeight())
                                                .withHorizontalScale (font.getHorizontalScale())
                                                .withExtraKerningFactor (font.getExtraKerningFactor());
    // Runs of one typeface each, laid out one after another.
    const auto points = utf8::codePoints (shown);
    float x = 0.0f;
    size_t i = 0;
    while (i < points.size())
    {
        const bool kana = face != nullptr && isKana (points[i]);
        std::vector<int> run;
        // The test matches the one that set `kana`, so each pass takes at least one code point and
        // the outer loop ends.
        while (i < points.size() && (face != nullptr && isKana (points[i])) == kana)
            run.push_back (points[i++]);
        const auto& runFont = kana ? kanaFont : font;
        const auto text = utf8::fromCodePoints (run);
        glyphs.addLineOfText (runFont, text, x, 0.0f);
        x += runFont.getStringWidthFloat (text);
    }
    return glyphs;
}

float widthOf (const juce::String& shown, const juce::Font& font)
{
    for (auto c : utf8::codePoints (shown))
        if (isKana (c) && kanaTypeface() != nullptr)
        {
            // One katakana is enough to lay out the whole text in both typefaces; measuring it
            // with `font` alone would not match what `draw` places.
            auto glyphs = arrange (shown, font);
            const int n = glyphs.getNumGlyphs();
            return n == 0 ? 0.0f : glyphs.getGlyph (n - 1).getRight();
        }
    return font.getStringWidthFloat (shown);
}

void draw (juce::Graphics& g, const juce::String& shown, const juce::Font& font, juce::Rectangle<float> area,
           juce::Justification justification, float minimumHorizontalScale)
{
    bool anyKana = false;
    for (auto c : utf8::codePoints (shown))
        anyKana = anyKana || isKana (c);
    if (! anyKana || kanaTypeface() == nullptr)
    {
        g.setFont (font);
        g.drawFittedText (shown, area.getSmallestIntegerContainer(), justification, 1, minimumHorizontalScale);
        return;
    }

    auto glyphs = arrange (shown, font);
    const int n = glyphs.getNumGlyphs();
    if (n == 0)
        return;
    float width = glyphs.getGlyph (n - 1).getRight();
    if (width > area.getWidth() && width > 0.0f)
    {
        // The minimum wins over fitting: a width of 200 in an area of 100 with a minimum of 0.8 is
        // drawn 160 wide and overhangs. The default minimum of 1 means no squeezing.
        const float scale = std::max (minimumHorizontalScale, area.getWidth() / width);
        glyphs.stretchRangeOfGlyphs (0, n, scale);
        // The placement below needs the squeezed width.
        width *= scale;
    }

    float x = area.getX();
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        x += (area.getWidth() - width) / 2.0f;
    else if (justification.testFlags (juce::Justification::right))
        x += area.getWidth() - width;

    float top = area.getY();
    if (justification.testFlags (juce::Justification::verticallyCentred))
        top += (area.getHeight() - font.getHeight()) / 2.0f;
    else if (justification.testFlags (juce::Justification::bottom))
        top += area.getHeight() - font.getHeight();

    // `arrange` put the baseline at y = 0, so the ascent is added to bring the top of the letters
    // to `top`.
    glyphs.moveRangeOfGlyphs (0, n, x, top + font.getAscent());
    glyphs.draw (g);
}

void Text::set (const juce::String& newText, double nowMs)
{
    text = newText;
    // Without cells `shown` returns the plain text, which is how the early return below shows it
    // at once.
    cells.clear();

    if (! enabled() || newText.isEmpty())
    {
        end = 0;
        return;
    }

    const auto points = utf8::codePoints (newText);
    const auto n = points.size();
    // Mixes the text into the seed, so different captions set at the same moment scramble
    // differently. "AB" gives 65 * 101 + 66 = 6631; longer texts simply wrap.
    std::uint64_t hash = 0;
    for (auto c : points)
        hash = hash * 101u + (std::uint64_t) (std::int64_t) c;

    // Caps the spread of the starts at 550 ms: 11 letters are 55 ms apart, 21 letters 27.5 ms. A
    // single letter is split off to avoid dividing by zero.
    const double spacing = n == 1 ? 55.0 : std::min (55.0, 550.0 / (double) (n - 1));
    const bool withKana = kanaTypeface() != nullptr;

    end = nowMs;
    Scramble scramble { (std::uint64_t) wholePart (7.0 * nowMs) ^ hash };
    cells.reserve (n);

    for (size_t j = 0; j < n; ++j)
    {
        const int c = points[j];
        // From 0 up to just under 160 ms, which is more than the spacing, so a letter can start
        // before its left neighbour. It is drawn for white space too; the order of draws decides
        // the whole scramble.
        const double jitter = (double) scramble.next() / 4294967296.0 * 160.0;

        Cell cell;
        cell.letter = c;
        if (! isWhiteSpace (c))
        {
            for (int k = 0; k < 3; ++k)
                cell.frames.add (scramble.pick (marks()));
            for (int k = 0; k < 2; ++k)
                cell.frames.add (scramble.pick (digits()));
            if (const int k = kanaOf (c); k != 0 && withKana)
            {
                cell.frames.add (k);
                cell.frames.add (k);
            }
        }
        // Every cell gets at least this frame, which `shown` relies on when it limits the index. A
        // letter with katakana has 8 frames, a space just this one.
        cell.frames.add (c);

        cell.start = nowMs + 120.0 + (double) j * spacing + jitter;
        // The last frame needs no time of its own, so 8 frames end 7 * 95 = 665 ms after the
        // start. The latest cell sets the end for the caption.
        end = std::max (end, cell.start + kFrameMs * (cell.frames.size() - 1));
        cells.push_back (std::move (cell));
    }
}

juce::String Text::shown (double nowMs) const
{
    if (cells.empty() || nowMs >= end)
        return text;

    std::vector<int> points;
    points.reserve (cells.size());
    for (const auto& cell : cells)
    {
        int frame = 0;
        // Before its start a cell holds its first frame, so the caption has its full count of
        // characters from the outset. At 200 ms after the start the frame is floor (200 / 95) = 2,
        // the third sign.
        if (nowMs >= cell.start)
            frame = juce::jlimit (0, cell.frames.size() - 1, (int) std::floor ((nowMs - cell.start) / kFrameMs));
        points.push_back (cell.frames[frame]);
    }
    return utf8::fromCodePoints (points);
}
} // namespace oruk::descifre
