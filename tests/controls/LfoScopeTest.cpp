// The LFO scope: its ring of recent outputs, the trace drawn oldest-left, and the
// lit colour that follows the LFO's ON switch, on every skin.
#include "controls/LfoScope.h"
#include "model/ParamIndex.h"

#include "processor/OrukQuarinProcessor.h"

#include "DrawnPixels.h"
#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <memory>

using oruk::test::palette;
using oruk::test::pixelIs;

namespace
{
// 100 x 40: inner 90 x 32, mid line at y 20, trace from x 5 to x 95.
constexpr int kW = 100, kH = 40;

struct LfoScopeTest : public ::testing::Test
{
    OrukQuarinProcessor processor;

    static int onSwitch (int lfo) { return oruk::quarin::pid::lfo1On + 5 * lfo; }

    /** LFO lfo's scope over the processor's output and switch of that LFO. */
    std::unique_ptr<LfoScope> scopeOf (int lfo)
    {
        return std::make_unique<LfoScope> (lfo, processor.lfoNow[(size_t) lfo], *processor.rawValues[(size_t) onSwitch (lfo)]);
    }

    /** True when no pixel of the area differs from the scope's fill. */
    static bool blank (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (! oruk::test::near (image.getPixelAt (x, y), palette()[3], 6))
                    return false;
        return true;
    }
};
} // namespace

TEST_F (LfoScopeTest, StartsFlatWithItsDotAtTheRightEndLitByTheSwitch)
{
    for (auto skin : oruk::test::kAllSkins)
        for (int lfo = 0; lfo < 3; ++lfo)
            for (bool on : { false, true })
            {
                oruk::test::SkinScope scope (skin);
                const auto& pal = palette();
                oruk::test::setPlain (processor, onSwitch (lfo), on ? 1.0f : 0.0f);
                // Another LFO's switch does not light this scope.
                oruk::test::setPlain (processor, onSwitch ((lfo + 1) % 3), on ? 0.0f : 1.0f);

                auto made = scopeOf (lfo);
                auto& lfoScope = *made;
                lfoScope.setSize (kW, kH);
                EXPECT_EQ (lfoScope.head, 0);
                const auto image = oruk::test::snapshot (lfoScope, pal[0]);
                const auto ink = on ? pal.withAlpha (9, 230) : pal.withAlpha (7, 115);

                SCOPED_TRACE (testing::Message() << "skin " << (int) skin << ", LFO " << lfo << (on ? " on" : " off"));
                EXPECT_TRUE (pixelIs (image, 95, 20, pal[3].overlaidWith (ink))) << "the head dot, past the trace's end";
                EXPECT_TRUE (pixelIs (image, 0, 0, pal[0])) << "outside the frame's round corner";
                EXPECT_TRUE (pixelIs (image, 1, 20, pal[3].overlaidWith (pal[2].withAlpha (0.5f)), 6)) << "the frame's outline";
                EXPECT_TRUE (blank (image, { 5, 3, 88, 15 })) << "nothing above the mid line";
                EXPECT_TRUE (blank (image, { 5, 23, 88, 14 })) << "nothing below it";
                for (int x : { 10, 50, 90 })
                    EXPECT_FALSE (blank (image, { x, 19, 1, 2 })) << "the trace on the mid line at x " << x;
            }
}

TEST_F (LfoScopeTest, OldestAtTheLeftNewestAtTheRightUntilItLeaves)
{
    auto made = scopeOf (1);
    auto& lfoScope = *made;
    lfoScope.setSize (kW, kH);
    const juce::Rectangle<int> topLeft (4, 2, 3, 6), bottomRight (93, 33, 4, 5), midRight (95, 20, 1, 1);

    lfoScope.push (1.0f); // the oldest: top left once the ring is full
    for (int i = 0; i < 58; ++i)
        lfoScope.push (0.0f);
    lfoScope.push (-1.0f); // the newest: bottom right, with the dot
    EXPECT_EQ (lfoScope.head, 0);
    EXPECT_FLOAT_EQ (lfoScope.ring[0], 1.0f);

    auto image = oruk::test::snapshot (lfoScope);
    EXPECT_FALSE (blank (image, topLeft));
    EXPECT_FALSE (blank (image, bottomRight));
    EXPECT_TRUE (blank (image, midRight));
    EXPECT_TRUE (blank (image, { 50, 3, 1, 14 })) << "the values between are flat";

    lfoScope.push (0.0f); // the 61st: the first value leaves the trace
    EXPECT_EQ (lfoScope.head, 1);
    image = oruk::test::snapshot (lfoScope);
    EXPECT_TRUE (blank (image, topLeft));
    EXPECT_FALSE (blank (image, midRight)) << "the dot follows the newest value";
    EXPECT_FALSE (blank (image, { 93, 26, 1, 8 })) << "the -1 is now one step in from the right";
}

TEST_F (LfoScopeTest, TakesNoClicksAndSurvivesTinySizes)
{
    auto made = scopeOf (2);
    auto& lfoScope = *made;
    bool self = true, children = true;
    lfoScope.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (10, 8) })
    {
        lfoScope.setSize (size.x, size.y);
        lfoScope.push (0.7f);
        juce::Image image (juce::Image::ARGB, 12, 12, true);
        juce::Graphics g (image);
        lfoScope.paint (g); // must neither assert nor draw outside sensible bounds
    }
}
