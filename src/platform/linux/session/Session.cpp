#include "platform/linux/session/Session.h"

#include "platform/linux/session/Environment.h"

namespace vorlix {

namespace {

bool Names(std::string_view list, std::string_view desktop) {
  while (!list.empty()) {
    const auto colon = list.find(':');
    if (list.substr(0, colon) == desktop) return true;
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return false;
}

} // namespace

Session Session::For(const Environment& environment, std::string_view qtPlatform) {
  Session session;
  // A session that says its type is that type, even with XWayland's DISPLAY set or a nested
  // compositor's WAYLAND_DISPLAY. One that says nothing graphical (none, "tty" from a console
  // login, "unspecified") is Wayland when a compositor is named, else X11 when a display is.
  const std::string_view type = environment.sessionType;
  const bool typeSaid = type == "wayland" || type == "x11";
  session.wayland = typeSaid ? type == "wayland" : !environment.waylandDisplay.empty();
  session.xDisplay = !environment.display.empty();
  session.gnome = Names(environment.currentDesktop, "GNOME");
  session.plasma = !session.gnome && Names(environment.currentDesktop, "KDE");
  session.qtPlatform = qtPlatform;
  return session;
}

Session Session::Current(std::string_view qtPlatform) {
  return For({.currentDesktop = EnvValue("XDG_CURRENT_DESKTOP"),
              .sessionType = EnvValue("XDG_SESSION_TYPE"),
              .waylandDisplay = EnvValue("WAYLAND_DISPLAY"),
              .display = EnvValue("DISPLAY")},
             qtPlatform);
}

bool Session::QtOnWayland() const {
  // "wayland", "wayland-egl", "wayland-brcm": Qt's Wayland plugins all start so.
  return std::string_view(qtPlatform).starts_with("wayland");
}

std::string Session::Describe() const {
  std::string text = wayland ? "Wayland session" : X11() ? "X11 session" : "session without a display";
  text += gnome ? ", GNOME" : plasma ? ", Plasma" : "";
  text += ", Qt on " + (qtPlatform.empty() ? std::string("no platform") : qtPlatform);
  if (wayland && qtPlatform == "xcb") text += " (XWayland)";
  return text;
}

} // namespace vorlix
