// Where everything stands on the 1400 x 864 design canvas.

#include "controls/Mark.h"
#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include <cmath>

namespace pid = oruk::quarin::pid;

namespace
{
// Sizes a dock from its chips, at most seven to a row, and keeps its bottom edge at 724 - h + h +
// 116 = 840, so extra rows grow upwards. Ten chips with radio keys give rows = (10 + 6) / 7 = 2, h
// = 90, y = 634 and a height of 206.
juce::Rectangle<int> dockBounds (const oruk::quarin::ui::RandomDock& dock)
{
    const int n = (int) dock.chipKeys.size();
    const int per = juce::jmin (n, 7);
    // Adding per - 1 rounds the division up; the fallback divisor of 1 keeps an empty dock from
    // dividing by zero.
    const int rows = (n + per - 1) / (per >= 2 ? per : 1);
    const int h = rows * 30 + (dock.radioKeys.empty() ? 0 : 30);
    return { 24, 724 - h, 600, h + 116 };
}
} // namespace

void OrukQuarinEditor::layoutContent()
{
    // The wordmark spot and the preset keys, after the hand-drawn wordmark's width.
    const int L = (int) std::ceil ((oruk::mark::wordUnits ("ORUK") + oruk::mark::wordUnits ("QUARIN"))
                                       * 15.0f / 48.0f
                                   + 16.5f);
    // L scales glyph units by 15 / 48 = 0.3125, the factor paintTitle uses, and adds the 16.5 gap
    // paintHeader leaves between the words. Change them together, or the keys drift from the drawn
    // title.
    creditsSpot.setBounds (20, 12, L + 8, 32);
    prevPresetKey.setBounds (L + 38, 16, 24, 26);
    presetsKey.setBounds (prevPresetKey.getRight() + 26, 14, 200, 30);
    nextPresetKey.setBounds (presetsKey.getRight() + 2, 16, 24, 26);
    saveKey.setBounds (nextPresetKey.getRight() + 8, 17, 46, 24);

    // The toolbar.
    randomKey.setBounds (1168, 16, 26, 26);
    undoKey.setBounds (1194, 16, 26, 26);
    redoKey.setBounds (1220, 16, 26, 26);
    historyKey.setBounds (1246, 16, 26, 26);
    resetKey.setBounds (1272, 16, 26, 26);
    padKey.setBounds (1298, 16, 26, 26);
    midiKey.setBounds (1324, 16, 26, 26);
    viewKey.setBounds (1351, 16, 26, 26);

    // The window picture.
    windowPanel = { 24, 64, 600, 404 };
    windowView.setBounds (36, 96, 576, 282);

    // The module panels: the mixer under the picture, VAIVÉN for the line or for the pad.
    const bool standalone = processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
    // Needs windowView placed first: the mixer is handed its bottom edge, 96 + 282 = 378.
    mixerPanel.layout (windowPanel, windowView.getBottom(), standalone);
    luzPanel.layout();
    vidrioPanel.layout();
    alientoPanel.layout();
    vozPanel.layout();
    espacioPanel.layout();
    auto* padSwitch = processor.rawValues[pid::vaivenPad];
    // A missing raw value counts as the pad being off.
    vaivenPanel.layout (padSwitch != nullptr && padSwitch->load() > 0.5f);
    celosiaPanel.layout();
    claustroPanel.layout();
    lfoPanel.layout();

    // The open overlays.
    if (randomDock != nullptr)
        randomDock->setBounds (dockBounds (*randomDock));
    if (resetPanel != nullptr)
        resetPanel->setBounds (dockBounds (*resetPanel));
    if (historyPanel != nullptr)
        historyPanel->setBounds (1056, 64, 320, 400);
    if (padPanel != nullptr)
        padPanel->setBounds (350, 540, 700, 300);
}
