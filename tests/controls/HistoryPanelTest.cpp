// The HISTORY panel over a real undo manager: its rows, stepping to a row, the poll,
// keys, and what it paints.
#include "controls/HistoryPanel.h"
#include "controls/LookAndFeel.h"
#include "controls/Skins.h"
#include "processor/OrukQuarinProcessor.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

using oruk::quarin::getPalette;
using oruk::quarin::Palette;
using oruk::quarin::Skin;
using oruk::quarin::ui::HistoryPanel;

namespace
{
// The character that separates a step's label from its time in milliseconds within a transaction
// name.
const juce::String kSep = juce::String::charToString ((juce::juce_wchar) 0x1f);

/** Sets one number and puts the old one back: enough to watch undo and redo land. */
struct SetNumber : juce::UndoableAction
{
    // The old value is read when the action is built, not when it is performed, so it has to be
    // built from the current number immediately before it is handed to the manager.
    SetNumber (int& target, int to) : number (target), after (to), before (target) {}
    bool perform() override
    {
        // Returning true tells the undo manager to keep the action; on false it would not be
        // recorded.
        number = after;
        return true;
    }
    bool undo() override
    {
        number = before;
        return true;
    }
    int& number;
    int after, before;
};

// The skin is one value shared by the whole program. Restoring it in the destructor also covers a
// test that leaves early through a failed ASSERT, which would otherwise pass its skin on to the
// tests after it.
struct SkinScope
{
    explicit SkinScope (Skin s) : before (oruk::quarin::currentSkin()) { oruk::quarin::currentSkin() = s; }
    ~SkinScope() { oruk::quarin::currentSkin() = before; }
    Skin before;
};

/** An undo manager whose step k (named "STEP k") sets the number to k. */
struct History : ::testing::Test
{
    // Limits of 30000 units and at least 50 transactions, far above the few dozen small steps made
    // here, so no old step is dropped and the row counts can be worked out exactly.
    juce::UndoManager undo { 30000, 50 };
    int number = 0;

    // Names come from the number and not from the loop counter, so after some undos the numbering
    // goes on from the state reached.
    void steps (int count)
    {
        for (int i = 0; i < count; ++i)
            stepNamed (HistoryPanel::name ("STEP " + juce::String (number + 1)));
    }
    // Each step opens a transaction of its own; without that, successive actions would join into
    // one and fill a single row. The manager takes ownership of the new action.
    void stepNamed (const juce::String& stepName)
    {
        undo.beginNewTransaction (stepName);
        undo.perform (new SetNumber (number, number + 1));
    }
    void undoTimes (int count)
    {
        for (int i = 0; i < count; ++i)
            undo.undo();
    }
};

std::vector<juce::String> labels (const HistoryPanel& panel)
{
    // The row count is not const in JUCE's list model, hence the cast in the loop; nothing is
    // changed through it.
    std::vector<juce::String> out;
    for (int row = 0; row < const_cast<HistoryPanel&> (panel).getNumRows(); ++row)
        out.push_back (panel.rowLabel (row));
    return out;
}

using Labels = std::vector<juce::String>;

juce::MouseEvent pressAt (juce::Component& c, juce::Point<float> at)
{
    return oruk::test::mouseEvent (c, at, juce::ModifierKeys::leftButtonModifier, at);
}
} // namespace

// There is always one row more than there are steps: the state before the first step, which has no
// time because no transaction stands for it.
TEST_F (History, AnEmptyHistoryIsOneCurrentOpenedRowWithoutTime)
{
    HistoryPanel panel (undo);
    EXPECT_EQ (panel.getNumRows(), 1);
    EXPECT_EQ (labels (panel), Labels ({ "NOW   OPENED" }));
    EXPECT_EQ (panel.rowTime (0), "");
    EXPECT_EQ (panel.list.getModel(), &panel);
    EXPECT_FALSE (panel.onClose);
    EXPECT_FALSE (panel.onSay);
}

