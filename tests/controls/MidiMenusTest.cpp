/*
 * Builds the MIDI learn and forget menus, for one target or several, and checks their items and
 * what a choice does to the map. Each test starts with no links and nothing armed, adds links or
 * arms a target, then builds a menu and flattens it for comparison. No menu is opened: passing an
 * item id to onResult makes the choice, and the effect shows in learnTarget, the link count and
 * the lines said. One target uses ids 1 learn, 2 forget and 3 cancel; several use 100 + 2 x
 * position to learn and the next id to forget, sharing 3.
 */
#include "controls/MidiMenus.h"
#include "processor/MidiMap.h"
#include "processor/OrukQuarinProcessor.h"

#include <gtest/gtest.h>

#include <vector>

using oruk::MidiMap;
using oruk::quarin::ui::makeMidiMenu;
using oruk::quarin::ui::makeMidiMenuFor;
namespace pid = oruk::quarin::pid;

namespace
{
// One menu line reduced to what the tests compare, so a whole menu can be checked with a single
// EXPECT_EQ.
struct Item
{
    int id;
    juce::String text;
    bool header;

    bool operator== (const Item& o) const { return id == o.id && text == o.text && header == o.header; }
};

// GoogleTest prints mismatches through this, for example "[header] 0 HOLD  |  MIDI".
std::ostream& operator<< (std::ostream& os, const Item& i)
{
    return os << (i.header ? "[header] " : "") << i.id << " " << i.text.toStdString();
}

/** The items of a menu, top to bottom; every one must be enabled and unticked. */
std::vector<Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // These checks don't stop the walk: a failing item still lands in the list, and the
        // caller's comparison runs as well.
        EXPECT_TRUE (item.isEnabled) << item.text;
        EXPECT_FALSE (item.isTicked) << item.text;
        // A header can't be chosen, so its id is set to 0 whatever itemID it carries.
        items.push_back ({ item.isSectionHeader ? 0 : item.itemID, item.text, item.isSectionHeader });
    }
    return items;
}

const juce::String kHint = "  -  then move a knob or fader on your controller";

/** A processor with an empty MIDI map, and the status lines the menus say. */
class MidiMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        map().forgetAll();
        // -1 means that no target is armed; cancelling and a finished learn both come back to it.
        map().learnTarget = -1;
    }

    MidiMap& map() { return *processor.midiMap; }
    // The same function gives the menu its target names and name() the expected ones, so most
    // tests don't depend on the wording of a name.
    const oruk::quarin::ui::DescribeFn describe = OrukQuarinProcessor::describeMidiTarget;
    juce::String name (int target) const { return processor.describeMidiTarget (target); }

    oruk::quarin::ui::SayFn sayer()
    {
        // The callback holds the fixture's address, so a menu built with it must not be used after
        // the test ends.
        return [this] (const juce::String& text) { said.add (text); };
    }

    /** A link of the controller map, read as it is from a map file. */
    void addControllerLink (int channel, int cc, int target)
    {
        // The target is used as an index into processor.params, so this works for parameters only,
        // not for numbers such as 100001. A failed ASSERT leaves just this helper, which is why
        // the caller counts the links again.
        juce::ValueTree link ("LINK");
        link.setProperty ("channel", channel, nullptr);
        link.setProperty ("cc", cc, nullptr);
        link.setProperty ("param", processor.params[(size_t) target]->getParameterID(), nullptr);
        ASSERT_TRUE (map().readLink (link, map().controller, MidiMap::Source::cc));
    }

    // Counts links of both layers: one learned link plus one controller link to the same target
    // gives 2. It reads processor.midiMap directly because map() is not const.
    int linksTo (int target) const
    {
        int n = 0;
        for (const auto& link : processor.midiMap->getLinks())
            n += link.target == target ? 1 : 0;
        return n;
    }

    OrukQuarinProcessor processor;
    juce::StringArray said;
};
} // namespace

//==============================================================================
TEST_F (MidiMenuTest, UnlinkedTargetOffersOnlyLearn)
{
    const auto menu = makeMidiMenu (map(), describe, pid::breath, sayer());
    EXPECT_EQ (itemsOf (menu.menu), (std::vector<Item> { { 0, name (pid::breath) + "  |  MIDI", true },
                                                         { 1, "MIDI LEARN" + kHint, false } }));
    EXPECT_TRUE (said.isEmpty());
}

