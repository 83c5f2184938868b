// Where everything stands on the 1400 x 864 design canvas.

#include "editor/OrukQuarinEditor.h"
#include "model/ParamIndex.h"
#include "processor/OrukQuarinProcessor.h"

#include <cmath>
#include <initializer_list>

namespace pid = oruk::quarin::pid;

namespace
{
/** Spreads 34 x 34 knobs evenly over a span: slot = span / n, each centred in its slot. */
void knobRow (std::initializer_list<juce::Component*> knobs, int start, int span, int y)
{
    const int n = (int) knobs.size();
    const int slot = span / n;
    int i = 0;
    for (auto* k : knobs)
        k->setBounds (start + (slot - 34) / 2 + i++ * slot, y, 34, 34);
}

juce::Rectangle<int> dockBounds (const oruk::quarin::ui::RandomDock& dock)
{
    const int n = (int) dock.chipKeys.size();
    const int per = juce::jmin (n, 7);
    const int rows = (n + per - 1) / (per >= 2 ? per : 1);
    const int h = rows * 30 + (dock.radioKeys.empty() ? 0 : 30);
    return { 24, 724 - h, 600, h + 116 };
}
} // namespace

void OrukQuarinEditor::layoutContent()
{
    // The wordmark spot and the preset keys, after the hand-drawn wordmark's width.
    const int L = (int) std::ceil ((oruk::quarin::edit::wordUnits ("ORUK") + oruk::quarin::edit::wordUnits ("QUARIN"))
                                       * 15.0f / 48.0f
                                   + 16.5f);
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

    // The mixer under the picture.
    mixerPanel.layout (windowPanel, windowView.getBottom(), processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone);

    luzPanel.layout();
    vidrioPanel.layout();
    alientoPanel.layout();

    vozPanel.layout();
    espacioPanel.layout();

    // VAIVÉN: the line or the pad.
    vaivenPanel = { 636, 476, 340, 244 };
    const bool pad = processor.rawValues[pid::vaivenPad] != nullptr && processor.rawValues[pid::vaivenPad]->load() > 0.5f;
    padLayout = pad;
    vaivenToggle.setBounds (650, 512, 84, 24);
    routeBox.setBounds (742, 512, 96, 24);
    padToggle.setBounds (846, 512, 48, 24);
    keepKey.setBounds (vaivenPanel.getRight() - 66, 512, 52, 24);
    voyageKey.setBounds (vaivenPanel.getRight() - 190, vaivenPanel.getY() + 7, 176, 20);
    routeBox.setVisible (! pad);
    positionKnob.setVisible (! pad);
    padXKnob.setVisible (pad);
    padYKnob.setVisible (pad);
    if (pad)
    {
        vaivenStrip.setBounds (650, 544, 312, 132);
        padXKnob.setBounds (650, 678, 132, 18);
        padYKnob.setBounds (784, 544, 18, 132);
        crossingBox.setBounds (810, 632, 70, 22);
        tideToggle.setBounds (886, 632, 76, 22);
        tideRateBox.setBounds (810, 658, 74, 22);
        tideShapeBox.setBounds (888, 658, 74, 22);
        for (juce::Component* c : { (juce::Component*) &padXKnob, (juce::Component*) &padYKnob,
                                    (juce::Component*) &crossingBox, (juce::Component*) &tideToggle,
                                    (juce::Component*) &tideRateBox, (juce::Component*) &tideShapeBox })
            c->toFront (false);
    }
    else
    {
        vaivenStrip.setBounds (650, 546, 312, 52);
        positionKnob.setBounds (654, 610, 40, 40);
        crossingBox.setBounds (710, 618, 86, 24);
        tideToggle.setBounds (808, 618, 56, 24);
        tideRateBox.setBounds (870, 618, 92, 24);
        tideShapeBox.setBounds (870, 648, 92, 24);
    }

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
