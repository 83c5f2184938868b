// The icon keys and the skin key: colours by state, the lit background by skin, and
// the icons themselves, drawn headless into images on every skin.
#include "controls/IconKey.h"

#include "DrawnPixels.h"

#include <gtest/gtest.h>

#include <vector>

using oruk::quarin::ui::IconKey;
using oruk::test::drawOn;
using oruk::test::palette;
using oruk::test::pixelIs;

namespace
{
// A 40 x 24 key puts its 14 x 14 icon box at (13, 5).
constexpr int kW = 40, kH = 24;

// Calls paintButton directly, so a test picks the hover and pressed flags itself and needs no
// window or mouse. The ground is palette entry 1 of the skin in force at the call, so call this
// while the SkinScope under test is still alive.
juce::Image drawKey (IconKey& key, bool highlighted, bool down)
{
    return drawOn (palette()[1], kW, kH, [&] (juce::Graphics& g) { key.paintButton (g, highlighted, down); });
}
} // namespace

// One constructor string serves as both the name and the tooltip, shortcut text included; the
// second argument ends up in type.
TEST (IconKey, NameAndTooltipAreTheTip)
{
    IconKey key ("UNDO (cmd-Z)", 1);
    EXPECT_EQ (key.getName(), "UNDO (cmd-Z)");
    EXPECT_EQ (key.getTooltip(), "UNDO (cmd-Z)");
    EXPECT_EQ (key.type, 1);
}

// Paints each state on each skin and samples one pixel beside the icon and one inside it, so
// background and ink are checked separately.
TEST (IconKey, InkAndBackgroundFollowTheStateOnEverySkin)
{
    struct Case
    {
        const char* what;
        bool enabled, parentEnabled, on, highlighted, down;
        int inkEntry, inkAlpha; // alpha 255 = the opaque entry
        bool lit;
    };
    // The rows fix which state wins. For the ink, disabled beats toggled on, which beats mouse
    // over. The background follows on or down regardless: a disabled key that is on has dim ink
    // but stays lit, and holding a key lights it without changing its ink.
    const Case cases[] = {
        { "resting", true, true, false, false, false, 7, 255, false },
        { "mouse over", true, true, false, true, false, 8, 255, false },
        { "held down", true, true, false, false, true, 7, 255, true },
        { "toggled on", true, true, true, false, false, 9, 255, true },
        { "toggled on under the mouse", true, true, true, true, false, 9, 255, true },
        { "disabled and on", false, true, true, true, false, 7, 0x59, true },
        { "parent disabled", true, false, false, true, false, 7, 0x59, false },
    };

    for (auto skin : oruk::test::kAllSkins)
    {
        // The scope must precede palette(), so that the expected colours come from the skin the
        // key paints with.
        oruk::test::SkinScope scope (skin);
        const auto& pal = palette();
        const auto litColour = pal.withAlpha (9, pal.displayHeadings ? 0x24 : 0x33);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "skin " << (int) skin << ", " << c.what);
            juce::Component parent;
            IconKey key ("MIDI", 5);
            // The key needs a real parent because a JUCE component counts as disabled when its
            // parent is, even if its own flag is still set.
            parent.addAndMakeVisible (key);
            key.setBounds (0, 0, kW, kH);
            key.setToggleState (c.on, juce::dontSendNotification);
            key.setEnabled (c.enabled);
            parent.setEnabled (c.parentEnabled);

            const auto image = drawKey (key, c.highlighted, c.down);
            // Expected colours are built in paint order: the translucent lit colour over the
            // ground, then the ink over that result. Dimmed ink at 0x59, about 35%, therefore
            // differs between a lit and an unlit key.
            const auto under = c.lit ? pal[1].overlaidWith (litColour) : pal[1];
            const auto ink = c.inkAlpha == 255 ? pal[c.inkEntry] : pal.withAlpha (c.inkEntry, (std::uint8_t) c.inkAlpha);
            EXPECT_TRUE (pixelIs (image, 4, 12, under)) << "background beside the icon";
            EXPECT_TRUE (pixelIs (image, 19, 6, under.overlaidWith (ink))) << "inside the socket's notch";
        }
    }
}

// The sampled points all lie outside the 14 x 14 icon box, so the icon cannot disturb them.
TEST (IconKey, TheLitBackgroundIsAPillOnlyWithoutDisplayHeadings)
{
    for (auto skin : oruk::test::kAllSkins)
    {
        oruk::test::SkinScope scope (skin);
        const auto& pal = palette();
        IconKey key ("RANDOM", 0);
        key.setBounds (0, 0, kW, kH);
        key.setToggleState (true, juce::dontSendNotification);
        const auto image = drawKey (key, false, false);
        const auto lit = pal[1].overlaidWith (pal.withAlpha (9, pal.displayHeadings ? 0x24 : 0x33));

        SCOPED_TRACE (testing::Message() << "skin " << (int) skin);
        EXPECT_TRUE (pixelIs (image, 2, 12, lit)) << "left end, half way down";
        EXPECT_TRUE (pixelIs (image, 20, 1, lit)) << "top edge";
        EXPECT_TRUE (pixelIs (image, 0, 12, pal[1])) << "one pixel in from the edge";
        // Near the corner: inside a radius-3 corner, far outside a pill's round end.
        EXPECT_TRUE (pixelIs (image, 2, 2, pal.displayHeadings ? lit : pal[1]));
        // Mirrors (2, 2) through the key's centre. With the background inset by one pixel, 38 x
        // 22, a pill's end has radius 11 about (12, 12); the pixel centre (2.5, 2.5) is 13.4 away,
        // so outside. A radius-3 corner is centred on (4, 4), only 2.1 away, so inside.
        EXPECT_TRUE (pixelIs (image, 37, 21, pal.displayHeadings ? lit : pal[1]));
    }
}

