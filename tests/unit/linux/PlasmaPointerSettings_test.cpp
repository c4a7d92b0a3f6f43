#include "platform/linux/pointer/PlasmaPointerSettings.h"

#include "support/FileBytes.h"
#include "support/ScopedLocale.h"
#include "support/SysfsInputFixture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using Session = PlasmaPointerSettings::Session;
using test::ReadBytes;
using test::WriteBytes;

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
  std::optional<double> Acceleration(const std::string& sysName, std::string&) override {
    return acceleration.at(sysName);
  }
  std::optional<bool> FlatProfile(const std::string& sysName, std::string&) override {
    return flat.at(sysName);
  }
  bool SetAcceleration(const std::string& sysName, double value, std::string&) override {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr; // whatever the locale
    changes.push_back(sysName + " acceleration " + std::string(text, end));
    return true;
  }
  bool SetFlatProfile(const std::string& sysName, bool flat, std::string&) override {
    changes.push_back(sysName + (flat ? " flat" : " adaptive"));
    return true;
  }
  bool answers = true;
  std::vector<Device> mice{{"event5", 1241, 63015, "USB Gaming Mouse"}, {"event7", 0x4321, 0x6789, "Vorlix"}};
  std::map<std::string, double> acceleration{{"event5", -0.5}, {"event7", 0.05}};
  std::map<std::string, bool> flat{{"event5", true}, {"event7", false}};
  std::vector<std::string> changes;
};

class FakeNotice : public KGlobalSettingsNotice {
public:
  bool MouseChanged(std::string& error) override {
    ++sent;
    error = "no session bus";
    return works;
  }
  int sent = 0;
  bool works = true;
};

// A user's own files, with groups and keys of every kind that must come through untouched, and
// values the page cannot show exactly (0.050 lies between two of its speeds).
constexpr const char* kUserInput = "[$Version]\nupdate_info=kcminputrc_fix.upd:1\n\n"
                                   "[Keyboard]\nNumLock=0\nRepeatDelay=250\n\n"
                                   "[Libinput][1241][63015][USB Gaming Mouse]\nNaturalScroll=true\n"
                                   "PointerAcceleration=0.200\n\n"
                                   "[Libinput][17185][26505][Vorlix]\nPointerAcceleration=0.050\n"
                                   "PointerAccelerationProfile=1\n\n"
                                   "[Mouse]\ncursorTheme=Breeze_Snow\nX11LibInputXAccelProfileFlat=false\n"
                                   "XLbInptAccelProfileFlat=true\nXLbInptPointerAcceleration=0.050\n";
constexpr const char* kUserGlobals =
    "[General]\nColorScheme=BreezeDark\nfont=Noto Sans,10,-1,5,50,0,0,0,0,0\n\n"
    "[KDE]\nSingleClick=false\nWheelScrollLines=7\nDoubleClickInterval=555\n"
    "LookAndFeelPackage=org.kde.breezedark.desktop\n";

class PlasmaPointerSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(config());
    WriteBytes(config() / "kcminputrc", kUserInput);
    WriteBytes(config() / "kdeglobals", kUserGlobals);
    test::AddUsualInputDevices(sysfs());
  }
  fs::path config() const { return dir.Path() / "config"; }
  fs::path sysfs() const { return dir.Path() / "input"; }
  PlasmaPointerSettings Settings(Session session, bool kwinAnswers = true) {
    // On X11 Plasma has no KWin devices.
    auto ownedKWin = session == Session::kWayland ? std::make_unique<FakeKWin>() : nullptr;
    kwin = ownedKWin.get();
    if (kwin != nullptr) kwin->answers = kwinAnswers;
    auto ownedNotice = std::make_unique<FakeNotice>();
    notice = ownedNotice.get();
    return PlasmaPointerSettings(config(), session,
                                 {std::move(ownedKWin), SysfsInputMice(sysfs()), std::move(ownedNotice),
                                  [this](const std::string& line) { log.push_back(line); }});
  }
  // Speed, precision (the acceleration Apply passes), double-click time, wheel lines.
  void Apply(PlasmaPointerSettings& settings, int speed, int acceleration, int doubleClick, int wheel) {
    ASSERT_TRUE(settings.SetMouseSpeed(speed, error)) << error;
    ASSERT_TRUE(settings.SetMouseParams(acceleration ? 6 : 0, acceleration ? 10 : 0, acceleration, error))
        << error;
    ASSERT_TRUE(settings.SetDoubleClickTime(doubleClick, error)) << error;
    ASSERT_TRUE(settings.SetWheelScrollLines(wheel, error)) << error;
  }
  std::string Input() const { return ReadBytes(config() / "kcminputrc"); }
  std::string Globals() const { return ReadBytes(config() / "kdeglobals"); }

  test::TempDir dir;
  FakeKWin* kwin = nullptr;
  FakeNotice* notice = nullptr;
  std::vector<std::string> log;
  std::string error;
};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// KWin saves kcminputrc itself when it takes a value; a second writer would race it.
TEST_F(PlasmaPointerSettingsTest, WaylandTellsKWinOnlyWhenItAnswers) {
  auto settings = Settings(Session::kWayland);
  Apply(settings, 5, 0, 480, 3);
  EXPECT_THAT(kwin->changes, ElementsAre("event5 acceleration -0.5", "event7 acceleration -0.5",
                                         "event5 flat", "event7 flat"));
  EXPECT_EQ(Input(), kUserInput);
  EXPECT_EQ(Globals(), Replaced(Replaced(kUserGlobals, "WheelScrollLines=7", "WheelScrollLines=3"),
                                "DoubleClickInterval=555", "DoubleClickInterval=480"));
  EXPECT_TRUE(log.empty());
}

