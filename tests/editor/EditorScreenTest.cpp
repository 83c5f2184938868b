// The free screen area and the scales limited by it, with displays put in the desktop's
// list by the test (a headless run has none).

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using R = juce::Rectangle<int>;

/** Puts displays in the desktop's list for one test and takes them out again. */
struct FakeDisplays : public ::testing::Test
{
    void SetUp() override
    {
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
        mouse = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
        saved = list().displays;
    }
    void TearDown() override
    {
        list().displays = saved;
        OrukQuarinEditor::settingsOptions().getDefaultFile().deleteFile();
    }

    static juce::Displays& list() { return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()); }

    void add (R total, R user)
    {
        juce::Displays::Display d;
        d.totalArea = total;
        d.topLeftPhysical = total.getTopLeft(); // scale 1: physical and logical pixels agree
        d.userArea = user;
        d.scale = 1.0;
        d.dpi = 96.0;
        list().displays.add (d);
    }

    juce::Point<int> mouse;
    juce::Array<juce::Displays::Display> saved;
};
} // namespace

TEST_F (FakeDisplays, TheDisplayUnderTheMouseGivesItsUserArea)
{
    list().displays.clear();
    add (R (mouse.x - 5000, mouse.y, 1000, 800), R (1, 2, 3, 4));
    add (R (mouse.x - 10, mouse.y - 10, 1920, 1080), R (mouse.x - 10, mouse.y + 15, 1920, 1000));
    add (R (mouse.x + 3000, mouse.y, 1000, 800), R (5, 6, 7, 8));
    EXPECT_EQ (oruk::fit::freeArea (nullptr), R (mouse.x - 10, mouse.y + 15, 1920, 1000));
}

TEST_F (FakeDisplays, TheRightAndBottomEdgesAreOutsideADisplay)
{
    list().displays.clear();
    add (R (mouse.x - 100, mouse.y - 100, 100, 100), R (1, 1, 1, 1)); // ends just left of and above the mouse
    add (R (mouse.x, mouse.y, 50, 50), R (2, 2, 2, 2));
    EXPECT_EQ (oruk::fit::freeArea (nullptr), R (2, 2, 2, 2));
}

TEST_F (FakeDisplays, WithNoDisplayUnderTheMouseTheNearestCentreWinsAndATieGoesToTheLater)
{
    list().displays.clear();
    add (R (mouse.x + 1000, mouse.y - 50, 100, 100), R (1, 1, 1, 1)); // centre 1050 away
    add (R (mouse.x - 600, mouse.y - 50, 100, 100), R (2, 2, 2, 2));  // centre 550 away
    EXPECT_EQ (oruk::fit::freeArea (nullptr), R (2, 2, 2, 2));

    add (R (mouse.x + 500, mouse.y - 50, 100, 100), R (3, 3, 3, 3)); // also 550 away, later
    EXPECT_EQ (oruk::fit::freeArea (nullptr), R (3, 3, 3, 3));
}

TEST_F (FakeDisplays, NoDisplayAtAllGivesAnEmptyArea)
{
    list().displays.clear();
    EXPECT_TRUE (oruk::fit::freeArea (nullptr).isEmpty());
}

TEST_F (FakeDisplays, InAHostTheStartScaleLeavesRoomForTheHostsWindow)
{
    list().displays.clear();
    add (R (mouse.x - 10, mouse.y - 10, 1280, 800), R (mouse.x - 10, mouse.y - 10, 1280, 800));
    {
        juce::PropertiesFile file (OrukQuarinEditor::settingsOptions());
        file.setValue ("scale", 3.0);
        ASSERT_TRUE (file.save());
    }
    OrukQuarinProcessor processor;
    OrukQuarinEditor e (processor);
    // min (1264 / 1400, 650 / 864) = 0.752315
    EXPECT_EQ (e.getWidth(), 1053);
    EXPECT_EQ (e.getHeight(), 650);

    // A request above the screen shows what fits but remembers the clamped request.
    e.applySize (2.0f);
    EXPECT_EQ (e.getWidth(), 1053);
    juce::PropertiesFile stored (OrukQuarinEditor::settingsOptions());
    EXPECT_DOUBLE_EQ (stored.getDoubleValue ("scale"), 1.75);

    e.applySize (0.5f);
    EXPECT_EQ (e.getWidth(), 700);
    EXPECT_DOUBLE_EQ (juce::PropertiesFile (OrukQuarinEditor::settingsOptions()).getDoubleValue ("scale"), 0.5);
}

TEST_F (FakeDisplays, ATinyScreenStillGivesHalfTheDesignSize)
{
    list().displays.clear();
    add (R (mouse.x - 10, mouse.y - 10, 400, 300), R (mouse.x - 10, mouse.y - 10, 400, 300));
    OrukQuarinProcessor processor;
    OrukQuarinEditor e (processor);
    EXPECT_EQ (e.getWidth(), 700);
    EXPECT_EQ (e.getHeight(), 432);
}
