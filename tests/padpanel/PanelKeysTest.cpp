// The pad panel's keys, menus and refresh against the instrument's pad engine.
#include "PanelRig.h"

#include <set>

using namespace padpaneltest;
using oruk::pad::Panel;

namespace
{
// A plain copy of one menu line, with its submenu in sub, so that a test can look at a menu
// without showing it.
struct MenuLine
{
    int id = 0;
    juce::String text;
    bool ticked = false, header = false, separator = false;
    std::vector<MenuLine> sub;
};

std::vector<MenuLine> lines (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> out;
    // The iterator stays on one level by default; the recursive call below fetches each submenu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        MenuLine l { item.itemID, item.text, item.isTicked, item.isSectionHeader, item.isSeparator, {} };
        if (item.subMenu != nullptr)
            l.sub = lines (*item.subMenu);
        out.push_back (std::move (l));
    }
    return out;
}

// Searches depth first and gives nullptr when the id is missing. The pointer leads into ls, so the
// caller must keep the list alive while using it.
const MenuLine* findId (const std::vector<MenuLine>& ls, int id)
{
    for (const auto& l : ls)
    {
        // Headers, separators and lines that open a submenu cannot be chosen, so they never match.
        if (l.id == id && ! l.header && ! l.separator && l.sub.empty())
            return &l;
        if (auto* s = findId (l.sub, id))
            return s;
    }
    return nullptr;
}

// Counts group lines too, so a total of 1 also says that the group around the ticked target has no
// tick of its own.
int tickedCount (const std::vector<MenuLine>& ls)
{
    int n = 0;
    for (const auto& l : ls)
        n += (l.ticked ? 1 : 0) + tickedCount (l.sub);
    return n;
}
} // namespace

TEST_F (PanelRig, OpensShowingTheEngineSetUp)
{
    // The instrument's first factory template: X, Y, Z, W on four targets, axis mode.
    ASSERT_FALSE (pad.isCorners());
    for (int i = 0; i < 4; ++i)
    {
        const auto letter = oruk::pad::axisLetter (i);
        EXPECT_EQ (panel->targetKeys[(size_t) i].getButtonText(), letter + "   " + nameOf (pad.axisTarget (i)));
        EXPECT_EQ (panel->targetKeys[(size_t) i].getTooltip(),
                   "What " + letter + " moves (click to choose; MIDI LEARN is in the same menu)");
        EXPECT_FALSE (panel->cornerKeys[(size_t) i].isVisible());
    }
    EXPECT_EQ (panel->onKey.getButtonText(), "ON");
    EXPECT_TRUE (panel->onKey.getToggleState());
    EXPECT_EQ (panel->modeKey.getButtonText(), "AXES");
    EXPECT_EQ (panel->driveKey.getButtonText(), "DRIVE");
    EXPECT_EQ (panel->shapeKey.getButtonText(), "CIRCLE");
    EXPECT_EQ (panel->rateKey.getButtonText(), "1 BAR");
    // The stored size is a float. Widened to double, 0.7f is about 0.69999999, which
    // EXPECT_DOUBLE_EQ would not accept as 0.7.
    EXPECT_DOUBLE_EQ (panel->sizeSlider.getValue(), (double) 0.7f);
    EXPECT_TRUE (panel->randomKey.isVisible());
    EXPECT_TRUE (panel->getWantsKeyboardFocus());
    EXPECT_TRUE (panel->isTimerRunning());
    // An interval of 33 ms gives about 30 ticks a second.
    EXPECT_EQ (panel->getTimerInterval(), 33);
}

