#include "platform/linux/GnomePointerSettings.h"

#include "platform/linux/KConfigText.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// GNOME's real schemas (gsettings-desktop-schemas) with GSettings' keyfile backend in a folder of
// the test's own: never the user's settings. GIO picks its backend and the config folder once per
// process, so every test of the suite shares one folder.
class GnomePointerSettingsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir = new test::TempDir;
    backend = new test::ScopedEnv("GSETTINGS_BACKEND", "keyfile");
    config = new test::ScopedEnv("XDG_CONFIG_HOME", dir->Path().c_str());
  }
  static void TearDownTestSuite() {
    delete config;
    delete backend;
    delete dir;
  }
  void SetUp() override {
    std::string why;
    settings = GnomePointerSettings::Open(why);
    if (!settings) GTEST_SKIP() << why;
  }
  // The key as the keyfile holds it, "" when absent.
  static std::string Key(const char* key) {
    std::ifstream in(dir->Path() / "glib-2.0" / "settings" / "keyfile");
    std::ostringstream text;
    text << in.rdbuf();
    return KConfigText(text.str()).Get({"org/gnome/desktop/peripherals/mouse"}, key).value_or("");
  }

  static inline test::TempDir* dir = nullptr;
  static inline test::ScopedEnv* backend = nullptr;
  static inline test::ScopedEnv* config = nullptr;
  std::unique_ptr<GnomePointerSettings> settings;
  std::string error;
};

TEST_F(GnomePointerSettingsTest, ApplyWritesSpeedProfileAndDoubleClick) {
  const struct {
    int speed;
    int acceleration;
    int doubleClick;
    const char* expectedSpeed;
    const char* expectedProfile;
    const char* expectedDoubleClick;
  } cases[] = {
      {5, 0, 480, "-0.5", "'flat'", "480"},
      {15, 1, 480, "0.5", "'adaptive'", "480"},
      {20, 1, 270, "1.0", "'adaptive'", "270"},
      {2, 0, 900, "-0.80000000000000004", "'flat'", "900"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    ASSERT_TRUE(settings->SetMouseSpeed(c.speed, error)) << error;
    ASSERT_TRUE(settings->SetMouseParams(0, 0, c.acceleration, error)) << error;
    ASSERT_TRUE(settings->SetDoubleClickTime(c.doubleClick, error)) << error;
    ASSERT_TRUE(settings->SetWheelScrollLines(3, error)) << error;
    EXPECT_EQ(Key("speed"), c.expectedSpeed);
    EXPECT_EQ(Key("accel-profile"), c.expectedProfile);
    EXPECT_EQ(Key("double-click"), c.expectedDoubleClick);
  }
}

TEST_F(GnomePointerSettingsTest, ValuesNoSliderChoseKeepGnomesOwn) {
  ASSERT_TRUE(settings->SetMouseSpeed(14, error));
  ASSERT_TRUE(settings->SetDoubleClickTime(340, error));
  ASSERT_TRUE(settings->SetMouseSpeed(0, error));
  ASSERT_TRUE(settings->SetDoubleClickTime(0, error));
  EXPECT_EQ(Key("speed"), "0.40000000000000002");
  EXPECT_EQ(Key("double-click"), "340");
}

} // namespace
} // namespace vorlix
