// The whole window picture painted headless: nothing for an empty picture, the backdrop
// inside the scene's layers, and the caption, clock, readout or tip, and HOLD plates in
// their corners at a few sizes and skins.
#include "scene/PaintFixture.h"

#include "controls/Descifre.h"
#include "controls/LookAndFeel.h"
#include "scene/Ink.h"
#include "scene/CaptionText.h"
#include "support/GlyphRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using oruk::test::SkinScope;

class PanePaint : public oruk::test::PaintFixture
{
public:
    void SetUp() override
    {
        view.pane.owner = &view;
        view.pane.setupZones();
        PaintFixture::SetUp();
    }

    struct Size
    {
        int width, height, skin;
    };

    /** Runs a check at a few picture sizes, each in another skin. */
    void atEachSize (const std::function<void (const Size&)>& check)
    {
        for (const auto& c : { Size { 800, 500, 1 }, Size { 576, 282, 0 }, Size { 1100, 680, 2 } })
        {
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + ", skin " + juce::String (c.skin));
            SkinScope skin (c.skin);
            resize (c.width, c.height);
            check (c);
        }
    }

    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        view.paint (g);
        return image;
    }

    /** Pixels of an area brighter than a threshold: the text of a plate. */
    static int lit (const juce::Image& image, juce::Rectangle<int> area, float threshold = 0.45f)
    {
        int n = 0;
        const auto r = area.getIntersection (image.getBounds());
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > threshold)
                    ++n;
        return n;
    }

    static float brightest (const juce::Image& image, juce::Rectangle<int> area)
    {
        float b = 0.0f;
        const auto r = area.getIntersection (image.getBounds());
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                b = std::max (b, image.getPixelAt (x, y).getBrightness());
        return b;
    }

    int W() const { return view.getWidth(); }
    int H() const { return view.getHeight(); }

    // Where each plate writes: left or right end, foot of the text.
    juce::Rectangle<int> captionArea() const { return { 12, 6, 60, 14 }; }
    juce::Rectangle<int> clockArea() const { return { 12, H() - 18, 40, 12 }; }
    juce::Rectangle<int> lowerRightArea() const { return { W() - 72, H() - 22, 60, 16 }; }
    juce::Rectangle<int> holdArea() const { return { W() - 50, 5, 38, 16 }; }
};
} // namespace

TEST_F (PanePaint, AnEmptyOrInvalidPicturePaintsNothing)
{
    view.pane.caption = [] { return juce::String ("CORO   C E G"); };
    view.pane.meters.holdLatched = true;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto bounds : { juce::Rectangle<float>(), juce::Rectangle<float> (0, 0, 300, 0), juce::Rectangle<float> (0, 0, nan, 200) })
    {
        view.pane.bounds = bounds;
        juce::Image image (juce::Image::ARGB, 300, 200, true);
        {
            juce::Graphics g (image);
            g.fillAll (juce::Colours::magenta);
            view.pane.paint (g);
        }
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 300; x += 7)
                ASSERT_EQ (image.getPixelAt (x, y), juce::Colours::magenta);
    }
}

TEST_F (PanePaint, TheBackdropLiesUnderTheScanlines)
{
    atEachSize ([this] (const Size& c) {
        view.pane.levels[7] = 1.0f;
        const auto image = render();
        const float H = (float) c.height, R = 0.31f * H;
        const float middle = 0.5f * ((H * 0.31f) * 0.36f + 0.93f * R);
        // G sits one twelfth of a turn clockwise from the top.
        const float a = kPi / 6.0f - 0.5f * kPi;
        const int x = (int) (0.4f * (float) c.width + middle * std::cos (a));
        const int y = ((int) (0.38f * H + middle * std::sin (a))) | 1; // an odd row: no scanline
        const auto& ink = view.pane.ink;
        const auto expected = ink.dark.overlaidWith (view.pane.glass (7, 1.0f).withAlpha (0.67f));
        const auto got = image.getPixelAt (x, y);
        EXPECT_NEAR (got.getRed(), expected.getRed(), 4);
        EXPECT_NEAR (got.getGreen(), expected.getGreen(), 4);
        EXPECT_NEAR (got.getBlue(), expected.getBlue(), 4);
        // The row above carries the scanline's veil.
        EXPECT_LT (image.getPixelAt (x, y - 1).getBrightness(), got.getBrightness());
    });
}