// The row index of the current state equals the number of steps that can be redone. With three
// steps and two undone, rows 0 and 1 are the redo side, row 2 is current and OPENED closes the
// list.
TEST_F (History, RowsRunFromTheFurthestRedoDownToOpened)
{
    steps (3);
    undoTimes (2);
    HistoryPanel panel (undo);
    EXPECT_EQ (panel.undoNames.size(), 1);
    EXPECT_EQ (panel.redoNames.size(), 2);
    EXPECT_EQ (labels (panel), Labels ({ "STEP 3", "STEP 2", "NOW   STEP 1", "OPENED" }));

    undo.redo();
    // The panel works from its own copy of the names. Its timer gets no chance to run in this
    // test, so the copy is refreshed by hand.
    panel.reload();
    EXPECT_EQ (labels (panel), Labels ({ "STEP 3", "NOW   STEP 2", "STEP 1", "OPENED" }));
    undo.redo();
    panel.reload();
    EXPECT_EQ (labels (panel), Labels ({ "NOW   STEP 3", "STEP 2", "STEP 1", "OPENED" }));
    undoTimes (3);
    panel.reload();
    EXPECT_EQ (labels (panel), Labels ({ "STEP 3", "STEP 2", "STEP 1", "NOW   OPENED" }));
}

TEST_F (History, LabelsAreUpperCasedAndTimesAreTheLocalClockOfTheName)
{
    // JUCE counts months from zero. The moment is built in local time, so the expected clock text
    // is the same in every time zone.
    const auto moment = juce::Time (2026, 4, 14, 9, 8, 7, 321, true);
    const auto ms = juce::String (moment.toMilliseconds());
    const struct
    {
        // A time is shown only if the text after the separator is a positive number of plausible
        // length; words, zero, a negative number or 24 digits leave it blank while the label
        // stays. A name without a label reads CHANGE.
        juce::String stepName, label, time;
    } cases[] = {
        { "hold  on" + kSep + ms, "HOLD  ON", "09:08:07" },
        { kSep + ms, "CHANGE", "09:08:07" },
        { "", "CHANGE", "" },
        { "NO SEPARATOR 1234", "NO SEPARATOR 1234", "" },
        { "EMPTY TIME" + kSep, "EMPTY TIME", "" },
        { "WORDS" + kSep + "soon", "WORDS", "" },
        { "ZERO" + kSep + "0", "ZERO", "" },
        { "NEGATIVE" + kSep + "-" + ms, "NEGATIVE", "" },
        { "TOO LONG" + kSep + "123456789012345678901234", "TOO LONG", "" },
    };
    for (const auto& c : cases)
        stepNamed (c.stepName);

    HistoryPanel panel (undo);
    const int n = (int) std::size (cases);
    ASSERT_EQ (panel.getNumRows(), n + 1);
    for (int i = 0; i < n; ++i)
    {
        const int row = n - 1 - i; // the newest step is at the top
        SCOPED_TRACE (cases[i].stepName);
        // Nothing has been undone, so the newest step is the current one and row 0 alone carries
        // the prefix.
        EXPECT_EQ (panel.rowLabel (row), (row == 0 ? "NOW   " : "") + cases[i].label);
        EXPECT_EQ (panel.rowTime (row), cases[i].time);
    }
    EXPECT_EQ (panel.rowTime (n), "");
}

TEST_F (History, AFreshNameShowsTheWallClockOfItsMoment)
{
    const auto before = juce::Time::currentTimeMillis();
    const auto stepName = HistoryPanel::name ("A");
    const auto after = juce::Time::currentTimeMillis();
    ASSERT_TRUE (stepName.startsWith ("A" + kSep));
    const auto digits = stepName.fromFirstOccurrenceOf (kSep, false, false);
    // Milliseconds since 1970 have 13 digits at present and for centuries to come.
    EXPECT_EQ (digits.length(), 13);
    EXPECT_TRUE (digits.containsOnly ("0123456789"));
    // The name's time must lie between the two clock readings around the call, with one
    // millisecond of slack on either side.
    EXPECT_GE (digits.getLargeIntValue(), before - 1);
    EXPECT_LE (digits.getLargeIntValue(), after + 1);

    stepNamed (stepName);
    HistoryPanel panel (undo);
    EXPECT_EQ (panel.rowTime (0), juce::Time (digits.getLargeIntValue()).formatted ("%H:%M:%S"));
}

