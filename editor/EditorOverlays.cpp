// The RANDOM dock, the RESET panel, the HISTORY panel and the pad panel over the canvas.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

void OrukQuarinEditor::toggleRandomDock() {}

void OrukQuarinEditor::toggleResetPanel() {}

void OrukQuarinEditor::toggleHistory() {}

void OrukQuarinEditor::toggleOrukPad() {}
