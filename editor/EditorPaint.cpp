// Everything on the design canvas that is not a control.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

void OrukQuarinEditor::paintContent (juce::Graphics& g)
{
    g.fillAll (oruk::quarin::getPalette (oruk::quarin::currentSkin())[0]);
}

namespace oruk::quarin
{
juce::String formName (int model)
{
    static const char* const names[] { "VOWEL", "STOPS", "GLASS", "AIR", "PARTIALS" };
    return names[juce::jlimit (0, 4, model)];
}

juce::String voicesName (int model)
{
    static const char* const names[] { "SINGERS", "PIPES", "GLASSES", "BANKS", "COPIES" };
    return names[juce::jlimit (0, 4, model)];
}
} // namespace oruk::quarin
