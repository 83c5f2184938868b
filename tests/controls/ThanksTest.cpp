/*
 * Checks the credits page from its table of entries through layout, scrolling, fading, hovering
 * and closing to the wordmark, and the small clickable spot beside it. Setting a size lays the
 * page out and fills page.items and contentHeight, so a test gives a size or calls showOver before
 * it reads them. Painting is checked by setting the page's clock by hand and drawing into an
 * image, so the fades need no waiting. Events go straight to the handlers; one test runs the
 * message loop to see the real timer tick.
 */
#include "controls/LookAndFeel.h"
#include "controls/Mark.h"
#include "controls/Thanks.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <vector>

#include <map>

using oruk::thanks::Page;

namespace
{
// The press position is the same as the pointer's, so the event stands for a plain click or hover
// with no drag.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = {})
{
    return oruk::test::mouseEvent (c, p, mods, p);
}

// The page under the program's look (Saira as the default typeface), titled as the
// editor titles it.
class CreditsPage : public ::testing::Test
{
protected:
    CreditsPage()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        // Set before a test gives the page its size, because the title is read when the page is
        // laid out.
        page.title = "ORUK QUARIN";
    }
    // The default look is reset while the look member still exists; JUCE keeps just a pointer to
    // it.
    ~CreditsPage() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    // The pointers lead into page.items, so they hold until the next layout replaces the items.
    // Take them again after a change of size.
    std::vector<const Page::Item*> ofStyle (Page::Style style) const
    {
        std::vector<const Page::Item*> out;
        for (const auto& item : page.items)
            if (item.style == style)
                out.push_back (&item);
        return out;
    }

    // Name items by row (their y).
    std::map<float, std::vector<const Page::Item*>> rows() const
    {
        // Keyed by the exact float, which works because names in a row are given the very same y.
        // The map orders the rows from top to bottom, and within a row the names keep their order
        // in page.items.
        std::map<float, std::vector<const Page::Item*>> out;
        for (auto* item : ofStyle (Page::Style::name))
            out[item->y].push_back (item);
        return out;
    }

    // Needs a page that has been laid out: front() on an empty list is undefined. The first name
    // stands for them all.
    float nameSize() const { return ofStyle (Page::Style::name).front()->font.getHeight(); }

    juce::Image snapshot (float time)
    {
        // Sets the clock without the timer, so the same time gives the same picture.
        page.time = time;
        juce::Image image (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
        juce::Graphics g (image);
        page.paintEntireComponent (g, false);
        return image;
    }

    // The area is cut to the image first, since an item may reach past the page; with nothing left
    // the result is 0, the same as black.
    static float brightest (const juce::Image& image, juce::Rectangle<int> area)
    {
        float most = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                most = std::max (most, image.getPixelAt (x, y).getBrightness());
        return most;
    }

    static int cyanPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int n = 0;
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // The bool adds 0 or 1. The three limits pick out the bright cyan accent and pass
                // over white text, whose red is far above 120.
                n += c.getBlue() > 180 && c.getGreen() > 150 && c.getRed() < 120;
            }
        return n;
    }

    oruk::quarin::LookAndFeel look;
    Page page;
};
} // namespace

