#pragma once

#include "form/ControlTable.h"

namespace vorlix {

// Fills `controls` with the main window's controls as the form creates them: places, captions and
// the start states (device controls disabled, menus hidden, the watch timer stopped).
void AddMainWindowControls(ControlTable& controls);

} // namespace vorlix
