// The standard controls drawn into images on each skin, checked by the colours at known
// places: fills, outlines, dots, knob ticks, markers and pointers. Images are drawn eight
// times larger than the control so every sampled place lies well inside a shape.
#include "controls/LookAndFeel.h"
#include "controls/Skins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using oruk::quarin::getPalette;
using oruk::quarin::LookAndFeel;
using oruk::quarin::Palette;
using oruk::quarin::Skin;

namespace
{
constexpr int kScale = 8;

// With alpha included, so a failure message also shows a difference in opacity.
std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

// Compares each channel separately, alpha included, and the tolerance is inclusive: 200 and 203
// match at 3, 200 and 204 do not. The slack absorbs rounding in blended colours.
bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** A picture of something drawn over an opaque background, kScale times larger. */
struct Shot
{
    Shot (int w, int h, juce::Colour background, const std::function<void (juce::Graphics&)>& paint)
        : image (juce::Image::ARGB, w * kScale, h * kScale, true)
    {
        juce::Graphics g (image);
        // Filled before the scale is added, straight in image pixels. The opaque background means
        // that translucent drawing ends up as a blended colour, which the tests compute in the
        // same way.
        g.fillAll (background);
        g.addTransform (juce::AffineTransform::scale ((float) kScale));
        paint (g);
    }

    /** The pixel under the point (x, y) of the control's own coordinates. */
    juce::Colour at (float x, float y) const
    {
        // Picks the enlarged pixel that holds the point: x = 0.5 becomes column 4, well inside a
        // line one control pixel wide.
        return image.getPixelAt ((int) std::floor (x * kScale), (int) std::floor (y * kScale));
    }

    /** Pixels within the area (control coordinates) that show the colour. */
    int count (juce::Colour c, juce::Rectangle<float> area, int tolerance = 3) const
    {
        // Counts enlarged pixels, of which 64 make up one control pixel. The limit of 200 used in
        // the tests is thus an area of just over three control pixels.
        int n = 0;
        forEach (c, area, tolerance, [&n] (int, int) { ++n; });
        return n;
    }

    /** The mean x (control coordinates) of the pixels within the area that show the colour. */
    float meanX (juce::Colour c, juce::Rectangle<float> area) const
    {
        // Adds 0.5 to take pixel centres: columns 8 and 9 average 9.0, which is 1.125 in control
        // coordinates. Returns -1 when no pixel matches, so callers can tell a missing colour from
        // a position.
        double sum = 0;
        int n = 0;
        forEach (c, area, 3, [&] (int x, int) { sum += x + 0.5; ++n; });
        return n == 0 ? -1.0f : (float) (sum / n / kScale);
    }

    void forEach (juce::Colour c, juce::Rectangle<float> area, int tolerance,
                  const std::function<void (int, int)>& f) const
    {
        // Rounds the scaled area outward to whole pixels and clips it to the image, so an area
        // reaching past the edge is cut rather than read outside.
        const auto r = (area * (float) kScale).getSmallestIntegerContainer().getIntersection (image.getBounds());
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (near (image.getPixelAt (x, y), c, tolerance))
                    f (x, y);
    }

