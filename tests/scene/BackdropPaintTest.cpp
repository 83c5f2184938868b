// The window picture's backdrop painted headless into images: glass colours by pitch
// class, lit panes round the circle of fifths, held petals in their bands, the HOLD ring,
// and the module objects that appear or move only while their module is on.
#include "scene/Backdrop.h"
#include "scene/PaintFixture.h"
#include "scene/Shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace pid = oruk::quarin::pid;

namespace
{
using oruk::test::SkinScope;

class Backdrop : public oruk::test::PaintFixture
{
public:
    /** The backdrop alone over the picture's dark fill, with the pane's colours taken from
        the current skin as a paint would take them. */
    juce::Image render()
    {
        const int w = view.getWidth(), h = view.getHeight();
        {
            juce::Image scratch (juce::Image::ARGB, w, h, true);
            juce::Graphics sg (scratch);
            view.pane.paint (sg);
        }
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (view.pane.ink.dark);
        oruk::anima::backdrop::paint (view.pane, g);
        return image;
    }

    float W() const { return view.pane.bounds.getWidth(); }
    float H() const { return view.pane.bounds.getHeight(); }
    float R() const { return 0.31f * H(); }
    float cx() const { return 0.4f * W(); }
    float cy() const { return 0.38f * H(); }
    float h0() const { return (H() * 0.31f) * 0.36f; }
    float r1() const { return 0.93f * R(); }
    float yF() const { return 0.86f * H(); }

    juce::Point<float> roseAt (float radius, int pitchClass) const
    {
        const float a = (float) ((7 * pitchClass) % 12) * kPi / 6.0f - 0.5f * kPi;
        return { cx() + radius * std::cos (a), cy() + radius * std::sin (a) };
    }
};

juce::Colour pixel (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y));
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs ((int) a.getRed() - (int) b.getRed()), std::abs ((int) a.getGreen() - (int) b.getGreen()),
                       std::abs ((int) a.getBlue() - (int) b.getBlue()) });
}

/** Sum of channel differences of two images over an area (clipped to the images). */
long difference (const juce::Image& a, const juce::Image& b, juce::Rectangle<float> area)
{
    const auto r = area.getSmallestIntegerContainer().getIntersection (a.getBounds());
    long sum = 0;
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            sum += std::abs ((int) p.getRed() - (int) q.getRed()) + std::abs ((int) p.getGreen() - (int) q.getGreen())
                   + std::abs ((int) p.getBlue() - (int) q.getBlue());
        }
    return sum;
}

/** Pixels of an area within `tolerance` of a colour on every channel. */
int countNear (const juce::Image& image, juce::Rectangle<float> area, juce::Colour colour, int tolerance)
{
    const auto r = area.getSmallestIntegerContainer().getIntersection (image.getBounds());
    int n = 0;
    for (int y = r.getY(); y < r.getBottom(); ++y)
        for (int x = r.getX(); x < r.getRight(); ++x)
            if (channelDistance (image.getPixelAt (x, y), colour) <= tolerance)
                ++n;
    return n;
}

juce::Rectangle<float> around (juce::Point<float> p, float half)
{
    return { p.x - half, p.y - half, 2.0f * half, 2.0f * half };
}

float hueDistance (float a, float b)
{
    const float d = std::abs (a - b);
    return std::min (d, 1.0f - d);
}
} // namespace

