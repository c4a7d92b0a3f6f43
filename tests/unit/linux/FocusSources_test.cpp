#include "platform/linux/focus/FocusSources.h"

#include "support/ScopedEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(FocusSourcesTest, EachSessionFollowsWhatItsDesktopCanTell) {
  const struct {
    Session::Environment env; // desktop, type, WAYLAND_DISPLAY, DISPLAY
    FocusKind expected;
  } cases[] = {
      {{"XFCE", "x11", "", ":0"}, FocusKind::kActiveWindow},
      {{"ubuntu:GNOME", "x11", "", ":0"}, FocusKind::kActiveWindow}, // GNOME on X11 has a window manager
      {{"", "", "", ":0"}, FocusKind::kActiveWindow},
      {{"KDE", "x11", "", ":0"}, FocusKind::kKWinScript},
      {{"KDE", "wayland", "wayland-0", ":1"}, FocusKind::kKWinScript}, // XWayland's display is no help
      {{"KDE", "wayland", "wayland-0", ""}, FocusKind::kKWinScript},
      {{"GNOME", "wayland", "wayland-0", ":0"}, FocusKind::kRunningPrograms},
      {{"sway", "wayland", "wayland-1", ":0"}, FocusKind::kRunningPrograms},
      {{"KDE", "tty", "", ""}, FocusKind::kRunningPrograms}, // no display at all
      {{"", "tty", "", ""}, FocusKind::kRunningPrograms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.env.currentDesktop) + " " + std::string(c.env.sessionType) + " wayland '" +
                 std::string(c.env.waylandDisplay) + "' x '" + std::string(c.env.display) + "'");
    const Session session = Session::For(c.env, "xcb");
    EXPECT_EQ(FocusKindFor(session), c.expected);
    EXPECT_EQ(MakeFocusSource(session)->Kind(), c.expected);
  }
}

// Nothing to reach: no X server on that display, no bus at that address. Both fail at once.
class FocusFallbackTest : public ::testing::Test {
protected:
  test::ScopedEnv display{"DISPLAY", ":8231"};
  test::ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vorlix-bus"};
  std::vector<std::string> log;
  std::unique_ptr<FocusSource> Start(const Session& session) {
    return StartFocusSource(
        session, [](const std::vector<std::string>&) {},
        [this](const std::string& line) { log.push_back(line); });
  }
};

TEST_F(FocusFallbackTest, PlasmaOnX11TriesKWinThenTheWindowManagerThenTheProgramsRunning) {
  const auto source = Start(Session::For({"KDE", "x11", "", ":8231"}, "xcb"));
  EXPECT_EQ(source->Kind(), FocusKind::kRunningPrograms);
  EXPECT_THAT(
      log,
      ElementsAre(HasSubstr("cannot follow the window in front (KWin): cannot connect to the session bus"),
                  HasSubstr("cannot follow the window in front (X11): cannot open the X display"),
                  "rules follow the programs running instead"));
}

TEST_F(FocusFallbackTest, PlasmaOnWaylandFallsBackToTheProgramsRunning) {
  const auto source = Start(Session::For({"KDE", "wayland", "wayland-0", ""}, "wayland"));
  EXPECT_EQ(source->Kind(), FocusKind::kRunningPrograms);
  EXPECT_THAT(log, ElementsAre(HasSubstr("(KWin)"), "rules follow the programs running instead"));
}

TEST_F(FocusFallbackTest, GnomeOnWaylandFollowsTheProgramsRunningWithoutAWord) {
  const auto source = Start(Session::For({"GNOME", "wayland", "wayland-0", ""}, "wayland"));
  EXPECT_EQ(source->Kind(), FocusKind::kRunningPrograms);
  EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace vorlix