TEST_F(PlasmaPointerSettingsTest, WaylandWithoutKWinWritesTheGroupOfEachMouseTheKernelLists) {
  auto settings = Settings(Session::kWayland, false);
  Apply(settings, 15, 1, 480, 3);
  EXPECT_EQ(Input(), "[$Version]\nupdate_info=kcminputrc_fix.upd:1\n\n"
                     "[Keyboard]\nNumLock=0\nRepeatDelay=250\n\n"
                     "[Libinput][1241][63015][USB Gaming Mouse]\nNaturalScroll=true\n"
                     "PointerAcceleration=0.500\nPointerAccelerationProfile=2\n\n"
                     "[Libinput][17185][26505][Vorlix]\nPointerAcceleration=0.500\n"
                     "PointerAccelerationProfile=2\n\n"
                     "[Mouse]\ncursorTheme=Breeze_Snow\nX11LibInputXAccelProfileFlat=false\n"
                     "XLbInptAccelProfileFlat=true\nXLbInptPointerAcceleration=0.050\n");
  EXPECT_TRUE(kwin->changes.empty());
  // Said once, not for each value, and again after KWin was back.
  EXPECT_THAT(log, ElementsAre("Pointer settings: Plasma (Wayland): KWin did not answer; kcminputrc written "
                               "for the next login instead"));
  kwin->answers = true;
  ASSERT_TRUE(settings.SetMouseSpeed(10, error)) << error;
  kwin->answers = false;
  ASSERT_TRUE(settings.SetMouseSpeed(10, error)) << error;
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(PlasmaPointerSettingsTest, X11WritesTheUsersMouseKeysForTheNextSession) {
  fs::remove(config() / "kcminputrc");
  auto settings = Settings(Session::kX11);
  Apply(settings, 15, 1, 480, 3);
  EXPECT_EQ(Input(), "[Mouse]\nXLbInptPointerAcceleration=0.500\nXLbInptAccelProfileFlat=false\n");
  ASSERT_TRUE(settings.SetMouseParams(0, 0, 0, error));
  EXPECT_EQ(Input(), "[Mouse]\nXLbInptPointerAcceleration=0.500\nXLbInptAccelProfileFlat=true\n");
}

TEST_F(PlasmaPointerSettingsTest, ReadGivesTheDesktopsExactValues) {
  const struct {
    const char* name;
    Session session;
    bool kwinAnswers;
    const char* input; // null: the user's file
    const char* globals;
    PointerValues values;
  } cases[] = {
      {"X11: the [Mouse] keys", Session::kX11, true, nullptr, nullptr, {10.5, false, 555, 7}},
      {"X11: keys it lacks are the server's; kdeglobals' are Plasma's defaults",
       Session::kX11,
       true,
       "[Mouse]\nX11LibInputXAccelProfileFlat=true\nXLbInptPointerAcceleration=0,600\n",
       "",
       {{}, {}, 400, 3}},
      {"Wayland: KWin's values of our mouse",
       Session::kWayland,
       true,
       nullptr,
       nullptr,
       {10.5, true, 555, 7}},
      {"Wayland without KWin: the group of our mouse",
       Session::kWayland,
       false,
       nullptr,
       nullptr,
       {10.5, false, 555, 7}},
      {"Wayland without KWin: a group without the keys",
       Session::kWayland,
       false,
       "",
       "[KDE]\nWheelScrollLines=x\n",
       {{}, {}, 400, 3}},
  };
  for (const char* locale : {"C", test::kCommaLocale}) {
    const test::ScopedLocale scoped(locale);
    if (!scoped.Ok()) {
      ADD_FAILURE() << locale << " is missing: run scripts/setup to make it";
      continue;
    }
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(locale) + ": " + c.name);
      WriteBytes(config() / "kcminputrc", c.input != nullptr ? c.input : kUserInput);
      WriteBytes(config() / "kdeglobals", c.globals != nullptr ? c.globals : kUserGlobals);
      auto settings = Settings(c.session, c.kwinAnswers);
      EXPECT_EQ(settings.Read(), c.values);
    }
  }
}

