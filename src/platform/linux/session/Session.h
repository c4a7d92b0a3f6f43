#pragma once

#include <string>
#include <string_view>

namespace vorlix {

// The session the program runs in, decided once at start from the environment and the platform
// Qt runs on, and handed to all that depends on it: the key source, the window system and the
// desktops that take pointer settings. GNOME applies its pointer settings itself on X11 and
// Wayland alike; Plasma applies its files on Wayland through KWin, while on X11 the server's
// devices take the live change; any other X11 session has only the server's devices; any other
// Wayland session nothing the program can reach.
struct Session {
  // What the environment says: XDG_CURRENT_DESKTOP (a colon-separated list, "ubuntu:GNOME"),
  // XDG_SESSION_TYPE, WAYLAND_DISPLAY and DISPLAY.
  struct Environment {
    std::string_view currentDesktop;
    std::string_view sessionType;
    std::string_view waylandDisplay;
    std::string_view display;
  };

  bool gnome = false;
  bool plasma = false;
  // A Wayland session. Its X programs run on XWayland, whose server hears the keys of X programs
  // only and owns none of the real pointers.
  bool wayland = false;
  bool xDisplay = false;  // an X display is named: the session's own or XWayland's
  std::string qtPlatform; // the platform Qt runs on: "xcb", "wayland", "wayland-egl", "offscreen"...
  friend bool operator==(const Session&, const Session&) = default;

  static Session For(const Environment& environment, std::string_view qtPlatform);
  // This process's environment.
  static Session Current(std::string_view qtPlatform);

  // An X11 session: its X server has the real devices and hears every program's keys.
  bool X11() const { return !wayland && xDisplay; }
  // Our windows go through a Wayland compositor, which blends them by alpha and places them.
  bool QtOnWayland() const;
  // Keys typed anywhere on the desktop can be heard: an X11 session whose server Qt draws on.
  // Elsewhere, XWayland included, only the keys typed into our own windows reach us.
  bool HearsSessionKeys() const { return X11() && qtPlatform == "xcb"; }
  // The X server's devices take pointer settings: on X11, but for GNOME, which sets them itself.
  bool X11PointerDevices() const { return X11() && !gnome; }
  // For the log: "Wayland session, GNOME, Qt on xcb (XWayland)".
  std::string Describe() const;
};

} // namespace vorlix