TEST_F (PanelRig, LayoutAtTheStandardSizeInBothModes)
{
    using R = juce::Rectangle<int>;
    EXPECT_EQ (panel->closeKey.getBounds(), R (624, 13, 64, 22));
    // The rows are 28 apart and 24 high, so they start at 44, 72, 100 and 128 with gaps of 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (panel->targetKeys[(size_t) i].getBounds(), R (12, 44 + 28 * i, 196, 24));
    EXPECT_EQ (panel->onKey.getBounds(), R (13, 164, 47, 22));
    EXPECT_EQ (panel->modeKey.getBounds(), R (62, 164, 47, 22));
    EXPECT_EQ (panel->holdKey.getBounds(), R (111, 164, 47, 22));
    EXPECT_EQ (panel->resetKey.getBounds(), R (160, 164, 47, 22));
    EXPECT_EQ (panel->templatesKey.getBounds(), R (13, 190, 96, 22));
    EXPECT_EQ (panel->randomKey.getBounds(), R (111, 190, 96, 22));
    // The bars and the square fill 218 to 550 with gaps of 6: 24 + 6 + 272 + 6 + 24 = 332, the
    // width the square takes in corner mode.
    EXPECT_EQ (panel->barW, R (218, 42, 24, 246));
    EXPECT_EQ (panel->square, R (248, 42, 272, 246));
    EXPECT_EQ (panel->barZ, R (526, 42, 24, 246));
    EXPECT_EQ (panel->driveKey.getBounds(), R (560, 42, 128, 30));
    EXPECT_EQ (panel->shapeKey.getBounds(), R (560, 78, 128, 24));
    EXPECT_EQ (panel->rateKey.getBounds(), R (560, 106, 128, 24));
    EXPECT_EQ (panel->sizeSlider.getBounds(), R (560, 152, 128, 22));

    panel->modeKey.onClick();
    ASSERT_TRUE (pad.isCorners());
    EXPECT_EQ (panel->modeKey.getButtonText(), "CORNERS");
    EXPECT_FALSE (panel->modeKey.getToggleState());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (panel->cornerKeys[(size_t) i].isVisible());
        // The target key gives up room for the corner key: 12 + 168 ends at 180, a gap of 3 leads
        // to 183, and 183 + 25 = 208 is the right edge the target key has in axis mode.
        EXPECT_EQ (panel->cornerKeys[(size_t) i].getBounds(), R (183, 44 + 28 * i, 25, 24));
        EXPECT_EQ (panel->targetKeys[(size_t) i].getBounds(), R (12, 44 + 28 * i, 168, 24));
        // Corners are lettered W, X, Y, Z, while the axes run X, Y, Z, W, so the same key changes
        // its letter with the mode.
        EXPECT_TRUE (panel->targetKeys[(size_t) i].getButtonText().startsWith (juce::String ("WXYZ")[i] + juce::String ("   ")));
    }
    EXPECT_TRUE (panel->barZ.isEmpty());
    EXPECT_TRUE (panel->barW.isEmpty());
    EXPECT_EQ (panel->square, R (218, 42, 332, 246));

    // Switching back has to restore the bars' room and the full key width, not just hide the
    // corner keys.
    panel->modeKey.onClick();
    EXPECT_FALSE (pad.isCorners());
    EXPECT_FALSE (panel->cornerKeys[0].isVisible());
    EXPECT_EQ (panel->square, R (248, 42, 272, 246));
    EXPECT_EQ (panel->targetKeys[0].getBounds(), R (12, 44, 196, 24));
}

TEST (PadPanelSmall, WithoutRandomTemplatesSpansTheRowAndRandomOnlyRefreshes)
{
    SmallPad rig ([] (oruk::pad::Engine::Setup& s) { s.allowRandom = false; });
    auto panel = rig.makePanel (*rig.pad);
    EXPECT_FALSE (panel->randomKey.isVisible());
    // The width is that of both keys and the gap between them: 96 + 2 + 96 = 194.
    EXPECT_EQ (panel->templatesKey.getBounds(), juce::Rectangle<int> (13, 190, 194, 22));

    const auto before = rig.pad->node().createCopy();
    // Called directly, because the key is hidden. Even then nothing may be stored or announced.
    panel->randomise();
    EXPECT_TRUE (rig.pad->node().isEquivalentTo (before));
    EXPECT_TRUE (rig.said.empty());
}

TEST_F (PanelRig, KeysEndAnOpenTouchExceptHold)
{
    struct Case
    {
        const char* key;
        std::function<void (Panel&)> click;
        bool touchStays;
    };
    const Case cases[] = {
        { "HOLD", [] (Panel& p) { p.holdKey.onClick(); }, true },
        { "ON", [] (Panel& p) { p.onKey.onClick(); }, false },
        { "AXES", [] (Panel& p) { p.modeKey.onClick(); }, false },
        { "corner", [] (Panel& p) { p.cornerKeys[1].onClick(); }, false },
        { "target choice", [] (Panel& p) { p.targetChosen (0, 3); }, false },
        { "RANDOM", [] (Panel& p) { p.randomise(); }, false },
        { "RESET", [] (Panel& p) { p.reset(); }, false },
    };
    // The cases run in turn on one panel and are not undone. ON leaves the pad switched off, and
    // AXES leaves corner mode on, so the corner and target cases run in that mode.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        pad.beginTouch();
        ASSERT_TRUE (pad.touching);
        c.click (*panel);
        EXPECT_EQ (pad.touching, c.touchStays);
        // HOLD leaves its touch open, so it has to be closed before the next case begins one.
        pad.endTouch();
    }
}

