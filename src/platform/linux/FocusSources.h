#pragma once

#include "follow/FocusSource.h"
#include "platform/linux/Session.h"

#include <memory>

namespace vorlix {

// Where the application in front comes from in `session`: Plasma's KWin on X11 and Wayland alike,
// the window manager on any other X11 session, and the running programs where no focus can be had
// (GNOME on Wayland, other Wayland desktops, no display).
FocusKind FocusKindFor(const Session& session);

// The source FocusKindFor names for `session`, not yet started; the caller falls back to the
// running programs when it does not start.
std::unique_ptr<FocusSource> MakeFocusSource(const Session& session);

} // namespace vorlix
