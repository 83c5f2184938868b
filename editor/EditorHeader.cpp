// Header keys, presets, credits, the MIDI menu, the View menu and the sample keys.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

void OrukQuarinEditor::setUpHeaderKeys()
{
    creditsSpot.onClick = [this] { openCredits(); };
    creditsPage.onClose = [this] { closeCredits(); };

    prevPresetKey.getProperties().set ("style", "icon");
    nextPresetKey.getProperties().set ("style", "icon");
    presetsKey.getProperties().set ("style", "preset");
    prevPresetKey.getProperties().set ("midiTarget", 100002);
    nextPresetKey.getProperties().set ("midiTarget", 100001);
    randomKey.getProperties().set ("midiTarget", 100000);

    for (juce::Component* key : { (juce::Component*) &prevPresetKey, (juce::Component*) &nextPresetKey,
                                  (juce::Component*) &presetsKey, (juce::Component*) &saveKey,
                                  (juce::Component*) &midiKey, (juce::Component*) &randomKey,
                                  (juce::Component*) &undoKey, (juce::Component*) &redoKey,
                                  (juce::Component*) &historyKey, (juce::Component*) &resetKey,
                                  (juce::Component*) &padKey, (juce::Component*) &viewKey })
        content.addAndMakeVisible (key);
}

void OrukQuarinEditor::setUpSampleKeys()
{
    for (auto* key : { &loadKey, &emptyKey, &recInKey })
    {
        key->getProperties().set ("style", "pill");
        content.addAndMakeVisible (key);
    }
    recInKey.getProperties().set ("midiTarget", 100005);
    content.addAndMakeVisible (sampleView);
}

void OrukQuarinEditor::setUpKeepKey()
{
    keepKey.getProperties().set ("style", "pill");
    content.addAndMakeVisible (keepKey);
}

void OrukQuarinEditor::stepPreset (int) {}
void OrukQuarinEditor::showPresetMenu() {}
void OrukQuarinEditor::savePreset() {}

void OrukQuarinEditor::openCredits()
{
    creditsPage.showOver (*this);
}

void OrukQuarinEditor::closeCredits()
{
    creditsPage.stopTimer();
    creditsPage.setVisible (false);
    if (isShowing())
        grabKeyboardFocus();
}

void OrukQuarinEditor::showMidiLinks() {}
void OrukQuarinEditor::showViewMenu() {}
void OrukQuarinEditor::loadSampleFromChooser() {}
void OrukQuarinEditor::emptySample() {}
void OrukQuarinEditor::keepBlend() {}