TEST_F(PlasmaPointerSettingsTest, ReadShowsTheFirstMouseWhereOursIsMissing) {
  auto settings = Settings(Session::kWayland);
  kwin->mice.pop_back();
  EXPECT_EQ(settings.Read().speed, 5.0);
  EXPECT_EQ(settings.Read().precision, false);
  kwin->mice.clear();
  EXPECT_EQ(settings.Read(), (PointerValues{{}, {}, 555, 7}));
  fs::remove_all(config());
  EXPECT_EQ(settings.Read(), (PointerValues{{}, {}, 400, 3}));
}

// Apply calls only the setters of what the user changed: each must leave every other value, under
// any locale.
TEST_F(PlasmaPointerSettingsTest, EachSetterChangesOnlyItsOwnKey) {
  const test::ScopedLocale comma(test::kCommaLocale);
  if (!comma.Ok()) GTEST_SKIP() << test::kCommaLocale << " is missing: run scripts/setup to make it";
  enum Setter { kSpeed, kPrecision, kDoubleClick, kWheel };
  const struct {
    Session session;
    bool kwinAnswers;
    Setter setter;
    const char* file;
    const char* from;
    const char* to; // null: the files stay as they were
    std::vector<std::string> kwinChanges;
  } cases[] = {
      {Session::kX11,
       true,
       kSpeed,
       "kcminputrc",
       "XLbInptPointerAcceleration=0.050",
       "XLbInptPointerAcceleration=0.600",
       {}},
      {Session::kX11,
       true,
       kPrecision,
       "kcminputrc",
       "XLbInptAccelProfileFlat=true",
       "XLbInptAccelProfileFlat=false",
       {}},
      {Session::kX11,
       true,
       kDoubleClick,
       "kdeglobals",
       "DoubleClickInterval=555",
       "DoubleClickInterval=480",
       {}},
      {Session::kX11, true, kWheel, "kdeglobals", "WheelScrollLines=7", "WheelScrollLines=5", {}},
      {Session::kWayland,
       true,
       kSpeed,
       "",
       "",
       nullptr,
       {"event5 acceleration 0.6", "event7 acceleration 0.6"}},
      {Session::kWayland, true, kPrecision, "", "", nullptr, {"event5 adaptive", "event7 adaptive"}},
      {Session::kWayland, true, kWheel, "kdeglobals", "WheelScrollLines=7", "WheelScrollLines=5", {}},
      {Session::kWayland,
       false,
       kSpeed,
       "kcminputrc",
       "[Vorlix]\nPointerAcceleration=0.050",
       "[Vorlix]\nPointerAcceleration=0.600",
       {}},
      {Session::kWayland,
       false,
       kPrecision,
       "kcminputrc",
       "[Vorlix]\nPointerAcceleration=0.050\nPointerAccelerationProfile=1",
       "[Vorlix]\nPointerAcceleration=0.050\nPointerAccelerationProfile=2",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.session == Session::kX11 ? "X11 " : "Wayland ") + std::to_string(c.setter) +
                 (c.kwinAnswers ? "" : " without KWin"));
    // The group of the other mouse already holds the new values, so only ours changes.
    const std::string input = c.kwinAnswers
                                  ? kUserInput
                                  : Replaced(kUserInput, "PointerAcceleration=0.200\n",
                                             "PointerAcceleration=0.600\nPointerAccelerationProfile=2\n");
    WriteBytes(config() / "kcminputrc", input);
    WriteBytes(config() / "kdeglobals", kUserGlobals);
    auto settings = Settings(c.session, c.kwinAnswers);
    settings.Read();
    const bool done = c.setter == kSpeed         ? settings.SetMouseSpeed(16, error)
                      : c.setter == kPrecision   ? settings.SetMouseParams(6, 10, 1, error)
                      : c.setter == kDoubleClick ? settings.SetDoubleClickTime(480, error)
                                                 : settings.SetWheelScrollLines(5, error);
    ASSERT_TRUE(done) << error;
    const std::string file = c.file;
    EXPECT_EQ(Input(), c.to != nullptr && file == "kcminputrc" ? Replaced(input, c.from, c.to) : input);
    EXPECT_EQ(Globals(), c.to != nullptr && file == "kdeglobals" ? Replaced(kUserGlobals, c.from, c.to)
                                                                 : std::string(kUserGlobals));
    if (kwin != nullptr) {
      EXPECT_EQ(kwin->changes, c.kwinChanges);
    }
  }
}

