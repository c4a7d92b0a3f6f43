#include "platform/linux/pointer/LinuxSystemSettings.h"

#include "config/IniFile.h"
#include "platform/linux/pointer/XInputDeviceProperties.h"
#include "pointer/PointerAcceleration.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using ::testing::ElementsAre;
using Store = SystemSettings::Store;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A desktop that records what it is given, in the page's scales, and fails on request.
class RecordingDesktop : public DesktopPointer {
public:
  RecordingDesktop(std::vector<std::string>& calls, const bool& fails) : calls_(calls), fails_(fails) {}
  PointerDesktop Describe() const override { return {"Test desktop", {true, false, true, false}}; }
  bool SetMouseSpeed(int speed, std::string& error) override {
    return Note("speed " + std::to_string(speed), error);
  }
  bool SetMouseParams(int t1, int t2, int acceleration, std::string& error) override {
    return Note("params " + std::to_string(t1) + " " + std::to_string(t2) + " " +
                    std::to_string(acceleration),
                error);
  }
  bool SetDoubleClickTime(int ms, std::string& error) override {
    return Note("double-click " + std::to_string(ms), error);
  }
  bool SetWheelScrollLines(int lines, std::string& error) override {
    return Note("wheel " + std::to_string(lines), error);
  }

private:
  bool Note(std::string call, std::string& error) {
    calls_.push_back(std::move(call));
    if (fails_) error = "unreachable";
    return !fails_;
  }
  std::vector<std::string>& calls_;
  const bool& fails_;
};

class LinuxSystemSettingsTest : public ::testing::Test {
protected:
  fs::path Store() const { return dir.Path() / "config" / "vorlix-driver" / "pointer.ini"; }
  LinuxSystemSettings Settings() {
    LinuxSystemSettings::Desktops desktops;
    desktops.push_back(std::make_unique<RecordingDesktop>(calls, fails));
    return LinuxSystemSettings(Store(), std::move(desktops),
                               [this](const std::string& line) { log.push_back(line); });
  }
  std::string Value(std::string_view section, std::string_view name) {
    return IniFile(Store()).ReadString(section, name, "<none>");
  }

  test::TempDir dir;
  std::vector<std::string> calls;
  bool fails = false;
  std::vector<std::string> log;
};

TEST_F(LinuxSystemSettingsTest, FirstWriteCreatesTheStoreWithBothSections) {
  auto settings = Settings();
  ASSERT_TRUE(settings.WriteValues(Store::kDesktop, {{"WheelScrollLines", "-1"}}));
  EXPECT_EQ(ReadAll(Store()),
            "[Control Panel\\Mouse]\r\n[Control Panel\\Desktop]\r\nWheelScrollLines=-1\r\n");
  ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "14"}, {"MouseSpeed", "1"}}));
  EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "MouseSensitivity"), "14");
  EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "MouseSpeed"), "1");
  EXPECT_EQ(Value(LinuxSystemSettings::kDesktopSection, "WheelScrollLines"), "-1");
  // A later write replaces the value in place and keeps the rest.
  ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "2"}}));
  EXPECT_EQ(ReadAll(Store()), "[Control Panel\\Mouse]\r\nMouseSensitivity=2\r\nMouseSpeed=1\r\n"
                              "[Control Panel\\Desktop]\r\nWheelScrollLines=-1\r\n");
}

// Each start records the mode's values again: the same values leave the file as it is (the same
// file, not a copy renamed over it), and a change still replaces it.
TEST_F(LinuxSystemSettingsTest, ValuesAlreadyRecordedLeaveTheFileAlone) {
  auto settings = Settings();
  ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "14"}, {"MouseSpeed", "1"}}));
  const auto inode = [this] {
    struct stat info {};
    return ::stat(Store().c_str(), &info) == 0 ? info.st_ino : 0;
  };
  const auto first = inode();
  ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "14"}}));
  ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSpeed", "1"}, {"MouseSensitivity", "14"}}));
  EXPECT_EQ(inode(), first);
  ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "15"}}));
  EXPECT_NE(inode(), first);
  EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "MouseSensitivity"), "15");
}

