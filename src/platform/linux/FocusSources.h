#pragma once

#include "follow/FocusSource.h"
#include "platform/linux/Session.h"

namespace vorlix {

// Where the application in front comes from in `session`: Plasma's KWin on X11 and Wayland alike,
// the window manager on any other X11 session, and the running programs where no focus can be had
// (GNOME on Wayland, other Wayland desktops, no display).
FocusKind FocusKindFor(const Session& session);

} // namespace vorlix
