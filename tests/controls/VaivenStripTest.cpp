/*
 * Drives the strip control directly with made-up mouse events and checks what comes out: parameter
 * values, stored shores, status lines, menus, undo steps and painted pixels. The fixture owns a
 * processor and a strip bound to it, and replaces the strip's two callbacks so that spoken text
 * lands in said and menus land in shown instead of on screen. A menu choice is played by calling
 * the menu's result handler with an item id. Steps are counted on the processor's undo manager, so
 * a test flushes pending parameter changes and takes a baseline before it acts. The paint tests
 * render the strip into an image and compare single pixels with palette entries.
 */
#include "controls/HistoryPanel.h"
#include "controls/LookAndFeel.h"
#include "controls/Skins.h"
#include "controls/VaivenStrip.h"
#include "model/FactoryPresets.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"
#include "support/MenuRows.h"
#include "support/MouseEvents.h"
#include "support/ProcessorKnobs.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace pid = oruk::quarin::pid;

using oruk::quarin::ui::HistoryPanel;
using oruk::quarin::ui::VaivenStrip;
using oruk::test::close;
using oruk::test::plainValues;
using oruk::test::setPlain;

namespace
{

// Built from UTF-8 because the word holds an É (bytes C3 89). The hex escape ends at the N, which
// is not a hex digit; a letter from A to F in that place would be read as part of the escape.
const juce::String kVaiven = juce::String::fromUTF8 ("VAIV\xc3\x89N");

juce::MouseEvent eventAt (juce::Component& c, float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return oruk::test::mouseEvent (c, { x, y }, mods, { x, y });
}

/** What the strip put on screen in place of a real menu. */
struct ShownMenu
{
    juce::PopupMenu menu;
    juce::PopupMenu::Options options;
    // The callback a real menu would call with the chosen item's id. A test calls it by hand, for
    // example with 102 to choose PAD Y.
    std::function<void (int)> done;
};

/** The menu's entries at one level, with their submenus. */
using Entry = oruk::test::MenuRow;
using oruk::test::rowsOf;

// Searches one level only and returns the first match, or nullptr. The result points into entries,
// so the vector must outlive it; with a temporary vector the result may only be compared with
// nullptr.
const Entry* findText (const std::vector<Entry>& entries, const juce::String& text)
{
    for (auto& e : entries)
        if (e.text == text)
            return &e;
    return nullptr;
}

// Shared by the behaviour tests and, through VaivenStripPaint, by the paint tests. Each test gets
// a new instance, so parameters, shores and undo history do not carry over; the preset folder on
// disk and the current skin lie outside the fixture.
class VaivenStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        strip.setLookAndFeel (&look);
        // Line mode size. Eight slots share 312 px, which gives the 39 px pitch behind the x
        // values in the tests.
        strip.setBounds (0, 0, 312, 52);
        strip.say = [this] (const juce::String& text) { said.add (text); };
        strip.showMenu = [this] (juce::PopupMenu menu, juce::PopupMenu::Options options, std::function<void (int)> done) { shown.push_back ({ std::move (menu), options, std::move (done) }); };
        // Flush first, clear second: changes still waiting to be filed in the tree would otherwise
        // arrive after the clear and could count as a step. Tests rely on undoSteps() being 0 at
        // the start.
        processor.flushParameterTree();
        processor.undoManager.clearUndoHistory();
    }

    void TearDown() override
    {
        // Detached while both objects are still alive, since JUCE expects no component to refer to
        // a LookAndFeel that is being deleted.
        strip.setLookAndFeel (nullptr);
        // Removes the whole folder with everything in it, so a preset file written by one test
        // cannot show up in the menu of the next.
        OrukQuarinProcessor::getUserPresetFolder().deleteRecursively();
    }

    // Sets the parameter and the height together, as the strip is not resized by the parameter in
    // these tests. The 132 px height gives a square with a side of 131 px.
    void padMode (bool on = true)
    {
        setPlain (processor, pid::vaivenPad, on ? 1.0f : 0.0f);
        strip.setSize (312, on ? 132 : 52);
    }

    // Calls the handler directly, without JUCE's hit testing, so points outside the bounds such as
    // x = -3.5 reach the strip too. A press alone is enough to open a menu; ferry and puck tests
    // also need release(), which ends the drag.
    void press (float x, float y, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        strip.mouseDown (eventAt (strip, x, y, mods));
    }
    void drag (float x, float y) { strip.mouseDrag (eventAt (strip, x, y)); }
    void release (float x, float y) { strip.mouseUp (eventAt (strip, x, y)); }
    void click (float x, float y)
    {
        press (x, y);
        release (x, y);
    }

    // Reads the parameter's atomic value, so a change shows at once, even before
    // flushParameterTree() has filed it in the tree.
    float plain (int index) const { return processor.rawValues[(size_t) index]->load(); }
    // Transaction names are made with HistoryPanel::name(), so they are read back through
    // labelOf() to get the plain label.
    juce::String undoLabel() const { return HistoryPanel::labelOf (processor.undoManager.getUndoDescription()); }
    // Counts the steps that can still be undone: it drops by one after undo() and grows again
    // after redo().
    int undoSteps() const { return processor.undoManager.getUndoDescriptions().size(); }

    /** Runs the result handler of the shore menu of slot index, as a menu choice would. */
    void choose (int index, int result) { strip.makeShoreMenu (index).onResult (result); }

    // The order of these members matters. They are destroyed in reverse, so the strip goes before
    // the look and the processor it refers to.
    OrukQuarinProcessor processor;
    oruk::quarin::LookAndFeel look;
    VaivenStrip strip { processor };
    juce::StringArray said;
    std::vector<ShownMenu> shown;
};