TEST_F (Backdrop, GlassTurnsFromAmberToBlueWithTintAndDeepensWithDepth)
{
    struct Case
    {
        float tint, depth, lit;
        int pitchClass;
        float hue, saturation, brightness;
    };
    const Case cases[] = {
        { 200.0f, 0.0f, 0.0f, 0, 0.08f, 0.18f, 0.55f },
        { 4000.0f, 1.0f, 1.0f, 0, 0.60f, 0.80f, 1.0f },
        { 200.0f, 0.5f, 0.5f, 3, 0.08f + 0.05f * std::sin (7.2f), 0.49f, 0.775f },
        { 4000.0f, 0.3f, 1.0f, 7, 0.60f + 0.05f * std::sin (16.8f), 0.366f, 1.0f },
        // sqrt (20) x 200 Hz lies half way along the logarithmic scale.
        { 894.427f, 0.3f, 1.0f, 0, 0.34f, 0.366f, 1.0f },
    };
    for (const auto& c : cases)
    {
        set (pid::tint, c.tint);
        set (pid::depth, c.depth);
        const auto glass = view.pane.glass (c.pitchClass, c.lit);
        SCOPED_TRACE (juce::String (c.tint) + " Hz, pitch class " + juce::String (c.pitchClass));
        EXPECT_EQ (glass.getAlpha(), 255);
        EXPECT_LT (hueDistance (glass.getHue(), c.hue), 0.01f);
        EXPECT_NEAR (glass.getSaturation(), c.saturation, 0.01f);
        EXPECT_NEAR (glass.getBrightness(), c.brightness, 0.01f);
    }

    // Amber at the bottom of the range, blue at the top.
    set (pid::tint, 200.0f);
    const auto amber = view.pane.glass (0, 1.0f);
    EXPECT_GT (amber.getRed(), amber.getGreen());
    EXPECT_GT (amber.getGreen(), amber.getBlue());
    set (pid::tint, 4000.0f);
    const auto blue = view.pane.glass (0, 1.0f);
    EXPECT_GT (blue.getBlue(), blue.getRed());
}

TEST_F (Backdrop, GlassFollowsTheHeardTintWhileItIsFresh)
{
    set (pid::tint, 200.0f);
    processor.heardValues[pid::tint] = 4000.0f;
    processor.heardValues[pid::depth] = 0.3f;
    processor.heardAt = juce::Time::getMillisecondCounter();
    EXPECT_LT (hueDistance (view.pane.glass (0, 1.0f).getHue(), 0.60f), 0.01f);

    processor.heardAt = juce::Time::getMillisecondCounter() - 1000u;
    EXPECT_LT (hueDistance (view.pane.glass (0, 1.0f).getHue(), 0.08f), 0.01f);
}

TEST_F (Backdrop, ASoundingPitchClassLightsItsPaneRoundTheCircleOfFifths)
{
    struct Case
    {
        int width, height, skin;
        bool vidrio;
    };
    const Case cases[] = { { 800, 500, 1, true }, { 1200, 740, 0, true }, { 520, 320, 2, true }, { 800, 500, 1, false } };
    for (const auto& c : cases)
    {
        SkinScope skin (c.skin);
        resize (c.width, c.height);
        set (pid::glassOn, c.vidrio ? 1.0f : 0.0f);
        const float alpha = 0.67f * (c.vidrio ? 1.0f : 0.45f);
        const float middle = 0.5f * (h0() + r1());

        for (int pc : { 0, 7, 1, 6 })
        {
            SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + ", skin " + juce::String (c.skin)
                          + ", pitch class " + juce::String (pc));
            for (auto& level : view.pane.levels)
                level = 0.0f;
            view.pane.levels[pc] = 1.0f;
            const auto image = render();
            const auto dark = view.pane.ink.dark;

            const auto expected = dark.overlaidWith (view.pane.glass (pc, 1.0f).withAlpha (alpha));
            EXPECT_LE (channelDistance (pixel (image, roseAt (middle, pc)), expected), 4);

            // The pane one step further round stays almost dark.
            const int next = (pc + 7) % 12;
            const auto unlit = dark.overlaidWith (view.pane.glass (next, 0.0f).withAlpha (0.05f * (c.vidrio ? 1.0f : 0.45f)));
            EXPECT_LE (channelDistance (pixel (image, roseAt (middle, next)), unlit), 4);
        }
    }
}

