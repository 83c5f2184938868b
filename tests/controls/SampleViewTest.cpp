// LA VOZ's waveform view: the overview, loop band, edges, play dot and caption drawn
// headless; START and LENGTH dragged with synthetic mouse events as one named undo step.
#include "controls/SampleView.h"

#include "controls/HistoryPanel.h"
#include "controls/LookAndFeel.h"
#include "engine/Sample.h"
#include "processor/OrukQuarinProcessor.h"

#include "DrawnPixels.h"
#include "support/MouseEvents.h"
#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

using oruk::quarin::ui::HistoryPanel;
using oruk::test::palette;
using oruk::test::pixelIs;
namespace pid = oruk::quarin::pid;

namespace
{
// 526 x 72: waveform area (7, 6, 512, 60); bin i's bar at x = 8 + 2i, odd columns
// stay clear of bars; the drag span is 514 pixels.
constexpr int kW = 526, kH = 72;

// Counts gesture starts and ends over both watched parameters together, so one press that opens a
// gesture on START and on LENGTH gives begun == 2, and its release ended == 2.
struct Gestures : public juce::AudioProcessorParameter::Listener
{
    int begun = 0, ended = 0;
    void parameterValueChanged (int, float) override {}
    // The conditional yields one of the two members as an lvalue, so the increment lands in the
    // counter itself and not in a copy.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
};

// Joins a real processor to a view through feedOf, with no window and no audio running. Member
// order matters: the view is built after the processor it reads and destroyed before it, and the
// look outlives both.
struct SampleViewTest : public ::testing::Test
{
    SampleViewTest()
    {
        // JUCE keeps this pointer without owning the object, so the destructor has to reset it
        // before look goes away.
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        view.setSize (kW, kH);
        for (int i : { pid::start, pid::length })
            processor.params[(size_t) i]->addListener (&gestures);
    }

    ~SampleViewTest() override
    {
        // The gestures member is declared last and so dies first, while the processor still lives.
        // Without this loop the parameters would keep a pointer to a destroyed listener.
        for (int i : { pid::start, pid::length })
            processor.params[(size_t) i]->removeListener (&gestures);
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    /** A one-second sound at 48 kHz; its overview all full but for a few bins. */
    std::shared_ptr<oruk::quarin::Sample> load (bool withOverview = true)
    {
        // The sound itself is silent; the drawing is driven by the overview filled in below. With
        // withOverview false the sample has a name and audio but an empty overview.
        auto s = std::make_shared<oruk::quarin::Sample>();
        s->audio.setSize (2, 48000);
        s->audio.clear();
        s->rate = 48000.0;
        s->name = "choir";
        if (withOverview)
        {
            // 256 bins at two pixels a bin fill the 512-pixel waveform area exactly.
            s->overview.assign (256, 0.8f);
            s->overview[10] = 0.4f;  // half height, outside the default-free loop below
            s->overview[100] = 0.0f; // a silent bin keeps a bar of one pixel
        }
        processor.swapSample (s, "LA VOZ  choir");
        // Cleared after the swap, so nothing from loading can be taken for a step made by the test
        // that follows.
        processor.undoManager.clearUndoHistory();
        return s;
    }

    // Puts both knobs at plain values and makes the engine's report five seconds old, so the view
    // draws the loop from the knobs. The order of the last two calls matters: a change still
    // waiting when the history is cleared would be filed later, inside the transaction the test is
    // looking at.
    void setLoop (float start, float length)
    {
        oruk::test::setPlain (processor, pid::start, start);
        oruk::test::setPlain (processor, pid::length, length);
        processor.heardAt.store (juce::Time::getMillisecondCounter() - 5000u); // stale
        processor.flushParameterTree();                                        // filed now, so the history starts clean
        processor.undoManager.clearUndoHistory();
    }

    // getValue gives the normalised 0..1 position; converting it back gives the same units that
    // setLoop takes.
    float plain (int index) const
    {
        auto* p = processor.params[(size_t) index];
        return p->convertFrom0to1 (p->getValue());
    }

    // Keeps y at 30, inside the waveform, so tests vary x alone. The last argument is true when
    // the pointer has left the press position, which lets one helper serve presses, drags and
    // releases.
    juce::MouseEvent event (float x, juce::ModifierKeys mods, float downX, int clicks = 1)
    {
        return oruk::test::mouseEvent (view, { x, 30.0f }, mods, { downX, 30.0f }, clicks, x != downX);
    }

    static juce::ModifierKeys left (int extra = 0) { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra); }
    static constexpr int shift = juce::ModifierKeys::shiftModifier;