//==============================================================================
TEST_F (VaivenStripTest, FerryPressMapsAlongTheRouteAndClampsBeyondIt)
{
    // placeholder
    struct Case
    {
        int route;
        float x, expected;
    };
    // u = 39: slot A's centre is at 19.5; with r + 2 shores the line ends at (r + 1.5) u.
    const Case cases[] {
        { 0, 0.0f, 0.0f },
        { 0, 19.5f, 0.0f },
        { 0, 39.0f, 0.5f },
        { 0, 58.5f, 1.0f },
        { 0, 200.0f, 1.0f },
        { 6, 87.75f, 0.25f },
        { 6, 292.5f, 1.0f },
        { 6, 311.0f, 1.0f },
        { 2, 78.0f, 0.5f },
        { 2, 136.5f, 1.0f },
    };
    // Each click must give position = (x - 19.5) / (39 (r + 1)), held to 0..1. For route 6 and x =
    // 87.75 that is 68.25 / 273 = 0.25; x = 311 gives more than 1 and is held at 1.
    for (const auto& c : cases)
    {
        setPlain (processor, pid::vaivenRoute, (float) c.route);
        click (c.x, 45.0f);
        EXPECT_NEAR (plain (pid::vaivenPos), c.expected, 1.0e-4f) << "route " << c.route << " x " << c.x;
    }
}

// The press and all the drags up to the release must merge into one step, while a change that was
// pending before the press must stay in the step it belongs to.
TEST_F (VaivenStripTest, FerryDragIsOneNamedUndoStepAndLeavesTheMoveBeforeItAlone)
{
    setPlain (processor, pid::vaivenRoute, 0.0f);
    setPlain (processor, pid::vaivenPos, 0.2f);
    processor.flushParameterTree();
    // Makes 0.2 the filed starting position with an empty history, so undoing the drag has a known
    // value to return to.
    processor.undoManager.clearUndoHistory();

    // A knob move made just before the drag, not yet filed in the tree.
    processor.undoManager.beginNewTransaction (HistoryPanel::name ("A KNOB"));
    setPlain (processor, pid::drift, 0.7f);
    // Read back rather than compared with 0.7, so the exact check after the undo does not depend
    // on how the parameter rounds.
    const float knob = plain (pid::drift);

    // With route 0 the line runs from 19.5 to 58.5, so x = 39 is its middle. The ferry jumps there
    // on the press itself, before any drag.
    press (39.0f, 50.0f);
    EXPECT_TRUE (strip.draggingFerry);
    EXPECT_NEAR (plain (pid::vaivenPos), 0.5f, 1.0e-4f);
    drag (48.75f, 50.0f);
    drag (-40.0f, 200.0f); // outside the strip: the left end
    EXPECT_NEAR (plain (pid::vaivenPos), 0.0f, 1.0e-4f);
    drag (500.0f, -20.0f); // and the right end
    EXPECT_NEAR (plain (pid::vaivenPos), 1.0f, 1.0e-4f);
    drag (29.25f, 50.0f);
    release (29.25f, 50.0f);
    EXPECT_FALSE (strip.draggingFerry);
    EXPECT_NEAR (plain (pid::vaivenPos), 0.25f, 1.0e-4f);

    // One step for the knob and one for the whole ferry move. A count of 1 would mean the knob
    // change was swallowed by the drag; more than 2 would mean the drag was split.
    EXPECT_EQ (undoSteps(), 2);
    EXPECT_EQ (undoLabel(), kVaiven + "  THE FERRY");

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (plain (pid::vaivenPos), 0.2f, 1.0e-4f);
    // The knob keeps its new value, which shows that its pending change was not filed under the
    // ferry's name.
    EXPECT_EQ (plain (pid::drift), knob);
    EXPECT_EQ (undoLabel(), "A KNOB");

    ASSERT_TRUE (processor.undoManager.redo());
    EXPECT_NEAR (plain (pid::vaivenPos), 0.25f, 1.0e-4f);
}

TEST_F (VaivenStripTest, ReleaseSaysVaivenIsOffOnlyWhileItIsOff)
{
    // The message comes on release, and one click gives one message. The on/off parameter has not
    // been set here, so the test also relies on it being off by default.
    click (100.0f, 45.0f);
    ASSERT_EQ (said.size(), 1);
    EXPECT_EQ (said[0], kVaiven + " IS OFF  |  TURN IT ON TO HEAR THE CROSSING");

    said.clear();
    setPlain (processor, pid::vaivenOn, 1.0f);
    click (100.0f, 45.0f);
    EXPECT_TRUE (said.isEmpty());

    // No say callback: the drag still works, silently.
    setPlain (processor, pid::vaivenOn, 0.0f);
    strip.say = nullptr;
    // The click aims at the left end because the earlier clicks at x = 100 left the ferry further
    // right; reading 0 therefore proves that this one moved it.
    click (19.5f, 45.0f);
    EXPECT_NEAR (plain (pid::vaivenPos), 0.0f, 1.0e-4f);
}

// Slot i covers x from 39 i + 2 to 39 i + 37 and the top 30 px. Slot B thus starts at 41 and ends
// just before 76, and the cases sit on both sides of these edges.
TEST_F (VaivenStripTest, SlotPressesExplainSlotAOrOpenTheShoreMenu)
{
    setPlain (processor, pid::vaivenRoute, 0.0f); // two shores: slots C..H lie beyond the route

    press (10.0f, 10.0f);
    ASSERT_EQ (said.size(), 1);
    EXPECT_EQ (said[0], "SHORE A  |  ALWAYS THE KNOBS  |  TURN A KNOB AND SHORE A CHANGES");
    EXPECT_TRUE (shown.empty());

    struct Case
    {
        float x;
        const char* header; // nullptr: nothing opens
    };
    // Slots C and H open their menus although the route has only two shores: a slot can be filled
    // before the route reaches it. The last three x values fall in the gaps between slots or past
    // slot H.
    const Case cases[] {
        { 41.0f, "SHORE B" },
        { 75.9f, "SHORE B" },
        { 99.0f, "SHORE C" },
        { 305.0f, "SHORE H" },
        { 39.0f, nullptr },
        { 76.0f, nullptr },
        { 311.0f, nullptr },
    };
    // Clearing shown on each pass lets a case with a header demand exactly one menu and a case
    // without one demand none.
    for (const auto& c : cases)
    {
        shown.clear();
        press (c.x, 20.0f);
        if (c.header == nullptr)
        {
            EXPECT_TRUE (shown.empty()) << c.x;
            continue;
        }
        ASSERT_EQ (shown.size(), 1u) << c.x;
        const auto entries = rowsOf (shown[0].menu);
        ASSERT_FALSE (entries.empty());
        EXPECT_TRUE (entries[0].header);
        EXPECT_EQ (entries[0].text, c.header);
    }

    // The band between the slots and the line does nothing.
    shown.clear();
    said.clear();
    // y = 31 is just below the 30 px slots and still above the area that grabs the ferry.
    press (60.0f, 31.0f);
    EXPECT_TRUE (shown.empty());
    EXPECT_TRUE (said.isEmpty());
    EXPECT_FALSE (strip.draggingFerry);
    EXPECT_EQ (undoSteps(), 0);

    // Without a say callback slot A is silent and harmless.
    strip.say = nullptr;
    press (10.0f, 10.0f);
    EXPECT_TRUE (said.isEmpty());
}

