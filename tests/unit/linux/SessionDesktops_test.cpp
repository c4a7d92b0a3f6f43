#include "platform/linux/SessionDesktops.h"

#include <gtest/gtest.h>

namespace vorlix {
namespace {

TEST(SessionDesktopsTest, TheSessionChoosesTheDesktops) {
  const struct {
    const char* currentDesktop;
    const char* sessionType;
    bool display;
    SessionDesktops expected; // gnome, plasma, wayland, x11
  } cases[] = {
      {"GNOME", "wayland", true, {true, false, true, false}},
      {"ubuntu:GNOME", "x11", true, {true, false, false, false}}, // GNOME applies X11 devices itself
      {"KDE", "wayland", true, {false, true, true, false}},       // XWayland's display is not the session's
      {"KDE", "x11", true, {false, true, false, true}},           // files for later, devices live
      {"KDE", "", true, {false, true, false, true}},              // no type said: a display means X11
      {"XFCE", "x11", true, {false, false, false, true}},
      {"", "", true, {false, false, false, true}},
      {"sway", "wayland", true, {false, false, true, false}}, // nothing to reach
      {"", "tty", false, {false, false, false, false}},
      {"GNOME-Classic:GNOME", "x11", true, {true, false, false, false}},
      {"NOTGNOME", "x11", true, {false, false, false, true}}, // names are whole entries
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.currentDesktop) + " " + c.sessionType);
    EXPECT_EQ(SessionDesktops::For(c.currentDesktop, c.sessionType, c.display), c.expected);
  }
}

} // namespace
} // namespace vorlix