// A start records the mode's values and then the desktop's own under one hold: the record is
// replaced once at most, when the hold ends, and not at all when the writes end where they began.
TEST_F(LinuxSystemSettingsTest, WritesUnderAHoldReplaceTheRecordOnceAtMost) {
  const auto inode = [this] {
    struct stat info {};
    return ::stat(Store().c_str(), &info) == 0 ? info.st_ino : 0;
  };
  const struct {
    const char* name;
    const char* last; // the sensitivity written last under the hold
    bool replaced;
  } cases[] = {{"back where it began", "14", false}, {"a new value", "3", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto settings = Settings();
    ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "14"}, {"MouseSpeed", "1"}}));
    const auto before = inode();
    {
      const SystemSettings::Hold hold(settings);
      ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "7"}, {"MouseSpeed", "0"}}));
      ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", c.last}, {"MouseSpeed", "1"}}));
      // Nothing reaches the disk while held.
      EXPECT_EQ(inode(), before);
      EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "MouseSensitivity"), "14");
    }
    EXPECT_EQ(inode() != before, c.replaced);
    EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "MouseSensitivity"), c.last);
    EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "MouseSpeed"), "1");
    // Released, each write goes to the disk again.
    ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "9"}}));
    EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "MouseSensitivity"), "9");
    fs::remove(Store());
  }
}

TEST_F(LinuxSystemSettingsTest, ASectionLostFromTheFileComesBack) {
  fs::create_directories(Store().parent_path());
  std::ofstream(Store()) << "[Control Panel\\Desktop]\r\nWheelScrollLines=3\r\n";
  auto settings = Settings();
  ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"DoubleClickSpeed", "900"}}));
  EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "DoubleClickSpeed"), "900");
  EXPECT_EQ(Value(LinuxSystemSettings::kDesktopSection, "WheelScrollLines"), "3");
}

// A store that cannot be opened takes nothing and leaves the file as it was.
TEST_F(LinuxSystemSettingsTest, AStoreThatCannotBeOpenedIsLeftAlone) {
  const std::string old = "[Control Panel\\Mouse]\r\nMouseSensitivity=6\r\n[Control Panel\\Desktop]\r\n";
  const struct {
    const char* name;
    bool needsRights; // root reads and writes whatever the mode says
    void (*prepare)(const fs::path& store);
  } cases[] = {
      {"read-only file", true, [](const fs::path& store) { fs::permissions(store, fs::perms::owner_read); }},
      {"unreadable file", true,
       [](const fs::path& store) { fs::permissions(store, fs::perms::owner_write); }},
      {"a link in its place", false,
       [](const fs::path& store) {
         fs::rename(store, store.string() + ".real");
         fs::create_symlink(store.string() + ".real", store);
       }},
      {"a folder in its place", false,
       [](const fs::path& store) {
         fs::remove(store);
         fs::create_directory(store);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRights && ::geteuid() == 0) continue;
    fs::remove_all(Store().parent_path());
    fs::create_directories(Store().parent_path());
    std::ofstream(Store()) << old;
    c.prepare(Store());
    auto settings = Settings();
    EXPECT_FALSE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "20"}}));
    fs::permissions(Store(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    if (fs::is_regular_file(Store())) {
      EXPECT_EQ(ReadAll(Store()), old);
    }
  }
  // No folder to keep it in, and no place at all.
  fs::remove_all(dir.Path() / "config");
  std::ofstream(dir.Path() / "config") << "a file where the folder should be";
  EXPECT_FALSE(Settings().WriteValues(Store::kMouse, {{"MouseSensitivity", "20"}}));
  LinuxSystemSettings nowhere({}, {}, nullptr);
  EXPECT_FALSE(nowhere.WriteValues(Store::kMouse, {{"MouseSensitivity", "20"}}));
}