// Popup clicks on the line, on slot B and on slot A must all be ignored, so neither a ferry move,
// a menu nor the text for shore A may result.
TEST_F (VaivenStripTest, PopupClicksInLineModeDoNothing)
{
    setPlain (processor, pid::vaivenPos, 0.3f);
    processor.flushParameterTree();
    processor.undoManager.clearUndoHistory();
    // Ctrl with the left button must count as a popup click just like the right button.
    for (auto mods : { juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                       juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier) })
    {
        press (100.0f, 45.0f, mods);
        press (60.0f, 10.0f, mods);
        press (10.0f, 10.0f, mods);
    }
    EXPECT_FALSE (strip.draggingFerry);
    EXPECT_NEAR (plain (pid::vaivenPos), 0.3f, 1.0e-4f);
    EXPECT_TRUE (shown.empty());
    EXPECT_TRUE (said.isEmpty());
    EXPECT_EQ (undoSteps(), 0);
}

//==============================================================================
TEST_F (VaivenStripTest, PuckPressMapsTheSquareAndItsMargin)
{
    padMode();
    struct Case
    {
        float x, y, px, py;
    };
    // s = 131: the square runs from 0.5 to 131.5, its press zone 4 pixels further.
    const Case cases[] {
        { 0.5f, 131.5f, 0.0f, 0.0f },
        { 131.5f, 0.5f, 1.0f, 1.0f },
        { 66.0f, 66.0f, 0.5f, 0.5f },
        { -3.5f, -3.5f, 0.0f, 1.0f },
        { 135.4f, 135.4f, 1.0f, 0.0f },
        { 33.25f, 98.75f, 0.25f, 0.25f },
    };
    // X is (x - 0.5) / 131 and Y is 1 - (y - 0.5) / 131, because Y grows upwards while pixels grow
    // downwards. The point (33.25, 98.75) gives 0.25 for X and 1 - 0.75 = 0.25 for Y. In the
    // margin both values are held to 0..1.
    for (const auto& c : cases)
    {
        click (c.x, c.y);
        EXPECT_NEAR (plain (pid::vaivenPadX), c.px, 1.0e-4f) << c.x << ", " << c.y;
        EXPECT_NEAR (plain (pid::vaivenPadY), c.py, 1.0e-4f) << c.x << ", " << c.y;
    }
}

// Once the puck is grabbed, draggingPuck decides where the drags go. If the drag looked at the
// mode instead, a switch by automation or a preset would send the rest of the gesture to the
// ferry.
TEST_F (VaivenStripTest, PuckDragIsOneNamedUndoStepFollowingItsFlagNotTheMode)
{
    padMode();
    processor.flushParameterTree();
    processor.undoManager.clearUndoHistory();

    press (66.0f, 66.0f);
    EXPECT_TRUE (strip.draggingPuck);
    drag (98.75f, 33.25f);
    // The mode flips to LINE during the drag: the puck keeps moving.
    setPlain (processor, pid::vaivenPad, 0.0f);
    drag (500.0f, 500.0f);
    EXPECT_NEAR (plain (pid::vaivenPadX), 1.0f, 1.0e-4f);
    EXPECT_NEAR (plain (pid::vaivenPadY), 0.0f, 1.0e-4f);
    // The ferry position must stay untouched, although the parameter now says LINE while the mouse
    // is still moving.
    EXPECT_NEAR (plain (pid::vaivenPos), 0.0f, 1.0e-4f);
    drag (98.75f, 33.25f);
    release (98.75f, 33.25f);
    EXPECT_FALSE (strip.draggingPuck);
    // At (98.75, 33.25) both values are 98.25 / 131 = 0.75, the point of the last drag and the
    // release.
    EXPECT_NEAR (plain (pid::vaivenPadX), 0.75f, 1.0e-4f);
    EXPECT_NEAR (plain (pid::vaivenPadY), 0.75f, 1.0e-4f);

    ASSERT_EQ (said.size(), 1);
    EXPECT_EQ (said[0], kVaiven + " IS OFF  |  TURN IT ON TO HEAR THE PAD");

    // The mode flip was made outside the strip and belongs to the puck's step too;
    // what matters is that the puck's moves are one step under its name.
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_EQ (undoLabel(), kVaiven + "  THE PUCK");
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (plain (pid::vaivenPadX), 0.0f, 1.0e-4f);
    EXPECT_NEAR (plain (pid::vaivenPadY), 0.0f, 1.0e-4f);
}