    juce::Image image;
};

::testing::AssertionResult colourNear (const char* actualText, const char*, juce::Colour actual, juce::Colour expected)
{
    if (near (actual, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actualText << " is " << hex (actual) << ", expected " << hex (expected);
}

// Reports both colours as hex on failure, where a plain boolean check would only say false. It
// uses the default tolerance of near.
#define EXPECT_COLOUR(actual, expected) EXPECT_PRED_FORMAT2 (colourNear, actual, expected)

/** Each test runs on every skin, with a look made for it. */
class ControlLook : public ::testing::TestWithParam<Skin>
{
protected:
    void SetUp() override
    {
        // currentSkin() gives access to shared state, so the old value is saved here and put back
        // in TearDown; otherwise the skin would leak into later tests.
        before = oruk::quarin::currentSkin();
        oruk::quarin::currentSkin() = GetParam();
        // look is a member and so was built before the skin was switched. Its colours have to be
        // applied after the switch.
        look.applyColours();
    }
    void TearDown() override { oruk::quarin::currentSkin() = before; }

    const Palette& p() const { return getPalette (GetParam()); }
    // Entry 0 is the fill that shoot lays under each control, so a sample equal to bg() means that
    // nothing was drawn there.
    juce::Colour bg() const { return p()[0]; }
    /** c over the background. */
    juce::Colour over (juce::Colour c) const { return bg().overlaidWith (c); }

    Shot shoot (juce::Component& c)
    {
        // The control keeps a pointer to look. look belongs to the fixture and outlives controls
        // that are local to a test body.
        c.setLookAndFeel (&look);
        // Paints children too, so a label inside a control is part of the picture.
        return Shot (c.getWidth(), c.getHeight(), bg(), [&c] (juce::Graphics& g) { c.paintEntireComponent (g, false); });
    }

    Skin before {};
    LookAndFeel look;
};

// Names each run after the skin's number, since test name suffixes may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P (Skins, ControlLook, ::testing::Values (Skin::oruk, Skin::space, Skin::jet),
                          [] (const auto& info) { return std::to_string ((int) info.param); });

// ---------------------------------------------------------------------------------------
// Keys and toggles

struct Key : juce::TextButton
{
    Key (const juce::String& text, const juce::var& style, bool on)
        : juce::TextButton (text)
    {
        // A void style leaves the property unset, which is a different case from a style the look
        // doesn't know. The pill test needs both.
        if (! style.isVoid())
            getProperties().set ("style", style);
        setClickingTogglesState (true);
        setToggleState (on, juce::dontSendNotification);
        setSize (100, 24);
    }
};

// Starts at x = 9, right of the roll dot's centre at 6.5, and keeps 2 pixels clear of the top and
// bottom edges, so that text is counted apart from the outline.
const juce::Rectangle<float> kKeyText { 9.0f, 2.0f, 90.0f, 20.0f };

TEST_P (ControlLook, ToggleWithoutStyleDrawsAsPill)
{
    for (bool on : { false, true })
    {
        // No style, the pill style and an unknown style must give the same picture, in both toggle
        // states.
        Key plain ("PILL", {}, on), pill ("PILL", "pill", on), odd ("PILL", "no such style", on);
        const auto a = shoot (plain), b = shoot (pill), c = shoot (odd);
        for (int y = 0; y < a.image.getHeight(); ++y)
            for (int x = 0; x < a.image.getWidth(); ++x)
            {
                // ASSERT rather than EXPECT: it stops at the first differing pixel instead of
                // reporting up to 153600 of them.
                ASSERT_EQ (a.image.getPixelAt (x, y), b.image.getPixelAt (x, y)) << "on " << on << " at " << x << "," << y;
                ASSERT_EQ (a.image.getPixelAt (x, y), c.image.getPixelAt (x, y)) << "on " << on << " at " << x << "," << y;
            }
        // On: the fill in text colour, dark text; off: the dark field with its outline.
        EXPECT_COLOUR (a.at (3, 12), on ? over (p().withAlpha (8, 0xD9)) : p()[3]);
        // Sampled on the outline. An on key shows its fill colour right to the edge, while an off
        // key shows a separate line.
        EXPECT_COLOUR (a.at (0.5f, 12), on ? over (p().withAlpha (8, 0xD9)) : p()[2]);
        EXPECT_GT (a.count (on ? p()[3] : oruk::legible::reach (p()[7], p()[1], 5), kKeyText), 200);
    }
}

TEST_P (ControlLook, RollToggleShowsItsDotAndWhatIsHeard)
{
    // The text colour of an off key, worked out with the same legibility helper against palette
    // entry 1, so the test holds on each skin without fixed colours.
    const auto dim = oruk::legible::reach (p()[7], p()[1], 5);
    const auto lit = over (p().withAlpha (9, 0xD9));
    // The field runs from 0.5 over a height of 23, which puts the dot's centre at y = 12, the
    // middle of the key.
    const juce::Point<float> dot { 6.5f, 0.5f + 23.0f / 2.0f };

    Key off ("ROLL", "roll", false);
    {
        const auto s = shoot (off);
        EXPECT_COLOUR (s.at (96, 12), p()[3]);
        EXPECT_COLOUR (s.at (0.5f, 12), p()[2]);
        // x = 1.3 lies just inside the ordinary outline sampled at 0.5. That is where the second
        // outline appears when the heard state differs from the toggle.
        EXPECT_COLOUR (s.at (1.3f, 12), p()[3]) << "no heard outline";
        EXPECT_COLOUR (s.at (dot.x, dot.y), p()[3].overlaidWith (p().withAlpha (9, 0x73)));
        EXPECT_GT (s.count (dim, kKeyText), 200);
    }

    // The same key is drawn again with its own state still off. The fill, dot and text must now
    // follow what is heard, and only the inner outline tells that the toggle disagrees.
    off.getProperties().set ("heard", true);
    {
        const auto s = shoot (off);
        EXPECT_COLOUR (s.at (96, 12), lit);
        EXPECT_COLOUR (s.at (dot.x, dot.y), p()[3]);
        EXPECT_COLOUR (s.at (1.3f, 12), p()[10]) << "heard differs from the toggle's own state";
        EXPECT_COLOUR (s.at (50, 1.3f), p()[10]);
        EXPECT_GT (s.count (p()[3], kKeyText), 200) << "dark text on the lit fill";
        // The dim text colour must be gone completely, or the key would be showing both states at
        // once.
        EXPECT_EQ (s.count (dim, kKeyText), 0);
    }

    Key on ("ROLL", "roll", true);
    {
        const auto s = shoot (on);
        EXPECT_COLOUR (s.at (96, 12), lit);
        EXPECT_COLOUR (s.at (1.3f, 12), lit) << "no outline while nothing differs";
    }
    // The reverse case: the toggle is on but off is heard, so the key is drawn off and carries the
    // outline.
    on.getProperties().set ("heard", false);
    {
        const auto s = shoot (on);
        EXPECT_COLOUR (s.at (96, 12), p()[3]) << "drawn off";
        EXPECT_COLOUR (s.at (dot.x, dot.y), p()[3].overlaidWith (p().withAlpha (9, 0x73)));
        EXPECT_COLOUR (s.at (1.3f, 12), p()[10]);
    }
}

TEST_P (ControlLook, RollTextLeavesRoomForTheDot)
{
    const auto dim = oruk::legible::reach (p()[7], p()[1], 5);
    Key pill ("AB", "pill", false), roll ("AB", "roll", false);
    // If either text were missing, its mean would be -1. The check on a and the expected
    // difference between the two catch this.
    const float a = shoot (pill).meanX (dim, kKeyText), b = shoot (roll).meanX (dim, kKeyText);
    ASSERT_GT (a, 0.0f);
    // Centred text moves by half of what its area loses on the left, so a shift of 3 pixels means
    // that 6 are kept for the dot.
    EXPECT_NEAR (b - a, 3.0f, 0.2f) << "the text is centred in the area right of the dot";
}

TEST_P (ControlLook, HoverAndKeyStyles)
{
    const juce::Rectangle<float> frame { 0.0f, 0.0f, 100.0f, 24.0f };
    // Calls the drawing functions directly, so that highlighted and down can be chosen freely
    // without a real mouse over the button. The red passed in appears in none of the expected
    // colours, so the look has to draw from its palette instead.
    const auto drawn = [this] (juce::Button& b, bool highlighted, bool down) {
        b.setLookAndFeel (&look);
        return Shot (100, 24, bg(), [&] (juce::Graphics& g) {
            look.drawButtonBackground (g, b, juce::Colours::red, highlighted, down);
            if (auto* t = dynamic_cast<juce::TextButton*> (&b))
                look.drawButtonText (g, *t, highlighted, down);
        });
    };

    Key pill ("HOVER", "pill", false);
    {
        const auto s = drawn (pill, true, false);
        // Hover changes both the field and its outline; the outline is blended over the brightened
        // field, not over the background.
        EXPECT_COLOUR (s.at (3, 12), p()[4].brighter (0.06f));
        EXPECT_COLOUR (s.at (0.5f, 12), p()[4].brighter (0.06f).overlaidWith (p().withAlpha (8, 0x73)));
        EXPECT_GT (s.count (p()[8], kKeyText), 200);
    }

    Key icon ("I", "icon", false);
    // An icon key has no fill at rest. Hovering and pressing, tested one at a time, each give the
    // same faint fill.
    EXPECT_COLOUR (drawn (icon, false, false).at (3, 12), bg());
    EXPECT_COLOUR (drawn (icon, true, false).at (3, 12), over (p().withAlpha (8, 0x14)));
    EXPECT_COLOUR (drawn (icon, false, true).at (3, 12), over (p().withAlpha (8, 0x14)));
    EXPECT_GT (drawn (icon, false, false).count (oruk::legible::reach (p()[7], p()[1], 5), frame), 200);
    EXPECT_GT (drawn (icon, true, false).count (p()[8], frame), 200);

    // Created switched on, to show that a preset key gets no lit fill from its toggle state.
    Key preset ("INIT", "preset", true);
    for (bool h : { false, true })
    {
        // h stands for highlighted and down together; only the text colour may differ between the
        // two rounds.
        const auto s = drawn (preset, h, h);
        EXPECT_COLOUR (s.at (3, 12), bg()) << "a preset key is its text alone";
        EXPECT_COLOUR (s.at (0.5f, 0.5f), bg());
        EXPECT_GT (s.count (h ? p()[8] : over (p().withAlpha (8, 0xE6)), frame), 200);
    }
}

TEST_P (ControlLook, DisabledKeyTextIsDimYetLegible)
{
    // Repeats the rule for dimmed text: 35 percent of the way from entry 7 to entry 1, then pulled
    // back to a contrast of 3 where a skin's colours would fall below it.
    auto m = p()[7].interpolatedWith (p()[1], 0.35f);
    if (oruk::legible::contrast (m, p()[1]) < 3.0f)
        m = oruk::legible::reach (m, p()[1], 3.0f);
    EXPECT_GE (oruk::legible::contrast (m, p()[1]), 3.0f);

    juce::Component parent;
    parent.setSize (100, 24);
    // The key is on, so a look that ignored the disabled state would draw dark text on a lit fill.
    Key key ("OFF LIMITS", "pill", true);
    parent.addAndMakeVisible (key);
    parent.setEnabled (false); // a disabled parent disables the key
    const auto s = shoot (key);
    EXPECT_GT (s.count (m, kKeyText), 200);
    // The tolerance is 1 here instead of 3, so that shades merely close to the dark text colour
    // aren't counted.
    EXPECT_EQ (s.count (p()[3], kKeyText, 1), 0) << "not the text of a lit key";
}

// ---------------------------------------------------------------------------------------
// Knobs

struct Knob : juce::Slider
{
    Knob (int size, double value) : juce::Slider (RotaryHorizontalVerticalDrag, NoTextBox)
    {
        // With a range of 0 to 1 the value is also the proportion of the travel, so tests can pass
        // the same number to Dial::at.
        setRange (0.0, 1.0);
        setValue (value, juce::dontSendNotification);
        setSize (size, size);
    }
};

/** Where a knob of the given size draws: ticks, marker and pointer by proportion of the travel. */
struct Dial
{
    // Leaves a margin of 2 pixels on each side. Size 60 gives c = 30, r = 28 and 28 ticks, as 56 >
    // 44; size 40 gives c = 20, r = 18 and 20 ticks.
    explicit Dial (int size) : c ((float) size / 2.0f), r ((float) (size - 4) / 2.0f), ticks (size - 4 > 44 ? 28 : 20) {}

    juce::Point<float> at (float proportion, float radius) const
    {
        // Angles run clockwise from straight up, hence sin for x and minus cos for y. Proportion
        // 0.5 is the angle 2 pi, straight up: for size 60 at radius 28 that is the point (30, 2).
        const float a = start + proportion * (end - start);
        return { c + radius * std::sin (a), c - radius * std::cos (a) };
    }
    // Ticks sit in the middle of equal slices, not on their borders: with 28 ticks the first is at
    // 1/56 and the last at 55/56, so neither end of the travel has a tick on it.
    float tick (int i) const { return ((float) i + 0.5f) / (float) ticks; }

    float c, r;
    int ticks;
    // From 216 degrees at the lower left to 504, which is 144 at the lower right. The travel
    // covers 288 degrees and leaves a gap at the bottom.
    float start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;
};

class KnobLook : public ControlLook
{
protected:
    // The colour of lit ticks, blended over the background: entry 9 at its own alpha for the roll
    // side, a translucent entry 8 otherwise.
    juce::Colour side (bool roll = false) const { return roll ? over (p()[9]) : over (p().withAlpha (8, 0xCC)); }

    /** Which ticks are lit, as a string of 1 and 0, from the start of the travel. */
    std::string litTicks (const Shot& s, const Dial& d, juce::Colour lit) const
    {
        std::string out;
        for (int i = 0; i < d.ticks; ++i)
        {
            const auto pt = d.at (d.tick (i), d.r - 4.75f); // only a lit tick reaches in this far
            const auto here = s.at (pt.x, pt.y);
            if (near (here, lit))
                out += '1';
            else if (near (here, bg()))
                out += '0';
            else
                out += '?';
        }
        return out;
    }

    // Builds the expected string from a rule on the tick's proportion, in the same order as
    // litTicks, so that a mismatch shows which tick is wrong.
    static std::string ticksUpTo (int n, const std::function<bool (float)>& lit, const Dial& d)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += lit (d.tick (i)) ? '1' : '0';
        return out;
    }
};

INSTANTIATE_TEST_SUITE_P (Skins, KnobLook, ::testing::Values (Skin::oruk, Skin::space, Skin::jet),
                          [] (const auto& info) { return std::to_string ((int) info.param); });

TEST_P (KnobLook, TickCountFollowsSize)
{
    for (int size : { 40, 60 })
    {
        const Dial d (size);
        Knob knob (size, 1.0);
        const auto s = shoot (knob);
        // Checks the test's own geometry first; a wrong tick count in Dial would make the later
        // samples meaningless.
        EXPECT_EQ (d.ticks, size == 40 ? 20 : 28);
        EXPECT_EQ (litTicks (s, d, side()), std::string ((size_t) d.ticks, '1')) << size;

        // Between two ticks the ring is empty, so there are exactly that many.
        for (int i = 0; i + 1 < d.ticks; ++i)
        {
            // (i + 1) / ticks is the border between slices i and i + 1, halfway between two ticks.
            // A ring with more or differently spaced ticks would show colour there.
            const auto pt = d.at ((float) (i + 1) / (float) d.ticks, d.r - 4.75f);
            EXPECT_COLOUR (s.at (pt.x, pt.y), bg());
        }
        // The body and its rim.
        EXPECT_COLOUR (s.at (d.c, d.c - 4), p()[3]);
        // The rim is sampled straight below the centre, in the gap of the travel, where the
        // pointer can't reach.
        EXPECT_COLOUR (s.at (d.c + 0.01f, d.c + d.r - 9.0f), p()[2].brighter (0.2f));
    }
}

TEST_P (KnobLook, UnlitTicksAreShortAndFaint)
{
    const Dial d (60);
    Knob knob (60, 0.0);
    const auto s = shoot (knob);
    // At this depth an unlit tick leaves only background, so a row of zeros also proves that the
    // ticks are short. The loop then samples 2.5 pixels further out, where they do show.
    EXPECT_EQ (litTicks (s, d, side()), std::string (28, '0'));
    for (int i = 0; i < d.ticks; ++i)
    {
        const auto pt = d.at (d.tick (i), d.r - 2.25f);
        EXPECT_COLOUR (s.at (pt.x, pt.y), p()[6].brighter (0.3f)) << "tick " << i;
    }
}

TEST_P (KnobLook, LitRangeRunsFromOriginToWhatIsHeard)
{
    const Dial d (60);
    struct Case
    {
        double value;
        juce::var heard;
        bool bipolar;
        std::function<bool (float)> lit;
    };
    // Lighting starts at 0, or at 0.5 when bipolar, and ends at the heard value if there is one,
    // else at the knob's own. Value 0.2 lights ticks 0 to 5, since 5.5/28 is below 0.2 and 6.5/28
    // above it. Bipolar with 0.25 heard lights ticks 7 to 13, on the other side of the middle from
    // the knob's 0.9.
    const Case cases[] = {
        { 0.2, {}, false, [] (float t) { return t <= 0.2f; } },
        // Heard values halfway between two ticks, clear of the marker.
        { 0.2, 22.0 / 28, false, [] (float t) { return t <= 22.0f / 28; } },
        { 0.7, 3.0 / 28, false, [] (float t) { return t <= 3.0f / 28; } },
        { 0.5, {}, true, [] (float) { return false; } },
        { 1.0, {}, true, [] (float t) { return t >= 0.5f; } },
        { 0.0, {}, true, [] (float t) { return t <= 0.5f; } },
        { 0.9, 0.25, true, [] (float t) { return t >= 0.25f && t <= 0.5f; } },
        { 0.3, 3.0, false, [] (float) { return true; } },   // clamped to the end
        { 0.3, "-2", false, [] (float) { return false; } }, // a text, converted and clamped
    };
    for (const auto& c : cases)
    {
        Knob knob (60, c.value);
        // The property is left out altogether when the case has no heard value, so the knob falls
        // back to its own.
        if (! c.heard.isVoid())
            knob.getProperties().set ("heard", c.heard);
        if (c.bipolar)
            knob.getProperties().set ("bipolar", true);
        const auto s = shoot (knob);
        EXPECT_EQ (litTicks (s, d, side()), ticksUpTo (d.ticks, c.lit, d))
            << "value " << c.value << " heard " << c.heard.toString() << " bipolar " << c.bipolar;
    }
}

TEST_P (KnobLook, HeardMarkerAndPointerShowBothValues)
{
    const Dial d (60);
    // Radius of the knob's body: 28 - 9 = 19 for size 60. The pointer is sampled at 0.6 of it,
    // between the centre and the rim.
    const float body = d.r - 9.0f;
    Knob knob (60, 0.2);
    knob.getProperties().set ("heard", 0.8);
    const auto s = shoot (knob);

    // Half a pixel outside the tick ring, so that the marker can't be confused with a lit tick.
    const auto marker = d.at (0.8f, d.r + 0.5f);
    EXPECT_COLOUR (s.at (marker.x, marker.y), p()[10]);
    // The knob's own value must have no marker, just as the heard value has no pointer below.
    // Swapping the two would fail in both places.
    const auto noMarker = d.at (0.2f, d.r + 0.5f);
    EXPECT_COLOUR (s.at (noMarker.x, noMarker.y), bg());

    const auto pointer = d.at (0.2f, 0.6f * body);
    EXPECT_COLOUR (s.at (pointer.x, pointer.y), p()[3].overlaidWith (p().withAlpha (8, 0xF2)));
    const auto noPointer = d.at (0.8f, 0.6f * body);
    EXPECT_COLOUR (s.at (noPointer.x, noPointer.y), p()[3]);

    // Taking the property away has to clear the marker on the next paint, so the look may not
    // remember it.
    knob.getProperties().remove ("heard");
    const auto plain = shoot (knob);
    EXPECT_COLOUR (plain.at (marker.x, marker.y), bg()) << "no marker without a heard value";
}

TEST_P (KnobLook, RollSideLightsInTheCoolAccent)
{
    const Dial d (60);
    // At full value every tick is lit, so one string comparison checks the colour all round. An
    // unknown side must look the same as text.
    Knob roll (60, 1.0), text (60, 1.0), odd (60, 1.0);
    roll.getProperties().set ("side", "roll");
    text.getProperties().set ("side", "text");
    odd.getProperties().set ("side", "sideways");
    EXPECT_EQ (litTicks (shoot (roll), d, side (true)), std::string (28, '1'));
    EXPECT_EQ (litTicks (shoot (text), d, side()), std::string (28, '1'));
    EXPECT_EQ (litTicks (shoot (odd), d, side()), std::string (28, '1'));
}

TEST_P (KnobLook, DisabledKnobLightsNothing)
{
    const Dial d (60);
    Knob knob (60, 1.0);
    // Value and heard value are both above 0, so either one would light ticks if the knob were
    // enabled.
    knob.getProperties().set ("heard", 0.5);
    knob.setEnabled (false);
    const auto s = shoot (knob);
    EXPECT_EQ (litTicks (s, d, side()), std::string (28, '0'));
    const auto pointer = d.at (1.0f, 0.6f * (d.r - 9.0f));
    // The pointer stays in place but is blended at 0x59 instead of the 0xF2 of an enabled knob.
    EXPECT_COLOUR (s.at (pointer.x, pointer.y), p()[3].overlaidWith (p().withAlpha (8, 0x59)));
    const auto marker = d.at (0.5f, d.r + 0.5f);
    EXPECT_COLOUR (s.at (marker.x, marker.y), p()[10]) << "the heard marker still shows";
}

TEST_P (KnobLook, TinyKnobDrawsOnlyItsRing)
{
    // Only the travel's angles are taken from this Dial. The sizes under test are the ones passed
    // to drawRotarySlider below.
    const Dial d (24);
    Knob knob (24, 0.6);
    knob.getProperties().set ("heard", 0.3);
    // The sizes run down to 0, where the margins leave a negative radius. The call has to cope
    // with that and draw no body.
    for (int size : { 0, 6, 20, 22 })
    {
        const Shot s (24, 24, bg(), [&] (juce::Graphics& g) {
            look.drawRotarySlider (g, 0, 0, size, size, 0.6f, d.start, d.end, knob);
        });
        EXPECT_COLOUR (s.at (size / 2.0f, size / 2.0f), bg()) << "no body at size " << size;
    }
}

// ---------------------------------------------------------------------------------------
// Choice boxes

TEST_P (ControlLook, ChoiceBoxFieldArrowAndHeardOutline)
{
    juce::ComboBox box;
    box.addItem ("ONE", 1);
    box.setSize (120, 24);
    box.setLookAndFeel (&look);
    // The field spans 0.5 to 119.5 across, and the arrow's centre lies 9 pixels in from its right
    // edge, at (110.5, 12).
    const float ax = 0.5f + 119.0f - 9.0f, ay = 0.5f + 23.0f / 2.0f;

    // An absent value and false must both draw no heard outline, so an explicit false is not taken
    // for a heard state.
    for (const juce::var& heard : { juce::var(), juce::var (false), juce::var (true) })
    {
        box.getProperties().set ("heard", heard);
        const auto s = shoot (box);
        EXPECT_COLOUR (s.at (60, 12), p()[3]);
        EXPECT_COLOUR (s.at (0.2f, 12), p()[2]);
        EXPECT_COLOUR (s.at (1.3f, 12), (bool) heard ? p()[10] : p()[3]) << heard.toString();
        EXPECT_COLOUR (s.at (60, 1.3f), (bool) heard ? p()[10] : p()[3]) << heard.toString();
        EXPECT_COLOUR (s.at (ax, ay - 0.3f), p()[3].overlaidWith (p().withAlpha (8, 0x99)));
        EXPECT_COLOUR (s.at (ax, ay + 1.0f), p()[3].overlaidWith (p().withAlpha (8, 0x99))) << "pointing down";
        // Left of the arrow's lower part there is only field, and so there is just above it. With
        // the two hits on the centre line this pins down a small arrow that narrows downward.
        EXPECT_COLOUR (s.at (ax - 2.5f, ay + 1.0f), p()[3]);
        EXPECT_COLOUR (s.at (ax, ay - 2.0f), p()[3]);
    }

    box.setEnabled (false);
    EXPECT_COLOUR (shoot (box).at (ax, ay - 0.3f), p()[3].overlaidWith (p().withAlpha (7, 0x66)));

    // The text label sits inside the field, left-aligned, in the text colour.
    juce::Label* label = nullptr;
    // The box makes its label itself and offers no access to it, so it is looked up among the
    // children. The ASSERT stops the test before a null label is used.
    for (auto* child : box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (label, nullptr);
    look.positionComboBoxText (box, *label);
    // Starts 4 pixels in and stops at x = 108, which leaves the last 12 pixels of the box to the
    // arrow.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (4, 0, 104, 24));
    EXPECT_EQ (label->findColour (juce::Label::textColourId), p()[8]);
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 14.0f);

    // The label is 16 pixels narrower than the box at 120. At 10 that would be -6, so the width
    // has to stop at 0.
    box.setSize (10, 24);
    look.positionComboBoxText (box, *label);
    EXPECT_EQ (label->getWidth(), 0);
}

// ---------------------------------------------------------------------------------------
// Linear sliders

TEST_P (ControlLook, HorizontalSliderFillsFromItsOrigin)
{
    // A range from -1 fills from its middle, a range from 0 fills from its left end. The value 0.5
    // lies right of the origin in both.
    for (double minimum : { -1.0, 0.0 })
    {
        juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
        slider.setRange (minimum, 1.0);
        slider.setValue (0.5, juce::dontSendNotification);
        slider.setSize (200, 30);
        slider.setLookAndFeel (&look);
        // Positions come from the look's own layout, so the test doesn't depend on the margins it
        // leaves around the track.
        const auto area = look.getSliderLayout (slider).sliderBounds.toFloat();
        const float pos = (float) slider.getPositionOfValue (0.5);
        const float cy = area.getCentreY();
        const float origin = minimum < 0 ? area.getCentreX() : area.getX();
        const auto bar = over (p().withAlpha (8, 0xCC));
        const auto s = shoot (slider);

        EXPECT_COLOUR (s.at ((origin + pos) / 2.0f, cy - 1.0f), bar) << minimum;
        EXPECT_COLOUR (s.at (pos + 0.5f, cy - 5.0f), bar) << "the tick at the value";
        // One pixel above the centre line only the bar is thick enough to show, while the thin
        // track shows on the line itself. The pair of samples tells an unfilled track from a
        // missing one.
        EXPECT_COLOUR (s.at (pos + 3.0f, cy - 1.0f), bg());
        EXPECT_COLOUR (s.at (pos + 3.0f, cy), p()[6]) << "the track beyond the value";
        if (minimum < 0)
        {
            // Ten pixels left of the origin would be filled if the bar began at the left end.
            EXPECT_COLOUR (s.at (origin - 10.0f, cy - 1.0f), bg()) << "nothing left of the middle";
            EXPECT_COLOUR (s.at (origin - 10.0f, cy), p()[6]);
        }
    }
}

TEST_P (ControlLook, VerticalSliderShowsHeardFillAndOwnThumb)
{
    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.2, juce::dontSendNotification);
    slider.setSize (30, 200);
    slider.setLookAndFeel (&look);
    const auto area = look.getSliderLayout (slider).sliderBounds.toFloat();
    const float cx = area.getCentreX(), bottom = area.getBottom();
    // y grows downward, so higher values have smaller y. The fill lies at thumb + 10 and the empty
    // track at thumb - 10.
    const float thumb = (float) slider.getPositionOfValue (0.2);
    const auto fill = p()[3].overlaidWith (p().withAlpha (9, 0xBF));
    const auto thumbColour = over (p().withAlpha (8, 0xD9));

