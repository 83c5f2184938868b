/*
 * Shows the undo manager's history as a list and moves through it on a click. Rows run from the
 * furthest redo step at the top, through the current state, down to the state before the first
 * undo step. `reload` copies both name lists from the manager, and row numbers are worked out from
 * those copies, so they must be refreshed after any change; a click does so directly and a timer
 * catches changes made elsewhere.
 */
#include "controls/HistoryPanel.h"

#include "controls/LookAndFeel.h"
#include "controls/Skins.h"
#include "model/StepNames.h"

#include <algorithm>

namespace oruk::quarin::ui
{
namespace
{
const char* const kNow = "NOW   ";

/** Redo rows are dimmed towards the panel, but never below a contrast of 3 against it. */
juce::Colour redoColour (const Palette& p)
{
    // Moves the text colour 35 percent of the way to the panel's.
    const auto mix = p[7].withAlpha (1.0f).interpolatedWith (p[1], 0.35f);
    if (oruk::legible::contrast (mix, p[1]) < 3.0f)
        return oruk::legible::reach (mix, p[1], 3.0f);
    return mix;
}

juce::String stepsText (const char* lead, int count)
{
    return lead + juce::String (count) + (count == 1 ? " STEP" : " STEPS");
}
} // namespace

juce::String HistoryPanel::name (const juce::String& label)
{
    return steps::name (label);
}

juce::String HistoryPanel::labelOf (const juce::String& stepName)
{
    return steps::labelOf (stepName);
}

HistoryPanel::HistoryPanel (juce::UndoManager& undoManager)
    : manager (undoManager), list ({}, this)
{
    list.setRowHeight (24);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (list);

    close.setButtonText ("CLOSE");
    close.getProperties().set ("style", "pill");
    close.setTooltip ("Close HISTORY (ESC)");
    close.onClick = [this] {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (close);

    setWantsKeyboardFocus (true);

    // Fills the list at once; the timer then looks for changes five times a second.
    reload();
    startTimer (200);
}

HistoryPanel::~HistoryPanel()
{
    // The list holds a pointer to this panel as its model, so it is detached before the panel
    // goes.
    list.setModel (nullptr);
}

void HistoryPanel::reload()
{
    auto undo = manager.getUndoDescriptions();
    auto redo = manager.getRedoDescriptions();
    // Most ticks find nothing new; leaving here keeps them from scrolling the list away from where
    // the user put it.
    if (undo == undoNames && redo == redoNames)
        return;

    undoNames = std::move (undo);
    redoNames = std::move (redo);
    list.updateContent();
    // The current row's index equals the number of redo steps above it.
    list.scrollToEnsureRowIsOnscreen (redoNames.size());
    list.repaint();
}

juce::String HistoryPanel::nameOfRow (int row) const
{
    const int r = redoNames.size(), u = undoNames.size();
    // Redo names come nearest first but are shown furthest first: with three, row 0 takes entry 2
    // and row 2 takes entry 0. Undo names need no reversal. The last row has no step and gets an
    // empty name.
    if (row >= 0 && row < r)
        return redoNames[r - 1 - row];
    if (row >= r && row < r + u)
        return undoNames[row - r];
    return {};
}

juce::String HistoryPanel::rowLabel (int row) const
{
    const auto label = isOpenedRow (row) ? juce::String ("OPENED") : labelOf (nameOfRow (row)).toUpperCase();
    return row == redoNames.size() ? kNow + label : label;
}

juce::String HistoryPanel::rowTime (int row) const
{
    if (isOpenedRow (row))
        return {};
    const auto millis = steps::millisOf (nameOfRow (row));
    // A step name that yields no time leaves the column blank.
    return millis > 0 ? juce::Time (millis).formatted ("%H:%M:%S") : juce::String();
}

void HistoryPanel::paint (juce::Graphics& g)
{
    const auto& p = getPalette (currentSkin());
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (p.withAlpha (0, 0xF5));
    g.fillRoundedRectangle (bounds, 3.0f);
    LookAndFeel::drawPanel (g, bounds, "HISTORY", true);

    g.setColour (oruk::legible::reach (p[7], p[1], 5.0f));
    g.setFont (LookAndFeel::font (12.0f));
    g.drawText ("CLICK A STEP TO GO THERE", juce::Rectangle<int> (16, getHeight() - 36, getWidth() - 120, 24),
                juce::Justification::centredLeft, true);
}

bool HistoryPanel::keyPressed (const juce::KeyPress& key)
{
    // Just a plain Escape is taken; with a modifier held the key is passed on.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isAnyModifierKeyDown())
        return false;
    if (onClose)
        onClose();
    return true;
}

void HistoryPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Leaves 40 pixels above and 44 below, so a height of 300 gives a list of 216. The limits keep
    // a small panel from producing negative sizes.
    list.setBounds (12, 40, std::max (0, w - 24), std::max (84, h) - 84);
    close.setBounds (w - 92, h - 36, 76, 24);
}

int HistoryPanel::getNumRows()
{
    // One more than the steps, for the state before the first of them.
    return undoNames.size() + redoNames.size() + 1;
}

void HistoryPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    const auto& p = getPalette (currentSkin());
    const int w = std::max (0, width - 4), h = std::max (0, height - 2);
    const int r = redoNames.size();
    const bool current = row == r;
    const bool redoRow = row < r;

    if (current)
    {
        g.setColour (p.withAlpha (9, p.displayHeadings ? 0x29 : 0x38));
        g.fillRoundedRectangle (juce::Rectangle<int> (2, 1, w, h).toFloat(), 3.0f);
        g.setColour (p[9]);
        g.fillRect (2, 5, 2, h - 8);
    }

    const auto dimRedo = redoColour (p);
    // Current row, redo rows and undo rows each have their own text colour.
    g.setColour (current ? p[8] : redoRow ? dimRedo
                                          : p.withAlpha (8, 0xCC));
    g.setFont (LookAndFeel::font (13.5f));
    g.drawText (rowLabel (row), juce::Rectangle<int> (12, 1, std::max (0, w - 84), h),
                juce::Justification::centredLeft, true);

    const auto time = rowTime (row);
    if (time.isEmpty())
        return;
    g.setColour (redoRow ? dimRedo : oruk::legible::reach (p[7], p[1], 5.0f));
    g.setFont (LookAndFeel::font (12.0f));
    g.drawText (time, juce::Rectangle<int> (10, 1, std::max (0, w - 16), h), juce::Justification::centredRight, true);
}

void HistoryPanel::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    const int r = redoNames.size();
    juce::String message;

    // The distance from the current row is the number of steps to take: with two redo steps, row 0
    // redoes twice and row 4 undoes twice. Clicking the current row does neither and stays silent.
    if (const int forward = r - row; forward > 0)
    {
        for (int i = 0; i < forward; ++i)
            manager.redo();
        message = stepsText ("REDO  |  FORWARD ", forward);
    }
    else if (const int back = row - r; back > 0)
    {
        for (int i = 0; i < back; ++i)
            manager.undo();
        message = stepsText ("UNDO  |  BACK ", back);
    }

    // Brings the rows up to date before `onSay` runs, without waiting for the timer.
    reload();
    if (message.isNotEmpty() && onSay)
        onSay (message);
}

void HistoryPanel::timerCallback()
{
    reload();
}
} // namespace oruk::quarin::ui