    oruk::quarin::LookAndFeel look;
    OrukQuarinProcessor processor;
    // The feed is taken from the processor once, here; later changes of sample, knobs and heard
    // values reach the view without a new one.
    SampleView view { SampleView::feedOf (processor) };
    Gestures gestures;
};
} // namespace

TEST_F (SampleViewTest, WithoutASampleAPressDoesNothingButADoubleClickStillAsksToLoad)
{
    int loads = 0;
    view.onLoad = [&] { ++loads; };
    setLoop (0.3f, 0.4f);
    // A marker name: a press that began its own undo step would replace it, which the check after
    // the release would show.
    processor.undoManager.beginNewTransaction ("BEFORE");

    // A whole press, drag and release over 100 pixels, on a processor that has been given no
    // sample.
    view.mouseDown (event (200, left(), 200));
    view.mouseDrag (event (300, left(), 200));
    view.mouseUp (event (300, juce::ModifierKeys(), 200));
    EXPECT_FALSE (view.dragging);
    EXPECT_EQ (gestures.begun, 0);
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "BEFORE");
    EXPECT_TRUE (oruk::test::close (plain (pid::start), 0.3f));

    view.mouseDoubleClick (event (200, left(), 200, 2));
    EXPECT_EQ (loads, 1);

    view.onLoad = nullptr;
    view.mouseDoubleClick (event (200, left(), 200, 2)); // nobody listening: nothing happens
    EXPECT_EQ (loads, 1);
}

TEST_F (SampleViewTest, PopupClicksAreIgnored)
{
    load();
    setLoop (0.3f, 0.4f);
    processor.undoManager.beginNewTransaction ("BEFORE");
    // JUCE counts the right button and ctrl alike as a popup click, so ctrl with the left button
    // belongs here too. A sample is loaded, which leaves the modifiers as the reason for ignoring
    // these presses.
    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier), left (juce::ModifierKeys::ctrlModifier) })
    {
        view.mouseDown (event (100, mods, 100));
        view.mouseDrag (event (150, mods, 100));
        view.mouseUp (event (150, juce::ModifierKeys(), 100));
    }
    EXPECT_EQ (gestures.begun, 0);
    EXPECT_EQ (processor.undoManager.getCurrentTransactionName(), "BEFORE");
    EXPECT_TRUE (oruk::test::close (plain (pid::start), 0.3f));
}

TEST_F (SampleViewTest, APressSetsStartAtOnceAndADragKeepsItBelowTheEnd)
{
    load();
    setLoop (0.1f, 0.4f);

    view.mouseDown (event (263, left(), 263)); // (263 - 6) / 514 = 0.5
    EXPECT_TRUE (view.dragging);
    // Both parameters open a gesture at the press, though a plain drag moves START alone. Shift
    // may come or go during the drag, and LENGTH is then already covered.
    EXPECT_EQ (gestures.begun, 2);
    EXPECT_NEAR (plain (pid::start), 0.5f, 1.0e-5f);
    // The length is remembered at the press as the base from which a shift drag is measured.
    EXPECT_NEAR (view.lengthAtPress, 0.4f, 1.0e-5f);
    EXPECT_EQ (HistoryPanel::labelOf (processor.undoManager.getCurrentTransactionName()), "START  (THE WAVEFORM)");

    struct Step
    {
        float x, start;
    };
    // Positions are rounded to whole pixels: 134.7 becomes 135, and (135 - 6) / 514 = 0.251.
    // Unrounded it would be 0.2504, well outside the tolerance. 520 gives 514 / 514 = 1, held at
    // 0.98; 2 gives a negative value, held at 0. The last step, 513 / 514 = 0.998, is also held at
    // 0.98.
    for (auto step : { Step { 134.7f, 129.0f / 514.0f }, Step { 520.0f, 0.98f }, Step { 900.0f, 0.98f }, Step { 2.0f, 0.0f }, Step { 519.0f, 0.98f } })
    {
        view.mouseDrag (event (step.x, left(), 263));
        EXPECT_NEAR (plain (pid::start), step.start, 1.0e-5f) << "x " << step.x;
    }
    EXPECT_NEAR (plain (pid::length), 0.4f, 1.0e-5f) << "a plain drag leaves LENGTH";

    // A release carries no button, hence the empty modifiers. START stays at 0.98, the value of
    // the last drag.
    view.mouseUp (event (519, juce::ModifierKeys(), 263));
    EXPECT_FALSE (view.dragging);
    EXPECT_EQ (gestures.ended, 2);
    view.mouseDrag (event (200, left(), 263)); // after the release a drag changes nothing
    EXPECT_NEAR (plain (pid::start), 0.98f, 1.0e-5f);
}