    {
        const auto s = shoot (slider);
        EXPECT_COLOUR (s.at (cx, thumb + 10.0f), fill);
        EXPECT_COLOUR (s.at (cx, thumb - 10.0f), p()[3]) << "the empty track above the value";
        // 2.5 pixels off the centre line is still track but no longer fill.
        EXPECT_COLOUR (s.at (cx + 2.5f, thumb + 10.0f), p()[3]) << "the fill is narrower than the track";
        // The thumb reaches 7 pixels out from the centre line, past both track and fill, so this
        // sample can only be the thumb.
        EXPECT_COLOUR (s.at (cx + 7.0f, thumb), thumbColour);
        EXPECT_COLOUR (s.at (cx + 5.0f, thumb - 10.0f), bg());
    }

    slider.getProperties().set ("heard", 0.8);
    // Turns the heard value 0.8 into a position, measured up from the bottom of the track.
    const float top = bottom - 0.8f * area.getHeight();
    {
        const auto s = shoot (slider);
        // This point stands for a value of about 0.5, between the slider's 0.2 and the heard 0.8.
        // It is filled only because the fill follows what is heard.
        EXPECT_COLOUR (s.at (cx, (top + thumb) / 2.0f), fill) << "filled up to what is heard";
        EXPECT_COLOUR (s.at (cx, top - 10.0f), p()[3]);
        EXPECT_COLOUR (s.at (cx + 5.0f, top), p()[10]) << "the heard tick";
        EXPECT_COLOUR (s.at (cx + 7.0f, thumb), thumbColour) << "the thumb stays at the slider's own value";
    }

