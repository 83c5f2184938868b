// The standalone window's fitting, aspect keeping, trace lines and the Audio / MIDI menu.
// Nothing here goes on the desktop: the parts that need a window on screen are checked
// through the computations they are made of.

#include "editor/WindowFit.h"
#include "tests/editor/OpenEditor.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace
{
using juce::Rectangle;
using oruk::fit::fitInto;

// The editor's width over its height, about 1.62, from its size of 1400 by 864.
constexpr double kAspect = 1400.0 / 864.0;

/** Sets or clears ORUK_WINDOW_CHECK for one scope. */
struct TraceSwitch
{
    // The old value is copied into a string before the variable is changed, because the pointer
    // from getenv may no longer be valid after setenv. Passing null clears the variable, which is
    // not the same as passing an empty string.
    explicit TraceSwitch (const char* value)
    {
        if (const char* old = std::getenv ("ORUK_WINDOW_CHECK"))
            saved = old, had = true;
        if (value != nullptr)
            setenv ("ORUK_WINDOW_CHECK", value, 1);
        else
            unsetenv ("ORUK_WINDOW_CHECK");
    }
    // Puts the variable back as it was, even when an assertion leaves the test early.
    ~TraceSwitch()
    {
        if (had)
            setenv ("ORUK_WINDOW_CHECK", saved.c_str(), 1);
        else
            unsetenv ("ORUK_WINDOW_CHECK");
    }
    std::string saved;
    // Tells a variable that was unset from one that was set to an empty string; saved is empty in
    // both cases.
    bool had = false;
};

/** What is written to standard output while it lives. */
struct CaptureOut
{
    // rdbuf installs the new buffer and returns the previous one. Members are built in declaration
    // order, so text has to stay declared before old, or its buffer would be used before it
    // exists.
    CaptureOut() : old (std::cout.rdbuf (text.rdbuf())) {}
    // Runs before text is destroyed, so std::cout never points at a buffer that is gone.
    ~CaptureOut() { std::cout.rdbuf (old); }
    std::ostringstream text;
    std::streambuf* old;
};

/** A document window that stays off the desktop. */
struct OffScreenWindow : public juce::DocumentWindow
{
    // The final false stops JUCE from adding the window to the desktop on construction.
    OffScreenWindow() : juce::DocumentWindow ("ORUK QUARIN", juce::Colours::black, allButtons, false) {}
    // Overridden because the JUCE base version asserts: a window with a close button is expected
    // to handle it.
    void closeButtonPressed() override {}
};

// Replaces the hooks in the shared shell with ones that count openings, and restores them
// afterwards. The hook captures this fixture, so it must not stay installed once the test is over.
class ShellHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = oruk::fit::shell();
        oruk::fit::shell().hasHolder = [] { return true; };
        oruk::fit::shell().showAudioSettings = [this] { ++opened; };
    }
    void TearDown() override { oruk::fit::shell() = saved; }

    oruk::fit::Shell saved;
    int opened = 0;
};

using WindowFit = oruk::test::OpenEditor;
} // namespace