TEST_F (MidiMenuTest, TargetsAreNamedAsTheProcessorNamesThem)
{
    // Literal texts here, since comparing with name() would pass whatever the processor answered.
    // The numbers go beyond the pid names, and the say callback is empty because nothing is
    // chosen.
    EXPECT_EQ (itemsOf (makeMidiMenu (map(), describe, 118, {}).menu)[0].text, "WXYZ X  |  MIDI");
    EXPECT_EQ (itemsOf (makeMidiMenu (map(), describe, 100003, {}).menu)[0].text, "HOLD  |  MIDI");
    EXPECT_EQ (itemsOf (makeMidiMenu (map(), describe, pid::model, {}).menu)[0].text, "MODEL  |  MIDI");
}

TEST_F (MidiMenuTest, ANoteLinkShowsItsNoteAfterCC)
{
    ASSERT_TRUE (map().linkUser (MidiMap::Source::note, 2, 60, pid::tint));
    const auto items = itemsOf (makeMidiMenu (map(), describe, pid::tint, {}).menu);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[2], (Item { 2, "FORGET MIDI  (CC 60, channel 2)", false }));
}

TEST_F (MidiMenuTest, TheFirstOfTwoLinksIsShownAndForgettingRemovesBoth)
{
    // A learned link takes its target away from both layers, so the controller map's comes second.
    ASSERT_TRUE (map().linkUser (MidiMap::Source::cc, 9, 74, pid::spaceType));
    addControllerLink (1, 7, pid::spaceType);
    ASSERT_EQ (linksTo (pid::spaceType), 2);

    auto menu = makeMidiMenu (map(), describe, pid::spaceType, sayer());
    const auto items = itemsOf (menu.menu);
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[2].text, "FORGET MIDI  (CC 74, channel 9)") << "the user's link comes first";

    // With the file gone beforehand, finding it afterwards proves that the forget choice wrote it.
    ASSERT_TRUE (map().defaultFile().deleteFile());
    menu.onResult (2);
    EXPECT_EQ (linksTo (pid::spaceType), 0);
    EXPECT_EQ (said, juce::StringArray ("MIDI  |  " + name (pid::spaceType) + "  |  FORGOTTEN"));
    EXPECT_TRUE (map().defaultFile().existsAsFile()) << "the map is written at once";
}