    slider.setEnabled (false);
    // Same point as before: a disabled slider keeps its fill up to the heard value, in a fainter
    // colour.
    EXPECT_COLOUR (shoot (slider).at (cx, (top + thumb) / 2.0f), p()[3].overlaidWith (p().withAlpha (7, 0x66)));
}

// ---------------------------------------------------------------------------------------
// Pop-up menus and tooltips

TEST_P (ControlLook, PopupMenuBackgroundAndFonts)
{
    const Shot s (100, 80, bg(), [this] (juce::Graphics& g) { look.drawPopupMenuBackground (g, 100, 80); });
    EXPECT_COLOUR (s.at (50, 40), p()[3]);
    // The border is one pixel wide, so it is sampled at its middle: 0.5 from the left edge and
    // 79.5 down a menu 80 high.
    EXPECT_COLOUR (s.at (0.5f, 40), p()[3].overlaidWith (p().withAlpha (8, 0x4C)));
    EXPECT_COLOUR (s.at (50, 79.5f), p()[3].overlaidWith (p().withAlpha (8, 0x4C)));

    juce::ComboBox box;
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 15.0f);
    EXPECT_EQ (look.getPopupMenuBorderSize(), 4);
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 14.0f);
}

TEST_P (ControlLook, TooltipBoxBarAndText)
{
    const Shot s (200, 60, bg(), [this] (juce::Graphics& g) { look.drawTooltip (g, "A TIP", 200, 60); });
    const auto edge = p()[3].overlaidWith (p().withAlpha (8, 0x66));
    // At x = 1.5 a border of one pixel would already have ended, so this sample proves the wider
    // bar on the left.
    EXPECT_COLOUR (s.at (1.5f, 30), edge) << "the bar along the left edge";
    EXPECT_COLOUR (s.at (199.5f, 30), edge);
    EXPECT_COLOUR (s.at (100, 0.5f), edge);
    EXPECT_COLOUR (s.at (6, 30), p()[3]);
    EXPECT_COLOUR (s.at (150, 50), p()[3]);
    // The text area is the box less 11 pixels at each side and 8 at top and bottom: 200 - 22 = 178
    // and 60 - 16 = 44.
    EXPECT_GT (s.count (p()[8], { 11, 8, 178, 44 }), 200);
    EXPECT_EQ (s.count (p()[8], { 3, 1, 7, 58 }), 0) << "the text starts 11 pixels in";
}