TEST_F (Backdrop, HeldPetalsAreMarkedInTheirBand)
{
    struct Case
    {
        int note;
        float band;
    };
    const Case cases[] = { { 59, 0.17f }, { 60, 0.5f }, { 71, 0.5f }, { 72, 0.83f } };
    const int pc = 7;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.note);
        for (auto& note : view.pane.held)
            note = -1;
        view.pane.held[pc] = c.note;
        const auto image = render();
        const auto accent = view.pane.ink.accent;
        for (float band : { 0.17f, 0.5f, 0.83f })
        {
            const auto mark = roseAt (h0() + band * (r1() - h0()), pc);
            const int near = countNear (image, around (mark, 2.5f), accent, 40);
            if (band == c.band)
                EXPECT_GT (near, 0);
            else
                EXPECT_EQ (near, 0);
        }
        // The same band of the opposite petal is not marked.
        EXPECT_EQ (countNear (image, around (roseAt (h0() + c.band * (r1() - h0()), (pc + 6) % 12), 2.5f), accent, 40), 0);
    }
}

TEST_F (Backdrop, AReleasedNoteLeavesOnlyItsRipple)
{
    const int pc = 2;
    const auto mark = roseAt (h0() + 0.5f * (r1() - h0()), pc);
    const auto still = render();

    view.pane.glows[pc] = 0.5f; // ripple of diameter 8 + 13 = 21 px
    const auto rippled = render();
    EXPECT_EQ (countNear (rippled, around (mark, 2.5f), view.pane.ink.accent, 40), 0);
    EXPECT_GT (difference (still, rippled, around (mark + juce::Point<float> (10.5f, 0.0f), 1.5f)), 30);
    EXPECT_EQ (difference (still, rippled, around (mark, 2.0f)), 0);
}

TEST_F (Backdrop, TheHoldRingFadesWithTheHoldGlow)
{
    const auto top = juce::Point<float> (cx(), cy() - 1.09f * R());
    const auto area = around (top, 1.5f);
    view.pane.holdGlow = 0.0f;
    const auto off = render();
    view.pane.holdGlow = 0.008f; // 0.6 x 0.008 stays under 0.005
    EXPECT_EQ (difference (off, render(), area), 0);
    view.pane.holdGlow = 1.0f;
    const auto on = render();
    EXPECT_GT (difference (off, on, area), 100);
    // It is drawn in the accent: the brightest pixel by the ring leans to the accent's hue.
    juce::Colour brightest;
    for (int dy = -2; dy <= 2; ++dy)
    {
        const auto p = on.getPixelAt ((int) top.x, (int) top.y + dy);
        if (p.getBrightness() > brightest.getBrightness())
            brightest = p;
    }
    EXPECT_LT (hueDistance (brightest.getHue(), view.pane.ink.accent.getHue()), 0.05f);
}

