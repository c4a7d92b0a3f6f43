#pragma once

#include "device/HidBus.h"

#include <functional>
#include <memory>

namespace vorlix {

// The program's start: one instance per user, then the main and busy windows on the HID bus the
// executable chose, and the event loop until the main window closes. The bus is made only once
// this process is known to be the one that runs.
int RunProgram(int argc, char** argv, const std::function<std::unique_ptr<HidBus>()>& makeBus);

} // namespace vorlix