TEST (ControlLookTooltip, OpensAwayFromTheNearerEdges)
{
    LookAndFeel look;
    const juce::Rectangle<int> screen (0, 0, 1920, 1080);
    const juce::String tip ("THANK YOU: the people behind this");
    const auto layout = LookAndFeel::tooltipLayout (tip, 300);
    // The expected box is the laid-out text, rounded up to whole pixels, plus the same margins of
    // 11 and 8 on each side.
    const int w = (int) std::ceil (layout.getWidth()) + 22, h = (int) std::ceil (layout.getHeight()) + 16;

    const auto topLeft = look.getTooltipBounds (tip, { 100, 60 }, screen);
    // In the left and upper half the box starts 16 right of and 20 below the pointer: 100 + 16 and
    // 60 + 20.
    EXPECT_EQ (topLeft, juce::Rectangle<int> (116, 80, w, h)) << "below and to the right";
    const auto bottomRight = look.getTooltipBounds (tip, { 1800, 1000 }, screen);
    // In the other halves the box ends 12 left of and 8 above the pointer, so its own size is
    // subtracted as well.
    EXPECT_EQ (bottomRight, juce::Rectangle<int> (1800 - 12 - w, 1000 - 8 - h, w, h)) << "above and to the left";
    EXPECT_EQ (look.getTooltipBounds (tip, { 960, 540 }, screen).getPosition(), juce::Point<int> (976, 560))
        << "the centre itself counts as the left and upper half";

    // On a second screen the halves are that screen's.
    const juce::Rectangle<int> second (1920, 0, 1280, 800);
    // x = 1950 is left of this screen's middle at 2560, though it would be far right on the first
    // screen. The halves must be taken from the area passed in.
    EXPECT_EQ (look.getTooltipBounds (tip, { 1950, 30 }, second).getPosition(), juce::Point<int> (1966, 50));
    EXPECT_EQ (look.getTooltipBounds (tip, { 3150, 780 }, second).getPosition(), juce::Point<int> (3150 - 12 - w, 780 - 8 - h));

    // Kept inside the area: moved the least, and cut when too large.
    const auto pushed = look.getTooltipBounds (tip, { 5, 1070 }, screen);
    EXPECT_TRUE (screen.contains (pushed));
    // 5 + 16 = 21, so the box needed no sideways move. The pointer is in the lower half, which
    // puts the box above it.
    EXPECT_EQ (pushed.getX(), 21);
    const juce::Rectangle<int> small (10, 10, 60, 20);
    const auto cut = look.getTooltipBounds (tip, { 20, 15 }, small);
    // The tip's box is larger than 60 by 20, so nothing is left but the area itself.
    EXPECT_EQ (cut, small);
}