// What the page thanks is true of this build: the projects it links and the designers of
// its three embedded typefaces, each with a note; no held places.
TEST (CreditsTable, ShapeKindsAndGroups)
{
    using oruk::thanks::entries;
    // The entry kinds are plain numbers: 4 opens the table and 3 closes it, with 0 for a group's
    // heading and 1 for a name in between.
    constexpr int last = oruk::thanks::kEntryCount - 1;
    EXPECT_EQ (entries[0].kind, 4);
    EXPECT_EQ (entries[last].kind, 3);
    EXPECT_FALSE (juce::String::fromUTF8 (entries[last].note).containsChar ('\n'));

    const struct
    {
        const char* heading;
        std::vector<const char*> names;
    } groups[] = {
        { "BUILT WITH", { "JUCE", "FLAC", "Ogg Vorbis", "libsndfile", "FreeType", "Fontconfig", "zlib", "libpng", "libjpeg" } },
        { "TYPE", { "Hector Gatti", "Astigmatic", "TypeBank and Morisawa" } },
    };
    // Walks the table in step with the expected groups, starting after the opening entry.
    int row = 1;
    for (const auto& group : groups)
    {
        // Stops here on a mismatch, since the rows after it would be compared with the wrong
        // names.
        ASSERT_EQ (entries[row].kind, 0);
        EXPECT_STREQ (entries[row].text, group.heading);
        ++row;
        for (const auto* name : group.names)
        {
            EXPECT_EQ (entries[row].kind, 1) << row;
            EXPECT_STREQ (entries[row].text, name);
            EXPECT_GT (juce::String::fromUTF8 (entries[row].note).length(), 10) << "every name says what it gave";
            // Catches a held place such as NAME 1 left in the table.
            EXPECT_FALSE (juce::String (entries[row].text).startsWithIgnoreCase ("NAME ")) << row;
            ++row;
        }
    }
    // 1 + 2 headings + 12 names = 15, the closing entry. A name added to the table without being
    // listed above fails here or at the next heading.
    EXPECT_EQ (row, last);

    // The typefaces' notes name the typefaces the page is drawn with.
    EXPECT_TRUE (juce::String (entries[last - 3].note).contains ("Saira Condensed"));
    EXPECT_TRUE (juce::String (entries[last - 2].note).contains ("Syncopate"));
    EXPECT_TRUE (juce::String (entries[last - 1].note).contains ("BIZ UDGothic"));
}

TEST_F (CreditsPage, TallPageKeepsTheLargestNamesAndCentresTheContent)
{
    page.setSize (1400, 3000);
    // With 16 entries this is 21 items: one mark, three labels, two headings, three notes and
    // twelve names.
    ASSERT_EQ (page.items.size(), (size_t) oruk::thanks::kEntryCount + 5u);
    for (size_t i = 0; i < page.items.size(); ++i)
        EXPECT_FLOAT_EQ (page.items[i].order, (float) i) << "items fade in creation order";

    EXPECT_EQ (page.items[0].style, Page::Style::mark);
    EXPECT_TRUE (page.items[0].text.isEmpty());
    EXPECT_EQ (page.items[1].text, "THANK YOU");
    EXPECT_EQ (page.items[2].text, "ORUK QUARIN stands on the work of these people and projects.");
    EXPECT_EQ (ofStyle (Page::Style::label).size(), 3u);
    EXPECT_EQ (ofStyle (Page::Style::heading).size(), 2u);
    EXPECT_EQ (ofStyle (Page::Style::note).size(), 3u);
    // The first item in heading style comes from the opening entry, whose kind is 4, and not from
    // a group's heading of kind 0.
    EXPECT_EQ (ofStyle (Page::Style::heading).front()->text,
               juce::String::fromUTF8 (oruk::thanks::entries[0].text).toUpperCase());
    EXPECT_FLOAT_EQ (page.items[4].h, 38.0f) << "the long dedication note takes two lines";
    EXPECT_FLOAT_EQ (page.items[4].w, 600.0f);

    EXPECT_FLOAT_EQ (nameSize(), 17.0f);
    // The page keeps 30 pixels of its height out of the layout.
    const float usable = 3000 - 30;
    ASSERT_LT (page.contentHeight, usable);
    // The top margin is 34, and half of the unused height is added to it. This holds only while
    // the content fits.
    EXPECT_NEAR (page.items[0].y, 34 + (usable - page.contentHeight) / 2, 1e-3);
    // The wordmark's box is 620 wide and centred: (1400 - 620) / 2 = 390.
    EXPECT_NEAR (page.items[0].x, (1400 - 620) / 2.0f, 1e-3);

    // Names keep the table's order, upper-cased.
    const auto names = ofStyle (Page::Style::name);
    ASSERT_EQ (names.size(), 12u);
    int n = 0;
    for (const auto& entry : oruk::thanks::entries)
        if (entry.kind == 1)
        {
            EXPECT_EQ (names[(size_t) n++]->text, juce::String::fromUTF8 (entry.text).toUpperCase());
        }

    // Rows stay within the 1100-pixel column and are centred in it.
    const float column = 1100, left = 150, gap = 30;
    for (const auto& [y, row] : rows())
    {
        // Starts at minus one gap so that n names add up to n - 1 gaps. A name's box is 4 pixels
        // wider than its text, 2 on either side, which explains the 4 and 2 taken off below.
        float width = -gap;
        for (auto* item : row)
            width += item->w - 4 + gap;
        // A name standing alone may be wider than the column, so the limit applies to rows that
        // share it.
        if (row.size() > 1)
        {
            EXPECT_LE (width, column + 1e-3f);
        }
        // The space left of the first name's text must equal the space right of the last one's.
        EXPECT_NEAR (row.front()->x + 2 - left, left + column - (row.back()->x + row.back()->w - 2), 1e-2) << y;
        // The gap of 30 is measured between texts, so the boxes themselves are 26 apart.
        for (size_t i = 1; i < row.size(); ++i)
            EXPECT_NEAR (row[i]->x - (row[i - 1]->x + row[i - 1]->w), gap - 4, 1e-3);
    }

    // Nothing to scroll.
    page.mouseWheelMove (mouseAt (page, { 700, 500 }), oruk::test::wheelOf (0, -3.0f));
    // The scroll keys report themselves as handled even when there is nowhere to scroll.
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey)));
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_FLOAT_EQ (page.scroll, 0.0f);
}

