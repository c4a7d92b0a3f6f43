#include "platform/linux/PlasmaPointerSettings.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// KWin's devices in memory; every live change recorded.
class FakeKWin : public KWinInputDevices {
public:
  std::optional<std::vector<Device>> Mice(std::string& error) override {
    if (!answers) {
      error = "KWin did not answer";
      return std::nullopt;
    }
    return mice;
  }
  bool SetAcceleration(const std::string& sysName, double value, std::string&) override {
    changes.push_back(sysName + " acceleration " + std::to_string(value));
    return true;
  }
  bool SetFlatProfile(const std::string& sysName, bool flat, std::string&) override {
    changes.push_back(sysName + (flat ? " flat" : " adaptive"));
    return true;
  }
  bool answers = true;
  std::vector<Device> mice{{"event5", 1241, 63015, "USB Gaming Mouse"}, {"event7", 0x4321, 0x6789, "Vorlix"}};
  std::vector<std::string> changes;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A user's own files, with groups and keys of every kind that must come through untouched.
constexpr const char* kUserInput = "[$Version]\nupdate_info=kcminputrc_fix.upd:1\n\n"
                                   "[Keyboard]\nNumLock=0\nRepeatDelay=250\n\n"
                                   "[Libinput][1241][63015][USB Gaming Mouse]\nNaturalScroll=true\n"
                                   "PointerAcceleration=0.200\n\n"
                                   "[Mouse]\ncursorTheme=Breeze_Snow\n";
constexpr const char* kUserGlobals =
    "[General]\nColorScheme=BreezeDark\nfont=Noto Sans,10,-1,5,50,0,0,0,0,0\n\n"
    "[KDE]\nSingleClick=false\nWheelScrollLines=5\nLookAndFeelPackage=org.kde.breezedark.desktop\n";

class PlasmaPointerSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::ofstream(dir.Path() / "kcminputrc", std::ios::binary) << kUserInput;
    std::ofstream(dir.Path() / "kdeglobals", std::ios::binary) << kUserGlobals;
  }
  PlasmaPointerSettings Settings(PlasmaPointerSettings::Session session) {
    auto owned = std::make_unique<FakeKWin>();
    kwin = owned.get();
    return PlasmaPointerSettings(dir.Path(), session, std::move(owned));
  }
  // Speed 5, precision off, double-click slider 7 (480 ms), wheel 3, as Apply passes them.
  void Apply(PlasmaPointerSettings& settings, int speed, int acceleration, int doubleClick, int wheel) {
    ASSERT_TRUE(settings.SetMouseSpeed(speed, error)) << error;
    ASSERT_TRUE(settings.SetMouseParams(acceleration ? 6 : 0, acceleration ? 10 : 0, acceleration, error))
        << error;
    ASSERT_TRUE(settings.SetDoubleClickTime(doubleClick, error)) << error;
    ASSERT_TRUE(settings.SetWheelScrollLines(wheel, error)) << error;
  }

  test::TempDir dir;
  FakeKWin* kwin = nullptr;
  std::string error;
};

TEST_F(PlasmaPointerSettingsTest, WaylandWritesEachMouseGroupAndChangesKWinLive) {
  auto settings = Settings(PlasmaPointerSettings::Session::kWayland);
  Apply(settings, 5, 0, 480, 3);
  EXPECT_EQ(ReadAll(dir.Path() / "kcminputrc"),
            "[$Version]\nupdate_info=kcminputrc_fix.upd:1\n\n"
            "[Keyboard]\nNumLock=0\nRepeatDelay=250\n\n"
            "[Libinput][1241][63015][USB Gaming Mouse]\nNaturalScroll=true\n"
            "PointerAcceleration=-0.500\nPointerAccelerationProfile=1\n\n"
            "[Mouse]\ncursorTheme=Breeze_Snow\n\n"
            "[Libinput][17185][26505][Vorlix]\nPointerAcceleration=-0.500\nPointerAccelerationProfile=1\n");
  EXPECT_EQ(ReadAll(dir.Path() / "kdeglobals"),
            "[General]\nColorScheme=BreezeDark\nfont=Noto Sans,10,-1,5,50,0,0,0,0,0\n\n"
            "[KDE]\nSingleClick=false\nWheelScrollLines=3\nLookAndFeelPackage=org.kde.breezedark.desktop\n"
            "DoubleClickInterval=480\n");
  EXPECT_THAT(kwin->changes, ElementsAre("event5 acceleration -0.500000", "event7 acceleration -0.500000",
                                         "event5 flat", "event7 flat"));
}

