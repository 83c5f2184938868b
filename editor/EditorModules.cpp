// The numbered module panels and their right-click menu.

#include "editor/OrukQuarinEditor.h"
#include "processor/OrukQuarinProcessor.h"

std::vector<OrukQuarinEditor::ModuleZone> OrukQuarinEditor::moduleZones() const
{
    return {};
}

void OrukQuarinEditor::collectModule (const ModuleZone&, std::vector<int>& params, std::vector<int>& switches) const
{
    params.clear();
    switches.clear();
}

void OrukQuarinEditor::showModuleMenu (const ModuleZone&) {}
