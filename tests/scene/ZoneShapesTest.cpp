// Which object of the window picture takes a point, on the editor's 576 x 282 picture.
#include "WindowFixture.h"

using oruk::test::WindowFixture;
namespace pid = oruk::quarin::pid;

namespace
{
// A point in picture coordinates and the zone name expected there; "none" means that no zone takes
// it.
struct Spot
{
    float x, y;
    const char* zone;
};

// Fixes the light before each test, so the expected points do not hang on its default; a test that
// needs the sun elsewhere sets it again.
class ZoneShapes : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        set (pid::light, 18000.0f); // the sun at its highest, clear of the candle
    }
};
} // namespace

TEST_F (ZoneShapes, EachObjectTakesItsPlaceAndEarlierZonesWinOverlaps)
{
    // Where a point lies in two zones, the one listed earlier here is expected: arch before
    // echoes, mist before harp. The sun's numbers are 0.88 * 576 = 506.88 and, with hz at 0.86,
    // 0.38 * 242.52 - 4 = 88.16. Right and bottom edges are exclusive, so x = W and y = H give
    // "none".
    const Spot spots[] = {
        { 506.88f, 88.16f, "sun" },
        { cx, cy - 0.6f * R, "petals" },
        { cx, cy, "rose" },
        { 0.83f * W, 0.13f * H, "lips" },
        { 0.835f * W, hz * H - 12.0f, "candle" },
        { 557.0f, 180.0f, "tower" },
        { cx - 1.32f * R, 150.0f, "arch" },
        { 0.5f * W, 0.66f * hz * H - 0.63f * hz * H, "dome" }, // its crown; also inside the motes' band
        { 100.0f, 235.0f, "mist" },
        { 300.0f, 240.0f, "lattice" },
        { cx, cy + 1.08f * R, "frame" }, // also above the falling light
        { cx, 1.0f, "motes" },
        { 400.0f, 60.0f, "echoes" },
        { 60.0f, 150.0f, "harp" },
        { 300.0f, 200.0f, "shafts" },
        { 520.0f, 20.0f, "sky" },
        { 0.0f, 0.0f, "sky" }, // left and top edges belong to the picture
        // Overlaps.
        { cx + 1.32f * R, 100.0f, "arch" }, // the arch's right column stands inside the echoes
        { cx + 1.32f * R + 8.0f, 100.0f, "echoes" },
        { 60.0f, hz * H - 12.0f, "mist" }, // the mist's band over the harp's foot
        { 60.0f, hz * H - 16.0f, "harp" },
        // Outside the picture.
        { -1.0f, 10.0f, "none" },
        { W, 10.0f, "none" },
        { 10.0f, H, "none" },
    };
    for (const auto& s : spots)
        EXPECT_EQ (zoneNameAt ({ s.x, s.y }), s.zone) << "at " << s.x << ", " << s.y;
}

TEST_F (ZoneShapes, TowerGrowsFourPixelsOnEverySide)
{
    // The bare tower runs from x 546.05 to 569.09, so the grown one takes 542.05 to 573.09.
    const float left = 0.948f * W - 4.0f, right = 0.988f * W + 4.0f;
    // With hz at 0.86, the top is 0.42 * 282 - 4 = 114.44 and the bottom 242.52 + 4 = 246.52.
    const float top = (hz - 0.44f) * H - 4.0f, bottom = hz * H + 4.0f;
    // Left and top belong to the tower and are probed exactly; the right edge is straddled by 0.01
    // px, which leaves open who owns the edge itself.
    EXPECT_EQ (zoneNameAt ({ left, 180.0f }), "tower");
    EXPECT_EQ (zoneNameAt ({ right - 0.01f, 180.0f }), "tower");
    EXPECT_NE (zoneNameAt ({ right + 0.01f, 180.0f }), "tower");
    EXPECT_EQ (zoneNameAt ({ 557.0f, top }), "tower");
    EXPECT_NE (zoneNameAt ({ 557.0f, top - 0.01f }), "tower");
    EXPECT_EQ (zoneNameAt ({ 557.0f, bottom - 0.01f }), "tower");
}

TEST_F (ZoneShapes, HarpIsAtLeastThirtyPixelsWide)
{
    // On a narrow picture the harp keeps 30 px from its left edge.
    view->setSize (240, 282);
    // The left edge is 8.4, so the probes at 37.4 and 39.4 straddle the 38.4 limit. y = 220 stays
    // above the mist's band, which would otherwise win.
    const float left = 0.035f * 240.0f;
    EXPECT_EQ (zoneNameAt ({ left + 29.0f, 220.0f }), "harp");
    EXPECT_NE (zoneNameAt ({ left + 31.0f, 220.0f }), "harp");
}