TEST_F(PlasmaPointerSettingsTest, X11WritesTheMouseGroupForTheNextSession) {
  auto settings = Settings(PlasmaPointerSettings::Session::kX11);
  Apply(settings, 15, 1, 480, 3);
  const std::string input = ReadAll(dir.Path() / "kcminputrc");
  EXPECT_EQ(input, std::string(kUserInput) +
                       "XLbInptPointerAcceleration=0.500\nX11LibInputXAccelProfileFlat=false\n");
  EXPECT_THAT(ReadAll(dir.Path() / "kdeglobals"),
              ::testing::EndsWith("\nWheelScrollLines=3\n"
                                  "LookAndFeelPackage=org.kde.breezedark.desktop\n"
                                  "DoubleClickInterval=480\n"));
  EXPECT_TRUE(kwin->changes.empty());
}

TEST_F(PlasmaPointerSettingsTest, ValuesWithoutACounterpartLeaveTheFilesAlone) {
  auto settings = Settings(PlasmaPointerSettings::Session::kWayland);
  ASSERT_TRUE(settings.SetMouseSpeed(0, error));
  ASSERT_TRUE(settings.SetDoubleClickTime(0, error));
  ASSERT_TRUE(settings.SetWheelScrollLines(-1, error)); // one screen at a time: Plasma has none
  EXPECT_EQ(ReadAll(dir.Path() / "kcminputrc"), kUserInput);
  EXPECT_EQ(ReadAll(dir.Path() / "kdeglobals"), kUserGlobals);
  EXPECT_TRUE(kwin->changes.empty());
}

TEST_F(PlasmaPointerSettingsTest, FailuresLeaveTheFilesAsTheyWere) {
  auto settings = Settings(PlasmaPointerSettings::Session::kWayland);
  kwin->answers = false;
  EXPECT_FALSE(settings.SetMouseSpeed(5, error));
  EXPECT_EQ(error, "KWin did not answer");
  EXPECT_EQ(ReadAll(dir.Path() / "kcminputrc"), kUserInput);
  // A link in the file's place is not ours to replace.
  fs::rename(dir.Path() / "kdeglobals", dir.Path() / "kdeglobals.real");
  fs::create_symlink(dir.Path() / "kdeglobals.real", dir.Path() / "kdeglobals");
  EXPECT_FALSE(settings.SetDoubleClickTime(480, error));
  EXPECT_EQ(ReadAll(dir.Path() / "kdeglobals.real"), kUserGlobals);
}

TEST_F(PlasmaPointerSettingsTest, FilesAreMadeWhereNoneExist) {
  fs::remove_all(dir.Path());
  auto settings = Settings(PlasmaPointerSettings::Session::kX11);
  Apply(settings, 5, 0, 480, 3);
  EXPECT_EQ(ReadAll(dir.Path() / "kcminputrc"),
            "[Mouse]\nXLbInptPointerAcceleration=-0.500\nX11LibInputXAccelProfileFlat=true\n");
  EXPECT_EQ(ReadAll(dir.Path() / "kdeglobals"), "[KDE]\nDoubleClickInterval=480\nWheelScrollLines=3\n");
}

} // namespace
} // namespace vorlix