TEST_F (PanelRig, SwitchesFollowTheEngineAndLeaveTheTemplateName)
{
    // The name is set first so that the check after the DRIVE clicks can show that ON, HOLD and
    // DRIVE leave it alone.
    store ("template", "THE WINDOW");

    panel->onKey.onClick();
    EXPECT_FALSE (pad.isOn());
    EXPECT_EQ (panel->onKey.getButtonText(), "OFF");
    EXPECT_FALSE (panel->onKey.getToggleState());

    panel->holdKey.onClick();
    EXPECT_TRUE (pad.isHold());
    EXPECT_TRUE (panel->holdKey.getToggleState());

    panel->driveKey.onClick();
    EXPECT_TRUE (pad.isDriveOn());
    EXPECT_EQ (panel->driveKey.getButtonText(), "DRIVE ON");
    EXPECT_TRUE (panel->driveKey.getToggleState());
    panel->driveKey.onClick();
    EXPECT_FALSE (pad.isDriveOn());
    EXPECT_EQ (panel->driveKey.getButtonText(), "DRIVE");

    EXPECT_EQ (prop ("template").toString(), "THE WINDOW");

    // A corner key flips its direction and clears the template name.
    store ("corners", true);
    // store writes past the panel, so the keys show the new mode after a refresh.
    panel->refresh();
    EXPECT_EQ (panel->cornerKeys[2].getButtonText(), "+");
    panel->cornerKeys[2].onClick();
    EXPECT_TRUE (pad.cornerDown (2));
    EXPECT_EQ (panel->cornerKeys[2].getButtonText(), "-");
    EXPECT_EQ (prop ("template").toString(), "");
    // The direction must be stored as a bool; an int would give the same answer from cornerDown
    // and go unnoticed.
    EXPECT_TRUE (prop ("d2").isBool());
}