TEST_F (VaivenStripTest, CornerRowsExplainWOrOpenTheCornerMenu)
{
    padMode();
    press (200.0f, 5.0f);
    ASSERT_EQ (said.size(), 1);
    EXPECT_EQ (said[0], "CORNER W  |  ALWAYS THE KNOBS  |  TURN A KNOB AND W CHANGES");

    struct Case
    {
        float x, y;
        const char* header;
    };
    // Rows start every 21 px and are about 19 px tall: y = 21 is the top of X, 81.9 the last bit
    // of Z, and 19.5 the gap between W and X. x = 150 lies between the square's margin and the
    // rows, and y = 90 below the last row.
    const Case cases[] {
        { 160.0f, 21.0f, "CORNER X  (SHORE B)" },
        { 311.0f, 50.0f, "CORNER Y  (SHORE C)" },
        { 250.0f, 81.9f, "CORNER Z  (SHORE D)" },
        { 250.0f, 19.5f, nullptr },
        { 150.0f, 30.0f, nullptr },
        { 250.0f, 90.0f, nullptr },
    };
    for (const auto& c : cases)
    {
        shown.clear();
        press (c.x, c.y);
        if (c.header == nullptr)
        {
            EXPECT_TRUE (shown.empty()) << c.x << ", " << c.y;
            continue;
        }
        ASSERT_EQ (shown.size(), 1u) << c.x << ", " << c.y;
        EXPECT_EQ (rowsOf (shown[0].menu)[0].text, c.header);
    }
    // Still only the message for W from the first press; opening a corner menu says nothing by
    // itself.
    EXPECT_EQ (said.size(), 1);
    EXPECT_EQ (undoSteps(), 0);
    EXPECT_FALSE (strip.draggingPuck);

    // A popup click outside the square does nothing.
    press (250.0f, 30.0f, juce::ModifierKeys::rightButtonModifier);
    press (150.0f, 60.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (shown.empty());
    EXPECT_EQ (said.size(), 1);
}

TEST_F (VaivenStripTest, PopupClickOnTheSquareOpensThePadsMidiLearnMenu)
{
    padMode();
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    const juce::ModifierKeys ctrl (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    press (-3.5f, 135.4f, right); // the margin counts
    press (66.0f, 66.0f, ctrl);
    // Both kinds of popup click must open the menu, and neither may grab the puck or open an undo
    // step.
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_FALSE (strip.draggingPuck);
    EXPECT_EQ (undoSteps(), 0);

    const auto entries = rowsOf (shown[1].menu);
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].text, "THE PAD  |  MIDI");
    EXPECT_EQ (entries[1].id, 100);
    EXPECT_EQ (entries[1].text, "MIDI LEARN PAD X  -  then move a knob or fader on your controller");
    EXPECT_EQ (entries[2].id, 102);
    // This menu is attached to the strip as a whole, unlike the shore menus, which are given a
    // target area.
    EXPECT_EQ (shown[1].options.getTargetComponent(), &strip);

    // The ids belong to the two pad axes, 100 for X and 102 for Y. Choosing one sets the MIDI
    // map's learn target to that parameter's index.
    shown[1].done (102);
    EXPECT_EQ (processor.midiMap->learnTarget.load(), pid::vaivenPadY);
    ASSERT_EQ (said.size(), 1);
    EXPECT_EQ (said[0], "MIDI LEARN  |  PAD Y  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER");
    // Disarms learning again; -1 stands for no target, as parameter indices start at 0.
    processor.midiMap->learnTarget.store (-1);
}

// The strip has no parent and sits at (0, 0), so its own coordinates equal screen coordinates.
// Slot C starts at 2 x 39 + 2 = 80 and is 35 px wide and 30 px high; the corner menu for the same
// shore must use that same area.
TEST_F (VaivenStripTest, ShoreMenuStandsAtItsLineSlotInBothModes)
{
    strip.setTopLeftPosition (0, 0);
    press (99.0f, 20.0f);
    padMode();
    press (250.0f, 45.0f); // corner Y: shore C
    ASSERT_EQ (shown.size(), 2u);
    for (auto& s : shown)
        EXPECT_EQ (s.options.getTargetScreenArea(), juce::Rectangle<int> (80, 0, 35, 30));
}

//==============================================================================
TEST_F (VaivenStripTest, ShoreMenuListsKnobsFactoryPresetsAndEmpty)
{
    processor.held.presetName = "Nube baja";
    const auto shoreMenu = strip.makeShoreMenu (2); // the entries point into it
    const auto entries = rowsOf (shoreMenu.menu);
    ASSERT_EQ (entries.size(), 5u);
    EXPECT_TRUE (entries[0].header);
    EXPECT_EQ (entries[0].text, "SHORE C");
    EXPECT_EQ (entries[1].id, 1);
    EXPECT_EQ (entries[1].text, "THE KNOBS NOW  (NUBE BAJA)");
    EXPECT_EQ (entries[2].text, "A FACTORY PRESET");
    ASSERT_NE (entries[2].sub, nullptr);
    EXPECT_TRUE (entries[3].separator);
    EXPECT_EQ (entries[4].id, 2);
    EXPECT_EQ (entries[4].text, "EMPTY");
    // EMPTY is listed for an empty slot too, but disabled, so the last row stays in place whatever
    // the slot holds.
    EXPECT_FALSE (entries[4].enabled);
    // No preset files exist here, so the submenu is left out altogether instead of being shown
    // empty.
    EXPECT_EQ (findText (entries, "MY PRESETS"), nullptr);

    // One submenu per run of a bank, every preset once, as 100 + its index.
    const auto& presets = oruk::quarin::getFactoryPresets();
    const auto banks = rowsOf (*entries[2].sub);
    ASSERT_FALSE (banks.empty());
    EXPECT_EQ (banks[0].text, "INIT");
    ASSERT_NE (banks[0].sub, nullptr);
    EXPECT_EQ (rowsOf (*banks[0].sub).size(), 1u);
    // k runs on across the banks, so the nested loops check that the submenus joined together give
    // the factory list in its own order, without gaps or repeats.
    size_t k = 0;
    for (auto& bank : banks)
    {
        ASSERT_NE (bank.sub, nullptr) << bank.text;
        for (auto& item : rowsOf (*bank.sub))
        {
            ASSERT_LT (k, presets.size());
            EXPECT_EQ (bank.text, presets[k].bank);
            EXPECT_EQ (item.id, 100 + (int) k);
            EXPECT_EQ (item.text, presets[k].name);
            EXPECT_TRUE (item.enabled);
            EXPECT_FALSE (item.ticked);
            ++k;
        }
        if (k < presets.size())
        {
            // The next preset must belong to another bank, or the run was split too early. k - 1
            // is valid because the first bank already supplied one row.
            EXPECT_NE (presets[k].bank, presets[k - 1].bank);
        }
    }
    EXPECT_EQ (k, presets.size());

    // A filled slot can be emptied; in PAD mode the heading names the corner.
    choose (1, 100);
    padMode();
    // The menu is a temporary here, so the rows' sub pointers must not be followed after this
    // line; only the text and the enabled flag are read.
    const auto corner = rowsOf (strip.makeShoreMenu (1).menu);
    EXPECT_EQ (corner[0].text, "CORNER X  (SHORE B)");
    EXPECT_TRUE (corner.back().enabled);
}

