#pragma once

#include "platform/linux/LinuxSystemSettings.h"

namespace vorlix {

// The desktops of the running session (SessionDesktops) as adapters, each one that cannot be
// reached (no schema, no X display) left out with one line in `log`.
LinuxSystemSettings::Desktops SessionPointerDesktops(const LinuxSystemSettings::Log& log);

} // namespace vorlix
