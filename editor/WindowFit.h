#pragma once

// The standalone window around the editor: its aspect and size limits, its fit into the
// screen, the trace of both, and the Audio / MIDI menu.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oruk::fit
{
/** What the standalone shell offers the editor. The application fills it in when it makes
    its processor; in a plug-in host both stay empty. */
struct Shell
{
    /** True while a standalone plug-in holder exists. */
    std::function<bool()> hasHolder;
    /** Opens the holder's audio and MIDI settings dialog (nothing when there is none). */
    std::function<void()> showAudioSettings;
    /** True while the holder mutes the audio input (its settings' "Mute audio input"). */
    std::function<bool()> inputMuted;
};
Shell& shell();

/** True while the shell mutes the audio input; false in a plug-in host. */
bool inputMuted();

/** Opens the shell's audio and MIDI settings when it offers them. */
void openAudioSettings();

/** True when ORUK_WINDOW_CHECK is set to a non-empty value. */
bool traceOn();
/** Writes one trace line (a newline is added) to standard output and flushes it. */
void trace (const juce::String& line);

/** x, y, width and height in decimal, separated by single spaces. */
juce::String rectText (juce::Rectangle<int> r);
/** The "ORUK FIT" trace line (without its newline). */
juce::String fitLine (juce::Rectangle<int> window, juce::Rectangle<int> editor);
/** The "ORUK WINDOW" trace line from the peer's style flags (without its newline). */
juce::String windowLine (bool nativeTitleBar, int styleFlags, juce::Rectangle<int> bounds);

/** Lifts the size limit to 16384 pixels and sets the ratio to aspect (0 = free) when the
    ratio differs or the limit is still below 16384. True when it changed the constrainer. */
bool keepShape (juce::ComponentBoundsConstrainer& constrainer, double aspect);
/** The height the ratio asks for at width, to the nearest integer. */
int heightFor (int width, double aspect);
/** b fitted into the usable area, 32 pixels kept free above it for the title bar; b
    unchanged when the area has no room. */
juce::Rectangle<int> fitInto (juce::Rectangle<int> b, juce::Rectangle<int> area);

/** The window's Audio / MIDI menu. Made with new; deletes itself with its window. */
class SettingsMenu : public juce::MenuBarModel,
                     public juce::ComponentListener
{
public:
    explicit SettingsMenu (juce::Component& window);
    ~SettingsMenu() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int index, const juce::String& name) override;
    void menuItemSelected (int itemId, int topLevelMenuIndex) override;
    void componentBeingDeleted (juce::Component& component) override;

    /** How many exist (they live as long as their windows). */
    static int live();

    /** The extra items of the application menu, where the system has one. */
    juce::PopupMenu extras;

private:
    bool isInstalled() const;
    void uninstall();

    juce::Component* window = nullptr;
    JUCE_DECLARE_NON_COPYABLE (SettingsMenu)
};

/** True when the window already shows a menu (or the application has a main menu). */
bool hasMenu (juce::Component& window);

} // namespace oruk::fit