TEST_F (VaivenStripTest, MyPresetsListsOnlyPresetFilesDirectlyInTheFolder)
{
    auto folder = OrukQuarinProcessor::getUserPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    folder.getChildFile ("notes.txt").replaceWithText ("not a preset");
    folder.getChildFile ("Deep").createDirectory();
    folder.getChildFile ("Deep").getChildFile ("Inner.quarin").replaceWithText ("<ORUK_QUARIN/>");
    // A text file and a preset inside a subfolder do not count, so there is still nothing to list.
    EXPECT_EQ (findText (rowsOf (strip.makeShoreMenu (3).menu), "MY PRESETS"), nullptr);

    folder.getChildFile ("Niebla.quarin").replaceWithText ("<ORUK_QUARIN/>");
    folder.getChildFile ("Alba.quarin").replaceWithText ("<ORUK_QUARIN/>");
    // Directory order depends on the file system, so the expected order is taken from a scan of
    // the folder and not from the alphabet.
    const auto listed = folder.findChildFiles (juce::File::findFiles, false, "*.quarin");

    const auto shoreMenu = strip.makeShoreMenu (3);
    const auto entries = rowsOf (shoreMenu.menu);
    const auto* mine = findText (entries, "MY PRESETS");
    ASSERT_NE (mine, nullptr);
    ASSERT_NE (mine->sub, nullptr);
    const auto items = rowsOf (*mine->sub);
    ASSERT_EQ (items.size(), 2u);
    for (int j = 0; j < 2; ++j)
    {
        // File ids are 1000 plus the place in the list, above the factory ids that start at 100.
        // shoreChosen() gets the same list to turn the id back into a file.
        EXPECT_EQ (items[(size_t) j].id, 1000 + j);
        EXPECT_EQ (items[(size_t) j].text, listed[j].getFileNameWithoutExtension());
    }
    // It stands between the factory presets and the separator.
    EXPECT_EQ (entries[3].text, "MY PRESETS");
    EXPECT_TRUE (entries[4].separator);
}

//==============================================================================
TEST_F (VaivenStripTest, KnobsIntoAShoreAreOneNamedStepThatUndoes)
{
    setPlain (processor, pid::drift, 0.61f);
    setPlain (processor, pid::voices, 6.0f);
    // Files the two knob moves now, so that before already includes them and the shore adds
    // exactly one step of its own.
    processor.flushParameterTree();
    const auto knobs = plainValues (processor);
    const int before = undoSteps();

    choose (2, 1);
    ASSERT_TRUE (processor.shores[2].has_value());
    EXPECT_EQ (processor.shores[2]->name, "INIT");
    // The shore holds a copy of every parameter's plain value, in the same index order as
    // plainValues().
    for (size_t i = 0; i < knobs.size(); ++i)
        EXPECT_FLOAT_EQ (processor.shores[2]->values[i], knobs[i]) << i;
    EXPECT_EQ (undoSteps(), before + 1);
    EXPECT_EQ (undoLabel(), "SHORE C  INIT (THE KNOBS)");
    ASSERT_EQ (said.size(), 1);
    EXPECT_EQ (said[0], "SHORE C  |  INIT  |  UNDO TAKES IT BACK");
    // ferry.present must follow the shores, both when a slot is filled and when undo empties it
    // again.
    EXPECT_TRUE (processor.ferry.present[2]);

    // The held name keeps its own case in the shore and the label.
    processor.held.presetName = "Nube baja";
    choose (5, 1);
    EXPECT_EQ (processor.shores[5]->name, "Nube baja");
    // Slot index 5 is the letter F, counting from A = 0. The undo label keeps the preset's own
    // case, while the status line is in capitals.
    EXPECT_EQ (undoLabel(), "SHORE F  Nube baja (THE KNOBS)");
    EXPECT_EQ (said[1], "SHORE F  |  NUBE BAJA  |  UNDO TAKES IT BACK");

    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_FALSE (processor.shores[5].has_value());
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_FALSE (processor.shores[2].has_value());
    EXPECT_FALSE (processor.ferry.present[2]);
    // The knob moves before the shore steps stay.
    EXPECT_TRUE (close (plain (pid::drift), knobs[pid::drift]));
    EXPECT_TRUE (close (plain (pid::voices), 6.0f));
}

TEST_F (VaivenStripTest, FactoryPresetIntoAShoreFromAPadCornerSaysTheShoreLetter)
{
    const auto& presets = oruk::quarin::getFactoryPresets();
    // The test uses preset 7, so the list needs at least eight entries; ASSERT stops before an
    // index past the end.
    ASSERT_GT (presets.size(), 7u);
    padMode();
    // In PAD mode the menu heading names corner X, but the undo label and the status line must
    // still call this slot shore B.
    choose (1, 100 + 7);
    ASSERT_TRUE (processor.shores[1].has_value());
    EXPECT_EQ (processor.shores[1]->name, presets[7].name);
    EXPECT_EQ (processor.shores[1]->values, presets[7].values);
    EXPECT_EQ (undoLabel(), "SHORE B  " + presets[7].name);
    EXPECT_EQ (said[0], "SHORE B  |  " + presets[7].name.toUpperCase() + "  |  UNDO TAKES IT BACK");

    // Replacing it is one more step; undo brings the first preset back.
    choose (1, 100);
    EXPECT_EQ (processor.shores[1]->name, presets[0].name);
    ASSERT_TRUE (processor.undoManager.undo());
    // The replacing step has to remember the old contents: undo restores preset 7 and does not
    // merely empty the slot.
    EXPECT_EQ (processor.shores[1]->name, presets[7].name);
}