TEST_F (History, AClickStepsTheManagerToTheRowAndSaysHowFar)
{
    const struct
    {
        // The distance is the current row minus the clicked row, and the current row is the number
        // undone. With 3 made and 2 undone, row 0 lies 2 steps forward and row 3 lies 1 back; the
        // current row itself moves nothing and says nothing.
        int made, undone, row, numberAfter;
        juce::String said;
    } cases[] = {
        { 3, 2, 0, 3, "REDO  |  FORWARD 2 STEPS" },
        { 3, 2, 1, 2, "REDO  |  FORWARD 1 STEP" },
        { 3, 2, 2, 1, "" },
        { 3, 2, 3, 0, "UNDO  |  BACK 1 STEP" },
        { 3, 0, 1, 2, "UNDO  |  BACK 1 STEP" },
        { 3, 0, 3, 0, "UNDO  |  BACK 3 STEPS" },
        { 3, 0, 0, 3, "" },
        { 3, 3, 0, 3, "REDO  |  FORWARD 3 STEPS" },
        { 0, 0, 0, 0, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.made) + " made, " + juce::String (c.undone) + " undone, row " + juce::String (c.row));
        // Clearing the history does not undo the steps, so the number has to be set back
        // separately; otherwise the next case would start from the last one's result.
        undo.clearUndoHistory();
        number = 0;
        steps (c.made);
        undoTimes (c.undone);

        HistoryPanel panel (undo);
        juce::StringArray said;
        panel.onSay = [&said] (const juce::String& text) { said.add (text); };
        panel.listBoxItemClicked (c.row, pressAt (panel, {}));

        EXPECT_EQ (number, c.numberAfter);
        // Compares the whole list, so a message sent twice fails as well as a missing one.
        EXPECT_EQ (said, c.said.isEmpty() ? juce::StringArray() : juce::StringArray (c.said));
        // The rows follow at once: the clicked row is the current one now.
        EXPECT_TRUE (panel.rowLabel (c.row).startsWith ("NOW   "));
        // The panel must have taken in the manager's new names during the click, without waiting
        // for its next poll.
        EXPECT_EQ (panel.undoNames, undo.getUndoDescriptions());
        EXPECT_EQ (panel.redoNames, undo.getRedoDescriptions());
    }
}

// Row 2 is OPENED here, two steps back. Calling an empty std::function would throw, so the panel
// has to check the callback before it speaks.
TEST_F (History, AClickWithoutASayCallbackStillSteps)
{
    steps (2);
    HistoryPanel panel (undo);
    panel.listBoxItemClicked (2, pressAt (panel, {}));
    EXPECT_EQ (number, 0);
}

TEST_F (History, APressOnARowOfTheListStepsThere)
{
    steps (4);
    HistoryPanel panel (undo);
    panel.setSize (320, 400);
    panel.setVisible (true); // found by position only when shown, as it is on the canvas
    juce::StringArray said;
    panel.onSay = [&said] (const juce::String& text) { said.add (text); };

    // The row components lie under the list: whatever is found at a row's place on the panel.
    auto rowAt = [&panel] (int row) { return panel.getComponentAt (60, 40 + row * 24 + 12); };
    // With four steps made, row 4 is the OPENED row, 40 + 4 * 24 + 12 = 148 pixels down the panel.
    auto* opened = rowAt (4);
    ASSERT_NE (opened, nullptr);
    // Finding the list itself would mean that the position had missed the rows.
    ASSERT_NE (opened, &panel.list);
    ASSERT_EQ (opened->getHeight(), 24);
    opened->mouseDown (pressAt (*opened, { 20.0f, 12.0f }));
    opened->mouseUp (pressAt (*opened, { 20.0f, 12.0f }));
    EXPECT_EQ (number, 0);
    EXPECT_EQ (said, juce::StringArray ("UNDO  |  BACK 4 STEPS"));

    // Going back leaves the rows in their places: STEP 4 is still at the top, now as the furthest
    // redo, four steps forward.
    auto* top = rowAt (0);
    ASSERT_NE (top, nullptr);
    top->mouseDown (pressAt (*top, { 20.0f, 12.0f }));
    top->mouseUp (pressAt (*top, { 20.0f, 12.0f }));
    EXPECT_EQ (number, 4);
    EXPECT_EQ (said[1], "REDO  |  FORWARD 4 STEPS");
}

