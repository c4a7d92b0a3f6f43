#include "platform/linux/pointer/PlasmaPointerSettings.h"
#include "support/ScopedLocale.h"
#include "support/SysfsInputFixture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Session = PlasmaPointerSettings::Session;

// What kreadconfig5 says of one key: its text, and its exit code (a flag's or number's value).
struct KRead {
  std::string text;
  int exitCode = -1;
};

KRead ReadBack(const fs::path& file, const std::vector<std::string>& groups, const std::string& key,
               const std::string& type = "") {
  QStringList arguments{QStringLiteral("--file"), QString::fromStdString(file.string())};
  for (const std::string& group : groups)
    arguments << QStringLiteral("--group") << QString::fromStdString(group);
  arguments << QStringLiteral("--key") << QString::fromStdString(key);
  if (!type.empty()) arguments << QStringLiteral("--type") << QString::fromStdString(type);
  QProcess tool;
  tool.start(QStringLiteral("kreadconfig5"), arguments);
  EXPECT_TRUE(tool.waitForFinished(30000));
  return {QString::fromUtf8(tool.readAllStandardOutput()).trimmed().toStdString(), tool.exitCode()};
}

// A real as Qt reads it for KConfig: C notation, all of it.
std::optional<double> Real(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

class PlasmaKConfigTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(comma.Ok()) << test::kCommaLocale << " is missing: run scripts/setup to make it";
    test::AddUsualInputDevices(sysfs.Path());
    test::AddInputDevice(sysfs.Path(), "event9", "Vorlix [2.4G] \\ Receiver", "4321", "6790", test::kMouseRel,
                         test::kMouseKeys);
  }
  // The page's values: speed 16, precision off, double-click 480 ms, five wheel lines.
  void Apply(Session session) {
    PlasmaPointerSettings plasma(config.Path(), session,
                                 {nullptr, SysfsInputMice(sysfs.Path()), nullptr, {}});
    std::string error;
    ASSERT_TRUE(plasma.SetMouseSpeed(16, error)) << error;
    ASSERT_TRUE(plasma.SetMouseParams(0, 0, 0, error)) << error;
    ASSERT_TRUE(plasma.SetDoubleClickTime(480, error)) << error;
    ASSERT_TRUE(plasma.SetWheelScrollLines(5, error)) << error;
  }
  void ExpectSpeed16(const KRead& read) {
    const auto libinput = Real(read.text);
    ASSERT_TRUE(libinput) << "KConfig reads no number from \"" << read.text << "\"";
    EXPECT_EQ(desktop_scale::SpeedFromLibinput(*libinput), 16.0);
  }
  void ExpectGlobals() {
    const fs::path globals = config.Path() / "kdeglobals";
    EXPECT_EQ(ReadBack(globals, {"KDE"}, "DoubleClickInterval").text, "480");
    EXPECT_EQ(ReadBack(globals, {"KDE"}, "WheelScrollLines", "int").exitCode, 5);
  }

  // A Qt program runs under the user's locale; ours has a decimal comma.
  test::ScopedLocale comma{test::kCommaLocale};
  test::TempDir config;
  test::TempDir sysfs;
};

TEST_F(PlasmaKConfigTest, X11FilesReadBackAsThePageShowsThem) {
  Apply(Session::kX11);
  const fs::path input = config.Path() / "kcminputrc";
  ExpectSpeed16(ReadBack(input, {"Mouse"}, "XLbInptPointerAcceleration"));
  EXPECT_EQ(ReadBack(input, {"Mouse"}, "XLbInptAccelProfileFlat", "bool").exitCode, 0); // true: flat
  ExpectGlobals();
}

TEST_F(PlasmaKConfigTest, WaylandFilesWithoutKWinReadBackAsThePageShowsThem) {
  Apply(Session::kWayland);
  const fs::path input = config.Path() / "kcminputrc";
  for (const std::vector<std::string>& group :
       {std::vector<std::string>{"Libinput", "17185", "26505", "Vorlix"},
        std::vector<std::string>{"Libinput", "17185", "26512", "Vorlix [2.4G] \\ Receiver"}}) {
    SCOPED_TRACE(group.back());
    ExpectSpeed16(ReadBack(input, group, "PointerAcceleration"));
    EXPECT_EQ(ReadBack(input, group, "PointerAccelerationProfile", "int").exitCode, 1); // flat
  }
  ExpectGlobals();
}

} // namespace
} // namespace vorlix

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (QStandardPaths::findExecutable(QStringLiteral("kreadconfig5")).isEmpty()) {
    std::puts("kreadconfig5 is missing (Debian: libkf5config-bin): skipped");
    return 77;
  }
  return RUN_ALL_TESTS();
}