TEST_F (VaivenStripTest, PresetFileIntoAShoreAndAFileThatIsNotOne)
{
    auto folder = OrukQuarinProcessor::getUserPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    setPlain (processor, pid::drift, 0.33f);
    const auto saved = plainValues (processor);
    ASSERT_TRUE (processor.makeStateTree().createXml()->writeTo (folder.getChildFile ("Marea alta.quarin")));
    // The knob is moved away from the saved 0.33, so a shore that took the live knobs instead of
    // the file would fail the comparison below.
    setPlain (processor, pid::drift, 0.9f);
    processor.flushParameterTree();

    // The list is built by hand and passed straight to shoreChosen(), so 1000 is surely the good
    // file and 1001 the broken one, whatever order a folder scan would give.
    const juce::Array<juce::File> files { folder.getChildFile ("Marea alta.quarin"), folder.getChildFile ("Broken.quarin") };
    folder.getChildFile ("Broken.quarin").replaceWithText ("<NOT_OURS/>");
    const int before = undoSteps();

    strip.shoreChosen (3, 1000, files);
    ASSERT_TRUE (processor.shores[3].has_value());
    EXPECT_EQ (processor.shores[3]->name, "Marea alta");
    // Compared with a tolerance because the values have been through the XML file.
    for (size_t i = 0; i < saved.size(); ++i)
        EXPECT_TRUE (close (processor.shores[3]->values[i], saved[i])) << i;
    EXPECT_EQ (undoLabel(), "SHORE D  Marea alta");
    EXPECT_EQ (said[0], "SHORE D  |  MAREA ALTA  |  UNDO TAKES IT BACK");
    EXPECT_EQ (undoSteps(), before + 1);

    // Not a preset of ours: the slot stays and the status reports it as it is.
    strip.shoreChosen (4, 1001, files);
    EXPECT_FALSE (processor.shores[4].has_value());
    EXPECT_EQ (said[1], "SHORE E  |  EMPTY  |  UNDO TAKES IT BACK");
    // The same unreadable file aimed at a filled slot: what was there must survive, and the status
    // names it.
    strip.shoreChosen (3, 1001, files);
    EXPECT_EQ (processor.shores[3]->name, "Marea alta");
    EXPECT_EQ (said[2], "SHORE D  |  MAREA ALTA  |  UNDO TAKES IT BACK");
    EXPECT_EQ (undoSteps(), before + 1);
}

TEST_F (VaivenStripTest, EmptyingIsOneStepAndOnlyForAFilledSlot)
{
    // Fills the slot first and counts afterwards, so the baseline includes the filling and the
    // emptying alone must add one.
    choose (6, 100);
    const int before = undoSteps();
    choose (6, 2);
    EXPECT_FALSE (processor.shores[6].has_value());
    EXPECT_EQ (undoLabel(), "SHORE G  EMPTY");
    EXPECT_EQ (said.strings.getLast(), "SHORE G  |  EMPTY  |  UNDO TAKES IT BACK");
    EXPECT_EQ (undoSteps(), before + 1);

    choose (6, 2); // already empty: no step
    EXPECT_EQ (undoSteps(), before + 1);
    EXPECT_EQ (said.strings.getLast(), "SHORE G  |  EMPTY  |  UNDO TAKES IT BACK");

    // The second EMPTY left no step behind, so a single undo goes straight to the real emptying
    // and brings the preset back.
    ASSERT_TRUE (processor.undoManager.undo());
    ASSERT_TRUE (processor.shores[6].has_value());
    EXPECT_EQ (processor.shores[6]->name, "INIT");
}

TEST_F (VaivenStripTest, ChoicesThatFailTheirConditionChangeNothingButStillReport)
{
    choose (1, 100 + 3);
    const auto set = processor.shores;
    const int before = undoSteps();
    said.clear();

    // One past the last valid factory id, since the ids run from 100 to 100 + size - 1.
    const int factoryEnd = 100 + (int) oruk::quarin::getFactoryPresets().size();
    struct Case
    {
        int index, result;
        const char* status;
    };
    // The ids 7 and 99 belong to no entry. Slot 0 is the knobs and cannot be filled, 8 is past the
    // last shore, and -1 is below the first. For -1 the status text is left unchecked.
    const Case cases[] {
        { 2, factoryEnd, "SHORE C  |  EMPTY  |  UNDO TAKES IT BACK" },
        { 2, 1000, "SHORE C  |  EMPTY  |  UNDO TAKES IT BACK" }, // no files were listed
        { 2, 7, "SHORE C  |  EMPTY  |  UNDO TAKES IT BACK" },
        { 2, 99, "SHORE C  |  EMPTY  |  UNDO TAKES IT BACK" },
        { 0, 100, "SHORE A  |  EMPTY  |  UNDO TAKES IT BACK" },
        { 8, 100, "SHORE I  |  EMPTY  |  UNDO TAKES IT BACK" },
        { -1, 1, nullptr },
    };
    // No case may add a step, so each is measured against the same baseline instead of a running
    // count.
    for (const auto& c : cases)
    {
        said.clear();
        strip.shoreChosen (c.index, c.result, {});
        EXPECT_EQ (undoSteps(), before) << c.index << " " << c.result;
        if (c.status != nullptr)
        {
            ASSERT_EQ (said.size(), 1);
            EXPECT_EQ (said[0], c.status);
        }
    }
    for (size_t i = 0; i < set.size(); ++i)
        EXPECT_EQ (processor.shores[i].has_value(), set[i].has_value()) << i;
    EXPECT_EQ (processor.shores[1]->name, set[1]->name);
}

