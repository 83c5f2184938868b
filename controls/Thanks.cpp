/*
 * Lays out, animates and closes a scrolling page of credits that covers a host component.
 * showOver() sizes the page, and a change of size runs build(), which turns the entry table into
 * positioned items through Column and NameRows. A timer then advances the time from which paint()
 * works out the fade-in and the moving light. Painting and hover both read the stored items and
 * subtract the scroll offset, so scrolling needs no new layout. The title goes into the item text
 * during layout and so has to be set before the page gets its size.
 */
#include "controls/Thanks.h"

#include "controls/Mark.h"

#include <algorithm>
#include <cmath>

namespace oruk::thanks
{
// The page's own content, in page order: what this build stands on, the libraries it
// links and the designers of its three typefaces, each with a note shown on hover.
const Entry entries[kEntryCount] = {
    { 4, "Built on work that others shared", "This instrument stands on free software and typefaces that their makers gave to everyone - thank you." },
    { 0, "BUILT WITH", "" },
    { 1, "JUCE", "The framework for its audio, its window and its plug-in formats, by Raw Material Software" },
    { 1, "FLAC", "Lossless audio files, from the Xiph.Org Foundation" },
    { 1, "Ogg Vorbis", "Ogg Vorbis audio files, from the Xiph.Org Foundation" },
    { 1, "libsndfile", "CAF and MP3 audio files, by Erik de Castro Lopo and its contributors" },
    { 1, "FreeType", "Every letter on the screen, by the FreeType Project" },
    { 1, "Fontconfig", "The system's typefaces, by Keith Packard and its contributors" },
    { 1, "zlib", "Compression, by Jean-loup Gailly and Mark Adler" },
    { 1, "libpng", "PNG images, by the PNG Development Group" },
    { 1, "libjpeg", "JPEG images, by the Independent JPEG Group" },
    { 0, "TYPE", "" },
    { 1, "Hector Gatti", "Saira Condensed, the lettering, with the Omnibus-Type team (SIL Open Font License 1.1)" },
    { 1, "Astigmatic", "Syncopate, the NOCHE skin's headings, by Brian J. Bonislawsky (Apache License 2.0)" },
    { 1, "TypeBank and Morisawa", "BIZ UDGothic, the katakana of the deciphering names (SIL Open Font License 1.1)" },
    { 3, "And to you, for playing", "Whatever you make with it, thank you for making it here." },
};

namespace
{
const juce::Colour kInk { 0xFFDCD8CCu };
const juce::Colour kAccent { 0xFF3FD8F0u };
const juce::Colour kMuted { 0xFF8A877Eu };
// "THANK YOU", the group headings and the footer: 6.4:1 on the page's ground, so their thin
// strokes still read at 4.5:1 as drawn.
const juce::Colour kDark { 0xFF9C9990u };

juce::Colour baseColour (Page::Style style)
{
    switch (style)
    {
        case Page::Style::note: return kMuted;
        case Page::Style::label: return kDark;
        case Page::Style::heading:
        case Page::Style::name:
        case Page::Style::mark:
        default: return kInk;
    }
}

// Measured from the glyphs themselves: -1 takes the whole line and true counts the spaces, so
// names of several words get their full width.
float lineWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0, 0);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}

constexpr int kNoModifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                             | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;
} // namespace

void NameSpot::mouseUp (const juce::MouseEvent& e)
{
    // Right-clicks and control-clicks belong to menus, here as on the Mac.
    if (e.mods.isPopupMenu() || e.mods.isCtrlDown())
        return;
    // The release has to land inside the spot, so dragging off it before letting go cancels the
    // click.
    if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();
}

Page::Page()
{
    // Without this the page could not take the focus in showOver(), and keyPressed() would not get
    // the keys that close and scroll it.
    setWantsKeyboardFocus (true);
}

