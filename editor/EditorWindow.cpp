// The standalone window: aspect keeping, screen fitting and the Audio/MIDI menu bar.

#include "editor/OrukQuarinEditor.h"
#include "editor/WindowFit.h"

#include <cstdlib>
#include <iostream>

namespace oruk::fit
{
namespace
{
// Greatest width and height that keepShape grants. A maximum width this large also tells it that
// an earlier call has already raised the limits.
constexpr int kLargest = 16384;
// Height that fitInto leaves free at the top of the screen area, because JUCE does not count a
// native title bar in a window's bounds.
constexpr int kTitleBar = 32;
// Goes up in the SettingsMenu constructor and down in its destructor, so live() tells how many
// menus exist.
int instances = 0;

const char* yesNo (bool b) { return b ? "yes" : "no"; }
} // namespace

// One Shell for the whole program, made at the first call. Its hooks may be unset, so the code
// here tests each one before calling it.
Shell& shell()
{
    static Shell s;
    return s;
}

bool inputMuted()
{
    return shell().inputMuted && shell().inputMuted();
}

void openAudioSettings()
{
    if (shell().showAudioSettings)
        shell().showAudioSettings();
}

// A value of "0" also turns tracing on: only an unset or empty variable leaves it off.
bool traceOn()
{
    const char* value = std::getenv ("ORUK_WINDOW_CHECK");
    return value != nullptr && *value != 0;
}

void trace (const juce::String& line)
{
    std::cout << line.toStdString() << "\n";
    // Flushed line by line, so a reader on a pipe gets each line at once and not when the buffer
    // fills.
    std::cout.flush();
}

juce::String rectText (juce::Rectangle<int> r)
{
    return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
           + juce::String (r.getHeight());
}

// Shared edges count as inside, so an editor that fills its window exactly still gives "yes".
juce::String fitLine (juce::Rectangle<int> window, juce::Rectangle<int> editor)
{
    return "ORUK FIT  window " + rectText (window) + "  editor " + rectText (editor) + "  inside "
           + (window.contains (editor) ? "yes" : "NO");
}

juce::String windowLine (bool nativeTitleBar, int styleFlags, juce::Rectangle<int> bounds)
{
    const auto has = [styleFlags] (int flag) { return yesNo ((styleFlags & flag) != 0); };
    return juce::String ("ORUK WINDOW  native ") + yesNo (nativeTitleBar)
           + "  close " + has (juce::ComponentPeer::windowHasCloseButton)
           + "  minimise " + has (juce::ComponentPeer::windowHasMinimiseButton)
           + "  zoom " + has (juce::ComponentPeer::windowHasMaximiseButton)
           + "  edges resize " + has (juce::ComponentPeer::windowIsResizable)
           + "  bounds " + rectText (bounds);
}

// Returns true only when it changed the constrainer, which freeShape takes as the sign to correct
// the height. An aspect of 0 leaves the proportions free. With a maximum width of 2450 the first
// call raises it to 16384 and returns true; a second call with the same aspect returns false.
bool keepShape (juce::ComponentBoundsConstrainer& c, double aspect)
{
    if (c.getFixedAspectRatio() == aspect && c.getMaximumWidth() >= kLargest)
        return false;
    c.setMaximumSize (juce::jmax (c.getMinimumWidth(), kLargest), juce::jmax (c.getMinimumHeight(), kLargest));
    c.setFixedAspectRatio (juce::jmax (aspect, 0.0));
    return true;
}

// aspect must be above 0, which freeShape checks before calling. A width of 1400 at 1.62037 gives
// 864.
int heightFor (int width, double aspect)
{
    return juce::roundToInt ((double) width / aspect);
}

// Moves b into the area below the title bar and shrinks it only where it is larger than the room.
// In an area of 0 0 1920 1080, the room is 1048 high from y 32, so a window at 1800 500 of 1400 x
// 864 goes to 520 216 and keeps its size.
juce::Rectangle<int> fitInto (juce::Rectangle<int> b, juce::Rectangle<int> area)
{
    // freeArea gives an empty rectangle when there is no display; b then stays as it is.
    if (area.getWidth() <= 0 || area.getHeight() - kTitleBar <= 0)
        return b;

    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const int room = area.getHeight() - kTitleBar;
    const int top = area.getY() + kTitleBar;
    const int newX = x < area.getX() ? area.getX() : juce::jmin (x, area.getX() + juce::jmax (0, area.getWidth() - w));
    const int newY = y < top ? top : juce::jmin (y, top + juce::jmax (0, room - h));
    return { newX, newY, juce::jmin (w, area.getWidth()), juce::jmin (h, room) };
}

void freeShape (juce::Component& component)
{
    auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (&component);
    if (editor == nullptr || ! editor->isResizable())
        return;
    auto* constrainer = editor->getConstrainer();
    if (constrainer == nullptr)
        return;

    auto& props = component.getProperties();
    // The editor's own ratio is saved once, before keepShape can set the constrainer to 0 for full
    // screen; without the copy there would be nothing to restore afterwards.
    if (! props.contains ("orukAspect") && constrainer->getFixedAspectRatio() > 0.0)
        props.set ("orukAspect", constrainer->getFixedAspectRatio());

    double aspect = props.contains ("orukAspect") ? (double) props["orukAspect"] : 0.0;
    // A full-screen or kiosk window has the screen's proportions, so the ratio is dropped for as
    // long as that lasts.
    if (auto* peer = component.getPeer())
        if (peer->isFullScreen() || peer->isKioskMode())
            aspect = 0.0;

    auto* top = component.getTopLevelComponent();

    // keepShape stands first because it must run in any case; the tests after it only decide
    // whether the height is corrected too. A component that is its own top-level window is not
    // resized here.
    if (keepShape (*constrainer, aspect) && aspect > 0.0 && top != &component && component.isShowing())
    {
        const int h = heightFor (component.getWidth(), aspect);
        // Differences of one or two pixels are left to rounding. At width 1400 a height of 866
        // stays, while 900 becomes 864.
        if (std::abs (h - component.getHeight()) >= 3)
            component.setBounds (component.getX(), component.getY(), component.getWidth(), h);
    }

    if (traceOn() && top != nullptr && top != &component && component.isShowing())
    {
        // Shared by all calls, so a line is printed only when the editor's place or size on the
        // screen differs from the last one traced.
        static juce::Rectangle<int> last;
        const auto bounds = component.getScreenBounds();
        if (bounds != last)
        {
            last = bounds;
            trace (fitLine (top->getScreenBounds(), bounds));
        }
    }
}

//==============================================================================
SettingsMenu::SettingsMenu (juce::Component& w) : window (&w)
{
    ++instances;
    extras.addItem ("Audio / MIDI Settings...", [] { openAudioSettings(); });
#if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (this, &extras);
#else
    // No system menu here: the window shows the menu under its title bar.
    if (auto* document = dynamic_cast<juce::DocumentWindow*> (window))
        document->setMenuBar (this);
#endif
    // Listening to the window is what lets the menu delete itself when the window goes.
    window->addComponentListener (this);
}

SettingsMenu::~SettingsMenu()
{
    // window is null when componentBeingDeleted has already done the detaching; otherwise the menu
    // goes first and must detach itself here.
    if (window != nullptr)
    {
        window->removeComponentListener (this);
        uninstall();
    }
    --instances;
}

int SettingsMenu::live() { return instances; }

juce::StringArray SettingsMenu::getMenuBarNames() { return { "Audio / MIDI" }; }

juce::PopupMenu SettingsMenu::getMenuForIndex (int, const juce::String&)
{
    juce::PopupMenu menu;
    // The id 1 is the one menuItemSelected tests for; the two must change together.
    menu.addItem (1, "Audio / MIDI Settings...  (interface, inputs, outputs, MIDI devices)", true, false);
    return menu;
}

void SettingsMenu::menuItemSelected (int itemId, int)
{
    if (itemId == 1)
        openAudioSettings();
}

bool SettingsMenu::isInstalled() const
{
#if JUCE_MAC
    return juce::MenuBarModel::getMacMainMenu() == this;
#else
    return false; // the window's own menu bar goes with the window
#endif
}

void SettingsMenu::uninstall()
{
#if JUCE_MAC
    // Clears the main menu only while it is still this one, so a menu set later by other code
    // stays.
    if (isInstalled())
        juce::MenuBarModel::setMacMainMenu (nullptr, nullptr);
#else
    // Still alive here only when this menu goes before its window.
    if (auto* document = dynamic_cast<juce::DocumentWindow*> (window))
        if (auto* bar = dynamic_cast<juce::MenuBarComponent*> (document->getMenuBarComponent()))
            if (bar->getModel() == this)
                document->setMenuBar (nullptr);
#endif
}

// The menu is made with new in adoptWindow and no pointer to it is kept, so it ends its own life
// here. It must therefore live on the heap.
void SettingsMenu::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
#if JUCE_MAC
    // Done now because the destructor skips uninstall once window is null, and the system would
    // keep a pointer to a deleted model.
    uninstall();
#endif
    // The window is half gone: touch it no more.
    window = nullptr;
    // No member may be used after this line.
    delete this;
}