TEST (IconKey, EveryIconIsDrawnCentredAndEachDiffers)
{
    for (auto skin : oruk::test::kAllSkins)
    {
        oruk::test::SkinScope scope (skin);
        const auto ground = palette()[1];
        std::vector<juce::Image> icons;
        for (int type = 0; type < 8; ++type)
        {
            IconKey key ("KEY", type);
            key.setBounds (0, 0, kW, kH);
            icons.push_back (drawKey (key, false, false));
            const auto ink = oruk::test::inkBounds (icons.back(), ground);
            SCOPED_TRACE (testing::Message() << "skin " << (int) skin << ", icon " << type);
            // Stops the test here, as bounds of an empty drawing would make the checks below
            // meaningless. The area allowed next is the icon box grown by 3 pixels on each side:
            // 13 - 3 = 10, 5 - 3 = 2, 14 + 6 = 20.
            ASSERT_FALSE (ink.isEmpty());
            // The arrowheads reach a little past the box; nothing else leaves it.
            EXPECT_TRUE (juce::Rectangle<int> (10, 2, 20, 20).contains (ink)) << ink.toString();
            EXPECT_GE (ink.getWidth(), 10);
            EXPECT_GE (ink.getHeight(), 8);
        }
        // Starting b at a + 1 compares each of the 28 pairs once.
        for (size_t a = 0; a < icons.size(); ++a)
            for (size_t b = a + 1; b < icons.size(); ++b)
                EXPECT_GT (oruk::test::differingPixels (icons[a], icons[b], 40), 8) << "icons " << a << " and " << b;

        // Types just below, just above and far beyond 0 to 7 must draw nothing. The key is painted
        // highlighted, so this also shows that hovering adds no background.
        for (int type : { -1, 8, 100 })
        {
            IconKey key ("KEY", type);
            key.setBounds (0, 0, kW, kH);
            EXPECT_TRUE (oruk::test::inkBounds (drawKey (key, true, false), ground).isEmpty()) << "type " << type;
        }
    }

    // The clock fills its box exactly: the box is centred in the key.
    IconKey clock ("HISTORY", 3);
    clock.setBounds (0, 0, kW, kH);
    const auto ink = oruk::test::inkBounds (drawKey (clock, false, false), palette()[1]);
    // The box centre is 13 + 7 = 20 across and 5 + 7 = 12 down, which is kW / 2 and kH / 2.
    EXPECT_NEAR (ink.getCentreX(), kW / 2, 1);
    EXPECT_NEAR (ink.getCentreY(), kH / 2, 1);
    EXPECT_NEAR (ink.getWidth(), 15, 1);
}

TEST (IconKey, UndoAndRedoTurnOppositeWays)
{
    const auto ground = palette()[1];
    IconKey undo ("UNDO", 1), redo ("REDO", 2);
    undo.setBounds (0, 0, kW, kH);
    redo.setBounds (0, 0, kW, kH);
    const auto u = drawKey (undo, false, false), r = drawKey (redo, false, false);

    // Undo ends at the lower left with its head there; redo mirrors it.
    EXPECT_FALSE (pixelIs (u, 12, 15, ground, 40));
    // Columns 12 and 27 are mirror images (39 - 12 = 27) and lie just outside the box, where only
    // an arrowhead reaches. The loose tolerance of 40 demands a clear mark, the tight 8 an almost
    // untouched ground.
    EXPECT_TRUE (pixelIs (u, 27, 15, ground, 8));
    EXPECT_FALSE (pixelIs (r, 27, 15, ground, 40));
    EXPECT_TRUE (pixelIs (r, 12, 15, ground, 8));

    // Flipping the whole image works because the icon box is centred in the key. A few mismatches,
    // at most 4 of 960 pixels, are tolerated for edge smoothing.
    int mismatched = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (! oruk::test::near (u.getPixelAt (x, y), r.getPixelAt (kW - 1 - x, y), 60))
                ++mismatched;
    EXPECT_LE (mismatched, 4);
}

TEST (SkinButton, RightHalfFilledInTheTextColours)
{
    for (auto skin : oruk::test::kAllSkins)
    {
        oruk::test::SkinScope scope (skin);
        const auto& pal = palette();
        SkinButton key ("skin");
        key.setBounds (0, 0, 30, 24); // box at (8, 5), centre (15, 12)
        for (bool over : { false, true })
        {
            // Draws directly rather than through drawKey, which takes an IconKey and a 40 x 24
            // canvas.
            const auto image = drawOn (pal[1], 30, 24, [&] (juce::Graphics& g) { key.paintButton (g, over, false); });
            const auto ink = over ? pal[8] : pal[7];
            SCOPED_TRACE (testing::Message() << "skin " << (int) skin << (over ? ", mouse over" : ""));
            EXPECT_TRUE (pixelIs (image, 18, 12, ink)) << "right half";
            // One column right of the centre line and four rows up, so the fill must start at the
            // middle and span more than the centre row.
            EXPECT_TRUE (pixelIs (image, 16, 8, ink)) << "right half, above the middle";
            EXPECT_TRUE (pixelIs (image, 11, 12, pal[1])) << "left half stays hollow";
            // Asks only that the pixel differ from the ground, since a thin smoothed outline need
            // not reach the full ink colour.
            EXPECT_FALSE (pixelIs (image, 8, 12, pal[1], 20)) << "the outline on the left";
            EXPECT_TRUE (pixelIs (image, 3, 12, pal[1])) << "outside the circle";
        }
    }
}