juce::Font Page::engraved (float size, float kerning)
{
    return juce::Font (juce::Font::getDefaultSansSerifFontName(), size, juce::Font::plain).withExtraKerningFactor (kerning);
}

void Page::showOver (juce::Component& host)
{
    // Added without being made visible, so the page does not show before it has its bounds.
    // Opening it again over the same host skips this step.
    if (getParentComponent() != &host)
        host.addChildComponent (this);
    // A handler set by the owner is kept, and hiding the page is then that handler's job, because
    // close() itself only stops the timer and calls it.
    if (! onClose)
        onClose = [this] {
            stopTimer();
            setVisible (false);
        };
    // A new size reaches build() through resized(). At an unchanged size the items of the last
    // layout are used again, and only the scroll and the fade start over.
    setBounds (0, 0, host.getWidth(), host.getHeight());
    setVisible (true);
    scroll = 0;
    time = 0;
    // About 30 frames a second for the fade-in. This also brings a reopened page back from the
    // slower rate that timerCallback() settles on.
    startTimer (33);
    toFront (true);
    if (isShowing())
        grabKeyboardFocus();
}

void Page::resized()
{
    if (getWidth() > 0 && getHeight() > 0)
        build ((float) getWidth(), (float) getHeight());
}

namespace
{
/** The page laid out top down in one column: each item goes in at the pen, which moves
    down past it; every item takes the next place in the fade-in. */
struct Column
{
    // The page's own vector, so items land in it directly and their indices can serve as hover
    // indices.
    std::vector<Page::Item>& items;
    float width, column, left;
    // NameRows moves these two as well when it lays out a row, which keeps lines and names in one
    // downward flow and one fade-in sequence.
    float pen = 0, order = 0;

    /** A line across the column, or centred at maxWidth when that is narrower. */
    void add (const juce::String& text, const juce::Font& font, float h, Page::Style style, float maxWidth)
    {
        Page::Item item;
        item.text = text;
        item.font = font;
        // A maxWidth of 0, or one wider than the column, means the full column: a 600 wide note in
        // a 500 wide column gets 500.
        item.w = maxWidth > 0 && maxWidth <= column ? maxWidth : column;
        item.x = (width - item.w) / 2;
        item.y = pen;
        item.h = h;
        item.style = style;
        item.order = order++;
        items.push_back (item);
        pen += h;
    }
};

/** Names side by side, each row centred in the column and wrapped where the next name
    would overflow it. */
struct NameRows
{
    // A measured name waiting for its row to fill. Its x depends on the total width of the row, so
    // it cannot be placed any sooner.
    struct Pending
    {
        juce::String text, note;
        float width;
    };

    Column& page;
    juce::Font font;
    float gap, rowHeight;
    std::vector<Pending> row {};
    float rowWidth = 0;

    void add (const juce::String& text, const juce::String& note)
    {
        const auto upper = text.toUpperCase();
        const float w = lineWidth (font, upper);
        // The first name of a row is taken whatever its width, so one wider than the column gets a
        // row to itself. In an 1100 column with a gap of 30, a row of 900 still takes a name of
        // 170 but not one of 171.
        if (! row.empty() && rowWidth + gap + w > page.column)
            flush();
        rowWidth += row.empty() ? w : gap + w;
        row.push_back ({ upper, note, w });
    }

    /** Lays out the row gathered so far, if any, and starts the next below it. */
    void flush()
    {
        if (row.empty())
            return;
        float total = 0;
        for (const auto& name : row)
            total += name.width;
        // Centres names and gaps together: three names of 100 with gaps of 30 take 360, so in an
        // 1100 column the first starts 370 in from the left.
        float f = page.left + (page.column - ((float) (row.size() - 1) * gap + total)) / 2;
        for (const auto& name : row)
        {
            Page::Item item;
            item.text = name.text;
            item.font = font;
            // Two pixels of slack on either side of the measured width, for the text box and the
            // hover area alike. The step to the next name uses the bare width, so the spacing does
            // not change.
            item.x = f - 2;
            item.w = name.width + 4;
            item.y = page.pen;
            item.h = rowHeight;
            item.style = Page::Style::name;
            item.order = page.order++;
            item.note = name.note;
            page.items.push_back (item);
            f += name.width + gap;
        }
        page.pen += rowHeight;
        row.clear();
        // Has to go back to 0 along with the row, or the next row would wrap too early.
        rowWidth = 0;
    }
};
} // namespace