TEST_F(LinuxSystemSettingsTest, DesktopCallsRecordTheirValuesAndReachTheDesktops) {
  auto settings = Settings();
  settings.SetMouseSpeed(14);
  settings.SetMouseParams(6, 10, 1);
  settings.SetDoubleClickTime(270);
  settings.SetWheelScrollLines(-1);
  const auto mouse = LinuxSystemSettings::kMouseSection;
  EXPECT_EQ(Value(mouse, "MouseSensitivity"), "14");
  EXPECT_EQ(Value(mouse, "MouseSpeed"), "1");
  EXPECT_EQ(Value(mouse, "MouseThreshold1"), "6");
  EXPECT_EQ(Value(mouse, "MouseThreshold2"), "10");
  EXPECT_EQ(Value(mouse, "DoubleClickSpeed"), "270");
  EXPECT_EQ(Value(LinuxSystemSettings::kDesktopSection, "WheelScrollLines"), "-1");
  EXPECT_THAT(calls, ElementsAre("speed 14", "params 6 10 1", "double-click 270", "wheel -1"));
  EXPECT_TRUE(log.empty());
}

// The writers that run while a mode loads write only the record: the desktop keeps its pointer.
TEST_F(LinuxSystemSettingsTest, RecordWritesNeverReachTheDesktops) {
  auto settings = Settings();
  ASSERT_TRUE(settings.WriteValues(Store::kMouse, {{"MouseSensitivity", "2"}, {"MouseSpeed", "0"}}));
  ASSERT_TRUE(settings.WriteValues(Store::kDesktop, {{"WheelScrollLines", "9"}}));
  EXPECT_TRUE(calls.empty());
}

// Zero is what a page holds when no slider chose a value since start: the desktop keeps its own.
TEST_F(LinuxSystemSettingsTest, ValuesNeverChosenAreNeitherRecordedNorPushed) {
  auto settings = Settings();
  settings.SetMouseSpeed(0);
  settings.SetDoubleClickTime(0);
  settings.SetWheelScrollLines(0);
  EXPECT_FALSE(fs::exists(Store()));
  EXPECT_TRUE(calls.empty());
  settings.SetMouseParams(0, 0, 0);
  EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "MouseSensitivity"), "<none>");
  EXPECT_THAT(calls, ElementsAre("params 0 0 0"));
}