TEST_F (SampleViewTest, ShiftDragSetsOnlyLengthFromThePressAndLettingGoOfShiftMovesStart)
{
    load();
    setLoop (0.2f, 0.5f);

    view.mouseDown (event (300, left (shift), 300));
    EXPECT_EQ (HistoryPanel::labelOf (processor.undoManager.getCurrentTransactionName()), "LENGTH  (THE WAVEFORM)");
    EXPECT_NEAR (plain (pid::length), 0.5f, 1.0e-5f) << "a shift press itself leaves LENGTH";
    EXPECT_NEAR (plain (pid::start), 0.2f, 1.0e-5f) << "and START";

    view.mouseDrag (event (351.4f, left (shift), 300)); // 51 pixels (rounded) of 514
    EXPECT_NEAR (plain (pid::length), 0.5f + 51.0f / 514.0f, 1.0e-5f);
    // The distance is taken from the press and not from the previous event: 0.5 - 800 / 514 is
    // about -1.06, held at 0.02. The next step, 0.5 + 1700 / 514, is about 3.8, held at 1.
    // Overshooting one limit leaves no debt to work off on the way to the other.
    view.mouseDrag (event (-500, left (shift), 300));
    EXPECT_NEAR (plain (pid::length), 0.02f, 1.0e-5f) << "never below 0.02";
    view.mouseDrag (event (2000, left (shift), 300));
    EXPECT_NEAR (plain (pid::length), 1.0f, 1.0e-5f);
    EXPECT_NEAR (plain (pid::start), 0.2f, 1.0e-5f);

    view.mouseDrag (event (58, left(), 300)); // shift let go: START follows the pointer
    EXPECT_NEAR (plain (pid::start), 52.0f / 514.0f, 1.0e-5f);
    EXPECT_NEAR (plain (pid::length), 1.0f, 1.0e-5f);
    view.mouseUp (event (58, juce::ModifierKeys(), 300));
    // Switching from LENGTH to START in mid-drag opened no further gestures; the two from the
    // press were closed by the release.
    EXPECT_EQ (gestures.begun, 2);
    EXPECT_EQ (gestures.ended, 2);
}

TEST_F (SampleViewTest, ADragIsOneNamedUndoStep)
{
    load();
    setLoop (0.2f, 0.5f);
    // Gives the press a transaction to break away from. If it did not begin its own, the drag
    // would be undone under this name.
    processor.undoManager.beginNewTransaction ("A KNOB");

    view.mouseDown (event (100, left(), 100));
    view.mouseDrag (event (160, left(), 100));
    // Shift goes down at x 160, yet LENGTH is measured from the press at 100: 0.5 + 60 / 514 here,
    // then 0.5 + 120 / 514 at x 220. START stays where the plain drag left it, (160 - 6) / 514.
    view.mouseDrag (event (160, left (shift), 100));
    view.mouseDrag (event (220, left (shift), 100));
    view.mouseUp (event (220, juce::ModifierKeys(), 100));
    // Writes the waiting parameter changes to the tree, where the undo manager records them;
    // before this the drag may not be in the history yet.
    processor.flushParameterTree();

    const float start = plain (pid::start), length = plain (pid::length);
    EXPECT_NEAR (start, 154.0f / 514.0f, 1.0e-5f);
    EXPECT_NEAR (length, 0.5f + 120.0f / 514.0f, 1.0e-5f);
    ASSERT_TRUE (processor.undoManager.canUndo());
    EXPECT_EQ (HistoryPanel::labelOf (processor.undoManager.getUndoDescription()), "START  (THE WAVEFORM)");

    processor.undoManager.undo();
    EXPECT_NEAR (plain (pid::start), 0.2f, 1.0e-5f);
    EXPECT_NEAR (plain (pid::length), 0.5f, 1.0e-5f);
    // The transaction named A KNOB held no action, so it leaves no step of its own behind.
    EXPECT_FALSE (processor.undoManager.canUndo()) << "START and LENGTH went back together";

    processor.undoManager.redo();
    EXPECT_NEAR (plain (pid::start), start, 1.0e-5f);
    EXPECT_NEAR (plain (pid::length), length, 1.0e-5f);
}