// Tries name sizes from 17 downwards until the page fits, with a full layout for each, because the
// size also decides where the rows wrap. If 11 is still too tall, the page keeps that size and
// scrolls.
void Page::build (float width, float height)
{
    if (! (width > 0 && height > 0))
        return;

    // The bottom 30 pixels belong to the key hint that paint() draws there. maxScroll() holds back
    // the same 30, and the two must agree.
    const float usable = height - 30;
    float nameSize = 17;
    for (;;)
    {
        contentHeight = layOut (width, nameSize);
        // Halves are exact in floating point, so the size lands on 11 and the loop ends after at
        // most thirteen layouts.
        if (nameSize <= 11 || contentHeight <= usable)
            break;
        nameSize -= 0.5f;
    }

    // A short page is centred by moving its items: content of 600 in a usable 700 goes down by 50.
    // contentHeight stays as it was, so maxScroll() still gives 0.
    if (contentHeight < usable)
        for (auto& item : items)
            item.y += (usable - contentHeight) / 2;

    // A larger window or a shorter layout can leave the old offset past the end.
    scroll = juce::jlimit (0.0f, maxScroll(), scroll);
}

float Page::layOut (float width, float nameSize)
{
    items.clear();
    // Leaves 40 pixels free on both sides until the column reaches its limit: a width of 1000
    // gives 920, a width of 1400 gives 1100.
    const float column = std::min (1100.0f, width - 80);
    // Spacing shrinks along with the names, to about 65 percent at size 11, while the small labels
    // and notes keep their fixed font sizes.
    const float s = nameSize / 17;
    Column page { items, width, column, (width - column) / 2 };
    page.pen = 34 * s;

    page.add ({}, engraved (12, 0), 76 * s, Style::mark, std::min (620 * s, column));
    page.pen += 18 * s;
    page.add ("THANK YOU", engraved (12, 0.5f), 18, Style::label, 0);
    page.add (title + " stands on the work of these people and projects.", engraved (11.5f, 0.05f), 18, Style::note, 0);
    page.pen += 22 * s;

    NameRows names { page, engraved (nameSize, 0.1f), 30 * s, 1.75f * nameSize };
    for (const auto& entry : entries)
    {
        // The table holds raw bytes. Decoding them as UTF-8 keeps accented letters whole if an
        // entry has them.
        const auto text = juce::String::fromUTF8 (entry.text);
        const auto note = juce::String::fromUTF8 (entry.note);
        if (entry.kind == 1)
        {
            names.add (text, note);
            continue;
        }

        // Names still waiting must be placed before the heading, because flush() is what moves the
        // pen below them.
        names.flush();
        if (entry.kind == 0)
        {
            page.pen += 18 * s;
            page.add (text, engraved (10.5f, 0.6f), 20, Style::label, 0);
            page.pen += 8 * s;
        }
        else if (entry.kind == 4)
        {
            page.add (text.toUpperCase(), engraved (2.1f * nameSize, 0.22f), 2.6f * nameSize, Style::heading, 0);
            // A note of 91 characters or more gets room for two lines. The dedication's has 101,
            // so it takes the height of 38.
            page.add (note, engraved (13, 0), note.length() < 91 ? 20.0f : 38.0f, Style::note, 600);
        }
        else
        {
            page.pen += 34 * s;
            page.add (text.toUpperCase(), engraved (1.15f * nameSize, 0.16f), 1.9f * nameSize, Style::heading, 0);
            page.add (note, engraved (13, 0), 20, Style::note, 600);
        }
    }
    // Places a group of names that ends the table. After a closing line the row is already empty
    // and this does nothing.
    names.flush();
    return page.pen + 24 * s;
}

