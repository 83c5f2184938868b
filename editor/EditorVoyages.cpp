// BITÁCORA: the voyage menu, factory and user voyages, and saving a voyage file.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

juce::String OrukQuarinEditor::voyageLabel() const
{
    const auto arrow = juce::String::fromUTF8 ("\xe2\x96\xbe");
    auto text = juce::String::fromUTF8 ("BIT\xc3\x81" "CORA  ");
    if (processor.voyageName.isNotEmpty())
        return text + processor.voyageName.toUpperCase() + " " + arrow;
    return text + arrow;
}

void OrukQuarinEditor::setUpVoyageKey()
{
    voyageKey.getProperties().set ("style", "pill");
    voyageKey.setButtonText (voyageLabel());
    content.addAndMakeVisible (voyageKey);
}

void OrukQuarinEditor::showVoyageMenu() {}

void OrukQuarinEditor::saveVoyage() {}