// A desktop that cannot be reached costs one log line, not one per value, and the record is kept.
TEST_F(LinuxSystemSettingsTest, AFailingDesktopIsLoggedOnceUntilItWorksAgain) {
  auto settings = Settings();
  fails = true;
  settings.SetMouseSpeed(10);
  settings.SetMouseParams(0, 0, 0);
  EXPECT_THAT(log, ElementsAre("Pointer settings: Test desktop skipped: unreachable"));
  EXPECT_EQ(Value(LinuxSystemSettings::kMouseSection, "MouseSensitivity"), "10");
  fails = false;
  settings.SetDoubleClickTime(480);
  fails = true;
  settings.SetWheelScrollLines(3);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(LinuxSystemSettingsTest, TheDesktopsAreNamedTogether) {
  LinuxSystemSettings::Desktops desktops;
  desktops.push_back(std::make_unique<RecordingDesktop>(calls, fails));
  desktops.push_back(std::make_unique<RecordingDesktop>(calls, fails));
  const LinuxSystemSettings settings(Store(), std::move(desktops), nullptr);
  EXPECT_EQ(settings.Desktop(),
            (PointerDesktop{"Test desktop and Test desktop", {true, false, true, false}}));
  EXPECT_EQ(LinuxSystemSettings(Store(), {}, nullptr).Desktop(), PointerDesktop{});
}

// Stacked desktops (Plasma's files over the X server's devices): each value from the first that
// holds it.
TEST_F(LinuxSystemSettingsTest, EachDesktopValueComesFromTheFirstDesktopHoldingIt) {
  struct Holding : RecordingDesktop {
    Holding(std::vector<std::string>& calls, const bool& fails, PointerValues values)
        : RecordingDesktop(calls, fails), values(values) {}
    PointerValues Read() override { return values; }
    PointerValues values;
  };
  LinuxSystemSettings::Desktops desktops;
  desktops.push_back(std::make_unique<Holding>(calls, fails, PointerValues{std::nullopt, false, 400, 3}));
  desktops.push_back(std::make_unique<Holding>(calls, fails, PointerValues{10.5, true, std::nullopt, 5}));
  LinuxSystemSettings settings(Store(), std::move(desktops), nullptr);
  EXPECT_EQ(settings.ReadDesktop(), (PointerValues{10.5, false, 400, 3}));
  EXPECT_EQ(LinuxSystemSettings(Store(), {}, nullptr).ReadDesktop(), PointerValues{});
}

TEST(PointerAccelerationTest, SpeedAndPrecisionMapOntoTheCorePointerControl) {
  const struct {
    int speed;
    int threshold1;
    int acceleration;
    PointerAcceleration expected;
  } cases[] = {
      {10, 0, 0, {1, 1, 1}},  // the desktop's middle: motion as it is
      {20, 0, 0, {2, 1, 1}},  // doubled
      {14, 0, 0, {7, 5, 1}},  //
      {2, 0, 0, {1, 1, 1}},   // never slowed down
      {10, 6, 1, {2, 1, 6}},  // precision: doubled beyond the first threshold
      {20, 6, 1, {4, 1, 6}},  //
      {2, 6, 1, {2, 1, 6}},   //
      {16, 0, 1, {16, 5, 2}}, // precision needs a threshold above one pixel
      {0, 6, 1, {2, 1, 6}},   // no speed: the middle
      {21, 0, 0, {1, 1, 1}},  //
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.speed) + " " + std::to_string(c.threshold1) + " " +
                 std::to_string(c.acceleration));
    EXPECT_EQ(PointerAccelerationFor(c.speed, c.threshold1, c.acceleration), c.expected);
  }
}

TEST(DefaultStorePathTest, FollowsXdgConfigHomeElseHome) {
  const struct {
    const char* config;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/cfg", "/home/u", "/cfg/vorlix-driver/pointer.ini"},
      {nullptr, "/home/u", "/home/u/.config/vorlix-driver/pointer.ini"},
      {"", "/home/u", "/home/u/.config/vorlix-driver/pointer.ini"},
      {"relative/cfg", "/home/u", "/home/u/.config/vorlix-driver/pointer.ini"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const ScopedEnv config("XDG_CONFIG_HOME", c.config);
    const ScopedEnv home("HOME", c.home);
    EXPECT_EQ(LinuxSystemSettings::DefaultStorePath(), fs::path(c.expected));
  }
}

TEST(X11PointerControlTest, WithoutADisplayThePushIsSkipped) {
  const ScopedEnv display("DISPLAY", nullptr);
  EXPECT_FALSE(XInputDeviceProperties().SetCoreControl({2, 1, 6}));
  const ScopedEnv nowhere("DISPLAY", ":999");
  EXPECT_FALSE(XInputDeviceProperties().SetCoreControl({2, 1, 6}));
}

// Runs only where an X server is reachable (a desktop session, or DISPLAY set to an Xvfb); puts the
// control back as it found it.
TEST(X11PointerControlTest, ThePushReachesTheXServer) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) GTEST_SKIP() << "no X display";
  int numerator = 0, denominator = 0, threshold = 0;
  XGetPointerControl(display, &numerator, &denominator, &threshold);
  ASSERT_TRUE(XInputDeviceProperties().SetCoreControl({7, 5, 3}));
  int n = 0, d = 0, t = 0;
  XGetPointerControl(display, &n, &d, &t);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(d, 5);
  EXPECT_EQ(t, 3);
  XChangePointerControl(display, True, True, numerator, denominator, threshold);
  XCloseDisplay(display);
}

} // namespace
} // namespace vorlix