float Page::maxScroll() const
{
    return std::max (0.0f, contentHeight - ((float) getHeight() - 30));
}

void Page::scrollTo (float offset)
{
    scroll = juce::jlimit (0.0f, maxScroll(), offset);
    repaint();
}

void Page::close()
{
    // Stopped here as well as in the default handler, so a handler set by the owner need not know
    // about the timer.
    stopTimer();
    if (onClose)
        onClose();
}

void Page::paint (juce::Graphics& g)
{
    const float width = (float) getWidth(), height = (float) getHeight();
    const float t = time;

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xFF161615u), 0, juce::Colour (0xFF0C0C0Bu), height));
    g.fillAll();

    // The light's centre swings between 8 and 92 percent of the width, and at 0.07 radians a
    // second one full swing takes about 90 seconds.
    const float gx = (0.5f + 0.42f * std::sin (0.07f * t)) * width;
    const juce::Colour light (0xFFFFF4DCu);
    g.setGradientFill (juce::ColourGradient (light.withAlpha ((juce::uint8) 0x12), gx, 0.35f * height,
                                             light.withAlpha ((juce::uint8) 0), gx + 0.55f * width, 0.35f * height, true));
    g.fillAll();

    for (float part : { 0.25f, 0.5f, 0.75f })
    {
        const int x = juce::roundToInt (width * part);
        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
        g.fillRect (x, 0, 1, getHeight());
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x06));
        g.fillRect (x + 1, 0, 1, getHeight());
    }

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        const float top = item.y - scroll;
        if (top + item.h < 0 || top > height)
            continue;
        // Item n starts at 0.25 + 0.018 n seconds and takes 0.6 to appear: item 10 begins at 0.43
        // and is fully there at 1.03.
        const float fade = juce::jlimit (0.0f, 1.0f, (t - 0.25f - 0.018f * item.order) / 0.6f);
        if (fade <= 0)
            continue;

        if (item.style == Style::mark)
        {
            paintWordmark (g, item, top, fade);
            continue;
        }

        const float cx = item.x + item.w / 2;
        // Other text is brightest, at 1.06, right under the light and falls to 0.86 from half a
        // page width away. The hovered name ignores the light.
        const float factor = item.style == Style::name && (int) i == hovered
                                 ? 1.25f
                                 : 0.86f + 0.2f * std::max (0.0f, 1 - std::abs (cx - gx) / (0.5f * width));
        const auto colour = baseColour (item.style).withMultipliedBrightness (factor);
        const auto box = juce::Rectangle<float> (item.x, top, item.w, item.h).toNearestInt();

        g.setFont (item.font);
        // A dark copy one pixel up and a faint light one a pixel down make the letters look cut
        // into the page. The coloured copy must come last to lie on top of both.
        g.setColour (juce::Colours::black.withAlpha (0.75f * fade));
        g.drawFittedText (item.text, box.translated (0, -1), juce::Justification::centred, 3, 0.9f);
        g.setColour (juce::Colours::white.withAlpha (0.05f * fade));
        g.drawFittedText (item.text, box.translated (0, 1), juce::Justification::centred, 3, 0.9f);
        g.setColour (colour.withAlpha (fade));
        g.drawFittedText (item.text, box, juce::Justification::centred, 3, 0.9f);

        if (item.style == Style::label)
        {
            const float textWidth = item.font.getStringWidthFloat (item.text);
            const float mid = top + item.h / 2;
            g.setColour (kDark.withAlpha (0.6f * fade));
            // Both rules are 56 long and stop 18 short of the text, hence the left one starts 74
            // before it.
            g.fillRect (juce::Rectangle<float> (cx - textWidth / 2 - 74, mid, 56, 1));
            g.fillRect (juce::Rectangle<float> (cx + textWidth / 2 + 18, mid, 56, 1));
        }
    }

    g.setFont (juce::Font (10.0f));
    // The hint comes in between 1.5 and 2.5 seconds, after the items.
    g.setColour (kDark.withAlpha (juce::jlimit (0.0f, 1.0f, t - 1.5f)));
    g.drawText (contentHeight > height - 30 ? "SCROLL = MOVE   CLICK OR ESC = CLOSE" : "CLICK OR ESC = CLOSE",
                juce::Rectangle<float> (0, height - 24, width, 16), juce::Justification::centred, true);

    // The range check covers -1, meaning no hover, as well as an index kept from an earlier
    // layout.
    if (hovered >= 0 && hovered < (int) items.size() && items[(size_t) hovered].note.isNotEmpty())
    {
        g.setColour (juce::Colour (0xFF121110u).withAlpha ((juce::uint8) 0xE0));
        g.fillRect (juce::Rectangle<float> (0, height - 62, width, 34));
        g.setColour (kMuted);
        g.setFont (engraved (13, 0));
        g.drawFittedText (items[(size_t) hovered].note,
                          juce::Rectangle<float> (24, height - 60, std::max (0.0f, width - 48), 30).toNearestInt(),
                          juce::Justification::centred, 2, 0.9f);
    }
}