TEST_F (PanelRig, CloseAndEscapeCallOnClose)
{
    panel->closeKey.onClick();
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 2);
    // Escape with Shift held is a different key press and is not taken.
    EXPECT_FALSE (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (panel->keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 2);

    // Without a callback the close key does nothing, and Escape is reported as not handled, so
    // JUCE can offer it to the parent component.
    panel->onClose = nullptr;
    panel->closeKey.onClick();
    EXPECT_FALSE (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (PanelRig, TargetMenuInAxisMode)
{
    const auto menu = lines (panel->targetMenu (2));
    // The four fixed lines come before the target groups, and the lines below index them.
    ASSERT_GE (menu.size(), 4u);
    EXPECT_TRUE (menu[0].header);
    EXPECT_EQ (menu[0].text, "Z (the bar at the pad's right, or scroll)");
    EXPECT_EQ (menu[1].id, 90000);
    EXPECT_EQ (menu[1].text, "MIDI LEARN Z  -  right-click the pad for all four");
    EXPECT_EQ (menu[2].id, 90001);
    EXPECT_EQ (menu[2].text, "NOTHING");
    EXPECT_FALSE (menu[2].ticked);
    EXPECT_TRUE (menu[3].separator);

    juce::StringArray groups;
    for (size_t k = 4; k < menu.size(); ++k)
        groups.add (menu[k].text);
    EXPECT_EQ (groups.joinIntoString ("|"), "LA LUZ|LA VOZ|EL VIDRIO|EL ALIENTO|EL ESPACIO|THE MIXER|LFO|OTHER");

    // Every target once, in target order within its group, the current one ticked.
    std::vector<int> ids;
    for (size_t k = 4; k < menu.size(); ++k)
        for (const auto& l : menu[k].sub)
            ids.push_back (l.id);
    ASSERT_EQ (ids.size(), pad.setup.targets.size());
    EXPECT_EQ (std::set<int> (ids.begin(), ids.end()).size(), ids.size());
    // Menu ids are the target index plus one, because JUCE returns 0 for a dismissed menu. Target
    // 0 therefore has id 1, and the ids from 90000 up stay clear of the targets.
    const int current = pad.axisTarget (2);
    ASSERT_NE (findId (menu, current + 1), nullptr);
    EXPECT_TRUE (findId (menu, current + 1)->ticked);
    EXPECT_EQ (findId (menu, current + 1)->text, nameOf (current));
    EXPECT_EQ (tickedCount (menu), 1);

    // The entry for Z is null because its header was checked above; the loop skips index 2.
    const char* headers[] = { "X (left / right)", "Y (down / up)", nullptr, "W (the bar at the pad's left, or Shift+scroll)" };
    for (int i : { 0, 1, 3 })
        EXPECT_EQ (lines (panel->targetMenu (i))[0].text, headers[i]);
}

TEST_F (PanelRig, TargetMenuInCornerModeWritesTheCornerKey)
{
    store ("corners", true);
    const auto menu = lines (panel->targetMenu (0));
    EXPECT_EQ (menu[0].text, "CORNER W");
    EXPECT_EQ (findId (menu, 90000), nullptr);
    EXPECT_EQ (menu[1].id, 90001);

    const auto before = prop ("t0").toString();
    // Id 5 stands for target 4. The choice goes to c0, and the axis target in t0 stays for the
    // return to axis mode.
    panel->targetChosen (0, 5);
    EXPECT_EQ (prop ("c0").toString(), target (4).getParameterID());
    EXPECT_EQ (prop ("t0").toString(), before);
    EXPECT_EQ (panel->targetKeys[0].getButtonText(), "W   " + nameOf (4));
}

TEST_F (PanelRig, MidiLearnItemAsksForTheOneAxis)
{
    const auto before = pad.node().createCopy();
    panel->targetChosen (2, 90000);
    ASSERT_EQ (midi.size(), 1u);
    EXPECT_EQ (midi[0].axes, std::vector<int> { 2 });
    EXPECT_EQ (midi[0].name, "PAD Z");
    // The request carries the key that was clicked along with the axis.
    EXPECT_EQ (midi[0].near, &panel->targetKeys[2]);
    // Asking for MIDI learn changes none of the pad's settings.
    EXPECT_TRUE (pad.node().isEquivalentTo (before));

    panel->onMidi = nullptr;
    panel->targetChosen (2, 90000);
    EXPECT_EQ (midi.size(), 1u);
}

TEST_F (PanelRig, ChoosingTargets)
{
    store ("template", "THE WINDOW");

    // Dismissed: nothing.
    const auto before = pad.node().createCopy();
    panel->targetChosen (1, 0);
    EXPECT_TRUE (pad.node().isEquivalentTo (before));

    // NOTHING stores the empty string; the key reads "-" and NOTHING is ticked next time.
    panel->targetChosen (1, 90001);
    // A missing property would read as empty text too, so isString shows that an empty string was
    // really stored.
    EXPECT_TRUE (prop ("t1").isString());
    EXPECT_EQ (prop ("t1").toString(), "");
    EXPECT_EQ (panel->targetKeys[1].getButtonText(), "Y   -");
    EXPECT_EQ (prop ("template").toString(), "");
    {
        const auto menu = lines (panel->targetMenu (1));
        EXPECT_TRUE (findId (menu, 90001)->ticked);
        EXPECT_EQ (tickedCount (menu), 1);
    }

    // The already ticked target is written again and still clears the template name.
    const int t = pad.axisTarget (0);
    // The name was cleared by the choice before, so it is set again to make this clearing visible.
    store ("template", "THE WINDOW");
    panel->targetChosen (0, t + 1);
    EXPECT_EQ (prop ("t0").toString(), target (t).getParameterID());
    EXPECT_EQ (prop ("template").toString(), "");

    // The mode switched while the menu was open: the choice goes under the mode of now.
    const auto menu = panel->targetMenu (3);
    store ("corners", true);
    // Id 8 stands for target 7. It goes to c3 although the menu was built for the Z and W axes'
    // mode, since the mode is read when the choice arrives.
    panel->targetChosen (3, 8);
    EXPECT_EQ (prop ("c3").toString(), target (7).getParameterID());
}

TEST_F (PanelRig, ChoiceMenusAndOutOfRangeSettings)
{
    // There are six rates, 0 to 5. The key shows the last one for a stored 9, while the menu below
    // ticks none, because 9 matches no line.
    store ("rate", 9);
    panel->refresh();
    EXPECT_EQ (panel->rateKey.getButtonText(), "8 BARS");

    const auto menu = lines (Panel::choiceMenu ("ONE TURN TAKES", pad.driveRate(), 6, oruk::pad::driveRateName));
    ASSERT_EQ (menu.size(), 7u);
    EXPECT_TRUE (menu[0].header);
    EXPECT_EQ (menu[0].text, "ONE TURN TAKES");
    EXPECT_EQ (menu[2].text, "1/2");
    EXPECT_EQ (menu[2].id, 2);
    EXPECT_EQ (tickedCount (menu), 0);

    // The id is turned back into a value by taking one off: 2 becomes 1, which is what chooseRate
    // receives.
    panel->choiceChosen (2, [this] (int v) { panel->chooseRate (v); });
    EXPECT_EQ ((int) prop ("rate"), 1);
    EXPECT_TRUE (prop ("rate").isInt());
    EXPECT_EQ (panel->rateKey.getButtonText(), "1/2");

    const auto shapes = lines (Panel::choiceMenu ("DRIVE SHAPE", 3, 6, oruk::pad::driveShapeName));
    EXPECT_TRUE (shapes[4].ticked);
    EXPECT_EQ (shapes[4].text, "BOUNCE");

    // A drift already under way leaves a value here. Choosing a shape must set it back to -1, so
    // that the new drift does not go on from the old one.
    pad.driftQuarter = 7;
    panel->choiceChosen (6, [this] (int v) { panel->chooseShape (v); });
    EXPECT_EQ ((int) prop ("shape"), 5);
    EXPECT_EQ (pad.driftQuarter, -1);
    EXPECT_EQ (panel->shapeKey.getButtonText(), "DRIFT");

    // Dismissed: the chooser never runs.
    bool ran = false;
    panel->choiceChosen (0, [&] (int) { ran = true; });
    EXPECT_FALSE (ran);
}

TEST_F (PanelRig, SizeSliderStoresWithinItsRangeAndRefreshStoresNothing)
{
    // The synchronous notification runs the slider's callback before setValue returns, so the
    // property can be read on the next line.
    panel->sizeSlider.setValue (0.5, juce::sendNotificationSync);
    EXPECT_TRUE (prop ("size").isDouble());
    EXPECT_NEAR ((double) prop ("size"), 0.5, 1e-6);

    // The slider limits the value before it is stored: 0.01 becomes 0.1, and 3.0 becomes 1.0.
    panel->sizeSlider.setValue (0.01, juce::sendNotificationSync);
    EXPECT_NEAR ((double) prop ("size"), 0.1, 1e-6);
    panel->sizeSlider.setValue (3.0, juce::sendNotificationSync);
    EXPECT_NEAR ((double) prop ("size"), 1.0, 1e-6);

    // A stored size outside the slider's range is shown clamped and left as it is.
    store ("size", 2.5);
    panel->refresh();
    EXPECT_DOUBLE_EQ (panel->sizeSlider.getValue(), 1.0);
    // If refresh wrote the clamped 1.0 back, merely showing the panel would change the stored
    // setting.
    EXPECT_DOUBLE_EQ ((double) prop ("size"), 2.5);
}

TEST_F (PanelRig, RandomInAxisModeWritesFourDifferentTargets)
{
    store ("template", "THE WINDOW");
    // Corner 0 is set to down to show that RANDOM in axis mode leaves the corner directions as
    // they were.
    store ("d0", true);
    // One draw could be free of repeats by luck, so the rule is tried over many rounds.
    for (int round = 0; round < 20; ++round)
    {
        // Emptied each round, so that a size of 1 means exactly one message for one draw.
        said.clear();
        panel->randomise();
        std::set<juce::String> ids;
        juce::StringArray names;
        for (int i = 0; i < 4; ++i)
        {
            const int t = pad.axisTarget (i);
            ASSERT_GE (t, 0);
            ids.insert (target (t).getParameterID());
            names.add (nameOf (t));
        }
        EXPECT_EQ (ids.size(), 4u);
        EXPECT_TRUE (pad.cornerDown (0));
        EXPECT_FALSE (pad.cornerDown (1));
        EXPECT_EQ (prop ("template").toString(), "");
        ASSERT_EQ (said.size(), 1u);
        EXPECT_EQ (said[0], "PAD  |  RANDOM  |  " + names.joinIntoString (" / "));
    }
}

TEST_F (PanelRig, RandomInCornerModeWritesCornersAndDirections)
{
    store ("corners", true);
    const auto axesBefore = prop ("t0").toString();
    int downs = 0;
    for (int round = 0; round < 40; ++round)
    {
        panel->randomise();
        std::set<int> ts;
        for (int i = 0; i < 4; ++i)
        {
            ts.insert (pad.cornerTarget (i));
            EXPECT_TRUE (prop ("d" + juce::String (i)).isBool());
            downs += pad.cornerDown (i) ? 1 : 0;
        }
        EXPECT_EQ (ts.size(), 4u);
        // A corner without a target gives -1, which would count as one of the four different
        // values, so it is ruled out separately.
        EXPECT_EQ (ts.count (-1), 0u);
    }
    EXPECT_EQ (prop ("t0").toString(), axesBefore);
    // A fair coin over 160 throws: far from all or none.
    EXPECT_GT (downs, 30);
    // With a fair coin the mean is 80 and the standard deviation about 6.3, so both bounds lie
    // nearly eight deviations away and chance will not trip them.
    EXPECT_LT (downs, 130);
}

TEST (PadPanelSmall, RandomNeedsFourSteerableTargets)
{
    // Three continuous targets and a stepped one: too few for RANDOM.
    SmallPad few ([] (oruk::pad::Engine::Setup& s) {
        s.targets.resize (3);
        // Three choices, as a choice parameter of the plug-in's state.
        static padtest::TestProcessor stepped ([] {
            juce::AudioProcessorValueTreeState::ParameterLayout layout;
            layout.add (std::make_unique<juce::AudioParameterChoice> (
                juce::ParameterID { "stepped", 1 }, "Stepped",
                juce::StringArray { "A", "B", "C" }, 0));
            return layout;
        }());
        // The set-up keeps a plain pointer to the parameter. The processor is static so that the
        // pointer stays valid after this function returns.
        s.targets.push_back (stepped.parameters().getParameter ("stepped"));
    });
    auto panel = few.makePanel (*few.pad);
    const auto before = few.pad->node().createCopy();
    panel->randomise();
    EXPECT_TRUE (few.pad->node().isEquivalentTo (before));
    EXPECT_TRUE (few.said.empty());

    // Exactly four: all four are used, in some order.
    SmallPad four ([] (oruk::pad::Engine::Setup& s) { s.targets.resize (4); });
    auto panel4 = four.makePanel (*four.pad);
    // Four targets can be arranged in 24 ways, so thirty equal draws would mean that the order is
    // not shuffled.
    std::set<std::vector<int>> orders;
    for (int round = 0; round < 30; ++round)
    {
        panel4->randomise();
        std::vector<int> order;
        for (int i = 0; i < 4; ++i)
            order.push_back (four.pad->axisTarget (i));
        EXPECT_EQ (std::set<int> (order.begin(), order.end()), (std::set<int> { 0, 1, 2, 3 }));
        orders.insert (order);
    }
    EXPECT_GT (orders.size(), 1u);
}

TEST_F (PanelRig, ResetInAxisMode)
{
    store ("template", "THE WINDOW");
    // The index is kept to look up the target's default, and to show later that RESET does not
    // change which target Z steers.
    const int z = pad.axisTarget (2);
    ASSERT_GE (z, 0);
    pad.setDrive (true);
    // All axes are moved off their resting values first, or a reset that did nothing could pass.
    for (int a = 0; a < 4; ++a)
        axis (a).setValueNotifyingHost (0.9f);

    panel->reset();
    EXPECT_FLOAT_EQ (axis (0).getValue(), 0.5f);
    EXPECT_FLOAT_EQ (axis (1).getValue(), 0.5f);
    // Z lands on the default of the parameter it steers, not on a fixed position.
    EXPECT_NEAR (axis (2).getValue(), target (z).getDefaultValue(), 1e-6);
    EXPECT_FALSE (pad.isDriveOn());
    EXPECT_EQ (panel->driveKey.getButtonText(), "DRIVE");
    EXPECT_EQ (prop ("template").toString(), "THE WINDOW");
    EXPECT_EQ (pad.axisTarget (2), z);
    ASSERT_FALSE (said.empty());
    EXPECT_EQ (said.back(), "PAD  |  RESET  |  THE DOT IN THE MIDDLE, Z / W TO DEFAULT, DRIVE OFF");

    // Without a Z target, Z goes to 0.
    store ("t2", "");
    // Moved away again, so that the 0 below can come from the second reset alone.
    axis (2).setValueNotifyingHost (0.9f);
    panel->reset();
    EXPECT_FLOAT_EQ (axis (2).getValue(), 0.0f);
}

TEST_F (PanelRig, ResetInCornerModeSendsZAndWToZero)
{
    store ("corners", true);
    for (int a = 0; a < 4; ++a)
        axis (a).setValueNotifyingHost (0.8f);
    panel->reset();
    // The targets stored for Z and W are not in use in corner mode, so their defaults play no part
    // and both go to 0.
    const float expected[] = { 0.5f, 0.5f, 0.0f, 0.0f };
    for (int a = 0; a < 4; ++a)
        EXPECT_FLOAT_EQ (axis (a).getValue(), expected[a]);
}

TEST (PadPanelSmall, ResetSkipsMissingAxes)
{
    padtest::TestProcessor bare ([] {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        // The default of 0.2 differs from the middle, so the 0.5 checked below shows that X was
        // reset although Y, Z and W do not exist.
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "padX", 1 }, "X", juce::NormalisableRange<float> (0, 1), 0.2f));
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "cutoff", 1 }, "Cutoff", juce::NormalisableRange<float> (0, 1), 0.3f));
        return layout;
    }());
    oruk::pad::Engine::Setup setup;
    setup.targets.push_back (bare.parameters().getParameter ("cutoff"));
    // The engine works on the parameters of bare, and the panel on the engine. Declared in this
    // order, they are destroyed in reverse, so neither outlives what it uses.
    oruk::pad::Engine engine (bare.parameters(), setup);
    Calls calls;
    auto panel = calls.makePanel (engine);
    panel->reset();
    EXPECT_FLOAT_EQ (bare.apvts.getParameter ("padX")->getValue(), 0.5f);

    // The surface copes too: its gestures skip the missing axes.
    panel->mouseDown (mouseAt (*panel, { 400.0f, 100.0f }));
    panel->mouseDrag (mouseAt (*panel, { 300.0f, 100.0f }));
    panel->mouseUp (mouseAt (*panel, { 300.0f, 100.0f }, {}));
    panel->timerCallback();
    juce::Image img (juce::Image::ARGB, 700, 300, true);
    juce::Graphics g (img);
    // No check follows the drag, the tick and the painting: the test passes if they get through
    // without the missing axes.
    panel->paintEntireComponent (g, false);
}