TEST_F (History, ThePollPicksUpNewStepsAndKeepsTheCurrentRowInView)
{
    // Built before any step exists, so the 40 steps below can reach its rows only through the
    // poll.
    HistoryPanel panel (undo);
    panel.setSize (320, 400);
    ASSERT_EQ (panel.list.getBounds(), juce::Rectangle<int> (12, 40, 296, 316));
    auto& view = *panel.list.getViewport();

    steps (40);
    // The timer itself, on the message loop.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
    ASSERT_EQ (panel.getNumRows(), 41);
    EXPECT_EQ (view.getViewPositionY(), 0);

    // Row 39 is now current and ends at 40 * 24 = 960, below the visible part.
    undoTimes (39);
    panel.timerCallback();
    ASSERT_EQ (panel.redoNames.size(), 39);
    // Row 39 comes in from below: its bottom edge meets the bottom of the view.
    EXPECT_EQ (view.getViewPositionY(), 40 * 24 - view.getMaximumVisibleHeight());

    undo.redo();
    panel.timerCallback();
    EXPECT_EQ (view.getViewPositionY(), 40 * 24 - view.getMaximumVisibleHeight()) << "row 38 is in view: it stays";

    // From row 38 this leads to row 19, whose top at 19 * 24 = 456 is above the current view.
    for (int i = 0; i < 19; ++i)
        undo.redo();
    panel.timerCallback();
    EXPECT_EQ (view.getViewPositionY(), 19 * 24) << "row 19 lies above the view: the view's top moves to it";

    undoTimes (19);

    // A new step drops the redo side; the current row is row 0 again, and in view.
    stepNamed (HistoryPanel::name ("NEW"));
    panel.timerCallback();
    EXPECT_EQ (labels (panel), Labels ({ "NOW   NEW", "STEP 2", "STEP 1", "OPENED" }));
    EXPECT_EQ (view.getViewPositionY(), 0);
}

TEST_F (History, AnIdlePollTouchesNothing)
{
    steps (2);
    HistoryPanel panel (undo);
    panel.setSize (320, 400);
    auto& view = *panel.list.getViewport();
    // Scroll by hand: a poll that finds the same names must leave the view alone.
    steps (30);
    // Takes in the 30 new steps now, so the poll below finds unchanged names. The current row is
    // row 0, so if the poll scrolled to it, the view would go to 0 and not stay at 100.
    panel.reload();
    view.setViewPosition (0, 100);
    panel.timerCallback();
    EXPECT_EQ (view.getViewPositionY(), 100);
}

TEST_F (History, EscapeWithoutModifiersAsksToClose)
{
    const struct
    {
        // Only a bare escape is consumed. With a modifier, or for any other key listed, the panel
        // reports the key as unused and does not ask to close.
        juce::KeyPress key;
        bool consumed;
    } cases[] = {
        { juce::KeyPress (juce::KeyPress::escapeKey), true },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, 0), false },
        { juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::commandModifier, 0), false },
        { juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 'z'), false },
        { juce::KeyPress (juce::KeyPress::returnKey), false },
    };
    HistoryPanel panel (undo);
    int closes = 0;
    panel.onClose = [&closes] { ++closes; };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        // The counter runs on through all cases, so each one is judged by its own difference.
        const int before = closes;
        EXPECT_EQ (panel.keyPressed (c.key), c.consumed);
        EXPECT_EQ (closes - before, c.consumed ? 1 : 0);
    }

    panel.onClose = nullptr;
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "consumed even with nobody to ask";
}

TEST_F (History, TheCloseKeyIsAPillThatAsksToClose)
{
    HistoryPanel panel (undo);
    panel.setSize (320, 400);
    EXPECT_EQ (panel.close.getButtonText(), "CLOSE");
    EXPECT_EQ (panel.close.getProperties()["style"].toString(), "pill");
    EXPECT_EQ (panel.close.getTooltip(), "Close HISTORY (ESC)");
    // The fixed 76 by 24 key keeps 16 pixels from the right edge and 12 from the bottom: 320 - 16
    // - 76 = 228 and 400 - 12 - 24 = 364.
    EXPECT_EQ (panel.close.getBounds(), juce::Rectangle<int> (228, 364, 76, 24));
    EXPECT_TRUE (panel.getWantsKeyboardFocus());

    panel.close.onClick(); // nobody to ask yet: nothing happens
    int closes = 0;
    panel.onClose = [&closes] { ++closes; };
    // triggerClick posts a message instead of clicking at once, so the loop has to run before the
    // count is read.
    panel.close.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (closes, 1);
}

