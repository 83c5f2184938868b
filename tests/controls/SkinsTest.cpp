/*
 * Checks that palettes, fonts, look colours and the panel frame follow the skin in force, and that
 * the contrast helper finds readable colours. The skin is one shared value that currentSkin()
 * hands out by reference, so tests that change it hold a SkinScope, which puts the old one back.
 * The initial-skin test fails if an earlier test leaves another skin behind. The panel tests draw
 * into an image through panelImage, work out the expected blend with fillOver and count matching
 * pixels instead of comparing whole pictures.
 */
#include "controls/LookAndFeel.h"
#include "controls/Skins.h"

#include <gtest/gtest.h>

using oruk::quarin::getPalette;
using oruk::quarin::LookAndFeel;
using oruk::quarin::Skin;

namespace
{
// Sets a skin for one test and puts the previous one back.
struct SkinScope
{
    // The old skin is read in the initialiser list, before the body overwrites it. Nested scopes
    // unwind in reverse order, so each restores what it found.
    explicit SkinScope (Skin s) : before (oruk::quarin::currentSkin()) { oruk::quarin::currentSkin() = s; }
    ~SkinScope() { oruk::quarin::currentSkin() = before; }
    Skin before;
};

// The loops below cover the skins listed here; a new skin goes untested by them until it is added.
constexpr Skin kSkins[] = { Skin::oruk, Skin::space, Skin::jet };
} // namespace

TEST (Skins, PalettesByValueAndTheInitialSkin)
{
    EXPECT_EQ (oruk::quarin::currentSkin(), Skin::space);
    EXPECT_EQ (getPalette (Skin::oruk).colours[0], 0xFF1A1917u);
    EXPECT_EQ (getPalette (Skin::space).colours[9], 0xFF9CC4D0u);
    EXPECT_EQ (getPalette (Skin::jet).colours[11], 0xFFC7A25Eu);
    EXPECT_FALSE (getPalette (Skin::oruk).displayHeadings);
    EXPECT_TRUE (getPalette (Skin::space).displayHeadings);
    EXPECT_TRUE (getPalette (Skin::jet).displayHeadings);
    // Values outside the enum fall back to the oruk palette. Comparing addresses shows that it is
    // the very same object and not an equal copy.
    EXPECT_EQ (&getPalette (static_cast<Skin> (7)), &getPalette (Skin::oruk));
    EXPECT_EQ (&getPalette (static_cast<Skin> (-1)), &getPalette (Skin::oruk));
    for (auto s : kSkins)
        for (auto c : getPalette (s).colours)
            EXPECT_EQ (c >> 24, 0xFFu) << "every stored colour is opaque";
}