TEST_F (PanePaint, PlatesShowTheCaptionTheClockAndHoldInTheirCorners)
{
    atEachSize ([this] (const Size&) {
        view.pane.caption = nullptr;
        view.pane.meters.holdLatched = false;
        auto image = render();
        EXPECT_EQ (lit (image, captionArea()), 0);
        EXPECT_EQ (lit (image, holdArea()), 0);
        EXPECT_EQ (lit (image, lowerRightArea()), 0);
        // The clock always shows, even at 00:00:00.
        EXPECT_GT (lit (image, clockArea()), 5);

        view.pane.caption = [] { return juce::String ("LUZ OFF   SILENCE"); };
        view.pane.meters.holdLatched = true;
        image = render();
        EXPECT_GT (lit (image, captionArea()), 5);
        EXPECT_GT (lit (image, holdArea()), 5);
        EXPECT_EQ (lit (image, lowerRightArea()), 0);
    });
}

TEST_F (PanePaint, TheLowerRightShowsTheKnobReadoutOrElseTheTipDimmed)
{
    auto& touch = view.pane.touch;
    auto* lips = &touch.zones[3];
    ASSERT_EQ (lips->name, "lips");

    // The object under the mouse: its tip, dimmed.
    touch.hover = lips;
    const auto hovering = render();
    EXPECT_GT (lit (hovering, lowerRightArea(), 0.3f), 5);

    // A knob being turned: its label and value, not dimmed.
    touch.active = lips;
    view.pane.shownLabel = "MOUTH VOWEL";
    view.pane.knobCaption.set ("MOUTH VOWEL", 0.0);
    view.pane.valueText = "0.50";
    const auto turning = render();
    EXPECT_GT (lit (turning, lowerRightArea(), 0.3f), 5);
    EXPECT_GT (brightest (turning, lowerRightArea()), brightest (hovering, lowerRightArea()) + 0.1f);

    // Once the press ends and its texts are cleared, and the mouse has gone, nothing.
    touch.active = nullptr;
    touch.hover = nullptr;
    view.pane.shownLabel.clear();
    touch.text.clear();
    EXPECT_EQ (lit (render(), lowerRightArea(), 0.3f), 0);

    // The text of the last change stands in for the tip.
    touch.text = "MOVE  0.20";
    EXPECT_GT (lit (render(), lowerRightArea(), 0.3f), 5);
}

// Every zone's tip fits the room left of the clock: on one or two lines, none of it over
// the clock's plate or out of the picture, and not a word lost.
/** The words of a text, without the dots between its parts. */
juce::StringArray wordsOf (const juce::String& text)
{
    auto words = juce::StringArray::fromTokens (text, " ", "");
    words.removeEmptyStrings();
    words.removeString (juce::String::fromUTF8 ("\xc2\xb7"));
    return words;
}

