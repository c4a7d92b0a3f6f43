#pragma once

#include <string_view>

namespace vorlix {

// Which desktops' pointer settings a session has, from XDG_CURRENT_DESKTOP (a colon-separated
// list, "ubuntu:GNOME"), XDG_SESSION_TYPE and whether an X display is named. GNOME applies its
// settings itself on X11 and Wayland alike; Plasma applies its files on Wayland through KWin,
// while on X11 the server's devices take the live change; any other X11 session has only the
// server's devices; any other Wayland session nothing the program can reach.
struct SessionDesktops {
  bool gnome = false;
  bool plasma = false;
  bool wayland = false; // Plasma's session type
  bool x11 = false;     // the X server's devices
  friend bool operator==(const SessionDesktops&, const SessionDesktops&) = default;

  static SessionDesktops For(std::string_view currentDesktop, std::string_view sessionType, bool hasXDisplay);
};

} // namespace vorlix
