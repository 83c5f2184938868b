/*
 * Pins the state of a newly built view and the order in which setupZones() fills its zone list;
 * neither test paints or sends mouse input.
 */
#include "processor/OrukQuarinProcessor.h"
#include "scene/WindowView.h"

#include <gtest/gtest.h>

TEST (WindowPane, StartsWithItsInitialState)
{
    WindowView view;
    const auto& pane = view.pane;
    EXPECT_EQ (pane.owner, &view);
    EXPECT_TRUE (pane.bounds.isEmpty());
    EXPECT_TRUE (pane.touch.zones.empty());
    EXPECT_FLOAT_EQ (pane.touch.fine, 0.25f);
    EXPECT_FLOAT_EQ (pane.touch.wheel, 60.0f);
    EXPECT_TRUE (pane.adding);
    EXPECT_EQ (pane.lastPetal, -1);
    // -1 means no note is held, since 0 is itself a valid MIDI note.
    for (int note : pane.held)
        EXPECT_EQ (note, -1);
    const float press[] = { 900.0f, 0.3f, 5000.0f, 0.4f, 7.0f, 1.5f };
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (pane.pressValues[i], press[i]);
    EXPECT_FLOAT_EQ (pane.meters.playhead, -1.0f);
    EXPECT_FLOAT_EQ (pane.meters.claustro[18], 0.5f);
    EXPECT_FLOAT_EQ (pane.scene.horizonFraction, 0.58f);
}

TEST (WindowPane, SetsUpSixteenZonesInHitOrder)
{
    // Declared before the view so that it is destroyed after it: a closing view posts note-offs
    // for held petals to its processor.
    OrukQuarinProcessor processor;
    WindowView view;
    view.pane.processor = &processor;
    view.pane.setupZones();
    // Positions matter as well as names: the paint test takes zones[3] as the lips.
    const char* names[] = { "sun", "petals", "rose", "lips", "candle", "tower", "arch", "dome",
                            "mist", "lattice", "frame", "motes", "echoes", "harp", "shafts", "sky" };
    // Stops here on a wrong count, so the loop cannot index past the end.
    ASSERT_EQ (view.pane.touch.zones.size(), 16u);
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ (view.pane.touch.zones[i].name, names[i]);
}