TEST_F (PanePaint, EveryTipFitsBetweenTheClockAndTheRightEdgeWithItsWordsWhole)
{
    auto& touch = view.pane.touch;
    int longTips = 0;
    atEachSize ([&] (const Size&) {
        touch.hover = nullptr;
        const auto plain = render();
        const auto data = oruk::quarin::LookAndFeel::data (10.0f);
        const int clockRight = (int) std::ceil (12.0f + data.getStringWidthFloat (oruk::anima::clockText (view.pane.frameClock)) + 4.0f);
        for (auto& zone : touch.zones)
        {
            SCOPED_TRACE (zone.name);
            if (zone.tip.isEmpty())
                continue;
            touch.hover = &zone;
            const auto image = render();
            juce::Rectangle<int> changed;
            for (int y = 0; y < H(); ++y)
                for (int x = 0; x < W(); ++x)
                    if (image.getPixelAt (x, y) != plain.getPixelAt (x, y))
                        changed = changed.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : changed.getUnion ({ x, y, 1, 1 });
            ASSERT_FALSE (changed.isEmpty());
            EXPECT_GT (changed.getX(), clockRight) << "clear of the clock";
            EXPECT_LE (changed.getRight(), W() - 8);
            EXPECT_GT (changed.getY(), H() / 2) << "at most a few lines";

            const float room = (float) (W() - 12 - 8) - (float) clockRight - 12.0f;
            auto lines = oruk::anima::plates::wrap (zone.tip, data, room, 2);
            if (lines.isEmpty())
                lines = oruk::anima::plates::wrap (zone.tip, data.withHorizontalScale (0.8f), room, 1000);
            ASSERT_FALSE (lines.isEmpty());
            EXPECT_EQ (wordsOf (lines.joinIntoString (" ")), wordsOf (zone.tip));
            longTips += data.getStringWidthFloat (zone.tip) > room ? 1 : 0;
        }
        touch.hover = nullptr;
    });
    EXPECT_GT (longTips, 3) << "some tips need more than one line";
}

TEST (PlateWrap, SplitsAtSpacesBalancedAndNeverCutsAWord)
{
    const auto font = oruk::quarin::LookAndFeel::data (10.0f);
    const juce::String text ("S:SIDEWAYS = VOWEL  UP/DOWN = OPENING  DRAG TO PLAY");
    const float full = font.getStringWidthFloat (text);
    EXPECT_EQ (oruk::anima::plates::wrap (text, font, full + 1.0f, 2), juce::StringArray (text));
    const auto two = oruk::anima::plates::wrap (text, font, 0.7f * full, 2);
    ASSERT_EQ (two.size(), 2);
    EXPECT_LE (std::abs (font.getStringWidthFloat (two[0]) - font.getStringWidthFloat (two[1])), 0.3f * full) << "balanced";
    EXPECT_TRUE (oruk::anima::plates::wrap (text, font, 0.3f * full, 2).isEmpty());
    const auto many = oruk::anima::plates::wrap (text, font, 0.3f * full, 1000);
    EXPECT_GT (many.size(), 2);
    for (const auto& line : many)
        EXPECT_LE (font.getStringWidthFloat (line), 0.3f * full);
    // A word wider than the room keeps a line of its own, whole.
    const auto narrow = oruk::anima::plates::wrap ("S:SIDEWAYS VOWEL", font, 5.0f, 1000);
    EXPECT_EQ (narrow, juce::StringArray ({ "S:SIDEWAYS", "VOWEL" }));
}

// A knob's caption deciphering in the readout plate: its katakana come from the embedded
// katakana typeface, not as boxes of the heading typeface.
TEST (PlateText, KatakanaOfADecipheringCaptionAreDrawnInTheirOwnTypeface)
{
    const auto kana = oruk::descifre::kanaTypeface();
    ASSERT_NE (kana, nullptr);
    const auto shown = juce::String::fromUTF8 ("\xe3\x82\xa2TT\xe3\x82\xa2"
                                               "CK  0.20 s");
    const juce::Font heading = oruk::quarin::LookAndFeel::heading (13.0f);
    juce::Image image (juce::Image::ARGB, 400, 40, true);
    oruk::test::GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        oruk::anima::plates::plate (g, shown, 390.0f, 30.0f, heading, oruk::anima::Ink {}, true, false, false);
    }
    EXPECT_EQ (recorder.missing(), juce::String());
    EXPECT_EQ (recorder.drawn[kana->getName() + " " + kana->getStyle()], std::set<int> { 0x30A2 });
}