TEST_F (Backdrop, ModuleObjectsChangeOnlyWhereTheyStandWhenTheirModuleIsSwitchedOn)
{
    struct Case
    {
        const char* name;
        int onSwitch;
        std::function<juce::Rectangle<float> (const Backdrop&)> where;
    };
    // Each object's own neighbourhood, in local coordinates.
    const Case cases[] = {
        { "lattice", 110, [] (const Backdrop& b) { return juce::Rectangle<float> (b.cx() - 0.3f * b.R(), b.yF() - 5.0f, 0.8f * b.W() - b.cx() + 0.3f * b.R(), b.H() - b.yF()); } },
        { "dome", 90, [] (const Backdrop& b) { return juce::Rectangle<float> (0.3f * b.W(), 0.0f, 0.4f * b.W(), 0.1f * b.H()); } },
        { "mist", 86, [] (const Backdrop& b) { return juce::Rectangle<float> (0.0f, b.yF() - 14.0f, b.W(), 44.0f); } },
        { "tower", 94, [] (const Backdrop& b) { return juce::Rectangle<float> (0.94f * b.W(), b.yF() - 0.45f * b.H(), 0.06f * b.W(), 0.45f * b.H()); } },
        { "candle", 106, [] (const Backdrop& b) { return juce::Rectangle<float> (0.835f * b.W() - 20.0f, b.yF() - 60.0f, 40.0f, 50.0f); } },
        { "mouth", 102, [] (const Backdrop& b) { return juce::Rectangle<float> (0.83f * b.W() - 25.0f, 0.13f * b.H() - 15.0f, 50.0f, 30.0f); } },
        { "arch", 98, [] (const Backdrop& b) { return juce::Rectangle<float> (b.cx() + 1.28f * b.R(), b.cy(), 0.1f * b.R(), b.R()); } },
        { "frame", 73, [] (const Backdrop& b) { return juce::Rectangle<float> (b.cx() - 10.0f, b.cy() - 1.2f * b.R(), 20.0f, 0.2f * b.R()); } },
        { "motes", 77, [] (const Backdrop& b) { return juce::Rectangle<float> (b.cx() - 1.2f * b.R(), 4.0f, 2.4f * b.R(), b.cy() - 0.2f * b.R() - 4.0f); } },
        { "echoes", 81, [] (const Backdrop& b) { return juce::Rectangle<float> (b.cx() + 1.4f * b.R(), b.cy() - 0.2f * b.R(), 0.86f * b.W() - b.cx() - 1.4f * b.R(), 0.4f * b.R()); } },
        { "harp", 69, [] (const Backdrop& b) { return juce::Rectangle<float> (0.035f * b.W(), b.cy() - 0.95f * b.R(), 0.4f * b.W() - 1.32f * b.R() - 12.0f - 0.035f * b.W(), b.yF() - b.cy()); } },
    };
    // Meters that make the moving objects show; a clock that keeps motes and whispers in view.
    auto& meters = view.pane.meters;
    for (int i = 0; i < 20; ++i)
        meters.claustro[i] = 0.3f;
    view.pane.clock = 0.7f;

    for (const auto& size : { juce::Point<int> (800, 500), juce::Point<int> (1100, 680) })
    {
        resize (size.x, size.y);
        // A corner no object reaches.
        const juce::Rectangle<float> corner (0.0f, 0.05f * H(), 0.03f * W(), 0.25f * H());
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (size.x));
            set (c.onSwitch, 0.0f);
            const auto off = render();
            set (c.onSwitch, 1.0f);
            const auto on = render();
            set (c.onSwitch, 0.0f);
            EXPECT_GT (difference (off, on, c.where (*this)), 200);
            EXPECT_EQ (difference (off, on, corner), 0);
        }
    }
}

TEST_F (Backdrop, EchoesAreOnlyAFaintOutlineWhilePeregrinoIsOff)
{
    const juce::Rectangle<float> echoes (cx() + 1.4f * R(), cy() - 0.2f * R(), 0.86f * W() - cx() - 1.4f * R(), 0.4f * R());
    const auto r = echoes.getSmallestIntegerContainer();
    const auto off = render();
    EXPECT_EQ (countNear (off, echoes, view.pane.ink.dark, 40), r.getWidth() * r.getHeight())
        << "nothing brighter than the faint outline";

    set (pid::peregrinoOn, 1.0f);
    EXPECT_GT (difference (render(), off, echoes), 0);

    // With no mix, no feedback and a silent meter only the first echo is drawn
    // (0.25 x 0.58 x 0.15 = 0.02175); the second, whose top lies here, is not.
    const float walk = 0.5f, step = (0.5f + 0.12f * 3.0f) * R();
    const auto secondTop = around ({ cx() + 2.0f * step, cy() - R() * (1.0f + 0.16f * (walk + 0.3f)) }, 3.0f);
    const auto firstTop = around ({ cx() + step, cy() - R() * (1.0f + 0.08f * (walk + 0.3f)) }, 3.0f);
    set (pid::peregrinoWalk, walk);
    set (pid::peregrinoTime, 3.0f);
    view.pane.meters.claustro[12] = 0.0f;
    set (pid::peregrinoFeedback, 0.95f);
    const auto many = render();
    set (pid::peregrinoMix, 0.0f);
    set (pid::peregrinoFeedback, 0.0f);
    const auto one = render();
    set (pid::peregrinoOn, 0.0f);
    const auto none = render();
    EXPECT_GT (difference (one, none, firstTop), 0);
    EXPECT_EQ (difference (one, none, secondTop), 0);
    EXPECT_GT (difference (many, none, secondTop), 0);
}

