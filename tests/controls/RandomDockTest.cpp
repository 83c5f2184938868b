/*
 * Drives a RandomDock through clicks, key presses, mouse events and direct calls, then reads back
 * its ticks, callbacks, state text, bounds and painted pixels. The ticked chips are the shared
 * state: they decide whether the action key is enabled, which names a roll hands over and what the
 * state text stores. The fixture supplies a 700 x 220 dock with LUZ and VOZ ticked and a Recorder
 * that logs the callbacks in order; tests needing other words or radio keys build their own dock.
 * Button clicks are posted and need the message loop, while the other calls take effect at once.
 */
#include "controls/LookAndFeel.h"
#include "controls/RandomDock.h"
#include "controls/Skins.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using oruk::quarin::ui::RandomDock;

namespace
{
// The order matters: tests address chips by index (0 LUZ, 1 VOZ, 2 VIDRIO, 9 PAD) and expect
// ticked names in this order. The names hold no spaces because a space separates them in the state
// text.
const juce::StringArray kNames { "LUZ", "VOZ", "VIDRIO", "ALIENTO", "CELOSIA", "ESPACIO", "CLAUSTRO", "MIXER", "LFO", "PAD" };

std::vector<RandomDock::Chip> tenChips()
{
    std::vector<RandomDock::Chip> chips;
    for (auto& n : kNames)
        chips.push_back ({ n, "tip of " + n });
    return chips;
}

// One pick for each way of matching: all chips, some of them, none because of case or an unknown
// name, and none despite an equal count.
std::vector<RandomDock::Quick> quicks()
{
    return { { "ALL", kNames },
             { "SOUND", { "LUZ", "VOZ" } },
             { "NONE", { "luz", "NADA" } },
             // As many names as chips, none of them a chip's.
             { "TEN", { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j" } } };
}

// Fields not set here keep their defaults. Turning amountRow off hides the slider.
RandomDock::Words resetWords()
{
    RandomDock::Words w;
    w.title = "RESET";
    w.action = "RESET";
    w.close = "CANCEL";
    w.amountRow = false;
    return w;
}

// Having choices is what gives a dock its radio keys; the third one has to cope with a missing
// tip.
RandomDock::Words radioWords()
{
    RandomDock::Words w;
    w.choices = { "HERE", "THERE", "EVERYWHERE" };
    w.choiceTips = { "only here", "over there" }; // one tip short
    return w;
}

// Reads the keys' toggle states, so names come out in chip order however they were picked.
juce::StringArray ticked (const RandomDock& dock)
{
    juce::StringArray out;
    for (auto& key : dock.chipKeys)
        if (key->getToggleState())
            out.add (key->name);
    return out;
}

// A click as the toolkit delivers it: posted, then handled by the message loop.
void click (juce::Button& key)
{
    // This call only posts the click: without running the loop, a check right after it would still
    // see the old ticks.
    key.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

juce::MouseEvent mouseAt (juce::Component& c, float x, juce::ModifierKeys mods = {}, int clicks = 1)
{
    // Only x matters to the horizontal slider, so y is the middle: 12 for a height of 24.
    const juce::Point<float> p (x, (float) c.getHeight() / 2.0f);
    return oruk::test::mouseEvent (c, p, mods, p, clicks);
}

juce::Image render (RandomDock& dock)
{
    juce::Image image (juce::Image::ARGB, dock.getWidth(), dock.getHeight(), true);
    juce::Graphics g (image);
    // Translucent fills blend with this opaque black, which gives the pixel checks a known colour
    // to start from.
    g.fillAll (juce::Colours::black);
    dock.paintEntireComponent (g, false);
    return image;
}

// Records every callback the dock makes, in order.
struct Recorder
{
    // A roll adds one amount, and so do a change and an end; a start adds none. A change outside a
    // drag therefore leaves three calls but two amounts.
    std::vector<std::string> calls;
    std::vector<juce::StringArray> rolled;
    std::vector<float> amounts;

    // The callbacks hold this recorder's address. Assigning an empty Recorder clears the logs in
    // place, so the address stays valid.
    void attach (RandomDock& dock)
    {
        dock.onRoll = [this] (const juce::StringArray& names, float amount) {
            calls.push_back ("roll");
            rolled.push_back (names);
            amounts.push_back (amount);
        };
        dock.onClose = [this] { calls.push_back ("close"); };
        dock.onOriginal = [this] { calls.push_back ("original"); };
        dock.onAmountStart = [this] { calls.push_back ("start"); };
        dock.onAmountChange = [this] (float v) {
            calls.push_back ("change");
            amounts.push_back (v);
        };
        dock.onAmountEnd = [this] (float v) {
            calls.push_back ("end");
            amounts.push_back (v);
        };
    }
};

struct DockTest : ::testing::Test
{
    // Declared before the dock, so it is destroyed after it.
    oruk::quarin::LookAndFeel look;
    // The ticks are given in reverse chip order to show that the dock doesn't keep the order it
    // was handed.
    RandomDock dock { tenChips(), quicks(), { "VOZ", "LUZ" }, {} };
    Recorder rec;

    void SetUp() override
    {
        dock.setLookAndFeel (&look);
        dock.setSize (700, 220);
        rec.attach (dock);
    }
    // Detaches the look while both objects are alive; JUCE expects no component to be using a
    // LookAndFeel when it is destroyed.
    void TearDown() override { dock.setLookAndFeel (nullptr); }
};
} // namespace

TEST_F (DockTest, BuildsChipsKeysAndSliderAsTold)
{
    ASSERT_EQ (dock.chipKeys.size(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        auto& key = *dock.chipKeys[(size_t) i];
        EXPECT_EQ (key.name, kNames[i]);
        EXPECT_EQ (key.getButtonText(), kNames[i]);
        EXPECT_EQ (key.getTooltip(), "tip of " + kNames[i]);
        EXPECT_TRUE (key.getClickingTogglesState());
        EXPECT_TRUE (key.isVisible());
    }
    EXPECT_EQ (ticked (dock), juce::StringArray ({ "LUZ", "VOZ" })) << "ticks come in chip order";
    EXPECT_TRUE (dock.actionKey.isEnabled());
    EXPECT_TRUE (dock.actionKey.getToggleState());
    EXPECT_EQ (dock.actionKey.getButtonText(), "ROLL");
    EXPECT_EQ (dock.closeKey.getButtonText(), "CLOSE");
    EXPECT_EQ (dock.closeKey.getTooltip(), "Close RANDOM (ESC; the RANDOM key opens it again)");
    EXPECT_EQ (dock.actionKey.getName(), "ROLL");
    EXPECT_EQ (dock.closeKey.getName(), "CLOSE");
    EXPECT_EQ (dock.originalKey.getName(), "ORIGINAL");
    // The key exists from the start but stays hidden until setOriginal shows it.
    EXPECT_FALSE (dock.originalKey.isVisible());
    EXPECT_EQ (dock.originalState, 0);
    EXPECT_TRUE (dock.note.isEmpty());

    EXPECT_TRUE (dock.amountSlider.isVisible());
    EXPECT_EQ (dock.amountSlider.getValue(), 60.0);
    EXPECT_EQ (dock.amountSlider.getMinimum(), 0.0);
    EXPECT_EQ (dock.amountSlider.getMaximum(), 100.0);
    EXPECT_EQ (dock.amountSlider.getInterval(), 1.0);
    EXPECT_EQ (dock.amountSlider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (dock.amountSlider.getDoubleClickReturnValue(), 60.0);

    ASSERT_EQ (dock.quickKeys.size(), 4u);
    EXPECT_EQ (dock.quickKeys[0].first->getTooltip(), "Tick everything");
    EXPECT_EQ (dock.quickKeys[1].first->getTooltip(), "Tick LUZ, VOZ");
    EXPECT_EQ (dock.quickKeys[2].first->getTooltip(), "Tick luz, NADA");
    EXPECT_EQ (dock.quickKeys[3].first->getTooltip(), "Tick everything") << "counted, not matched";
    EXPECT_EQ (dock.quickKeys[1].second, juce::StringArray ({ "LUZ", "VOZ" }));

    // Gathers the keys of each kind this dock has, so one without the style property is named by
    // its text.
    std::vector<juce::Button*> keys { &dock.actionKey, &dock.closeKey, &dock.originalKey };
    for (auto& k : dock.chipKeys)
        keys.push_back (k.get());
    for (auto& q : dock.quickKeys)
        keys.push_back (q.first.get());
    for (auto* k : keys)
        EXPECT_EQ (k->getProperties()["style"].toString(), "pill") << k->getButtonText();
}

TEST (RandomDockWords, ResetPanelHasNoAmountAndNoTicksMeansNoAction)
{
    // "NOTHING" is no chip's name, so it is ignored, no tick remains and the action key starts
    // disabled.
    RandomDock dock (tenChips(), {}, { "NOTHING" }, resetWords());
    EXPECT_FALSE (dock.amountSlider.isVisible());
    EXPECT_EQ (dock.actionKey.getButtonText(), "RESET");
    EXPECT_EQ (dock.closeKey.getButtonText(), "CANCEL");
    EXPECT_TRUE (ticked (dock).isEmpty());
    EXPECT_FALSE (dock.actionKey.isEnabled());

    // Pins the default words, which a dock shows wherever its owner sets nothing else.
    RandomDock::Words w;
    EXPECT_EQ (w.title, "RANDOM");
    EXPECT_EQ (w.actionTip, "ROLL (RETURN): roll again. Every roll is one undo step");
    EXPECT_EQ (w.hint, "TICK WHAT CHANGES, THEN ROLL");
    EXPECT_TRUE (w.amountRow);
    EXPECT_TRUE (w.choices.isEmpty());
}

TEST_F (DockTest, ChipClicksFlipTicksAndTheActionKeyFollows)
{
    click (*dock.chipKeys[2]);
    EXPECT_EQ (ticked (dock), juce::StringArray ({ "LUZ", "VOZ", "VIDRIO" }));

    // All three are ticked by now, so flipping each once leaves none.
    for (int i : { 0, 1, 2 })
        click (*dock.chipKeys[(size_t) i]);
    EXPECT_TRUE (ticked (dock).isEmpty());
    EXPECT_FALSE (dock.actionKey.isEnabled());

    click (*dock.chipKeys[9]);
    EXPECT_EQ (ticked (dock), juce::StringArray ({ "PAD" }));
    EXPECT_TRUE (dock.actionKey.isEnabled());
    EXPECT_TRUE (rec.calls.empty()) << "ticking rolls nothing";
}

TEST_F (DockTest, QuickPicksTickExactlyTheirMatches)
{
    // A pick replaces the ticks instead of adding to them, which is why the next one, matching
    // nothing, clears all ten chips.
    click (*dock.quickKeys[0].first);
    EXPECT_EQ (ticked (dock), kNames);

    click (*dock.quickKeys[2].first); // "luz" differs in case, "NADA" is no chip
    EXPECT_TRUE (ticked (dock).isEmpty());
    EXPECT_FALSE (dock.actionKey.isEnabled());

    click (*dock.quickKeys[1].first);
    EXPECT_EQ (ticked (dock), juce::StringArray ({ "LUZ", "VOZ" }));
    EXPECT_TRUE (dock.actionKey.isEnabled());

    // An unknown name is skipped without spoiling the rest, and the result is in chip order, not
    // in the order asked for.
    dock.pick ({ "PAD", "GHOST", "LUZ" });
    EXPECT_EQ (ticked (dock), juce::StringArray ({ "LUZ", "PAD" }));
}

TEST_F (DockTest, RollingHandsOverTickedNamesInChipOrderAndTheAmount)
{
    dock.pick ({ "PAD", "VIDRIO", "LUZ" });
    // Set silently, because a notified change would put its own amounts in the recorder ahead of
    // the roll's.
    dock.amountSlider.setValue (35.0, juce::dontSendNotification);
    click (dock.actionKey);
    ASSERT_EQ (rec.rolled.size(), 1u);
    EXPECT_EQ (rec.rolled[0], juce::StringArray ({ "LUZ", "VIDRIO", "PAD" }));
    // The slider counts in percent and the callback gets a fraction: 35 / 100 = 0.35.
    EXPECT_FLOAT_EQ (rec.amounts[0], 0.35f);

    EXPECT_TRUE (dock.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (rec.rolled.size(), 2u);

    // With no ticks, the Return key, a direct roll() and the action key must all be stopped, so
    // the count stays at 2.
    dock.pick ({});
    EXPECT_TRUE (dock.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "consumed even with nothing to roll";
    dock.roll();
    click (dock.actionKey); // disabled: no click gets through
    EXPECT_EQ (rec.rolled.size(), 2u);

    dock.pick ({ "LUZ" });
    dock.onRoll = nullptr;
    dock.roll(); // an empty callback drops the request
    EXPECT_EQ (rec.rolled.size(), 2u);
}

TEST_F (DockTest, KeysOnlyPlainEscapeAndReturn)
{
    using juce::KeyPress;
    using juce::ModifierKeys;
    // LUZ and VOZ are ticked here, so a Return wrongly accepted with Shift or Alt would be
    // recorded as a roll.
    EXPECT_FALSE (dock.keyPressed (KeyPress (KeyPress::returnKey, ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (dock.keyPressed (KeyPress (KeyPress::returnKey, ModifierKeys::altModifier, 0)));
    EXPECT_FALSE (dock.keyPressed (KeyPress (KeyPress::escapeKey, ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (dock.keyPressed (KeyPress ('a')));
    EXPECT_FALSE (dock.keyPressed (KeyPress (KeyPress::spaceKey)));
    EXPECT_TRUE (rec.calls.empty());

    EXPECT_TRUE (dock.keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_EQ (rec.calls, std::vector<std::string> ({ "close" }));

    dock.onClose = nullptr;
    EXPECT_TRUE (dock.keyPressed (KeyPress (KeyPress::escapeKey))) << "consumed without a close callback";

    // onClose is empty by now, so this click adds nothing to the log. The original key is still
    // hidden, but a posted click reaches it because it is enabled.
    click (dock.closeKey);
    click (dock.originalKey);
    EXPECT_EQ (rec.calls, std::vector<std::string> ({ "close", "original" }));
}

TEST_F (DockTest, KeysLeaveTheKeyboardFocusToTheDock)
{
    // A key holding the focus takes Return as a click on itself: after ticking a chip,
    // Return would flip that chip back instead of rolling.
    EXPECT_TRUE (dock.getWantsKeyboardFocus());
    std::vector<juce::Button*> keys { &dock.actionKey, &dock.closeKey, &dock.originalKey };
    for (auto& chip : dock.chipKeys)
        keys.push_back (chip.get());
    for (auto& quick : dock.quickKeys)
        keys.push_back (quick.first.get());
    // The fixture's dock has no choices and so no radio keys; this second one supplies them and
    // must outlive the pointers collected from it.
    RandomDock radios { tenChips(), {}, {}, radioWords() };
    for (auto& key : radios.radioKeys)
        keys.push_back (key.get());

    for (auto* key : keys)
        EXPECT_FALSE (key->getWantsKeyboardFocus()) << key->getButtonText();
}

TEST_F (DockTest, StateTextRoundTrip)
{
    dock.amountSlider.setValue (60.0, juce::dontSendNotification);
    // The format is amount, ticked names in chip order and radio index, parted by "|". Without
    // radio keys the index is 0.
    EXPECT_EQ (dock.getState(), "60|LUZ VOZ|0");

    dock.pick ({ "PAD", "ALIENTO" });
    dock.amountSlider.setValue (7.0, juce::dontSendNotification);
    const auto text = dock.getState();
    EXPECT_EQ (text, "7|ALIENTO PAD|0");

    // Starts with no ticks and amount 60, so both values checked below can only come from the
    // text.
    RandomDock other (tenChips(), quicks(), {}, {});
    other.setState (text);
    EXPECT_EQ (other.getState(), text);
    EXPECT_EQ (ticked (other), juce::StringArray ({ "ALIENTO", "PAD" }));
    EXPECT_TRUE (other.actionKey.isEnabled());

    RandomDock none (tenChips(), {}, {}, {});
    // With nothing ticked the middle field is empty but keeps its two bars.
    EXPECT_EQ (none.getState(), "60||0");
    none.setState ("100|" + kNames.joinIntoString (" ") + "|0");
    EXPECT_EQ (ticked (none), kNames);
}

TEST_F (DockTest, DamagedStateTexts)
{
    struct Case
    {
        const char* text;
        double amount;
        juce::StringArray ticks;
    };
    // The amount is read from its leading digits and held within 0 to 100: "+42abc" gives 42,
    // "abc" gives 0, and numbers too long for an integer end at the nearer limit. Names must match
    // exactly, so "luz" ticks nothing, and extra spaces do no harm. Missing fields are allowed and
    // those after the third are ignored.
    const Case cases[] = {
        { "250|LUZ|9", 100, { "LUZ" } },
        { "-5||", 0, {} },
        { "30|LUZ VOZ", 30, { "LUZ", "VOZ" } },
        { "  +42abc|luz  LFO VOZ |x", 42, { "VOZ", "LFO" } },
        { "abc|PAD|1", 0, { "PAD" } },
        { "99999999999999999999|MIXER|", 100, { "MIXER" } },
        { "-99999999999999999999|LUZ|LUZ", 0, { "LUZ" } },
        { "|||", 0, {} },
        { "55|LUZ|VOZ|PAD", 55, { "LUZ" } },
    };
    for (const auto& c : cases)
    {
        // No case expects 60 or CLAUSTRO, so a field that setState leaves untouched fails the
        // check.
        dock.amountSlider.setValue (60.0, juce::dontSendNotification);
        dock.pick ({ "CLAUSTRO" });
        // From here on the log holds only what setState itself would call.
        rec.calls.clear();
        dock.setState (c.text);
        EXPECT_EQ (dock.amountSlider.getValue(), c.amount) << c.text;
        EXPECT_EQ (ticked (dock), c.ticks) << c.text;
        EXPECT_EQ (dock.actionKey.isEnabled(), ! c.ticks.isEmpty()) << c.text;
        EXPECT_EQ (dock.radioIndex, 0) << c.text;
        EXPECT_TRUE (rec.calls.empty()) << "no callback runs from a state text: " << c.text;
    }

    // No "|" at all: nothing changes, the amount neither.
    for (const char* text : { "", "80 LUZ", "LUZ VOZ PAD" })
    {
        // 12 and CLAUSTRO appear in none of the texts: reading "80 LUZ" as a state would show up
        // as 80 or as LUZ.
        dock.amountSlider.setValue (12.0, juce::dontSendNotification);
        dock.pick ({ "CLAUSTRO" });
        dock.setState (text);
        EXPECT_EQ (dock.amountSlider.getValue(), 12.0) << text;
        EXPECT_EQ (ticked (dock), juce::StringArray ({ "CLAUSTRO" })) << text;
    }
}

TEST (RandomDockRadio, SelectedKeyClampedAndKeptInTheState)
{
    RandomDock dock (tenChips(), {}, { "LUZ" }, radioWords());
    ASSERT_EQ (dock.radioKeys.size(), 3u);
    EXPECT_EQ (dock.radioIndex, 0);
    EXPECT_TRUE (dock.radioKeys[0]->getToggleState());
    EXPECT_EQ (dock.radioKeys[1]->getTooltip(), "over there");
    EXPECT_EQ (dock.radioKeys[2]->getTooltip(), "");
    for (auto& k : dock.radioKeys)
        EXPECT_EQ (k->getProperties()["style"].toString(), "pill");

    // Shows the whole row, so a second key left lit is noticed and not just a wrong index.
    auto lit = [&dock] {
        std::vector<bool> on;
        for (auto& k : dock.radioKeys)
            on.push_back (k->getToggleState());
        return on;
    };

    click (*dock.radioKeys[2]);
    EXPECT_EQ (dock.radioIndex, 2);
    EXPECT_EQ (lit(), std::vector<bool> ({ false, false, true }));
    EXPECT_EQ (dock.getState(), "60|LUZ|2");

    // The index is held within the three keys: 9 becomes 2 and -3 becomes 0. A missing or
    // non-numeric index means 0; "10|LUZ" follows a case that selected 2, so it must reset the
    // choice, not keep it.
    const std::pair<const char*, int> cases[] = { { "10|LUZ|1", 1 }, { "10|LUZ|9", 2 }, { "10|LUZ|-3", 0 }, { "10|LUZ|2", 2 }, { "10|LUZ", 0 }, { "10|LUZ|two", 0 } };
    for (auto [text, index] : cases)
    {
        dock.setState (text);
        EXPECT_EQ (dock.radioIndex, index) << text;
        std::vector<bool> expected (3, false);
        expected[(size_t) index] = true;
        EXPECT_EQ (lit(), expected) << text;
    }

    dock.setSize (700, 250);
    // The 16 pixel margin plus 64 for the caption puts the first key at x 80.
    EXPECT_EQ (dock.radioKeys[0]->getX(), 16 + 64) << "the WHERE caption keeps its room";
    EXPECT_GE (dock.radioKeys[0]->getWidth(), 78);
    EXPECT_EQ (dock.radioKeys[1]->getX(), dock.radioKeys[0]->getRight() + 6);
}

TEST_F (DockTest, AmountCallbacksByGesture)
{
    dock.setSize (700, 220);
    auto& s = dock.amountSlider;
    // The drag below uses x 40 and two pixels before the right end, so the slider needs real width
    // for these to lie far apart.
    ASSERT_GT (s.getWidth(), 100);

    // A change outside a drag is a gesture of its own.
    s.setValue (30.0, juce::sendNotificationSync);
    EXPECT_EQ (rec.calls, std::vector<std::string> ({ "start", "change", "end" }));
    // One amount comes from the change and one from the end; both carry 30 / 100.
    EXPECT_EQ (rec.amounts, std::vector<float> ({ 0.3f, 0.3f }));

    // A double-click brings 60 back inside its own gesture.
    rec = {};
    rec.attach (dock);
    s.mouseDoubleClick (mouseAt (s, 10.0f, {}, 2));
    EXPECT_EQ (s.getValue(), 60.0);
    EXPECT_EQ (rec.calls, std::vector<std::string> ({ "start", "change", "end" }));
    EXPECT_EQ (rec.amounts, std::vector<float> ({ 0.6f, 0.6f }));
    EXPECT_FALSE (dock.dragging);
    EXPECT_EQ (RandomDock::amountText (s.getValue()), "BOLD  60%");

    // A drag: one start, changes while dragging, one end with the final amount.
    rec = {};
    rec.attach (dock);
    // While dragging is set, value changes are reported without a start and end of their own;
    // those come from the press and the release.
    s.mouseDown (mouseAt (s, 5.0f));
    EXPECT_TRUE (dock.dragging);
    s.mouseDrag (mouseAt (s, 40.0f));
    s.mouseDrag (mouseAt (s, (float) s.getWidth() - 2.0f));
    s.mouseUp (mouseAt (s, (float) s.getWidth() - 2.0f));
    EXPECT_FALSE (dock.dragging);
    // The number of changes depends on how the positions map to values, so only the frame is
    // fixed: start first, end last and changes between.
    ASSERT_GE (rec.calls.size(), 3u);
    EXPECT_EQ (rec.calls.front(), "start");
    EXPECT_EQ (rec.calls.back(), "end");
    for (size_t i = 1; i + 1 < rec.calls.size(); ++i)
        EXPECT_EQ (rec.calls[i], "change");
    EXPECT_FLOAT_EQ (rec.amounts.back(), (float) (s.getValue() / 100.0));
    // The release is two pixels from the right end, which must give a value near the maximum of
    // 100.
    EXPECT_GT (s.getValue(), 90.0);

    // With no callbacks set, nothing breaks.
    dock.onAmountStart = nullptr;
    dock.onAmountChange = nullptr;
    dock.onAmountEnd = nullptr;
    s.setValue (10.0, juce::sendNotificationSync);
    s.mouseDoubleClick (mouseAt (s, 10.0f, {}, 2));
    EXPECT_EQ (s.getValue(), 60.0);
}

TEST (RandomDockAmount, WordsByValue)
{
    // Tests both sides of each step: MILD begins at 25, BOLD at 50 and WILD at 80, each including
    // its first value.
    const std::pair<double, const char*> cases[] = { { 0, "SUBTLE  0%" }, { 24, "SUBTLE  24%" }, { 25, "MILD  25%" }, { 49, "MILD  49%" }, { 50, "BOLD  50%" }, { 79, "BOLD  79%" }, { 80, "WILD  80%" }, { 100, "WILD  100%" } };
    for (auto [v, text] : cases)
        EXPECT_EQ (RandomDock::amountText (v), text);
}

TEST_F (DockTest, OriginalToggleFacesAndCheapRepeats)
{
    dock.setSize (700, 220);
    auto& o = dock.originalKey;
    // The hidden key already has its place, 6 pixels left of the close key.
    EXPECT_EQ (o.getWidth(), 92);
    EXPECT_EQ (o.getRight(), dock.closeKey.getX() - 6);

    dock.setOriginal (true, false);
    EXPECT_TRUE (o.isVisible());
    EXPECT_EQ (o.getButtonText(), "ORIGINAL");
    EXPECT_FALSE (o.getToggleState());
    EXPECT_EQ (o.getTooltip(), "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll");
    // The state packs the two arguments: 2 when the key is shown, plus 1 when it offers the way
    // back, so this pair gives 2 and the next gives 3.
    EXPECT_EQ (dock.originalState, 2);

    // The same pair again does no layout: a key moved by hand stays where it is.
    const auto before = o.getBounds();
    // Bounds no layout would produce, so they survive only if setOriginal returns early for an
    // unchanged pair.
    o.setBounds (1, 2, 3, 4);
    dock.setOriginal (true, false);
    EXPECT_EQ (o.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    dock.resized();
    EXPECT_EQ (o.getBounds(), before);

    dock.setOriginal (true, true);
    EXPECT_EQ (dock.originalState, 3);
    EXPECT_EQ (o.getButtonText(), "BACK TO RANDOM");
    EXPECT_TRUE (o.getToggleState());
    EXPECT_EQ (o.getTooltip(), "BACK TO RANDOM: the last roll again (one undo step)");
    EXPECT_EQ (o.getWidth(), 128);
    // The longer text needs 128 instead of 92 pixels. The right edge stays fixed, so the left one
    // moves by 128 - 92 = 36.
    EXPECT_EQ (o.getX(), before.getX() - 36);
    EXPECT_EQ (o.getRight(), before.getRight());
    EXPECT_TRUE (rec.calls.empty()) << "the face changes without a click";

    dock.setOriginal (false, false);
    EXPECT_FALSE (o.isVisible());
    EXPECT_EQ (o.getBounds(), before) << "laid out while hidden too";
    EXPECT_EQ (dock.originalState, 0);
}

TEST_F (DockTest, LayoutOfChipsAndTheBottomBar)
{
    struct Case
    {
        int width, columns, chipWidth;
        bool wide;
    };
    // The chip width is what remains after the two margins of 16 and the gaps of 6, shared out and
    // rounded down: at 500 with 6 columns, (500 - 32 - 30) / 6 = 73. The pair 539 and 540 marks
    // where wide begins.
    for (auto c : { Case { 500, 6, 73, false }, Case { 540, 6, 79, true }, Case { 539, 6, 79, false },
                    Case { 900, 10, 81, true }, Case { 200, 2, 81, false }, Case { 60, 1, 28, false } })
    {
        dock.setSize (c.width, 400);
        EXPECT_EQ (dock.wide, c.wide) << c.width;
        for (int i = 0; i < 10; ++i)
        {
            const auto b = dock.chipKeys[(size_t) i]->getBounds();
            // Chips fill row by row. At width 500, chip 7 is in row 1, column 1: x = 16 + 79 = 95
            // and y = 38 + 30 = 68.
            const int row = i / c.columns, column = i % c.columns;
            EXPECT_EQ (b, juce::Rectangle<int> (16 + column * (c.chipWidth + 6), 38 + row * 30, c.chipWidth, 24))
                << "width " << c.width << " chip " << i;
        }
    }

    dock.setSize (700, 220);
    // The bar is laid out from the right edge: the action key at x 596, then a gap of 6 and the
    // close key at 514. Its top is 220 - 36 = 184.
    EXPECT_EQ (dock.actionKey.getBounds(), juce::Rectangle<int> (700 - 16 - 88, 184, 88, 24));
    EXPECT_EQ (dock.closeKey.getBounds(), juce::Rectangle<int> (700 - 16 - 88 - 6 - 76, 184, 76, 24));

    // Quick picks under the two chip rows (38 + 2 x 30 + 4), the slider after them.
    const auto& first = *dock.quickKeys[0].first;
    EXPECT_EQ (first.getPosition(), juce::Point<int> (16, 102));
    EXPECT_GE (first.getWidth(), 66);
    EXPECT_EQ (dock.quickKeys[1].first->getX(), first.getRight() + 6);
    const auto& lastQuick = *dock.quickKeys.back().first;
    // A wide dock leaves 70 pixels before the slider on top of the usual gap of 6.
    EXPECT_EQ (dock.amountSlider.getBounds(), juce::Rectangle<int> (lastQuick.getRight() + 6 + 70, 102, 160, 24));

    dock.setSize (520, 220);
    const auto& lastNarrow = *dock.quickKeys.back().first;
    // 520 is below the wide limit of 540, so the room before the slider shrinks from 70 to 4.
    EXPECT_EQ (dock.amountSlider.getX(), lastNarrow.getRight() + 6 + 4);
    // The slider keeps 96 pixels free on its right and is at most 160 wide: starting at x 300 it
    // would get 520 - 300 - 96 = 124. The lower bound stops a negative width.
    EXPECT_EQ (dock.amountSlider.getWidth(),
               std::max (0, std::min (160, 520 - dock.amountSlider.getX() - 96)));

    // Cramped docks clip every band to what is left.
    for (auto [w, h] : { std::pair { 10, 10 }, std::pair { 0, 0 }, std::pair { 120, 30 } })
    {
        // At these sizes the fixed margins alone can exceed the dock, so subtracting them must not
        // give a child a negative size.
        dock.setSize (w, h);
        for (auto* c : dock.getChildren())
        {
            EXPECT_GE (c->getWidth(), 0) << w << "x" << h;
            EXPECT_GE (c->getHeight(), 0) << w << "x" << h;
        }
        render (dock); // paints without trouble
    }
}

TEST_F (DockTest, RendersPanelAndSwapsHintForNote)
{
    using oruk::quarin::Skin;
    // currentSkin() returns a reference to a shared setting, so the old value is kept and put back
    // at the end for the tests that follow.
    const auto before = oruk::quarin::currentSkin();
    for (auto skin : { Skin::oruk, Skin::space, Skin::jet })
    {
        oruk::quarin::currentSkin() = skin;
        const auto& pal = oruk::quarin::getPalette (skin);
        dock.note.clear();
        dock.setSize (700, 220);
        const auto hintImage = render (dock);

        // The margin left of the chips shows the dock fill under the panel fill.
        const auto expected = juce::Colours::black.overlaidWith (pal.withAlpha (0, 0xF0)).overlaidWith (pal.withAlpha (1, 0xDB));
        // x 8 is the middle of the 16 pixel margin, clear of the chips. The tolerance of 2 below
        // absorbs rounding in the blending.
        const auto px = hintImage.getPixelAt (8, 120);
        EXPECT_NEAR (px.getRed(), expected.getRed(), 2);
        EXPECT_NEAR (px.getGreen(), expected.getGreen(), 2);
        EXPECT_NEAR (px.getBlue(), expected.getBlue(), 2);

        // The bottom line: hint in the dim caption colour, the owner's note in bright text.
        const juce::Rectangle<int> line (16, 220 - 36, dock.closeKey.getX() - 12 - 16, 24);
        // Takes the peak, since text covers few pixels and an average would mostly measure the
        // background.
        auto brightest = [&line] (const juce::Image& im) {
            float best = 0;
            for (int y = line.getY(); y < line.getBottom(); ++y)
                for (int x = line.getX(); x < line.getRight(); ++x)
                    best = std::max (best, im.getPixelAt (x, y).getPerceivedBrightness());
            return best;
        };
        // Compares this strip alone, so a difference elsewhere in the dock doesn't count.
        auto same = [&line] (const juce::Image& a, const juce::Image& b) {
            for (int y = line.getY(); y < line.getBottom(); ++y)
                for (int x = line.getX(); x < line.getRight(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;
            return true;
        };
        EXPECT_GT (brightest (hintImage), 0.3f) << "the hint is drawn";

        dock.note = "ROLLED  LUZ + VOZ";
        const auto noteImage = render (dock);
        EXPECT_FALSE (same (hintImage, noteImage));
        EXPECT_GT (brightest (noteImage), brightest (hintImage) + 0.05f);

        dock.note.clear();
        EXPECT_TRUE (same (hintImage, render (dock))) << "clearing the note brings the hint back";

        // The amount word follows the slider.
        const auto s = dock.amountSlider.getBounds();
        // Covers the space right of the slider, where the word for the amount is painted.
        const juce::Rectangle<int> word (s.getRight() + 8, s.getY(), 90, s.getHeight());
        auto wordPixels = [&word] (const juce::Image& im) {
            std::vector<juce::uint32> out;
            for (int y = word.getY(); y < word.getBottom(); ++y)
                for (int x = word.getX(); x < word.getRight(); ++x)
                    out.push_back (im.getPixelAt (x, y).getARGB());
            return out;
        };
        // 90 reads "WILD  90%" where 60 read "BOLD  60%". The value is set silently, so the new
        // word must come from painting, not from a callback.
        dock.amountSlider.setValue (90.0, juce::dontSendNotification);
        const auto wild = render (dock);
        EXPECT_NE (wordPixels (wild), wordPixels (hintImage));
        // Going back to 60 must restore the same pixels, and it also leaves the slider ready for
        // the next skin.
        dock.amountSlider.setValue (60.0, juce::dontSendNotification);
        EXPECT_EQ (wordPixels (render (dock)), wordPixels (hintImage));
    }
    oruk::quarin::currentSkin() = before;
}

TEST (RandomDockSettings, StateTextsSurviveTheSettingsFile)
{
    // Both PropertiesFile objects must be built from these same options, or the second would look
    // for another file.
    juce::PropertiesFile::Options options;
    options.applicationName = "dock-settings-test";
    options.filenameSuffix = "settings";
    options.folderName = ".config/dock-settings-test";
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    juce::String randomText, resetText;
    {
        RandomDock random (tenChips(), quicks(), { "LUZ" }, {});
        // Replaces the LUZ tick given at construction, so the stored text differs from what a new
        // dock would report.
        random.pick ({ "VOZ", "CELOSIA" });
        random.amountSlider.setValue (83.0, juce::dontSendNotification);
        RandomDock reset (tenChips(), {}, kNames, resetWords());
        randomText = random.getState();
        resetText = reset.getState();

        // Lives only in this block, so the values read further down come from the file on disk and
        // not from this object's memory.
        juce::PropertiesFile settings (options);
        settings.setValue ("random", randomText);
        settings.setValue ("reset", resetText);
        ASSERT_TRUE (settings.saveIfNeeded());
    }

    juce::PropertiesFile settings (options);
    // Built with LUZ and the default 60 again, so VOZ, CELOSIA and 83 can only have been restored
    // from the settings.
    RandomDock random (tenChips(), quicks(), { "LUZ" }, {});
    random.setState (settings.getValue ("random"));
    EXPECT_EQ (random.getState(), "83|VOZ CELOSIA|0");
    // Starts without ticks, unlike the dock that was saved, so the ten names must come from the
    // text.
    RandomDock reset (tenChips(), {}, {}, resetWords());
    reset.setState (settings.getValue ("reset"));
    EXPECT_EQ (reset.getState(), resetText);
    EXPECT_EQ (ticked (reset), kNames);

    // A key never stored leaves a new dock as it was built.
    RandomDock fresh (tenChips(), quicks(), { "LUZ" }, {});
    // A missing key gives an empty string, which has no "|" and is therefore ignored by setState.
    fresh.setState (settings.getValue ("never stored"));
    EXPECT_EQ (fresh.getState(), "60|LUZ|0");
    // Removes the file so that a later run doesn't start with values stored by this one.
    settings.getFile().deleteFile();
}
