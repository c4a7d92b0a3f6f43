#include "platform/linux/pointer/GnomePointerSettings.h"

#include "platform/linux/pointer/KConfigText.h"
#include "platform/linux/pointer/LinuxSystemSettings.h"
#include "pointer/SystemPage.h"
#include "support/FakeHost.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gio/gio.h>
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
  // The whole keyfile.
  static std::string KeyFile() {
    std::ifstream in(dir->Path() / "glib-2.0" / "settings" / "keyfile");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // GNOME's own settings page at work: values our page cannot show exactly.
  static void SetAsGnome(double speed, const char* profile, int doubleClick) {
    GSettings* gnome = g_settings_new(std::string(GnomePointerSettings::kSchema).c_str());
    g_settings_set_double(gnome, "speed", speed);
    g_settings_set_string(gnome, "accel-profile", profile);
    g_settings_set_int(gnome, "double-click", doubleClick);
    g_settings_sync();
    g_object_unref(gnome);
  }
  // The key as the keyfile holds it, "" when absent.
  static std::string Key(const char* key) {
    return KConfigText(KeyFile()).Get({"org/gnome/desktop/peripherals/mouse"}, key).value_or("");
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

TEST_F(GnomePointerSettingsTest, ReadGivesGnomesValuesInThePagesScales) {
  const struct {
    double speed;
    const char* profile;
    int doubleClick;
    PointerValues expected;
  } cases[] = {
      {0.05, "default", 400, {10.5, true, 400, std::nullopt}},
      {-1.0, "flat", 1000, {0.0, false, 1000, std::nullopt}},
      {0.5, "adaptive", 250, {15.0, true, 250, std::nullopt}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    SetAsGnome(c.speed, c.profile, c.doubleClick);
    EXPECT_EQ(settings->Read(), c.expected);
  }
}

// GNOME's values through the System page and back: an Apply that changes nothing leaves the keys
// byte for byte; a control the user moves changes its own key only.
TEST_F(GnomePointerSettingsTest, ThePageGivesGnomeBackOnlyWhatTheUserChanged) {
  SetAsGnome(0.05, "default", 400);
  LinuxSystemSettings::Desktops desktops;
  desktops.push_back(std::move(settings));
  LinuxSystemSettings system(dir->Path() / "pointer.ini", std::move(desktops), nullptr);
  ControlTable controls;
  Bindings bindings;
  Skins skins;
  test::FakeHost host;
  SystemPage page({controls, bindings, skins, host}, system);

  page.ShowDesktop();
  const std::string before = KeyFile();
  page.ApplyPointerSettings();
  EXPECT_EQ(KeyFile(), before);

  page.lbl_mse1Click(); // precision off
  page.ApplyPointerSettings();
  EXPECT_EQ(Key("accel-profile"), "'flat'");
  EXPECT_EQ(Key("speed"), "0.050000000000000003");
  EXPECT_EQ(Key("double-click"), "400");
}

} // namespace
} // namespace vorlix