TEST_F (Backdrop, ObjectsMoveWithTheirMeters)
{
    auto& meters = view.pane.meters;

    // SUSURRO's first whisper reaches the top of the dome at half a turn of its phase.
    set (pid::susurroOn, 1.0f);
    set (pid::susurroMix, 1.0f);
    const juce::Point<float> domeTop (0.5f * W(), 0.66f * yF() - 0.63f * yF());
    meters.claustro[15] = 0.25f;
    const auto quarter = render();
    meters.claustro[15] = 0.5f;
    const auto half = render();
    EXPECT_GT (pixel (half, domeTop).getBrightness(), pixel (quarter, domeTop).getBrightness() + 0.2f);

    // CAMPANARIO tolls rings under its bell only while its meter is above 0.02.
    set (pid::campanarioOn, 1.0f);
    view.pane.clock = 0.0f; // no swing
    const float tw = 0.04f * W(), th = 0.44f * H();
    const juce::Point<float> pivot (0.948f * W() + 0.5f * tw, yF() - th + 0.28f * th + 3.0f);
    const juce::Point<float> underBell (pivot.x, pivot.y + 0.11f * th + 6.0f);
    meters.claustro[16] = 0.02f;
    const auto quiet = render();
    meters.claustro[16] = 0.5f;
    const auto tolling = render();
    EXPECT_GT (difference (quiet, tolling, around (underBell, 1.5f)), 30);

    // BOCA's lips take the engine's vowel while it is on and the knob's while it is off:
    // I is 20 px wide either side, U only 7.
    const juce::Point<float> mouth (0.83f * W(), 0.13f * H());
    const auto wideSide = juce::Rectangle<float> (mouth.x + 11.0f, mouth.y - 1.5f, 3.0f, 3.0f);
    set (pid::bocaVowel, 0.0f);
    meters.claustro[18] = 0.0f;
    set (pid::bocaOn, 1.0f);
    const auto u = render();
    meters.claustro[18] = 1.0f;
    const auto i = render();
    EXPECT_GT (difference (u, i, wideSide), 30);
    set (pid::bocaOn, 0.0f);
    const auto offWithEngineAtI = render();
    meters.claustro[18] = 0.0f;
    EXPECT_EQ (difference (offWithEngineAtI, render(), wideSide), 0);
}

TEST_F (Backdrop, APluckedHarpStringTakesItsGlass)
{
    set (pid::eolicaOn, 1.0f);
    auto& meters = view.pane.meters;
    // String 5 from the left is C; its middle, where it bulges most.
    const float x0 = 0.035f * W(), hw = std::max (30.0f, 0.4f * W() - 1.32f * R() - 12.0f - 0.035f * W());
    const float x = x0 + 3.0f + (hw - 6.0f) * 5.0f / 11.0f;
    const juce::Rectangle<float> strip (x - 6.0f, 0.5f * (cy() - 0.95f * R() + yF() - 10.0f) - 10.0f, 12.0f, 20.0f);
    const auto still = render();
    meters.claustro[0] = 1.0f;
    const auto plucked = render();
    EXPECT_GT (difference (still, plucked, strip), 100);

    // Its brightest pixel leans to the glass of C.
    juce::Colour brightest;
    const auto r = strip.getSmallestIntegerContainer();
    for (int yy = r.getY(); yy < r.getBottom(); ++yy)
        for (int xx = r.getX(); xx < r.getRight(); ++xx)
            if (plucked.getPixelAt (xx, yy).getBrightness() > brightest.getBrightness())
                brightest = plucked.getPixelAt (xx, yy);
    EXPECT_LT (hueDistance (brightest.getHue(), view.pane.glass (0, 1.0f).getHue()), 0.06f);

    // Off, the meters do not reach the strings.
    set (pid::eolicaOn, 0.0f);
    const auto offPlucked = render();
    meters.claustro[0] = 0.0f;
    EXPECT_EQ (difference (offPlucked, render(), strip), 0);
}