TEST_F (ZoneShapes, HeartEndsWhereThePetalRingBeginsAndTheRingKeepsItsRim)
{
    // Find a height whose float geometry puts a point exactly on each boundary.
    for (int h = 200; h < 600; ++h)
    {
        const float Hf = (float) h;
        const float centreY = 0.38f * Hf;
        // Float products round at each step, so another grouping could land one float away from
        // the boundary the view computes.
        const float inner = (Hf * 0.31f) * 0.36f, outer = 0.93f * (0.31f * Hf);
        const float yInner = centreY - inner, yOuter = centreY - outer;
        // The subtraction may round too; a height counts only if measuring back from the centre
        // gives both radii exactly.
        if (centreY - yInner != inner || centreY - yOuter != outer)
            continue;
        view->setSize (576, h);
        // Straight above the centre the distance is the vertical difference alone, so x adds no
        // rounding.
        const float x = 0.4f * 576.0f;
        EXPECT_EQ (zoneNameAt ({ x, yInner }), "petals");
        // One float nearer the centre is already the heart, while one float beyond the outer
        // radius leaves the ring.
        EXPECT_EQ (zoneNameAt ({ x, std::nextafter (yInner, centreY) }), "rose");
        EXPECT_EQ (zoneNameAt ({ x, yOuter }), "petals");
        EXPECT_NE (zoneNameAt ({ x, std::nextafter (yOuter, 0.0f) }), "petals");
        return;
    }
    FAIL() << "no height puts both boundaries on exact float points";
}

TEST_F (ZoneShapes, EmptyPictureTakesNothing)
{
    // The corner that is sky at full size must go too: with no width, no x lies left of the right
    // edge.
    view->setSize (0, 0);
    EXPECT_EQ (zoneNameAt ({ 0.0f, 0.0f }), "none");
    EXPECT_EQ (zoneNameAt ({ 10.0f, 10.0f }), "none");
}

TEST_F (ZoneShapes, SunFollowsTheLightHeardOrSet)
{
    // With the horizon at 242.52, high is at y 88.16 and low at 208.52.
    const juce::Point<float> high { 0.88f * W, hz * H - 4.0f - 0.62f * hz * H };
    const juce::Point<float> low { 0.88f * W, hz * H - 4.0f - 30.0f };
    EXPECT_EQ (zoneNameAt (high), "sun");

    set (pid::light, 300.0f); // at 300 Hz or less the sun sits 4 px above the horizon
    EXPECT_NE (zoneNameAt (high), "sun");
    EXPECT_EQ (zoneNameAt (low), "sun");
    // This is 30 + 28.2 + 10 = 68.2 px above the low sun's position, beyond its reach.
    EXPECT_NE (zoneNameAt ({ low.x, low.y - 0.1f * H - 10.0f }), "sun");

    // A fresh heard value wins over the knob.
    processor.heardValues[pid::light] = 18000.0f;
    processor.heardAt = juce::Time::getMillisecondCounter();
    EXPECT_EQ (zoneNameAt (high), "sun");
    // At 400 ms old the heard 18000 Hz is stale, so the knob's 300 Hz places the sun again.
    processor.heardAt = juce::Time::getMillisecondCounter() - 400u;
    EXPECT_NE (zoneNameAt (high), "sun");
}

TEST_F (ZoneShapes, CursorsAndTipsFollowTheZone)
{
    struct Case
    {
        juce::Point<float> at;
        juce::MouseCursor::StandardCursorType cursor;
    };
    const Case cases[] = {
        { { 506.88f, 88.16f }, juce::MouseCursor::UpDownResizeCursor },
        { { cx, cy - 0.6f * R }, juce::MouseCursor::PointingHandCursor },
        { { 400.0f, 60.0f }, juce::MouseCursor::DraggingHandCursor },
        { { 520.0f, 20.0f }, juce::MouseCursor::UpDownResizeCursor },
    };
    for (const auto& c : cases)
    {
        view->mouseMove (event (c.at, c.at, {}));
        EXPECT_TRUE (view->getMouseCursor() == juce::MouseCursor (c.cursor)) << c.at.toString();
        // Two nulls would compare equal in the next check, so a missing hover has to stop the test
        // here.
        ASSERT_NE (pane().touch.hover, nullptr);
        EXPECT_EQ (pane().touch.hover, pane().zoneAt (c.at));
    }
    view->mouseMove (event ({ -5.0f, 5.0f }, { -5.0f, 5.0f }, {}));
    EXPECT_EQ (pane().touch.hover, nullptr);
    EXPECT_TRUE (view->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // The move outside cleared the hover; it is set again so that the exit has something to clear.
    view->mouseMove (event ({ 400.0f, 60.0f }, { 400.0f, 60.0f }, {}));
    view->mouseExit (event ({ 400.0f, 60.0f }, { 400.0f, 60.0f }, {}));
    EXPECT_EQ (pane().touch.hover, nullptr);

    const auto dot = juce::String::fromUTF8 ("  \xc2\xb7  ");
    // Indices 0 and 9 are also the places of sun and lattice in the list of spots, so reordering
    // the zones breaks these checks.
    EXPECT_EQ (pane().touch.zones[0].tip, "THE SUN: UP = MORE LIGHT, DOWN = DARKER (LIGHT)" + dot + "DOUBLE-CLICK: HOLD");
    EXPECT_EQ (pane().touch.zones[9].tip,
               juce::String::fromUTF8 ("LA CELOSÍA, THE LATTICE (THE FILTER): UP / DOWN = CUTOFF") + dot
                   + "SIDEWAYS = RESONANCE" + dot + "OFF? CLICK IT");
}