TEST_F (VaivenStripTest, DismissedMenuOrDeletedStripDoesNothing)
{
    auto menu = strip.makeShoreMenu (2);
    // JUCE menus report 0 when they are closed without a choice, so this must not even produce a
    // status line.
    menu.onResult (0);
    EXPECT_TRUE (said.isEmpty());
    EXPECT_FALSE (processor.shores[2].has_value());

    // Keeps the menu and its handler after the strip that made them is gone, as happens when an
    // editor closes while its menu is open.
    std::optional<VaivenStrip::ShoreMenu> late;
    {
        VaivenStrip gone (processor);
        gone.setSize (312, 52);
        gone.say = [this] (const juce::String& text) { said.add (text); };
        late = gone.makeShoreMenu (2);
    }
    // Both ids would fill shore C if the strip were alive. The processor does live on, so a
    // handler that still acted would show up in shores or in the undo count.
    late->onResult (1);
    late->onResult (100);
    EXPECT_TRUE (said.isEmpty());
    EXPECT_FALSE (processor.shores[2].has_value());
    EXPECT_EQ (undoSteps(), 0);
}

//==============================================================================
class VaivenStripPaint : public VaivenStripTest
{
protected:
    juce::Image render()
    {
        // The image starts fully transparent, so a pixel with alpha 0 afterwards is one the strip
        // did not paint.
        juce::Image image (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
        juce::Graphics g (image);
        strip.paintEntireComponent (g, false);
        return image;
    }
    // Looks the palette up on each call, so it follows a change of the current skin.
    const oruk::quarin::Palette& palette() const { return oruk::quarin::getPalette (oruk::quarin::currentSkin()); }
};

// Three conditions must hold together for the highlight: VAIVEN is on, the slot is filled and it
// lies on the route. Slot C fails the second and slot F the third.
TEST_F (VaivenStripPaint, LineModeHighlightsFilledSlotsOnTheRouteWhileVaivenIsOn)
{
    setPlain (processor, pid::vaivenRoute, 1.0f); // A, B, C on the route
    choose (1, 100);
    choose (5, 100); // F, beyond the route
    const auto fill = palette()[3];

    const auto pixelOf = [] (const juce::Image& image, int slot) { return image.getPixelAt (slot * 39 + 4, 3); };

    // While VAIVEN is off, even the filled slots must show the plain fill, palette entry 3.
    auto off = render();
    for (int slot : { 0, 1, 2, 5 })
        EXPECT_EQ (pixelOf (off, slot), fill) << slot;

    setPlain (processor, pid::vaivenOn, 1.0f);
    auto on = render();
    EXPECT_NE (pixelOf (on, 0), fill); // A, the knobs, is always filled
    EXPECT_NE (pixelOf (on, 1), fill);
    EXPECT_EQ (pixelOf (on, 1), pixelOf (on, 0));
    EXPECT_EQ (pixelOf (on, 2), fill); // empty
    EXPECT_EQ (pixelOf (on, 5), fill); // beyond the route

    // No background: the gap between slots and the band above the line stay clear.
    EXPECT_EQ (on.getPixelAt (39, 15).getAlpha(), 0);
    EXPECT_EQ (on.getPixelAt (150, 35).getAlpha(), 0);
}

TEST_F (VaivenStripPaint, LineModeDrawsTheLivePositionWhileOnAndTheManualOneWhileOff)
{
    setPlain (processor, pid::vaivenRoute, 1.0f); // the line runs from 19.5 to 97.5
    setPlain (processor, pid::vaivenPos, 0.0f);
    // The test writes the live position itself, well away from the manual 0, so the two dots
    // cannot be confused.
    processor.ferry.lineNow.store (0.75f);
    const auto p = palette();

    auto off = render();
    EXPECT_EQ (off.getPixelAt (19, 42), p[7]); // the dot sits on the manual position
    EXPECT_NE (off.getPixelAt (78, 42), p[7]); // nothing at the ferry's own position
    EXPECT_NE (off.getPixelAt (78, 42), p[9]);

    setPlain (processor, pid::vaivenOn, 1.0f);
    auto on = render();
    EXPECT_EQ (on.getPixelAt (77, 42), p[9]); // 19.5 + 0.75 x 78 = 78
    EXPECT_NE (on.getPixelAt (19, 42), p[9]);
    // The manual ring stays around 19.5: its left edge at 14.5 is drawn in entry 7's hue.
    const auto ring = on.getPixelAt (14, 43);
    // Only checks that something is painted there; a pixel on the ring's edge may be blended, so
    // its exact colour is not compared.
    EXPECT_GT (ring.getAlpha(), 0);
}

TEST_F (VaivenStripPaint, PadModeWeightBarsOnlyWhileOnAndForFilledCorners)
{
    padMode();
    choose (1, 100); // X is filled, Y and Z are not
    // The live point (1, 0) is the bottom right corner, which belongs to X, so W gets no weight.
    processor.ferry.padNow[0].store (1.0f);
    processor.ferry.padNow[1].store (0.0f);
    const auto fill = palette()[3];
    const auto bar = [] (const juce::Image& image, int row) { return image.getPixelAt (182, 21 * row + 3); };

    auto off = render();
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ (bar (off, r), fill) << r;

    setPlain (processor, pid::vaivenOn, 1.0f);
    auto on = render();
    EXPECT_NE (bar (on, 1), fill); // X holds all the weight
    EXPECT_EQ (bar (on, 2), fill);
    EXPECT_EQ (bar (on, 3), fill);
    // W weighs nothing here: its bar is the short 8% stub.
    EXPECT_EQ (bar (on, 0), fill);
    // The same row sampled further left: x = 162 falls inside the stub while x = 182 lies past its
    // end.
    EXPECT_NE (on.getPixelAt (162, 17), fill);

    // The live dot sits at the ferry's point (bottom right) in the accent.
    EXPECT_EQ (on.getPixelAt (130, 130), palette()[9]);
}

TEST_F (VaivenStripPaint, PadModeGlowsTheManualCornerAtReducedStrengthWhileOff)
{
    padMode();
    const auto base = palette()[3].darker (0.4f);
    // Sums the differences in red, green and blue, so 0 means the pixel is exactly the square's
    // own base colour and a larger value means a stronger glow.
    const auto distance = [&base] (juce::Colour c) { return std::abs (c.getRed() - base.getRed()) + std::abs (c.getGreen() - base.getGreen()) + std::abs (c.getBlue() - base.getBlue()); };

    auto off = render(); // manual point (0, 0): W glows at 0.4
    // Puts the live point where the manual one already is, so the two renders differ in glow
    // strength and not in place.
    processor.ferry.padNow[0].store (0.0f);
    processor.ferry.padNow[1].store (0.0f);
    setPlain (processor, pid::vaivenOn, 1.0f);
    auto on = render();

    const int nearW = distance (off.getPixelAt (24, 95)), nearWOn = distance (on.getPixelAt (24, 95));
    EXPECT_GT (nearW, 0);
    EXPECT_GT (nearWOn, nearW);
    // The opposite corner Z gets no glow.
    EXPECT_EQ (distance (on.getPixelAt (110, 8)), 0);
}

TEST_F (VaivenStripPaint, PadModeDrawsTheTidePathOnlyWhileTideIsOn)
{
    padMode();
    setPlain (processor, pid::vaivenPadX, 0.5f);
    setPlain (processor, pid::vaivenPadY, 0.5f);
    setPlain (processor, pid::vaivenTideShape, 0.0f);

    // On the sine circle at t = 1/8: (0.5 + 0.3 cos 45°, 0.5 + 0.3 sin 45°), about (93.8, 38.2) mapped.
    const auto region = [] (const juce::Image& image) {
        std::vector<juce::Colour> out;
        for (int y = 36; y <= 40; ++y)
            for (int x = 92; x <= 96; ++x)
                out.push_back (image.getPixelAt (x, y));
        return out;
    };
    // The puck at (0.5, 0.5) is drawn around pixel (66, 66), far from the sampled block, so the
    // path is the only thing that can change it. VAIVEN stays off: the path depends on the tide
    // switch alone.
    const auto without = region (render());
    setPlain (processor, pid::vaivenTide, 1.0f);
    const auto with = region (render());
    EXPECT_NE (with, without);

    // STEP runs along the square's edges, so the inner point is left alone.
    setPlain (processor, pid::vaivenTideShape, 2.0f);
    EXPECT_EQ (region (render()), without);
}

// Runs every skin through both modes and four tide shapes, and samples one spot that must keep the
// plain fill in each picture.
TEST_F (VaivenStripPaint, EverySkinPaintsBothModes)
{
    // currentSkin() returns a reference to state shared by the whole program, so the old value is
    // put back at the end. The loops use EXPECT only: a failing ASSERT would return early and
    // leave the wrong skin for later tests.
    const auto before = oruk::quarin::currentSkin();
    choose (1, 100);
    setPlain (processor, pid::vaivenOn, 1.0f);
    setPlain (processor, pid::vaivenTide, 1.0f);
    for (auto skin : { oruk::quarin::Skin::oruk, oruk::quarin::Skin::space, oruk::quarin::Skin::jet })
    {
        oruk::quarin::currentSkin() = skin;
        for (bool pad : { false, true })
        {
            padMode (pad);
            for (int shape = 0; shape < 4; ++shape)
            {
                setPlain (processor, pid::vaivenTideShape, (float) shape);
                const auto image = render();
                // An empty slot C or row Y shows the skin's dark fill.
                const auto at = pad ? image.getPixelAt (300, 52) : image.getPixelAt (84, 25);
                EXPECT_EQ (at, oruk::quarin::getPalette (skin)[3]) << (int) skin << " " << pad;
            }
        }
    }
    oruk::quarin::currentSkin() = before;
}
} // namespace