TEST_F (Backdrop, TheLatticeTightensWithALowerCutoff)
{
    // Lit runs along the middle row of the lattice band, where the two diagonals of each
    // spacing step cross.
    const auto crossings = [this] (const juce::Image& image) {
        const int y = (int) (0.5f * (yF() - 4.0f + H() - 3.0f));
        const int x0 = (int) (cx() - 0.3f * R()) + 2, x1 = (int) (0.8f * W()) - 2;
        const auto dark = view.pane.ink.dark;
        int runs = 0;
        bool inRun = false;
        for (int x = x0; x < x1; ++x)
        {
            const bool on = channelDistance (image.getPixelAt (x, y), dark) > 6;
            if (on && ! inRun)
                ++runs;
            inRun = on;
        }
        return runs;
    };
    set (pid::celosiaOn, 1.0f);
    const float band = 0.8f * W() - (cx() - 0.3f * R());
    set (pid::celosiaCutoff, 20000.0f); // 20 px
    const int wide = crossings (render());
    set (pid::celosiaCutoff, 20.0f); // 4 px
    const int dense = crossings (render());
    set (pid::celosiaCutoff, 632.456f); // half way on the logarithmic scale: 12 px
    const int middle = crossings (render());
    EXPECT_NEAR (wide, band / 20.0f, 2.0f);
    EXPECT_NEAR (middle, band / 12.0f, 2.0f);
    EXPECT_GT (dense, 3 * wide);
}

TEST_F (Backdrop, TheArchWidensAsRespiroBreathes)
{
    set (pid::respiroOn, 1.0f);
    set (pid::respiroDepth, 1.0f);
    const int y = (int) (cy() + 0.6f * R());
    const auto column = [this, y] (const juce::Image& image) {
        // The brightest column to the right of the rose, left of the echoes' reach.
        int best = 0;
        float brightness = 0.0f;
        for (int x = (int) (cx() + 1.2f * R()); x < (int) (cx() + 1.5f * R()); ++x)
            if (image.getPixelAt (x, y).getBrightness() > brightness)
            {
                brightness = image.getPixelAt (x, y).getBrightness();
                best = x;
            }
        return best;
    };
    view.pane.meters.claustro[17] = 0.0f;
    const int atRest = column (render());
    EXPECT_NEAR ((float) atRest, cx() + 1.32f * R(), 1.5f);
    view.pane.meters.claustro[17] = 1.0f; // e = 1: 0.05 R wider
    const int breathing = column (render());
    EXPECT_NEAR ((float) breathing, cx() + 1.37f * R(), 1.5f);
}

TEST_F (Backdrop, TheFallingLightReachesTheFloorWithALongDecayAndPoolsThere)
{
    set (pid::spaceOn, 1.0f);
    set (pid::spaceMix, 1.0f);
    view.pane.levels[0] = 1.0f;
    const float yB = yF() + 0.6f * (H() - yF());
    const auto poolEnd = around ({ cx() + 2.7f * R(), yB }, 1.5f);

    set (pid::spaceDecay, 30.0f);
    const auto far = render();
    set (pid::spaceDecay, 20.0f); // reach 0.936: no pool
    const auto shorter = render();
    set (pid::spaceDecay, 0.5f); // 35 % of the way
    const auto near = render();

    EXPECT_GT (difference (far, shorter, poolEnd), 60);
    // The first shaft's centre line, six tenths of the way down to the floor.
    const float q = 0.18f * kPi;
    const juce::Point<float> P (cx() + 0.85f * R() * std::cos (q), cy() + 0.85f * R() * std::sin (q));
    const juce::Point<float> Q (P.x + 0.9f * R(), yB);
    const auto low = around (P + (Q - P) * 0.6f, 1.5f);
    EXPECT_GT (difference (far, near, low), 60);
    const auto dark = view.pane.ink.dark;
    const auto r = low.getSmallestIntegerContainer();
    EXPECT_EQ (countNear (near, low, dark, 2), r.getWidth() * r.getHeight());
}