// Running programs read kdeglobals again on Plasma's notice: one for each change of the file, none
// when it stays as it was or only kcminputrc changed.
TEST_F(PlasmaPointerSettingsTest, ChangesToKdeglobalsAreAnnounced) {
  auto settings = Settings(Session::kX11);
  ASSERT_TRUE(settings.SetDoubleClickTime(480, error));
  EXPECT_EQ(notice->sent, 1);
  ASSERT_TRUE(settings.SetWheelScrollLines(5, error));
  EXPECT_EQ(notice->sent, 2);
  ASSERT_TRUE(settings.SetWheelScrollLines(5, error));
  ASSERT_TRUE(settings.SetMouseSpeed(15, error));
  ASSERT_TRUE(settings.SetMouseParams(0, 0, 0, error));
  EXPECT_EQ(notice->sent, 2);
  // A notice that cannot be sent leaves the file written and is said.
  notice->works = false;
  EXPECT_TRUE(settings.SetWheelScrollLines(4, error));
  EXPECT_THAT(Globals(), ::testing::HasSubstr("WheelScrollLines=4\n"));
  EXPECT_THAT(log,
              ElementsAre("Pointer settings: running programs were not told of the new WheelScrollLines: "
                          "no session bus"));
}

TEST_F(PlasmaPointerSettingsTest, ValuesWithoutACounterpartLeaveTheFilesAlone) {
  auto settings = Settings(Session::kWayland, false);
  ASSERT_TRUE(settings.SetMouseSpeed(0, error));
  ASSERT_TRUE(settings.SetDoubleClickTime(0, error));
  ASSERT_TRUE(settings.SetWheelScrollLines(-1, error)); // one screen at a time: Plasma has none
  EXPECT_EQ(Input(), kUserInput);
  EXPECT_EQ(Globals(), kUserGlobals);
  EXPECT_EQ(notice->sent, 0);
}

TEST_F(PlasmaPointerSettingsTest, FailuresLeaveTheFilesAsTheyWere) {
  auto settings = Settings(Session::kWayland, false);
  fs::remove_all(sysfs());
  EXPECT_FALSE(settings.SetMouseSpeed(5, error));
  EXPECT_EQ(error, "KWin did not answer, and " + sysfs().string() + " lists no mouse");
  EXPECT_EQ(Input(), kUserInput);
  // A link in the file's place is not ours to replace.
  fs::rename(config() / "kdeglobals", config() / "kdeglobals.real");
  fs::create_symlink(config() / "kdeglobals.real", config() / "kdeglobals");
  EXPECT_FALSE(settings.SetDoubleClickTime(480, error));
  EXPECT_EQ(ReadBytes(config() / "kdeglobals.real"), kUserGlobals);
  EXPECT_EQ(notice->sent, 0);
  EXPECT_EQ(settings.Read().doubleClickTime, std::nullopt);
}

TEST_F(PlasmaPointerSettingsTest, FilesAreMadeWhereNoneExist) {
  fs::remove_all(config());
  auto settings = Settings(Session::kWayland, false);
  Apply(settings, 5, 0, 480, 3);
  EXPECT_EQ(Input(),
            "[Libinput][1241][63015][USB Gaming Mouse]\nPointerAcceleration=-0.500\n"
            "PointerAccelerationProfile=1\n\n"
            "[Libinput][17185][26505][Vorlix]\nPointerAcceleration=-0.500\nPointerAccelerationProfile=1\n");
  EXPECT_EQ(Globals(), "[KDE]\nDoubleClickInterval=480\nWheelScrollLines=3\n");
}

} // namespace
} // namespace vorlix