TEST (Fonts, HeightsHaveTheirFloorsAndHeadingsFollowTheSkin)
{
    LookAndFeel look;
    // Text has a floor of 14: 10 and 13.5 are both raised to it, while 15 passes through. The data
    // font has its own floor of 10, so 8 becomes 10 and 12 stays.
    EXPECT_FLOAT_EQ (LookAndFeel::font (10).getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (LookAndFeel::font (13.5f).getHeight(), 14.0f);
    EXPECT_FLOAT_EQ (LookAndFeel::font (15).getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (LookAndFeel::font (15).getExtraKerningFactor(), 0.06f);
    EXPECT_FLOAT_EQ (LookAndFeel::data (8).getHeight(), 10.0f);
    EXPECT_FLOAT_EQ (LookAndFeel::data (12).getHeight(), 12.0f);
    // This is JUCE's placeholder name for the default monospaced face, which is turned into a real
    // typeface later, when text is laid out.
    EXPECT_EQ (LookAndFeel::data (12).getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
    {
        SkinScope skin (Skin::oruk);
        EXPECT_FLOAT_EQ (LookAndFeel::heading (10).getHeight(), 14.0f);
        EXPECT_FLOAT_EQ (LookAndFeel::heading (20).getHeight(), 20.0f);
        EXPECT_EQ (LookAndFeel::heading (20).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
    }
    for (auto s : { Skin::space, Skin::jet })
    {
        SkinScope skin (s);
        // These two skins shrink headings as well as changing the face: 20 becomes 14.4, where
        // oruk keeps 20. The small size is not in proportion, since half of 14.4 would be 7.2 and
        // not 8.658.
        EXPECT_FLOAT_EQ (LookAndFeel::heading (10).getHeight(), 8.658009f);
        EXPECT_FLOAT_EQ (LookAndFeel::heading (20).getHeight(), 14.4f);
        EXPECT_FLOAT_EQ (LookAndFeel::heading (20).getExtraKerningFactor(), 0.2f);
        EXPECT_EQ (LookAndFeel::heading (20).getTypefaceName(), "Syncopate");
    }
}

TEST (Fonts, TheLookMakesSairaTheDefaultSansSerif)
{
    LookAndFeel look;
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE (look.sans, nullptr);
    EXPECT_EQ (look.sans->getName(), "Saira Condensed");
    // The font names no real face, just the sans-serif placeholder; the look is what resolves it
    // to its own typeface.
    EXPECT_EQ (look.getTypefaceForFont (LookAndFeel::font (14))->getName(), "Saira Condensed");
}

TEST (Legible, ReachKeepsWhatIsLegibleAndStepsTowardsContrast)
{
    using oruk::legible::contrast;
    using oruk::legible::reach;

    // Already legible: the same colour, made opaque.
    const juce::Colour white (0x80FFFFFFu), black (0xFF000000u);
    // The alpha of 0x80 is raised to 0xFF even though no change of colour was needed, so callers
    // get an opaque result on this path too.
    EXPECT_EQ (reach (white, black, 5.0f).getARGB(), 0xFFFFFFFFu);

    // Dim text over every panel comes out lighter than the dim entry and reaches the ratio.
    for (auto s : kSkins)
    {
        const auto& p = getPalette (s);
        const auto dim = reach (p[7], p[1], 5.0f);
        EXPECT_GE (contrast (dim, p[1]), 5.0f);
        // The strict comparison also shows that the dim entry falls short of 5 on each skin's
        // panel: had it been enough, reach would have returned it unchanged.
        EXPECT_GT (dim.getPerceivedBrightness(), p[7].getPerceivedBrightness());
        EXPECT_EQ (dim.getAlpha(), 255);
    }

    // Unreachable ratios end at white over dark and black over light.
    EXPECT_EQ (reach (juce::Colour (0xFF808080u), juce::Colour (0xFF101010u), 30.0f).getARGB(), 0xFFFFFFFFu);
    // A ratio of 30 cannot be met, so the search has to stop at the end of the scale instead of
    // stepping on for ever.
    EXPECT_EQ (reach (juce::Colour (0xFF808080u), juce::Colour (0xFFF0F0F0u), 30.0f).getARGB(), 0xFF000000u);

    // Over a light background the result is darker than what came in.
    const auto darker = reach (juce::Colour (0xFFA0B0C0u), juce::Colour (0xFFFFFFFFu), 4.5f);
    EXPECT_GE (contrast (darker, juce::Colour (0xFFFFFFFFu)), 4.5f);
    EXPECT_LT (darker.getPerceivedBrightness(), juce::Colour (0xFFA0B0C0u).getPerceivedBrightness());
}

TEST (Legible, ABackgroundAtTheDarkLimitStepsDarker)
{
    // Grey 118 sits just above luminance 0.18; find the grey nearest the limit from above.
    juce::Colour limit;
    // Luminance rises with the grey value, so the first grey that passes is the one closest to the
    // limit from above.
    for (int v = 0; v < 256; ++v)
        if (oruk::legible::luminance (juce::Colour ((juce::uint8) v, (juce::uint8) v, (juce::uint8) v)) >= 0.18f)
        {
            limit = juce::Colour ((juce::uint8) v, (juce::uint8) v, (juce::uint8) v);
            break;
        }
    // The starting grey, 154, is lighter than the background. Since a background at 0.18 counts as
    // light, the steps go down, past the background, until the text is dark enough; a strict
    // comparison with the limit in reach would send them up instead.
    const auto out = oruk::legible::reach (juce::Colour (0xFF9A9A9Au), limit, 3.0f);
    EXPECT_LT (out.getPerceivedBrightness(), limit.getPerceivedBrightness());
}

TEST (LookColours, ApplyColoursFollowsTheSkin)
{
    SkinScope skin (Skin::space);
    LookAndFeel look;
    EXPECT_EQ (look.findColour (juce::ResizableWindow::backgroundColourId).getARGB(), 0xFF151A21u);
    // Assigning directly is fine inside the scope, which still restores the skin from before it.
    // The look was built under space and keeps those colours until applyColours is called.
    oruk::quarin::currentSkin() = Skin::jet;
    look.applyColours();
    const auto& p = getPalette (Skin::jet);
    struct Want
    {
        int id;
        juce::uint32 argb;
    };
    // Most entries are palette colours taken as they are. The highlighted background keeps the
    // red, green and blue of entry 8 and replaces its alpha with 0xD9, about 85 percent.
    const Want wants[] = {
        { juce::ResizableWindow::backgroundColourId, p.colours[0] },
        { juce::PopupMenu::backgroundColourId, p.colours[3] },
        { juce::PopupMenu::textColourId, p.colours[8] },
        { juce::PopupMenu::headerTextColourId, p.colours[7] },
        { juce::PopupMenu::highlightedBackgroundColourId, (p.colours[8] & 0xFFFFFFu) | 0xD9000000u },
        { juce::PopupMenu::highlightedTextColourId, p.colours[3] },
        { juce::TooltipWindow::backgroundColourId, p.colours[3] },
        { juce::TooltipWindow::textColourId, p.colours[8] },
        { juce::AlertWindow::backgroundColourId, p.colours[1] },
        { juce::AlertWindow::textColourId, p.colours[8] },
        { juce::TextEditor::backgroundColourId, p.colours[3] },
        { juce::TextEditor::textColourId, p.colours[8] },
        { juce::TextEditor::outlineColourId, p.colours[6] },
        { juce::TextEditor::focusedOutlineColourId, p.colours[8] },
        { juce::TextButton::buttonColourId, p.colours[4] },
        { juce::TextButton::textColourOffId, p.colours[8] },
        { juce::BubbleComponent::backgroundColourId, p.colours[3] },
        { juce::BubbleComponent::outlineColourId, p.colours[2] },
    };
    // The id is printed in hex on failure, the form in which JUCE declares its colour ids.
    for (const auto& w : wants)
        EXPECT_EQ (look.findColour (w.id).getARGB(), w.argb) << std::hex << w.id;
}

//==============================================================================
namespace
{
// Draws one panel on a window-coloured image with the look in force.
juce::Image panelImage (const juce::String& title, bool lit)
{
    juce::Image image (juce::Image::ARGB, 360, 80, true);
    juce::Graphics g (image);
    // The window colour has to be there first: the panel fill is translucent, so its final colour
    // depends on what lies beneath.
    g.fillAll (getPalette (oruk::quarin::currentSkin())[0]);
    LookAndFeel::drawPanel (g, { 10.0f, 10.0f, 340.0f, 60.0f }, title, lit);
    return image;
}

// How many pixels of a colour lie in a rectangle (to a small tolerance).
int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour want)
{
    // Alpha is left out of the comparison. The tolerance of 3 per channel absorbs rounding in the
    // blends, so wanted colours must differ by more than that to be told apart.
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (std::abs (c.getRed() - want.getRed()) <= 3 && std::abs (c.getGreen() - want.getGreen()) <= 3
                && std::abs (c.getBlue() - want.getBlue()) <= 3)
                ++n;
        }
    return n;
}

// Anything other than the panel fill in a rectangle: text or a badge was drawn there.
bool inked (const juce::Image& image, juce::Rectangle<int> area, juce::Colour fill)
{
    // One pixel outside the tolerance is enough, so the area has to lie wholly within the panel;
    // its outline or the window would count as ink.
    return countNear (image, area, fill) < area.getWidth() * area.getHeight();
}

juce::Colour fillOver (juce::Colour window)
{
    // Repeats the blend drawPanel is expected to make: palette entry 1 at alpha 0xDB over the
    // window.
    return window.overlaidWith (getPalette (oruk::quarin::currentSkin()).withAlpha (1, 0xDB));
}
} // namespace

TEST (PanelFrame, TitlesSplitIntoBadgeAndHeading)
{
    LookAndFeel look;
    for (auto s : kSkins)
    {
        SkinScope skin (s);
        const auto& p = getPalette (s);
        const auto fill = fillOver (p[0]);
        // Badge rectangle at (22, 20, 20, 13), mostly filled with the light badge colour; the
        // heading starts at x 48 with a badge, 22 without.
        const juce::Rectangle<int> badge (22, 20, 20, 13), headingAfterBadge (48, 19, 60, 15),
            headingAlone (22, 19, 16, 15);
        // The badge lies on the panel fill; this blend uses the plain panel colour beneath it, and
        // the tolerance of countNear takes up the small difference.
        const auto badgeColour = p[1].overlaidWith (p.withAlpha (8, 0xD1));

        struct Case
        {
            const char* title;
            bool badge, heading;
        };
        // A badge needs a title that opens with a number standing by itself. In 0A1 a letter
        // follows the digit, and a leading space also rules it out, so both are headings
        // throughout. 42 gives a badge with nothing after it, and an empty title draws neither.
        const Case cases[] = {
            { "01  EL ROSET\xc3\x93N", true, true },
            { "HISTORY", false, true },
            { "0A1 MIXED", false, true },
            { "42", true, false },
            { " LEADING", false, true },
            { "", false, false },
        };
        for (const auto& c : cases)
        {
            // fromUTF8 is needed because the first title has bytes beyond ASCII, which the plain
            // String constructor does not accept.
            const auto image = panelImage (juce::String::fromUTF8 (c.title), true);
            // The digits cover part of the badge, so a match on more than half of its 20 * 13 =
            // 260 pixels, that is over 130, is taken as a badge.
            const bool badgeDrawn = countNear (image, badge, badgeColour) > badge.getWidth() * badge.getHeight() / 2;
            EXPECT_EQ (badgeDrawn, c.badge) << c.title;
            if (c.badge)
                EXPECT_EQ (inked (image, headingAfterBadge, fill), c.heading) << c.title;
            else
                EXPECT_EQ (inked (image, headingAlone, fill), c.heading) << c.title;
        }
    }
}

TEST (PanelFrame, FillOutlineAndBadgeDimWhenUnlit)
{
    LookAndFeel look;
    SkinScope skin (Skin::oruk);
    const auto& p = getPalette (Skin::oruk);
    const auto lit = panelImage ("01  EL ROSET", true);
    const auto unlit = panelImage ("01  EL ROSET", false);

    const auto fill = fillOver (p[0]);
    // The area lies below the title and clear of the outline, so all 40 * 20 = 800 pixels must
    // match the blended fill.
    EXPECT_EQ (countNear (lit, { 100, 40, 40, 20 }, fill), 800);
    // The outline's top edge sits on row 10 (x + 0.5): full outline colour when lit.
    const auto litEdge = lit.getPixelAt (200, 10), unlitEdge = unlit.getPixelAt (200, 10);
    EXPECT_GT (std::abs (litEdge.getBrightness() - unlitEdge.getBrightness()), 0.005f);
    // A lit badge is the light text colour, an unlit one the dim colour.
    EXPECT_GT (lit.getPixelAt (24, 22).getBrightness(), unlit.getPixelAt (24, 22).getBrightness());
}