TEST_F (Backdrop, MotesFallWithTheirTrailsAboveWhenRiseIsNegative)
{
    set (pid::ascensionOn, 1.0f);
    set (pid::ascensionMix, 1.0f);
    set (pid::ascensionHeight, 1.0f);
    view.pane.clock = 3.0f;
    // The trail of mote 0 lies below it while rising and above it while falling.
    const auto trailSide = [this] (float rise) {
        set (pid::ascensionRise, rise);
        const auto image = render();
        const float v = (0.5f * rise * rise + 0.04f) * (rise < 0.0f ? -1.0f : 1.0f);
        const float y0 = cy() - (0.2f + 0.7f * 1.0f) * R();
        const float p = oruk::anima::backdrop::frac (0.0f + v * view.pane.clock * 0.6f);
        const juce::Point<float> mote (cx() - 0.5f * 2.2f * R() + 3.0f * std::sin (0.7f * view.pane.clock), y0 + p * (4.0f - y0));
        const auto dark = view.pane.ink.dark;
        // Dark pixels in a short strip above the mote minus those below it.
        return countNear (image, { mote.x - 0.5f, mote.y - 8.0f, 1.0f, 5.0f }, dark, 3)
               - countNear (image, { mote.x - 0.5f, mote.y + 3.0f, 1.0f, 5.0f }, dark, 3);
    };
    EXPECT_GT (trailSide (0.8f), 0);
    EXPECT_LT (trailSide (-0.8f), 0);
}

// A click on the echoes or the motes switches PEREGRINO or ASCENSIÓN on: while they are off
// a faint outline shows where they stand, inside the spot a click finds; nothing once on.
TEST_F (Backdrop, EchoesAndMotesShowAFaintOutlineWhileTheirModulesAreOff)
{
    struct Case
    {
        const char* name;
        int onSwitch;
        bool (*hit) (juce::Point<float>, float, float, float);
    };
    const Case cases[] = { { "echoes", pid::peregrinoOn, oruk::anima::shapes::echoes },
                           { "motes", pid::ascensionOn, oruk::anima::shapes::motes } };
    const auto outlines = [this] {
        juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g (image);
        oruk::anima::backdrop::paintSleeping (view.pane, g);
        return image;
    };
    set (pid::peregrinoOn, 1.0f);
    set (pid::ascensionOn, 1.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (c.onSwitch, 0.0f);
        const auto off = outlines();
        set (c.onSwitch, 1.0f);
        const auto on = outlines();
        int inside = 0, outside = 0, lit = 0;
        float strongest = 0.0f;
        for (int y = 0; y < off.getHeight(); ++y)
            for (int x = 0; x < off.getWidth(); ++x)
            {
                lit += on.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
                const auto p = off.getPixelAt (x, y);
                if (p.getAlpha() == 0)
                    continue;
                strongest = std::max (strongest, p.getFloatAlpha());
                // A pixel touched by a mark on the spot's edge counts as inside.
                bool near = false;
                for (int dy = -1; dy <= 1 && ! near; ++dy)
                    for (int dx = -1; dx <= 1 && ! near; ++dx)
                        near = c.hit ({ (float) (x + dx) + 0.5f, (float) (y + dy) + 0.5f }, W(), H(), 0.0f);
                ++(near ? inside : outside);
            }
        EXPECT_GT (inside, 30) << "something to see where a click lands";
        EXPECT_LE (outside, inside / 10) << "and little elsewhere";
        EXPECT_LE (strongest, 0.2f) << "faint";
        EXPECT_EQ (lit, 0) << "nothing of it once the module is on";
    }
}