// On macOS the menu belongs to the whole application, so a main menu set by anyone counts;
// elsewhere only this window's own bar does.
bool hasMenu (juce::Component& w)
{
#if JUCE_MAC
    juce::ignoreUnused (w);
    return juce::MenuBarModel::getMacMainMenu() != nullptr;
#else
    auto* document = dynamic_cast<juce::DocumentWindow*> (&w);
    return document != nullptr && document->getMenuBarComponent() != nullptr;
#endif
}
} // namespace oruk::fit

//==============================================================================
void OrukQuarinEditor::adoptWindow()
{
    auto* window = dynamic_cast<juce::DocumentWindow*> (getTopLevelComponent());
    // A window that already has the native title bar is left alone, so calling this again after a
    // successful run changes nothing.
    if (window == nullptr || window == static_cast<juce::Component*> (this) || window->isUsingNativeTitleBar()
        || ! window->isOnDesktop())
        return;

    // The content's size at the window's own spot: the shell stores and restores the
    // window's position, and the content sits below the drawn title bar that is about to
    // go, so taking its position would move the window down and right at every start.
    auto* inner = window->getContentComponent();
    auto bounds = (inner != nullptr ? static_cast<juce::Component*> (inner) : window)->getScreenBounds().withPosition (window->getScreenPosition());

    window->setTitleBarButtonsRequired (juce::DocumentWindow::allButtons, true);
    window->setUsingNativeTitleBar (true);
    window->setResizable (true, false);

    // The shell's own Options key sits in the drawn title bar, which is gone now: it would
    // float over the editor's corner.
    for (auto* child : window->getChildren())
        if (auto* key = dynamic_cast<juce::TextButton*> (child))
            if (key->getButtonText() == "Options")
                key->setVisible (false);

    // The menu is made only if none exists and the hasHolder hook is set and returns true. It
    // belongs to no one and goes with the window.
    if (! oruk::fit::hasMenu (*window) && oruk::fit::shell().hasHolder && oruk::fit::shell().hasHolder())
        new oruk::fit::SettingsMenu (*window);

    // The menu bar sits inside the window above the content: fit the whole window, or its
    // bottom would hang off the screen by the bar's height.
    int menuHeight = 0;
    // The bar may not have its final height yet, so the larger of its present height and the
    // default one is taken. Without a bar, as with the macOS main menu, the height stays 0.
    if (auto* bar = window->getMenuBarComponent())
        menuHeight = juce::jmax (bar->getHeight(), window->getLookAndFeel().getDefaultMenuBarHeight());
    // A content height of 864 with a bar of 24 is fitted as 888.
    bounds = oruk::fit::fitInto (bounds.withHeight (bounds.getHeight() + menuHeight), oruk::fit::freeArea (window));
    window->setBounds (bounds);

    if (auto* peer = window->getPeer(); peer != nullptr && oruk::fit::traceOn())
        oruk::fit::trace (oruk::fit::windowLine (window->isUsingNativeTitleBar(), peer->getStyleFlags(), bounds));
}