// The list loses 24 pixels of width and 84 of height to its margins; at 20 by 50 both would be
// negative and are held at 0. The key keeps its size and its distance from the edges, so its left
// side falls at 20 - 16 - 76 = -72.
TEST_F (History, TheLayoutKeepsItsMarginsOnSmallPanels)
{
    HistoryPanel panel (undo);
    panel.setSize (20, 50);
    EXPECT_EQ (panel.list.getBounds(), juce::Rectangle<int> (12, 40, 0, 0));
    EXPECT_EQ (panel.close.getBounds(), juce::Rectangle<int> (-72, 14, 76, 24));
}

TEST_F (History, ProcessorStepsShowUnderTheirLabels)
{
    OrukQuarinProcessor processor;
    // Hold goes on and then off again, which makes two separate steps, the newer at the top. Row 1
    // is thus one undo away.
    processor.toggleHold();
    processor.toggleHold();
    HistoryPanel panel (processor.undoManager);
    EXPECT_EQ (labels (panel), Labels ({ "NOW   HOLD  OFF", "HOLD  ON", "OPENED" }));
    EXPECT_FALSE (panel.rowTime (0).isEmpty());

    panel.listBoxItemClicked (1, pressAt (panel, {}));
    EXPECT_EQ (labels (panel), Labels ({ "HOLD  OFF", "NOW   HOLD  ON", "OPENED" }));
}

namespace
{
/** The pixel of an area that differs most from the background: where text is drawn
    solidly, its colour. */
juce::Colour strongest (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    juce::Colour best = background;
    // Starts below zero so that the first pixel is always taken, even on a flat area, where the
    // result then equals the background. Later pixels must differ more to replace it, and an empty
    // area gives the background itself.
    int bestDistance = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int d = std::abs (c.getRed() - background.getRed()) + std::abs (c.getGreen() - background.getGreen())
                          + std::abs (c.getBlue() - background.getBlue());
            if (d > bestDistance)
            {
                bestDistance = d;
                best = c;
            }
        }
    return best;
}

// Alpha is not compared, so check it separately where it matters.
void expectNear (juce::Colour actual, juce::Colour expected, int tolerance, const char* what)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << what;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << what;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << what;
}

/** One row painted alone over the opaque panel colour. */
juce::Image paintRow (HistoryPanel& panel, int row, const Palette& p)
{
    juce::Image image (juce::Image::RGB, 296, 24, true);
    juce::Graphics g (image);
    // The row lays translucent colours over whatever is there, so the ground has to be the panel
    // colour for the expected mixtures to hold.
    g.fillAll (p[1]);
    // Every row is painted as selected. The tests expect the highlight on the current row alone,
    // so the list's own selection must not influence the painting.
    panel.paintListBoxItem (row, g, image.getWidth(), image.getHeight(), true);
    return image;
}

juce::Colour redoColour (const Palette& p)
{
    // 65 percent of palette entry 7 and 35 percent of the panel colour. Only if that falls below a
    // contrast of 3 is it pushed up to it; a mix that is already readable stays untouched.
    const auto mix = p[7].withAlpha (1.0f).interpolatedWith (p[1], 0.35f);
    return oruk::legible::contrast (mix, p[1]) < 3.0f ? oruk::legible::reach (mix, p[1], 3.0f) : mix;
}
} // namespace