// A LINE slot has about 29 px for its shore's name: every factory name shows in a form that
// fits (never "LUZ..."), the whole name where it fits.
TEST (VaivenStripNames, ShoreNamesShortenToWhatFitsASlot)
{
    using oruk::quarin::ui::VaivenStrip;
    // The same font, width and 0.6 horizontal squeeze are used for the check as are passed to
    // shortName(), so a text may measure up to 29 / 0.6, about 48 px, before the squeeze.
    const auto font = oruk::quarin::LookAndFeel::data (8.5f);
    const float width = 29.0f;
    int whole = 0;
    for (const auto& preset : oruk::quarin::getFactoryPresets())
    {
        const auto name = preset.name.toUpperCase();
        const auto shown = VaivenStrip::shortName (name, font, width, 0.6f);
        SCOPED_TRACE (name);
        EXPECT_LE (font.getStringWidthFloat (shown) * 0.6f, width);
        EXPECT_FALSE (shown.contains ("...") || shown.isEmpty());
        // However short the form gets, it must still begin with the name's own first letter.
        EXPECT_EQ (shown.substring (0, 1), name.trim().substring (0, 1));
        whole += shown == name.trim() ? 1 : 0;
    }
    // Guards against a shortener that cuts every name: at least one factory name has to come
    // through whole.
    EXPECT_GT (whole, 0);

    const struct
    {
        const char* name;
        float width;
        // The cases show the order of preference: the whole name if it fits, then the first word
        // with the initials of the rest (LUZ DN), then initials alone (LDN). A single word has no
        // initials to fall back on and is cut to the letters that fit (CATE).
        const char* shown;
    } cases[] = {
        { "INIT", 29.0f, "INIT" },
        { "LUZ DE NOCHE", 29.0f, "LUZ DN" },
        { "LUZ DE NOCHE", 15.0f, "LDN" },
        { "CATEDRALES", 15.0f, "CATE" },
        { "LUZ DE NOCHE", 400.0f, "LUZ DE NOCHE" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VaivenStrip::shortName (c.name, font, c.width, 0.6f), c.shown) << c.name << " " << c.width;
}
