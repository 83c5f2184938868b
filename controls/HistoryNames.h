#pragma once
// The undo-step names live with the HISTORY panel; this header stays for older includes.
#include "controls/HistoryPanel.h"