TEST_F (CreditsPage, ShortPageShrinksTheNamesThenScrolls)
{
    page.setSize (700, 160);
    EXPECT_FLOAT_EQ (nameSize(), 11.0f);
    // The furthest scroll is the part of the content that does not fit in 160 - 30 = 130 pixels.
    const float limit = page.contentHeight - (160 - 30);
    // Makes sure that the two steps of 120 below are not cut short by the limit.
    ASSERT_GT (limit, 240.0f);
    // The top margin shrinks along with the names: 34 * 11 / 17 = 22.
    EXPECT_FLOAT_EQ (page.items[0].y, 34 * 11 / 17.0f) << "no centring when it overflows";

    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey)));
    // Page down moves 500, or as far as the limit on a page with less to scroll.
    EXPECT_FLOAT_EQ (page.scroll, std::min (500.0f, limit));
    page.scroll = 0;
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_FLOAT_EQ (page.scroll, 240.0f);
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_FLOAT_EQ (page.scroll, 120.0f);
    page.mouseWheelMove (mouseAt (page, { 350, 100 }), oruk::test::wheelOf (0, -0.5f));
    // One wheel unit is 160 pixels and a negative delta scrolls down: 120 + 0.5 * 160 = 200.
    EXPECT_FLOAT_EQ (page.scroll, 200.0f);
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::pageUpKey)));
    // 200 - 500 would be negative, so the scroll is held at the top.
    EXPECT_FLOAT_EQ (page.scroll, 0.0f);
    for (int i = 0; i < 40; ++i)
        page.keyPressed (juce::KeyPress (juce::KeyPress::pageDownKey));
    EXPECT_FLOAT_EQ (page.scroll, limit);
    page.mouseWheelMove (mouseAt (page, { 350, 100 }), oruk::test::wheelOf (0, 100.0f));
    EXPECT_FLOAT_EQ (page.scroll, 0.0f);

    // A later layout keeps the scroll within the new limit.
    page.scroll = limit;
    page.setSize (700, 3000);
    // At this height the content fits, so the limit is 0 and the old position is pulled back to
    // it. Without that the page would be drawn shifted, with no way to scroll it back.
    EXPECT_FLOAT_EQ (page.scroll, 0.0f);
}

TEST_F (CreditsPage, NameSizeStepsDownByHalvesUntilTheContentFits)
{
    float previous = 0;
    bool sawBetween = false;
    for (int height = 300; height <= 2400; height += 25)
    {
        page.setSize (1200, height);
        const float size = nameSize();
        EXPECT_GE (size, 11.0f);
        EXPECT_LE (size, 17.0f);
        // Twice the size is a whole number, so sizes move in halves between 11 and 17.
        EXPECT_FLOAT_EQ (size * 2, std::round (size * 2)) << height;
        EXPECT_GE (size, previous) << "a taller page never has smaller names";
        // At 11 the content may still be too tall, and scrolling takes over; above 11 a size is
        // accepted only if it fits.
        if (size > 11)
        {
            EXPECT_LE (page.contentHeight, (float) height - 30) << height;
        }
        // Guards against a pass in which the size merely jumps from one limit to the other and the
        // steps are never tried.
        sawBetween |= size > 11 && size < 17;
        previous = size;
    }
    EXPECT_TRUE (sawBetween);
}