TEST (WindowFitting, AWindowIsMovedAndNarrowedIntoTheUsableAreaBelowTheTitleBar)
{
    // The title bar takes 32, so the highest allowed top is 25 + 32 = 57 and the tallest window is
    // 1080 - 57 = 1023. The bottom case gives 1080 - 864 = 216, and the right edge case 1920 -
    // 1400 = 520.
    const Rectangle<int> area { 0, 25, 1920, 1055 }; // a menu bar of 25 above
    const struct
    {
        const char* what;
        Rectangle<int> in, out;
    } cases[] {
        { "already inside", { 100, 200, 1400, 864 }, { 100, 200, 1400, 864 } },
        { "above the usable top", { 100, 0, 1400, 864 }, { 100, 57, 1400, 864 } },
        { "left of the area", { -50, 150, 1400, 864 }, { 0, 150, 1400, 864 } },
        { "past the right edge", { 900, 150, 1400, 864 }, { 520, 150, 1400, 864 } },
        { "past the bottom", { 100, 900, 1400, 864 }, { 100, 216, 1400, 864 } },
        { "wider and taller than the area", { 10, 100, 2450, 1512 }, { 0, 57, 1920, 1023 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fitInto (c.in, area), c.out) << c.what;

    // With no room (no display, or an area no taller than the title bar) the window stays.
    const Rectangle<int> b { -40, -40, 1400, 864 };
    EXPECT_EQ (fitInto (b, {}), b);
    // A height of 32 is the border case: the title bar uses all of it and nothing remains for the
    // window.
    EXPECT_EQ (fitInto (b, { 0, 0, 1920, 32 }), b);
    EXPECT_EQ (fitInto (b, { 0, 0, 0, 1080 }), b);
}

TEST (WindowFitting, TheSizeLimitLiftsAndTheRatioFollowsFullScreen)
{
    juce::ComponentBoundsConstrainer c;
    c.setSizeLimits (700, 432, 2450, 1512);
    c.setFixedAspectRatio (kAspect);

    // keepShape returns true only when it changed something, so repeating the call with the same
    // ratio gives false. The maximum rises to 16384 while the minimum stays as it was.
    EXPECT_TRUE (oruk::fit::keepShape (c, kAspect));
    EXPECT_EQ (c.getMaximumWidth(), 16384);
    EXPECT_EQ (c.getMaximumHeight(), 16384);
    EXPECT_EQ (c.getMinimumWidth(), 700);
    EXPECT_EQ (c.getMinimumHeight(), 432);
    EXPECT_DOUBLE_EQ (c.getFixedAspectRatio(), kAspect);
    EXPECT_FALSE (oruk::fit::keepShape (c, kAspect)); // nothing left to change

    // Full screen frees the ratio; leaving it brings the ratio back.
    EXPECT_TRUE (oruk::fit::keepShape (c, 0.0));
    EXPECT_DOUBLE_EQ (c.getFixedAspectRatio(), 0.0);
    EXPECT_FALSE (oruk::fit::keepShape (c, 0.0));
    EXPECT_TRUE (oruk::fit::keepShape (c, kAspect));
    EXPECT_DOUBLE_EQ (c.getFixedAspectRatio(), kAspect);

    // A minimum above the new limit is kept as the limit.
    juce::ComponentBoundsConstrainer big;
    // Both minimums exceed 16384, so lowering the maximum to that figure would put it under the
    // minimum.
    big.setSizeLimits (20000, 18000, 20000, 18000);
    oruk::fit::keepShape (big, 0.0);
    EXPECT_EQ (big.getMaximumWidth(), 20000);
    EXPECT_EQ (big.getMaximumHeight(), 18000);

    // The height is the width divided by the ratio, rounded to the nearest whole number: 1920
    // gives 1184.9 and so 1185, and 701 gives 432.6 and so 433.
    EXPECT_EQ (oruk::fit::heightFor (1400, kAspect), 864);
    EXPECT_EQ (oruk::fit::heightFor (1920, kAspect), 1185);
    EXPECT_EQ (oruk::fit::heightFor (701, kAspect), 433);
}

TEST_F (WindowFit, TheFirstTickStoresTheRatioAndLiftsTheEditorsLimit)
{
    auto* c = editor->getConstrainer();
    ASSERT_NE (c, nullptr);
    const auto size = editor->getBounds();

    oruk::fit::freeShape (*editor);
    // The ratio is kept as a property on the editor itself, which is what lets a later call
    // restore it after the constrainer has lost it.
    EXPECT_NEAR ((double) editor->getProperties()["orukAspect"], kAspect, 1e-9);
    EXPECT_EQ (c->getMaximumWidth(), 16384);
    EXPECT_EQ (c->getMaximumHeight(), 16384);
    EXPECT_EQ (c->getMinimumWidth(), 700);
    EXPECT_EQ (c->getMinimumHeight(), 432);
    EXPECT_NEAR (c->getFixedAspectRatio(), kAspect, 1e-9);
    // Not in a window on screen: its bounds stay.
    EXPECT_EQ (editor->getBounds(), size);

    // A ratio lost meanwhile comes back from the stored one.
    c->setFixedAspectRatio (0.0);
    oruk::fit::freeShape (*editor);
    EXPECT_NEAR (c->getFixedAspectRatio(), kAspect, 1e-9);
}

TEST_F (WindowFit, AComponentThatIsNoResizableEditorIsLeftAlone)
{
    juce::Component plain;
    oruk::fit::freeShape (plain);
    EXPECT_FALSE (plain.getProperties().contains ("orukAspect"));

    // An editor that cannot be resized is left before its ratio is stored, so the missing property
    // shows that the call did nothing.
    editor->setResizable (false, false);
    oruk::fit::freeShape (*editor);
    EXPECT_FALSE (editor->getProperties().contains ("orukAspect"));
}

TEST_F (WindowFit, NoWindowOnTheDesktopIsAdoptedAndNoTraceIsWritten)
{
    // The trace is switched on so that the empty output at the end comes from the window being off
    // the desktop, not from a disabled trace.
    TraceSwitch on ("1");
    CaptureOut out;

    // Top level itself.
    editor->adoptWindow();
    oruk::fit::freeShape (*editor);

    // Inside a document window that is not on the desktop.
    OffScreenWindow window;
    // The window does not own the editor, which belongs to the fixture; the true makes the window
    // size itself to fit the content.
    window.setContentNonOwned (editor.get(), true);
    editor->adoptWindow();
    oruk::fit::freeShape (*editor);
    EXPECT_FALSE (window.isUsingNativeTitleBar());
    EXPECT_EQ (window.getMenuBarComponent(), nullptr);
    // Detaches the editor before the window is destroyed, as the fixture goes on using it.
    window.clearContentComponent();

    EXPECT_TRUE (out.text.str().empty()) << out.text.str();
}

TEST (WindowTrace, TheFitLineSaysWhetherTheEditorIsInsideItsWindow)
{
    // Touching the edge counts as inside: 109 + 918 and 163 + 864 both end at 1027. In the second
    // case the editor ends at 904 in a window that ends at 900, and in the third it starts at 5,
    // left of the window's 10.
    EXPECT_EQ (oruk::fit::fitLine ({ 263, 109, 1400, 918 }, { 263, 163, 1400, 864 }),
               "ORUK FIT  window 263 109 1400 918  editor 263 163 1400 864  inside yes");
    EXPECT_EQ (oruk::fit::fitLine ({ 0, 0, 1400, 900 }, { 0, 40, 1400, 864 }),
               "ORUK FIT  window 0 0 1400 900  editor 0 40 1400 864  inside NO");
    EXPECT_EQ (oruk::fit::fitLine ({ 10, 10, 100, 100 }, { 5, 20, 50, 50 }),
               "ORUK FIT  window 10 10 100 100  editor 5 20 50 50  inside NO");
    EXPECT_EQ (oruk::fit::rectText ({ -3, 4, 0, 7 }), "-3 4 0 7");
}

TEST (WindowTrace, TheWindowLineReadsThePeersStyle)
{
    using P = juce::ComponentPeer;
    const int all = P::windowHasCloseButton | P::windowHasMinimiseButton | P::windowHasMaximiseButton
                    | P::windowIsResizable | P::windowHasTitleBar;
    // The native flag is handed in separately, while the other answers come from bits of the style
    // mask.
    EXPECT_EQ (oruk::fit::windowLine (true, all, { 263, 109, 1400, 894 }),
               "ORUK WINDOW  native yes  close yes  minimise yes  zoom yes  edges resize yes  bounds 263 109 1400 894");
    EXPECT_EQ (oruk::fit::windowLine (false, P::windowHasCloseButton, { 0, 32, 700, 432 }),
               "ORUK WINDOW  native no  close yes  minimise no  zoom no  edges resize no  bounds 0 32 700 432");
}

TEST (WindowTrace, OnlyANonEmptyCheckVariableTurnsTheTraceOn)
{
    {
        TraceSwitch off (nullptr);
        EXPECT_FALSE (oruk::fit::traceOn());
    }
    {
        // Set but empty must count as off, just like unset.
        TraceSwitch empty ("");
        EXPECT_FALSE (oruk::fit::traceOn());
    }
    {
        TraceSwitch on ("1");
        EXPECT_TRUE (oruk::fit::traceOn());
    }

    // No TraceSwitch is alive here, so trace is expected to write its line without asking traceOn;
    // it adds the line break itself.
    CaptureOut out;
    oruk::fit::trace ("ORUK FIT  window 1 2 3 4");
    EXPECT_EQ (out.text.str(), "ORUK FIT  window 1 2 3 4\n");
}

TEST_F (ShellHooks, TheMenuHasOneItemThatOpensTheAudioSettings)
{
    // Counts are compared with this starting value, so the test does not depend on no other menu
    // being alive.
    const int before = oruk::fit::SettingsMenu::live();
    {
        OffScreenWindow window;
        EXPECT_FALSE (oruk::fit::hasMenu (window));
        // Created with new and not deleted here: the menu's life is tied to the window, and the
        // count after the inner scope checks that it went with it.
        auto* menu = new oruk::fit::SettingsMenu (window);
        EXPECT_EQ (oruk::fit::SettingsMenu::live(), before + 1);

        // Here the menu goes into the window, under its title bar.
        auto* bar = dynamic_cast<juce::MenuBarComponent*> (window.getMenuBarComponent());
        ASSERT_NE (bar, nullptr);
        EXPECT_EQ (bar->getModel(), menu);
        EXPECT_TRUE (oruk::fit::hasMenu (window));

        EXPECT_EQ (menu->getMenuBarNames(), juce::StringArray ("Audio / MIDI"));
        // The same item is expected for an index past the single menu name, so the index plays no
        // part.
        for (const int index : { 0, 3 })
        {
            const auto items = menu->getMenuForIndex (index, "Audio / MIDI");
            juce::PopupMenu::MenuItemIterator it (items);
            ASSERT_TRUE (it.next());
            const auto& item = it.getItem();
            EXPECT_EQ (item.itemID, 1);
            EXPECT_EQ (item.text, "Audio / MIDI Settings...  (interface, inputs, outputs, MIDI devices)");
            EXPECT_TRUE (item.isEnabled);
            EXPECT_FALSE (item.isTicked);
            EXPECT_FALSE (it.next());
        }

        menu->menuItemSelected (1, 0);
        EXPECT_EQ (opened, 1);
        // Only id 1 opens the settings; another id leaves the count at 1.
        menu->menuItemSelected (2, 0);
        EXPECT_EQ (opened, 1);

        // The extra application-menu item does the same.
        juce::PopupMenu::MenuItemIterator extra (menu->extras);
        ASSERT_TRUE (extra.next());
        EXPECT_EQ (extra.getItem().text, "Audio / MIDI Settings...");
        // Checked first because calling an empty std::function throws.
        ASSERT_TRUE (extra.getItem().action != nullptr);
        extra.getItem().action();
        EXPECT_EQ (opened, 2);
    }
    // The window is gone, and the menu with it.
    EXPECT_EQ (oruk::fit::SettingsMenu::live(), before);
}

TEST_F (ShellHooks, AMenuDeletedBeforeItsWindowTakesItselfOut)
{
    OffScreenWindow window;
    const int before = oruk::fit::SettingsMenu::live();
    // The opposite order of the previous test: the menu goes first, so it has to take its bar out
    // of the window, and the window's later destruction must not delete it again.
    delete new oruk::fit::SettingsMenu (window);
    EXPECT_EQ (window.getMenuBarComponent(), nullptr);
    EXPECT_EQ (oruk::fit::SettingsMenu::live(), before);
}

TEST (WindowShell, WithoutAHolderTheSettingsItemDoesNothing)
{
    const auto saved = oruk::fit::shell();
    // Leaves the hooks empty. An empty std::function throws when called, so the settings path has
    // to check before calling.
    oruk::fit::shell() = {};
    oruk::fit::openAudioSettings(); // must not throw or crash
    OffScreenWindow window;
    // Left for the window to take down at the end of the test, as in the menu test above.
    auto* menu = new oruk::fit::SettingsMenu (window);
    menu->menuItemSelected (1, 0);
    oruk::fit::shell() = saved;
}
