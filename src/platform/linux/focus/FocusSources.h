#pragma once

#include "follow/FocusSource.h"
#include "platform/linux/session/Session.h"

#include <functional>
#include <memory>
#include <string>

namespace vorlix {

// Where the application in front comes from in `session`: Plasma's KWin on X11 and Wayland alike,
// the window manager on any other X11 session, and the running programs where no focus can be had
// (GNOME on Wayland, other Wayland desktops, no display).
FocusKind FocusKindFor(const Session& session);

// The source FocusKindFor names for `session`, not yet started; the caller falls back to the
// running programs when it does not start (StartFocusSource does both).
std::unique_ptr<FocusSource> MakeFocusSource(const Session& session);

// The source for `session`, started and reporting to `changed`: the one FocusKindFor names or,
// when that one does not start (KWin not answering, no display), the window manager's word on an
// X11 session, else the running programs, with a line to `log` for each that failed and why.
// Its Kind() is what is in use. Never null.
std::unique_ptr<FocusSource> StartFocusSource(const Session& session, FocusSource::Changed changed,
                                              const std::function<void(const std::string&)>& log);

} // namespace vorlix