TEST (ControlLookTooltip, LongTipsWrapWithinTheirBox)
{
    LookAndFeel look;
    // A tip that has to wrap, a short one, and one with an accented letter, which needs fromUTF8
    // to be decoded.
    const juce::String tips[] = {
        "THE SHORES. A is always the knobs. Click B .. H to take a preset (or the knobs as they are now) as a "
        "shore. Drag along the line to send the ferry between them: the sound crosses, the knobs never move. "
        "Shores live in the song, not in presets",
        "THANK YOU: the people behind this",
        juce::String::fromUTF8 ("EL ROSETÓN: the round window. Hold a petal to sound its note"),
    };
    for (const auto& tip : tips)
    {
        const auto box = look.getTooltipBounds (tip, { 10, 10 }, { 0, 0, 1920, 1080 });
        // 300 is the widest the text may be laid out, and 22 the two side margins.
        EXPECT_LE (box.getWidth(), 300 + 22);
        // What is drawn at the box's width fits the box's height.
        const auto drawn = LookAndFeel::tooltipLayout (tip, (float) (box.getWidth() - 22));
        EXPECT_LE (drawn.getHeight(), (float) (box.getHeight() - 16) + 0.01f) << tip;
        EXPECT_LE (drawn.getWidth(), (float) (box.getWidth() - 22) + 0.01f) << tip;
    }
}
} // namespace