TEST_F (CreditsPage, NamesWiderThanTheColumnTakeARowEach)
{
    page.setSize (100, 4000); // a 20-pixel column
    for (const auto& [y, row] : rows())
    {
        // A name that does not fit still gets its row, centred on the page's middle and running
        // over both sides of the column.
        ASSERT_EQ (row.size(), 1u) << y;
        EXPECT_NEAR (row[0]->x + row[0]->w / 2, 50.0f, 1e-3);
    }
    EXPECT_EQ (rows().size(), 12u);

    // An empty size leaves the layout alone.
    const auto count = page.items.size();
    const float firstY = page.items[0].y;
    // A width of 0 or a negative height must return before the old items are cleared; a component
    // can be without a size before it is placed.
    page.build (0, 500);
    page.build (300, -1);
    EXPECT_EQ (page.items.size(), count);
    EXPECT_FLOAT_EQ (page.items[0].y, firstY);
}

TEST_F (CreditsPage, ItemsFadeInOneAfterAnother)
{
    page.setSize (1400, 900);
    // This reference, like the one to the last item, stays good because snapshot paints without
    // laying out again.
    const auto& wordmark = page.items[0];
    const auto markBox = juce::Rectangle<float> (wordmark.x, wordmark.y, wordmark.w, wordmark.h).toNearestInt();
    // An item starts to fade in at 0.25 + 0.018 * order. The mark has order 0, so at 0.24 nothing
    // of it may show.
    EXPECT_EQ (cyanPixels (snapshot (0.24f), markBox), 0);
    EXPECT_GT (cyanPixels (snapshot (0.9f), markBox), 20) << "the emblem's heart and the marked letter";

    const auto& last = page.items.back();
    const auto lastBox = juce::Rectangle<float> (last.x, last.y, last.w, last.h).toNearestInt();
    // With order 20 this is 0.25 + 0.36 = 0.61 seconds. The checks just before and 0.6 after it
    // bracket the fade.
    const float lastStart = 0.25f + 0.018f * last.order;
    EXPECT_LT (brightest (snapshot (lastStart - 0.01f), lastBox), 0.2f);
    EXPECT_GT (brightest (snapshot (lastStart + 0.6f), lastBox), 0.35f);
}

TEST_F (CreditsPage, HoverBrightensANameAndLeavingRestoresIt)
{
    page.setSize (1400, 900);
    const auto names = ofStyle (Page::Style::name);
    const auto* name = names[5];
    // The distance from the start of the array is the item's index, the form in which the page
    // keeps its hovered item.
    const int index = (int) (name - page.items.data());
    const auto box = juce::Rectangle<float> (name->x, name->y, name->w, name->h).toNearestInt();

    // Ten seconds is long past the last fade, so a change in brightness can come from hovering
    // alone.
    const float plain = brightest (snapshot (10), box);
    page.mouseMove (mouseAt (page, { name->x + name->w / 2, name->y + name->h / 2 }));
    EXPECT_EQ (page.hovered, index);
    const float lit = brightest (snapshot (10), box);
    EXPECT_GT (lit, plain + 0.02f);

    page.mouseMove (mouseAt (page, { 5, 5 }));
    EXPECT_EQ (page.hovered, -1);
    EXPECT_NEAR (brightest (snapshot (10), box), plain, 1e-3);

    // The hit box is half open, so a point on the border between two touching boxes would belong
    // to one of them and not to both.
    page.mouseMove (mouseAt (page, { name->x, name->y }));
    EXPECT_EQ (page.hovered, index) << "the box's left and top edges belong to it";
    page.mouseMove (mouseAt (page, { name->x + name->w, name->y + name->h / 2 }));
    EXPECT_NE (page.hovered, index) << "its right edge does not";
    // Hovers again first, so that leaving the page has something to clear.
    page.mouseMove (mouseAt (page, { name->x + 3, name->y + 3 }));
    page.mouseExit (mouseAt (page, { -5, -5 }));
    EXPECT_EQ (page.hovered, -1);
}

