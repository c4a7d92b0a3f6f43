#include "platform/linux/session/Session.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

// What each part of the program makes of a session.
struct Decided {
  bool wayland;        // the session
  bool sessionKeys;    // keys typed anywhere are recorded (else those typed into our window)
  bool windowsByAlpha; // the compositor blends and places our windows
  bool gnome, plasma;  // the desktops' pointer settings
  bool x11Devices;     // the X server's devices take the pointer settings
  friend bool operator==(const Decided&, const Decided&) = default;
};

void PrintTo(const Decided& d, std::ostream* out) {
  *out << "wayland " << d.wayland << ", session keys " << d.sessionKeys << ", alpha " << d.windowsByAlpha
       << ", gnome " << d.gnome << ", plasma " << d.plasma << ", x11 devices " << d.x11Devices;
}

Decided Decide(const Session& s) {
  return {s.wayland, s.HearsSessionKeys(), s.QtOnWayland(), s.gnome, s.plasma, s.X11PointerDevices()};
}

TEST(SessionTest, OneSessionDecidesKeysWindowsAndPointerDesktops) {
  const struct {
    Session::Environment env; // desktop, type, WAYLAND_DISPLAY, DISPLAY
    const char* qt;
    Decided expected;
  } cases[] = {
      // X11 sessions: the server hears every key and, but for GNOME's, takes the pointer settings.
      {{"XFCE", "x11", "", ":0"}, "xcb", {false, true, false, false, false, true}},
      {{"", "", "", ":0"},
       "xcb",
       {false, true, false, false, false, true}}, // no type said: a display means X11
      {{"ubuntu:GNOME", "x11", "", ":0"},
       "xcb",
       {false, true, false, true, false, false}}, // GNOME sets devices
      {{"KDE", "x11", "", ":0"},
       "xcb",
       {false, true, false, false, true, true}}, // files for later, devices live
      {{"KDE", "tty", "", ":0"}, "xcb", {false, true, false, false, true, true}}, // startx from a console
      {{"XFCE", "x11", "", ":0"}, "offscreen", {false, false, false, false, false, true}}, // not drawn there
      {{"XFCE", "x11", "nested", ":0"},
       "wayland",
       {false, false, true, false, false, true}}, // a nested compositor
      // Wayland sessions: only our window's keys; XWayland's server owns no real pointer.
      {{"GNOME", "wayland", "wayland-0", ":0"}, "wayland", {true, false, true, true, false, false}},
      {{"GNOME", "wayland", "wayland-0", ":0"}, "xcb", {true, false, false, true, false, false}}, // XWayland
      {{"KDE", "wayland", "wayland-0", ":1"}, "xcb", {true, false, false, false, true, false}},   // XWayland
      {{"KDE", "wayland", "wayland-0", ":1"}, "wayland-egl", {true, false, true, false, true, false}},
      {{"sway", "", "wayland-1", ":0"},
       "xcb",
       {true, false, false, false, false, false}}, // no type: a compositor
      {{"sway", "tty", "wayland-1", ":0"},
       "xcb",
       {true, false, false, false, false, false}}, // from a console
      {{"sway", "wayland", "wayland-1", ""},
       "wayland",
       {true, false, true, false, false, false}}, // nothing to reach
      // Neither.
      {{"", "tty", "", ""}, "offscreen", {false, false, false, false, false, false}},
      {{"GNOME-Classic:GNOME", "x11", "", ":0"}, "xcb", {false, true, false, true, false, false}},
      {{"NOTGNOME", "x11", "", ":0"}, "xcb", {false, true, false, false, false, true}}, // whole entries only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.env.currentDesktop) + " " + std::string(c.env.sessionType) + " wayland '" +
                 std::string(c.env.waylandDisplay) + "' x '" + std::string(c.env.display) + "' qt " + c.qt);
    EXPECT_EQ(Decide(Session::For(c.env, c.qt)), c.expected);
  }
}

TEST(SessionTest, TheLogSaysWhenQtRunsOnXWayland) {
  EXPECT_EQ(Session::For({"GNOME", "wayland", "wayland-0", ":0"}, "xcb").Describe(),
            "Wayland session, GNOME, Qt on xcb (XWayland)");
  EXPECT_EQ(Session::For({"KDE", "x11", "", ":0"}, "xcb").Describe(), "X11 session, Plasma, Qt on xcb");
}

} // namespace
} // namespace vorlix