// A key that is on but disabled (ROLL or RESET with nothing ticked) is drawn dimmed, never
// with the lit fill that would make it the brightest key on the dock.
TEST (KeyLook, ADisabledKeyIsDimmedWhateverItsToggleState)
{
    oruk::quarin::LookAndFeel look;
    for (const char* style : { "pill", "roll" })
    {
        SCOPED_TRACE (style);
        // Sums brightness times alpha over the key. No background is filled here, so pixels the
        // key leaves untouched are transparent and add nothing.
        const auto brightness = [&look, style] (bool on, bool enabled) {
            juce::TextButton key ("ROLL");
            key.setLookAndFeel (&look);
            key.getProperties().set ("style", style);
            key.setSize (80, 24);
            key.setToggleState (on, juce::dontSendNotification);
            key.setEnabled (enabled);
            juce::Image image (juce::Image::ARGB, 80, 24, true);
            juce::Graphics g (image);
            key.paintEntireComponent (g, false);
            // Detaches the look again before the key goes out of scope.
            key.setLookAndFeel (nullptr);
            double sum = 0.0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 80; ++x)
                    sum += image.getPixelAt (x, y).getBrightness() * image.getPixelAt (x, y).getFloatAlpha();
            return sum;
        };
        const double offEnabled = brightness (false, true), onDisabled = brightness (true, false),
                     offDisabled = brightness (false, false), onEnabled = brightness (true, true);
        // Guards the comparison itself: if an enabled key didn't light up strongly when on, the
        // dimmed results below would prove little.
        EXPECT_GT (onEnabled, 2.0 * offEnabled) << "the lit fill";
        EXPECT_LT (onDisabled, offEnabled) << "dimmer than an enabled key that is off";
        // Allows a difference of 5 percent of the total, so the two disabled keys need not match
        // pixel for pixel.
        EXPECT_NEAR (onDisabled, offDisabled, 0.05 * offDisabled) << "the same whatever the toggle state";
    }
}
