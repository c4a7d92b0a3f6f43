#pragma once

#include "form/Bindings.h"
#include "form/ControlTable.h"

#include <string>
#include <vector>

namespace vorlix {

// Every naming mistake of a window's tables, one line each: a control added twice, a parent or a
// binding naming a control nobody registered, a binding to an event its control cannot report.
std::vector<std::string> CheckNames(const ControlTable& controls, const Bindings& bindings);

} // namespace vorlix