TEST_F (MidiMenuTest, LearnArmsWithFreshCountersAndReplacesAnotherArmedTarget)
{
    // Leftovers of an earlier learn: each value differs from what arming must leave, so a field
    // that isn't reset shows up below.
    map().learnTarget = pid::octave;
    map().midiBlocks = 11;
    map().keyHits = 4;
    map().learnHinted = true;
    map().learnSawKey = true;
    map().learnStartMs = 0;

    auto menu = makeMidiMenu (map(), describe, pid::output, sayer());
    EXPECT_EQ (itemsOf (menu.menu).back(), (Item { 3, "CANCEL MIDI LEARN", false }))
        << "offered while learn is armed for another target";

    const auto before = juce::Time::getMillisecondCounter();
    menu.onResult (1);
    EXPECT_EQ (map().learnTarget.load(), pid::output);
    EXPECT_LE (map().learnStartMs - before, 1000u);
    // Arming copies the running counters instead of clearing them, so activity since then is the
    // difference: 11 - 11 = 0 blocks and 4 - 4 = 0 key hits at the start.
    EXPECT_EQ (map().midiBlocksAtLearn, 11);
    EXPECT_EQ (map().keyHitsAtLearn, 4);
    EXPECT_FALSE (map().learnHinted);
    EXPECT_FALSE (map().learnSawKey);
    EXPECT_EQ (said, juce::StringArray ("MIDI LEARN  |  " + name (pid::output) + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER"));
}

TEST_F (MidiMenuTest, CancelDisarmsWhicheverTargetIsArmed)
{
    // Armed for a target other than the menu's own, so cancelling can't depend on which control
    // the menu was opened from.
    map().learnTarget = 100001;
    auto menu = makeMidiMenu (map(), describe, pid::scan, sayer());
    menu.onResult (3);
    EXPECT_EQ (map().learnTarget.load(), -1);
    EXPECT_EQ (said, juce::StringArray ("MIDI LEARN  |  CANCELLED"));
}

TEST_F (MidiMenuTest, DismissedOrUnknownChoicesChangeNothing)
{
    ASSERT_TRUE (map().linkUser (MidiMap::Source::cc, 1, 20, pid::scan));
    map().learnTarget = pid::voices;
    auto one = makeMidiMenu (map(), describe, pid::scan, sayer());
    auto several = makeMidiMenuFor (map(), describe, { pid::scan }, "THE PAD", sayer());
    // 0 is what a popup menu returns when dismissed; 4 and 99 belong to no item.
    for (int id : { 0, 4, 99 })
        one.onResult (id);
    // Ids 1 and 2 count only in the single-target menu. 102 and 103 would be position 1, past the
    // end of a list holding one target.
    for (int id : { 0, 1, 2, 99, 102, 103, 1000 })
        several.onResult (id);
    EXPECT_EQ (map().learnTarget.load(), pid::voices);
    EXPECT_EQ (linksTo (pid::scan), 1);
    EXPECT_TRUE (said.isEmpty());
}

TEST_F (MidiMenuTest, WithoutASayCallbackTheChoiceIsStillCarriedOut)
{
    ASSERT_TRUE (map().linkUser (MidiMap::Source::cc, 1, 20, pid::scan));
    makeMidiMenu (map(), describe, pid::scan, {}).onResult (1);
    EXPECT_EQ (map().learnTarget.load(), pid::scan);
    makeMidiMenu (map(), describe, pid::scan, {}).onResult (2);
    EXPECT_EQ (linksTo (pid::scan), 0);
    makeMidiMenu (map(), describe, pid::scan, {}).onResult (3);
    EXPECT_EQ (map().learnTarget.load(), -1);
}

//==============================================================================
TEST_F (MidiMenuTest, SeveralTargetsListLearnAndForgetByPosition)
{
    ASSERT_TRUE (map().linkUser (MidiMap::Source::cc, 3, 16, pid::vaivenPadY));
    auto menu = makeMidiMenuFor (map(), describe, { pid::vaivenPadX, pid::vaivenPadY }, "THE PAD", sayer());
    // Position 0 gives 100 and 101, position 1 gives 102 and 103. 101 is absent because the first
    // target has no link to forget.
    EXPECT_EQ (itemsOf (menu.menu),
               (std::vector<Item> { { 0, "THE PAD  |  MIDI", true },
                                    { 100, "MIDI LEARN " + name (pid::vaivenPadX) + kHint, false },
                                    { 102, "MIDI LEARN " + name (pid::vaivenPadY) + kHint, false },
                                    { 103, "FORGET MIDI " + name (pid::vaivenPadY) + "  (CC 16, channel 3)", false } }));

    menu.onResult (102);
    EXPECT_EQ (map().learnTarget.load(), pid::vaivenPadY);
    menu.onResult (100);
    EXPECT_EQ (map().learnTarget.load(), pid::vaivenPadX);
    menu.onResult (103);
    EXPECT_EQ (linksTo (pid::vaivenPadY), 0);
    // The menu was built with nothing armed and so lists no cancel item, yet id 3 still works: a
    // choice acts on the map as it is now, not as it was at building.
    menu.onResult (3);
    EXPECT_EQ (map().learnTarget.load(), -1);
    EXPECT_EQ (said, (juce::StringArray { "MIDI LEARN  |  " + name (pid::vaivenPadY) + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER",
                                          "MIDI LEARN  |  " + name (pid::vaivenPadX) + "  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER",
                                          "MIDI  |  " + name (pid::vaivenPadY) + "  |  FORGOTTEN",
                                          "MIDI LEARN  |  CANCELLED" }));
}

TEST_F (MidiMenuTest, AnEmptyTargetListShowsItsHeadingAndCancel)
{
    EXPECT_EQ (itemsOf (makeMidiMenuFor (map(), describe, {}, "WXYZ", {}).menu),
               (std::vector<Item> { { 0, "WXYZ  |  MIDI", true } }));
    map().learnTarget = pid::luzOn;
    EXPECT_EQ (itemsOf (makeMidiMenuFor (map(), describe, {}, "WXYZ", {}).menu),
               (std::vector<Item> { { 0, "WXYZ  |  MIDI", true }, { 3, "CANCEL MIDI LEARN", false } }));
}

TEST_F (MidiMenuTest, ArmedLearnIsPickedUpByTheNextController)
{
    // 102 is position 1, so target 119 is armed, not 118.
    makeMidiMenuFor (map(), describe, { 118, 119 }, "WXYZ", {}).onResult (102);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (4, 21, 64), 0);
    map().process (midi);
    EXPECT_EQ (map().learnTarget.load(), -1);
    EXPECT_EQ (linksTo (119), 1);
    // The forget item being last also shows that the cancel item went away once the link was
    // learned.
    EXPECT_EQ (itemsOf (makeMidiMenuFor (map(), describe, { 118, 119 }, "WXYZ", {}).menu).back().text,
               "FORGET MIDI WXYZ Y  (CC 21, channel 4)");
}
