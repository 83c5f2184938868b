// The standalone window: aspect keeping, screen fitting and the Audio/MIDI menu bar.

#include "editor/OrukQuarinEditor.h"

namespace oruk::fit
{
void freeShape (juce::Component&) {}
} // namespace oruk::fit

void OrukQuarinEditor::adoptWindow() {}