TEST_F (CreditsPage, ClosingKeysClicksAndModifiers)
{
    page.setSize (1400, 900);
    int closes = 0;
    page.onClose = [&] { ++closes; };

    for (int key : { juce::KeyPress::escapeKey, juce::KeyPress::returnKey, juce::KeyPress::spaceKey })
    {
        // Started by hand so the check after closing means something. The callback here just
        // counts, so it is the page itself that stops the timer.
        page.startTimer (33);
        EXPECT_FALSE (page.keyPressed (juce::KeyPress (key, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_FALSE (page.keyPressed (juce::KeyPress (key, juce::ModifierKeys::commandModifier, 0)));
        EXPECT_FALSE (page.keyPressed (juce::KeyPress (key, juce::ModifierKeys::altModifier, 0)));
        EXPECT_EQ (closes, 0);
        EXPECT_TRUE (page.keyPressed (juce::KeyPress (key)));
        EXPECT_EQ (closes, 1);
        EXPECT_FALSE (page.isTimerRunning());
        closes = 0;
    }
    EXPECT_FALSE (page.keyPressed (juce::KeyPress ('a')));
    // Ctrl with a scroll key is not taken either, which leaves such combinations to whoever
    // handles keys next.
    EXPECT_FALSE (page.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0)));

    page.mouseUp (mouseAt (page, { 10, 880 }));
    page.mouseUp (mouseAt (page, { 700, 300 }, juce::ModifierKeys::rightButtonModifier));
    // A click closes the page wherever it falls and with either button.
    EXPECT_EQ (closes, 2);

    page.onClose = nullptr;
    // With no callback set the key still counts as handled.
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    page.mouseUp (mouseAt (page, { 10, 10 }));
}

TEST_F (CreditsPage, ShowOverCoversTheHostAndTheTimerSlowsAfterThreeSeconds)
{
    // The host is local and goes before the page, which belongs to the fixture. JUCE does not
    // delete children added this way, so the page outlives it.
    juce::Component host;
    host.setSize (1000, 700);
    page.showOver (host);
    EXPECT_EQ (page.getParentComponent(), &host);
    EXPECT_EQ (page.getBounds(), host.getLocalBounds());
    EXPECT_TRUE (page.isVisible());
    EXPECT_TRUE (page.isTimerRunning());
    EXPECT_EQ (page.getTimerInterval(), 33);
    ASSERT_FALSE (page.items.empty());
    ASSERT_TRUE (page.onClose != nullptr) << "a default close hides the page";

    // The clock counts ticks.
    for (int i = 0; i < 91; ++i)
        page.timerCallback();
    // 90 ticks of 0.033 make 2.97 seconds and 91 make 3.003, so the 91st is the first to pass
    // three seconds and slows the timer.
    EXPECT_NEAR (page.time, 91 * 0.033f, 1e-3);
    EXPECT_EQ (page.getTimerInterval(), 66);
    page.timerCallback();
    // Once slowed, a tick adds 0.066, so the clock keeps pace with the longer interval.
    EXPECT_NEAR (page.time, 91 * 0.033f + 0.066f, 1e-3);

    page.onClose();
    EXPECT_FALSE (page.isVisible());
    EXPECT_FALSE (page.isTimerRunning());

    // Shown again at the same size: not laid out again, started from the top.
    page.items[1].text = "KEPT";
    page.scroll = 25;
    page.showOver (host);
    EXPECT_EQ (page.items[1].text, "KEPT");
    EXPECT_FLOAT_EQ (page.scroll, 0.0f);
    EXPECT_FLOAT_EQ (page.time, 0.0f);
    EXPECT_EQ (page.getTimerInterval(), 33);
    // Showing the page twice must not add it to the host a second time.
    EXPECT_EQ (host.getNumChildComponents(), 1);

    // The real timer advances the page clock.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    // JUCE delivers timer calls through the message loop, so without running it for those 200
    // milliseconds the clock would stay at 0.
    EXPECT_GT (page.time, 0.0f);

    // A new host size lays the page out again.
    host.setSize (1200, 800);
    page.showOver (host);
    EXPECT_EQ (page.items[1].text, "THANK YOU");
    page.stopTimer();
}

namespace
{
// Where the wordmark's rule and the centre of one letter of its word lie.
struct MarkGeometry
{
    float wordX, k, b;
    float letterCentre (const juce::String& word, int index) const
    {
        // Adds the advances of the letters before this one, then the middle of its own outline,
        // all in glyph units, and scales the sum at the end.
        float advance = 0;
        for (int i = 0; i < index; ++i)
            advance += oruk::mark::glyph ((wchar_t) word[i]).advance;
        return wordX + (advance + oruk::mark::glyph ((wchar_t) word[index]).path.getBounds().getCentreX()) * k;
    }
};

MarkGeometry geometryOf (const Page::Item& item, const juce::String& word)
{
    const float units = oruk::mark::wordUnits (word);
    // The mark is the word plus 144 units wide and 110 tall. The smaller of the two scales fits
    // both ways and keeps its proportions.
    const float k = std::min (item.w / (units + 144), item.h / 110);
    const float ox = item.x + item.w / 2 - (units + 144) * k / 2;
    // The word begins 134 units in from the mark's left edge. The mark is centred on the box's
    // height, which puts its top 55 units above the middle, and the rule lies 64 units below that
    // top.
    return { ox + 134 * k, k, item.y + item.h / 2 - 55 * k + 64 * k };
}
} // namespace

TEST_F (CreditsPage, WordmarkUnderlinesTheLastLetterOrTheBrandsFourth)
{
    const struct
    {
        const char* title;
        const char* word;
        int marked;
    } cases[] = {
        { "ORUK QUARIN", "ORUK QUARIN", 10 },
        { "oruk   luz ", "ORUK LUZ", 7 },
        { "ORUK", "ORUK", 3 },
        { "ORUK ORUK", "ORUK", 3 },
        { "QUARIN", "ORUK", 3 },
    };
    for (const auto& c : cases)
    {
        page.title = c.title;
        // The pointer difference is the case number, giving heights 900 to 904. Setting an
        // unchanged size would not lay the page out, and the old title would stay on it.
        page.setSize (1400, 900 + (int) (&c - cases)); // a new size: a new layout
        const auto image = snapshot (10);
        const auto geometry = geometryOf (page.items[0], c.word);
        const int y = juce::roundToInt (geometry.b);
        const juce::String word (c.word);
        for (int i = 0; i < word.length(); ++i)
        {
            // A space has no outline to take a centre from.
            if (word[i] == ' ')
                continue;
            const int x = juce::roundToInt (geometry.letterCentre (word, i));
            // A window of 5 by 3 pixels around the rule's height under the letter; more than 3 of
            // its 15 pixels must be cyan at the marked letter and none at the others.
            const int cyan = cyanPixels (image, { x - 2, y - 1, 5, 3 });
            if (i == c.marked)
            {
                EXPECT_GT (cyan, 3) << c.title << " letter " << i;
            }
            else
            {
                EXPECT_EQ (cyan, 0) << c.title << " letter " << i;
            }
        }
    }
}

TEST (CreditsSpot, PlainClicksInsideOpen)
{
    oruk::thanks::NameSpot spot;
    spot.setSize (120, 32);
    int clicks = 0;
    // A release before a callback is set must pass without calling anything.
    spot.mouseUp (mouseAt (spot, { 10, 10 })); // nothing set: ignored
    spot.onClick = [&] { ++clicks; };
    spot.mouseUp (mouseAt (spot, { 10, 10 }));
    EXPECT_EQ (clicks, 1);
    // Unlike the page, which closes on a right click, the spot takes plain left clicks alone.
    spot.mouseUp (mouseAt (spot, { 10, 10 }, juce::ModifierKeys::rightButtonModifier));
    spot.mouseUp (mouseAt (spot, { 10, 10 }, juce::ModifierKeys::ctrlModifier));
    // The release position decides: x 130 is past the width of 120, and y -1 is above the top
    // edge.
    spot.mouseUp (mouseAt (spot, { 130, 10 }));
    spot.mouseUp (mouseAt (spot, { 10, -1 }));
    EXPECT_EQ (clicks, 1);
}
