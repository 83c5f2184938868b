#pragma once
// The undo history: the HISTORY overlay that lists the undo steps and steps the undo
// manager to a clicked row.
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace oruk::quarin::ui
{
/** Rows, top to bottom: the steps that can be redone (furthest first), the current step
    marked "NOW   ", the older steps, and "OPENED", the state before the oldest step kept.
    The undo manager stays the one source of truth: the name lists are a display cache,
    read again every 200 ms and compared, so an idle panel never repaints. */
class HistoryPanel : public juce::Component, public juce::ListBoxModel, public juce::Timer
{
public:
    /** Undo-step names, as steps::name and steps::labelOf make and read them
        (model/StepNames.h): label + U+001F + the wall-clock time in milliseconds. */
    static juce::String name (const juce::String& label);
    static juce::String labelOf (const juce::String& stepName);

    explicit HistoryPanel (juce::UndoManager& undoManager);
    ~HistoryPanel() override;

    /** Reads the manager's step names; updates, scrolls and repaints the list only when
        they differ from the ones shown. */
    void reload();

    /** What a row shows: its label in upper case (with "NOW   " on the current row) and
        the local time its step was named ("%H:%M:%S"; empty when the name carries none). */
    juce::String rowLabel (int row) const;
    juce::String rowTime (int row) const;

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;

    void timerCallback() override;

    /** Asked to close the panel (close key, Escape); the owner deletes it. */
    std::function<void()> onClose;
    /** Puts a text on the status line. */
    std::function<void (const juce::String&)> onSay;

    juce::UndoManager& manager;
    juce::ListBox list;
    juce::TextButton close;
    /** Newest first: entry 0 is the current step. */
    juce::StringArray undoNames;
    /** The next redo first. */
    juce::StringArray redoNames;

private:
    /** The step name a row stands for; empty for "OPENED". */
    juce::String nameOfRow (int row) const;
    bool isOpenedRow (int row) const { return row == redoNames.size() + undoNames.size(); }

    JUCE_DECLARE_NON_COPYABLE (HistoryPanel)
};
} // namespace oruk::quarin::ui