TEST_F (PanelRig, RefreshFollowsTheEngineChangeCount)
{
    // The first tick takes in changes from the set-up, so that the next one has just the change
    // made below to show.
    panel->timerCallback();
    EXPECT_EQ (panel->seenChange, pad.changeCount.load());

    // A change made elsewhere (MIDI, undo, a host) shows at the next tick.
    pad.set ("on", false);
    // The panel compares change counts on its timer and is not told at once, so the key still
    // shows the old state here.
    EXPECT_EQ (panel->onKey.getButtonText(), "ON");
    panel->timerCallback();
    EXPECT_EQ (panel->onKey.getButtonText(), "OFF");
    EXPECT_EQ (panel->seenChange, pad.changeCount.load());

    // An undone change comes back the same way, through the property listener.
    proc.undoManager.beginNewTransaction();
    pad.set ("corners", true);
    // The change to corners gets a transaction to itself, so that the undo below takes back the
    // mode and not the earlier switch to off.
    proc.undoManager.beginNewTransaction();
    panel->timerCallback();
    EXPECT_TRUE (panel->cornerKeys[0].isVisible());
    proc.undoManager.undo();
    panel->timerCallback();
    EXPECT_FALSE (panel->cornerKeys[0].isVisible());
    EXPECT_EQ (panel->square.getWidth(), 272);
}
