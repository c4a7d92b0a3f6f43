#pragma once

#include "form/Host.h"

#include <functional>

namespace vorlix {

// Runs a handler at a window's boundary: an error it raises becomes its message box, so no event
// ends the program. False when the handler failed.
bool RunHandler(Host& host, const std::function<void()>& handler);

} // namespace vorlix