void Page::paintWordmark (juce::Graphics& g, const Item& item, float top, float fade) const
{
    const auto alpha = (juce::uint8) juce::roundToInt (255 * fade);
    const auto ink = kInk.withAlpha (alpha), accent = kAccent.withAlpha (alpha), muted = kMuted.withAlpha (alpha);

    juce::String word = "ORUK";
    bool full = false;
    if (title.startsWithIgnoreCase ("ORUK "))
    {
        const auto rest = title.substring (5).trim();
        if (rest.isNotEmpty() && rest != "ORUK")
        {
            word = "ORUK " + rest;
            full = true;
        }
    }

    const float units = mark::wordUnits (word);
    // The drawing is planned as 110 units high and 144 units wider than the word, and the tighter
    // side sets the scale. For a 620 by 76 item and a word of 300 units, the width allows 1.40 and
    // the height 0.69, so k is 0.69.
    const float k = std::min (item.w / (units + 144), item.h / 110);
    const float ox = item.x + item.w / 2 - (units + 144) * k / 2;
    const float oy = top + item.h / 2 - 55 * k;
    // The line that the rules are centred on. The symbol, the word and the small name below are
    // all placed from it.
    const float b = oy + 64 * k;
    const float u = 1.12f * k;

    mark::symbol (g, juce::Rectangle<float> (ox, b - 61.488f * k, 112 * k, 112 * k), { ink, accent }, muted, false);

    const float wordX = ox + 134 * k;
    if (full)
        mark::word (g, word, wordX, b - 5 * k, 48 * k, { ink, accent }, muted, true, {}, false);
    else
        mark::word (g, word, wordX, b - 5 * k, 48 * k, { ink, accent }, muted, false, { 3 }, true);

    const float thin = std::max (1.0f, 1.792f * k);
    auto rule = [&] (float from, float to, float thickness) {
        g.fillRect (juce::Rectangle<float> (from, b - thickness / 2, to - from, thickness));
    };
    // Dashes that grow longer and stronger from the symbol's left edge, in steps of u. The last
    // ends at 15, exactly where the solid rule takes over.
    const struct
    {
        float from, to, alpha;
    } dashes[] = {
        { 0, 1, 0.3f },
        { 3, 4.5f, 0.5f },
        { 6.5f, 9, 0.75f },
        { 11, 15, 1.0f },
    };
    for (const auto& dash : dashes)
    {
        g.setColour (ink.withMultipliedAlpha (dash.alpha));
        rule (ox + dash.from * u, ox + dash.to * u, thin);
    }
    g.setColour (ink);
    rule (ox + 15 * u, ox + 130 * k, thin);
    rule (wordX, ox + (units + 141) * k, std::max (1.0f, 2.2f * k));

    // Underline the marked letter: the last for a full mark, the fourth for the brand.
    const auto letters = word.toUpperCase();
    const int count = letters.length();
    const int marked = full ? count - 1 : 3;
    float advance = 0;
    for (int i = 0; i < count; ++i)
    {
        // Adds up the advances of the letters before the marked one, so for ORUK the line under
        // the K starts after O, R and U. It spans the glyph's ink rather than its advance, and a
        // blank glyph gets none.
        const auto glyph = mark::glyph ((wchar_t) mark::baseLetter ((int) letters[i]));
        if (i == marked)
        {
            const auto inkBox = glyph.path.getBounds();
            if (! glyph.path.isEmpty() && inkBox.getWidth() > 0)
            {
                g.setColour (accent);
                rule (wordX + (advance + inkBox.getX()) * k, wordX + (advance + inkBox.getRight()) * k,
                      std::max (1.0f, 2.2f * k));
            }
            break;
        }
        advance += glyph.advance;
    }

    const float z = 80.0f / 11.0f * k;
    const juce::String maker = "BRISFOLD";
    // Set flush with the right end of the word: its start is that end less its own width, and z /
    // 48 converts units because the word is drawn at size 48 k for a scale of k.
    mark::word (g, maker, wordX + units * k - mark::wordUnits (maker) * z / 48, b + 16 * k + z + z / 12,
                z, { muted, muted }, muted, false, {}, false);
}