TEST_F (History, RowsPaintTheirOwnColoursInEverySkin)
{
    oruk::quarin::LookAndFeel look;
    const auto stamp = kSep + juce::String (juce::Time (2026, 4, 14, 21, 48, 59, 0, true).toMilliseconds());
    for (const auto* label : { "MMMM WWWW MMMM", "HHHH EEEE HHHH", "NNNN MMMM WWWW", "BBBB DDDD EEEE" })
        stepNamed (label + stamp);
    // Leaves rows 0 and 1 as redo steps, row 2 as the current one, row 3 as an older step and row
    // 4 as OPENED, so each kind of row can be painted below.
    undoTimes (2);
    HistoryPanel panel (undo);
    panel.setLookAndFeel (&look);
    ASSERT_EQ (panel.redoNames.size(), 2);

    // Both areas lie clear of the bar at the left and of the unlit strip at the right edge, so the
    // strongest pixel found in them comes from the text.
    const juce::Rectangle<int> labelArea (12, 1, 60, 22), timeArea (240, 1, 50, 22);
    for (auto skin : { Skin::oruk, Skin::space, Skin::jet })
    {
        SkinScope scope (skin);
        const auto& p = getPalette (skin);
        SCOPED_TRACE ((int) skin);
        const auto dimText = oruk::legible::reach (p[7], p[1], 5.0f);

        const auto redo = paintRow (panel, 0, p);
        expectNear (strongest (redo, labelArea, p[1]), redoColour (p), 3, "redo label");
        expectNear (strongest (redo, timeArea, p[1]), redoColour (p), 3, "redo time");
        expectNear (redo.getPixelAt (3, 12), p[1], 0, "no bar on a redo row");

        const auto current = paintRow (panel, 2, p);
        // The highlight is palette entry 9 at an alpha of 41 or 56 out of 255, depending on the
        // palette, laid over the panel colour. The text on this row is measured against this
        // mixture, not the plain panel.
        const auto lit = p[1].overlaidWith (p.withAlpha (9, p.displayHeadings ? 0x29 : 0x38));
        expectNear (current.getPixelAt (3, 12), p[9], 1, "the current row's bar");
        expectNear (current.getPixelAt (3, 3), lit, 2, "the current row's highlight above its bar");
        expectNear (current.getPixelAt (290, 12), lit, 2, "the current row's highlight at its right end");
        expectNear (current.getPixelAt (294, 12), p[1], 0, "the highlight stops 2 pixels short of the edge");
        expectNear (strongest (current, labelArea, lit), p[8], 3, "current label");
        expectNear (strongest (current, timeArea, lit), dimText, 3, "current time");

        const auto older = paintRow (panel, 3, p);
        expectNear (strongest (older, labelArea, p[1]), p[1].overlaidWith (p.withAlpha (8, 0xCC)), 3, "older label");
        expectNear (strongest (older, timeArea, p[1]), dimText, 3, "older time");

        const auto opened = paintRow (panel, 4, p);
        expectNear (strongest (opened, labelArea, p[1]), p[1].overlaidWith (p.withAlpha (8, 0xCC)), 3, "OPENED label");
        // With a tolerance of 0 even a faint trace of text in the time column would fail.
        expectNear (strongest (opened, timeArea, p[1]), p[1], 0, "OPENED has no time");
    }
    panel.setLookAndFeel (nullptr);
}

// Five steps with two undone put the current row at index 2. The whole panel is painted into an
// image without a window, so list, frame and hint are checked at their real places.
TEST_F (History, ThePanelRendersHeadlessWithItsFrameHintAndCurrentRow)
{
    oruk::quarin::LookAndFeel look;
    steps (5);
    undoTimes (2);
    HistoryPanel panel (undo);
    panel.setLookAndFeel (&look);
    panel.setSize (320, 400);

    for (auto skin : { Skin::oruk, Skin::space, Skin::jet })
    {
        SkinScope scope (skin);
        const auto& p = getPalette (skin);
        SCOPED_TRACE ((int) skin);
        const auto image = panel.createComponentSnapshot (panel.getLocalBounds(), false);
        ASSERT_EQ (image.getWidth(), 320);

        // The current row is row 2 of the list at (12, 40), rows 24 high.
        expectNear (image.getPixelAt (12 + 3, 40 + 2 * 24 + 12), p[9], 1, "current row bar");
        // Row 1 is a redo step and row 4 an older one; equal pixels where the bar would be show
        // that neither has it, without fixing their colour.
        expectNear (image.getPixelAt (12 + 3, 40 + 1 * 24 + 12), image.getPixelAt (12 + 3, 40 + 4 * 24 + 12), 0,
                    "other rows carry no bar");
        EXPECT_NE (image.getPixelAt (12 + 3, 40 + 1 * 24 + 12), image.getPixelAt (12 + 3, 40 + 2 * 24 + 12));

        // The frame's outline is lit, and the panel's corners stay round.
        expectNear (image.getPixelAt (160, 0), p[2], 40, "lit outline along the top");
        // A square corner would be almost opaque, so a lower alpha shows that the rounding cuts it
        // away, while the middle of the panel must be practically solid.
        EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 0xF0);
        EXPECT_GE (image.getPixelAt (160, 200).getAlpha(), 0xFE);

        // The hint is drawn in the dim text colour in its strip at the bottom left.
        const auto hintBackground = image.getPixelAt (150, 380);
        const auto hint = strongest (image, { 16, 364, 120, 24 }, hintBackground);
        EXPECT_NE (hint, hintBackground);
    }
    panel.setLookAndFeel (nullptr);
}