TEST_F (SampleViewTest, EmptyStateTextOnlyWithoutAnOverview)
{
    for (auto skin : oruk::test::kAllSkins)
    {
        // Lives for one pass of the loop, so the skin is put back before the next one is set.
        oruk::test::SkinScope scope (skin);
        const auto& pal = palette();
        processor.swapSample (nullptr, "EMPTY");
        const auto none = oruk::test::snapshot (view);
        load (false);
        const auto silent = oruk::test::snapshot (view);

        SCOPED_TRACE (testing::Message() << "skin " << (int) skin);
        EXPECT_EQ (oruk::test::differingPixels (none, silent, 0), 0) << "no overview draws as no sample";
        EXPECT_TRUE (pixelIs (none, kW / 2, 1, pal[3].overlaidWith (pal[2].withAlpha (0.5f)), 6)) << "the field's outline";
        EXPECT_TRUE (pixelIs (none, 20, 3, pal[3])) << "the field";
        // Three pixels are trimmed from each side, or the outline would count as ink and the
        // centre would come out right without any text.
        const auto ink = oruk::test::inkBounds (none, pal[3], 20).getIntersection ({ 3, 3, kW - 6, kH - 6 });
        EXPECT_FALSE (ink.isEmpty()) << "the hint is drawn";
        EXPECT_NEAR (ink.getCentreX(), kW / 2, 12) << "centred";

        load();
        const auto loaded = oruk::test::snapshot (view);
        // Compares the middle row, where the hint would stand, with row 8 of the same column. This
        // works with or without the band, as the band covers both rows alike.
        for (int x = 101; x < 420; x += 2) // odd columns: no bars, only band or field from top to bottom
            EXPECT_TRUE (pixelIs (loaded, x, 36, loaded.getPixelAt (x, 8), 0)) << "no hint text when a sample shows";
    }
}

