#pragma once

#include "platform/linux/pointer/LinuxSystemSettings.h"
#include "platform/linux/session/Session.h"

namespace vorlix {

// The desktops of `session` that take pointer settings, as adapters, each one that cannot be
// reached (no schema, no X display) left out with one line in `log`.
LinuxSystemSettings::Desktops SessionPointerDesktops(const Session& session,
                                                     const LinuxSystemSettings::Log& log);

} // namespace vorlix
