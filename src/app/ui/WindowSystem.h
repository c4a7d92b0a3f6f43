#pragma once

#include "platform/linux/session/Session.h"

namespace vorlix {

// What the window system does with our frameless, shaped windows.
struct WindowSystem {
  // The compositor blends every window by its alpha channel (Wayland): the see-through parts are
  // transparent pixels. Elsewhere (X11) the window is cut to its outline with the X shape, which
  // holds with and without a compositing manager, also when one starts or stops while we run.
  bool perPixelAlpha = false;
  // The compositor places top-level windows and ignores a position we ask for (Wayland).
  bool placesWindows = false;

  // It follows the platform Qt runs on, not the session: Qt on XWayland draws as on X11.
  static WindowSystem For(const Session& session);
  // The one the application runs on, for windows that are not handed the program's session.
  static WindowSystem Current();
};

} // namespace vorlix