TEST_F (SampleViewTest, OverviewBandEdgesDotAndCaptionOnEverySkin)
{
    for (auto skin : oruk::test::kAllSkins)
    {
        oruk::test::SkinScope scope (skin);
        const auto& pal = palette();
        load();
        // The edges come from the 512-pixel area starting at x 7: 7 + 0.25 * 512 = 135 and 7 +
        // 0.75 * 512 = 391.
        setLoop (0.25f, 0.5f); // loop edges at x 135 and 391; bins 64..192 inside
        // A negative playhead draws no dot, which makes this image the base for the comparison at
        // the end.
        view.playhead = -1.0f;
        const auto image = oruk::test::snapshot (view);

        const auto field = pal[3];
        // Expected colours are blended in the order of drawing: the field, then the band, then a
        // bar on top. A bar is lighter or heavier by alpha and palette entry depending on whether
        // its bin lies in the loop.
        const auto band = field.overlaidWith (pal.withAlpha (9, 0x1F));
        const auto outside = pal.withAlpha (7, 0x73), inside = pal.withAlpha (8, 0xCC);
        SCOPED_TRACE (testing::Message() << "skin " << (int) skin);

        EXPECT_TRUE (pixelIs (image, 8 + 2 * 30, 20, field.overlaidWith (outside))) << "a full bar before the loop";
        EXPECT_TRUE (pixelIs (image, 8 + 2 * 120, 20, band.overlaidWith (inside))) << "a full bar in the loop";
        EXPECT_TRUE (pixelIs (image, 8 + 2 * 220, 20, field.overlaidWith (outside))) << "after the loop";
        EXPECT_TRUE (pixelIs (image, 8 + 2 * 120 + 1, 20, band)) << "the band between bars";
        EXPECT_TRUE (pixelIs (image, 8 + 2 * 30 + 1, 20, field)) << "no band outside the loop";

        // Peaks are scaled to the largest bin (0.8 fills the height, 0.4 half of it).
        EXPECT_TRUE (pixelIs (image, 8 + 2 * 30, 7, field.overlaidWith (outside)));
        // 0.4 / 0.8 gives half of 60, so the bar is 30 pixels tall around the middle at 36 and
        // spans rows 21 to 51; row 20 is just clear of it.
        EXPECT_TRUE (pixelIs (image, 8 + 2 * 10, 20, field)) << "the half-height bar stops short";
        EXPECT_TRUE (pixelIs (image, 8 + 2 * 10, 36, field.overlaidWith (outside)));
        EXPECT_TRUE (pixelIs (image, 8 + 2 * 100, 30, band)) << "a silent bin: a bar of a pixel around the middle";
        EXPECT_TRUE (pixelIs (image, 8 + 2 * 100, 20, band));

        EXPECT_TRUE (pixelIs (image, 135, 10, pal[9])) << "START's edge";
        EXPECT_TRUE (pixelIs (image, 135, 50, pal[9]));
        EXPECT_TRUE (pixelIs (image, 391, 30, field.overlaidWith (pal.withAlpha (9, 0x80)))) << "the end's edge, just past the band";

        // The caption sits at the bottom left of the waveform.
        const auto caption = oruk::test::differingPixels (image.getClippedImage ({ 7, 56, 60, 10 }),
                                                          oruk::test::drawOn (field, 60, 10, [] (juce::Graphics&) {}), 0);
        EXPECT_GT (caption, 0);

        view.playhead = 0.5f; // the dot centred at (263, 9)
        const auto dotted = oruk::test::snapshot (view);
        // The dot is centred on the corner shared by pixels (262, 8) and (263, 9), so both are
        // fully covered and show the exact blend, free of edge smoothing.
        EXPECT_TRUE (pixelIs (dotted, 262, 8, image.getPixelAt (262, 8).overlaidWith (pal.withAlpha (8, 0xE6))));
        EXPECT_TRUE (pixelIs (dotted, 263, 9, image.getPixelAt (263, 9).overlaidWith (pal.withAlpha (8, 0xE6))));
        EXPECT_LT (oruk::test::differingPixels (image, dotted), 40) << "the dot changes nothing else";
    }
}

TEST_F (SampleViewTest, FreshHeardValuesShowTheLoopThatPlays)
{
    load();
    setLoop (0.25f, 0.5f); // the knobs: edges at 135 and 391
    const auto& pal = palette();

    // 7 + 0.5 * 512 = 263 for the start. The end would be 0.5 + 0.75 = 1.25, which is held at 1
    // and drawn at 7 + 512 = 519.
    processor.heardValues[pid::start].store (0.5f);   // what the engine plays: 263 ..
    processor.heardValues[pid::length].store (0.75f); // .. clamped to the end, 519
    // Stamped just before the snapshot, since the view uses the heard values only while this time
    // is recent.
    processor.heardAt.store (juce::Time::getMillisecondCounter());
    auto image = oruk::test::snapshot (view);
    EXPECT_TRUE (pixelIs (image, 263, 30, pal[9]));
    EXPECT_FALSE (pixelIs (image, 135, 30, pal[9], 20));
    EXPECT_TRUE (pixelIs (image, 135, 30, pal[3])) << "no band where only the knobs are";
    // Bin 250 stands at x 508: inside the heard loop, but past 391, where the knobs' loop ends.
    EXPECT_TRUE (pixelIs (image, 8 + 2 * 250, 20, pal[3].overlaidWith (pal.withAlpha (9, 0x1F)).overlaidWith (pal.withAlpha (8, 0xCC))))
        << "bars up to the clamped end are in the loop";

    // The heard values stay as they were; their age alone sends the view back to the knobs.
    processor.heardAt.store (juce::Time::getMillisecondCounter() - 1000u); // stale: the knobs again
    image = oruk::test::snapshot (view);
    EXPECT_TRUE (pixelIs (image, 135, 30, pal[9]));
    EXPECT_FALSE (pixelIs (image, 263, 30, pal[9], 20));
}
