// The status line: say, its time-out and the way back after an overlay.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

void OrukQuarinEditor::say (const juce::String& text)
{
    // Message thread only: the swap exchanges the text pointer, so a reader never sees
    // half a string; the old text goes when `next` does.
    juce::String next (text);
    statusText.swapWith (next);
    statusSaidAt = juce::Time::getMillisecondCounter();

    const auto strip = statusStrip().getIntersection (content.getLocalBounds());
    if (! strip.isEmpty())
        content.repaint (strip);
}

std::function<void (const juce::String&)> OrukQuarinEditor::sayer()
{
    return [this] (const juce::String& text) { say (text); };
}

void OrukQuarinEditor::statusTimeOut()
{
    if (statusText.isEmpty())
        return;
    if (processor.midiMap != nullptr && processor.midiMap->learnTarget.load() >= 0)
        return;
    if (juce::Time::getMillisecondCounter() - statusSaidAt <= 5000u)
        return;
    statusText = {};
    const auto strip = statusStrip().getIntersection (content.getLocalBounds());
    if (! strip.isEmpty())
        content.repaint (strip);
}

void OrukQuarinEditor::wayBack (bool opening)
{
    if (processor.midiMap != nullptr && processor.midiMap->learnTarget.exchange (-1) >= 0)
        say ("MIDI LEARN  |  CANCELLED");

    if (opening)
    {
        if (creditsPage.isVisible())
            closeCredits();
    }
    else if (isShowing())
    {
        grabKeyboardFocus();
    }
}
