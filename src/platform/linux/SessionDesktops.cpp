#include "platform/linux/SessionDesktops.h"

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

SessionDesktops SessionDesktops::For(std::string_view currentDesktop, std::string_view sessionType,
                                     bool hasXDisplay) {
  SessionDesktops desktops;
  // A session that says it is Wayland is, even with XWayland's DISPLAY set; one that says
  // nothing is X11 when a display is named.
  desktops.wayland = sessionType == "wayland";
  const bool onX11 = !desktops.wayland && hasXDisplay;
  desktops.gnome = Names(currentDesktop, "GNOME");
  desktops.plasma = !desktops.gnome && Names(currentDesktop, "KDE");
  desktops.x11 = onX11 && !desktops.gnome;
  return desktops;
}

} // namespace vorlix