bool Page::keyPressed (const juce::KeyPress& key)
{
    // An unhandled key travels on to the parent, so shortcuts with a modifier still work while the
    // page is open.
    if ((key.getModifiers().getRawFlags() & kNoModifiers) != 0)
        return false;

    const int code = key.getKeyCode();
    if (code == juce::KeyPress::returnKey || code == juce::KeyPress::escapeKey || code == juce::KeyPress::spaceKey)
    {
        close();
        return true;
    }

    float step = 0;
    if (code == juce::KeyPress::upKey)
        step = -120;
    else if (code == juce::KeyPress::downKey)
        step = 120;
    else if (code == juce::KeyPress::pageUpKey)
        step = -500;
    else if (code == juce::KeyPress::pageDownKey)
        step = 500;
    else
        return false;

    // scrollTo() clamps, so a key at either end moves nothing but still counts as handled.
    scrollTo (scroll + step);
    return true;
}

void Page::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    int found = -1;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        if (item.style != Style::name)
            continue;
        const float top = item.y - scroll;
        if (p.x >= item.x && p.x < item.x + item.w && p.y >= top && p.y < top + item.h)
            found = (int) i;
    }
    // Repaints only when the pointer enters or leaves a name, not for each move inside it.
    if (found != hovered)
    {
        hovered = found;
        repaint();
    }
}

void Page::mouseExit (const juce::MouseEvent&)
{
    if (hovered >= 0)
    {
        hovered = -1;
        repaint();
    }
}

void Page::mouseUp (const juce::MouseEvent&)
{
    close();
}

void Page::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // deltaY is positive for a turn that shows what lies above, hence the minus: 0.25 takes 40
    // pixels off the offset.
    scrollTo (scroll - 160 * wheel.deltaY);
}

void Page::timerCallback()
{
    const int interval = getTimerInterval();
    // Counts the set interval rather than real time, so late callbacks slow the animation down
    // instead of making it jump.
    time += (float) interval / 1000.0f;
    // By now the last item (about 1.2 seconds) and the hint (2.5) are fully in, and only the slow
    // light still moves, so half the frame rate will do. The interval test makes the switch happen
    // once.
    if (time > 3 && interval <= 59)
        startTimer (66);
    repaint();
}
} // namespace oruk::thanks
