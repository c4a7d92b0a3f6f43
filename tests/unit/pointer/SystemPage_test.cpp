#include "pointer/SystemPage.h"

#include "config/IniFile.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using Store = SystemSettings::Store;

class SystemPageTest : public ::testing::Test {
protected:
  const ControlState& Control(const std::string& name) { return controls[name]; }
  // What the view does when the user drags a track bar.
  void Drag(const std::string& bar, int position) {
    controls.SetPosition(bar, position);
    bindings.Dispatch(bar, ControlEvent::kChange);
  }
  void Click(const std::string& control) { bindings.Dispatch(control, ControlEvent::kClick); }
  std::string Mouse(const std::string& name) { return system.Value(Store::kMouse, name); }
  std::string Desktop(const std::string& name) { return system.Value(Store::kDesktop, name); }
  // Runs the page's keys over `text` (section "Mode1") in their order.
  void Load(const std::string& text) {
    const IniFile file = IniFile::FromText("[Mode1]\n" + text);
    for (const SettingKey& key : page.SettingsKeys())
      if (key.load) key.load(file, "Mode1");
  }
  IniFile Save() {
    IniFile file = IniFile::FromText("");
    for (const SettingKey& key : page.SettingsKeys()) key.save(file, "Mode1");
    return file;
  }

  ControlTable controls;
  Bindings bindings;
  Skins skins;
  test::FakeHost host;
  test::RecordingSystemSettings system;
  SystemPage page{{controls, bindings, skins, host}, system};
};

TEST_F(SystemPageTest, ControlsStartAtTheirDesignPositions) {
  const struct {
    const char* bar;
    const char* caption;
    const char* text;
    int position;
  } rows[] = {
      {"spin_msedbspeed", "lbl_msedbspeed", "Mouse Double-click Speed", 10},
      {"spin_msespeed", "lbl_msespeed", "Mouse Pointer Speed", 3},
      {"spin_msewheel_X", "lbl_msewheel_X", "X-Wheel Speed", 3},
      {"spin_msewheel", "lbl_msewheel", "Y-Wheel Speed", 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.bar);
    EXPECT_EQ(Control(row.bar).kind, ControlKind::kTrackBar);
    EXPECT_EQ(Control(row.bar).minimum, 0);
    EXPECT_EQ(Control(row.bar).maximum, 10);
    EXPECT_EQ(Control(row.bar).position, row.position);
    EXPECT_EQ(Control(row.caption).caption, row.text);
    // The numbers under the bar, each centred under its thumb place.
    for (int n = 0; n <= 10; ++n) {
      const ControlState& number = Control(std::string(row.caption) + "_" + std::to_string(n));
      EXPECT_EQ(number.caption, std::to_string(n));
      EXPECT_EQ(number.left + number.width / 2,
                Control(row.bar).left + 5 + n * (Control(row.bar).width - 10) / 10);
    }
  }
  EXPECT_EQ(Control("lbl_mse1").caption, "       Enhance pointer precision");
  EXPECT_EQ(Control("lbl_mse2").caption, "       Scroll one screen at a time");
  for (const char* mark : {"lbl_mse1_check", "lbl_mse2_check"}) {
    EXPECT_EQ(Control(mark).caption, "√");
    EXPECT_FALSE(Control(mark).visible);
  }
  for (const char* box : {"cb_msespeed", "cb_msewheel"}) {
    EXPECT_EQ(Control(box).kind, ControlKind::kOption);
    EXPECT_FALSE(Control(box).checked);
  }
  EXPECT_TRUE(system.writes.empty()); // nothing is written before a control moves
}

// Each slider position against the value written and remembered; position 0 writes nothing and
// keeps the value of the position before it (here 5).
TEST_F(SystemPageTest, SliderPositionsWriteTheirValues) {
  const struct {
    const char* bar;
    Store store;
    const char* name;
    int SystemPage::*remembered;
    std::vector<std::string> values; // positions 0..10
  } rows[] = {
      {"spin_msespeed",
       Store::kMouse,
       "MouseSensitivity",
       &SystemPage::SysMouseSpeed,
       {"10", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20"}},
      {"spin_msedbspeed",
       Store::kMouse,
       "DoubleClickSpeed",
       &SystemPage::SysDoubleClickTime,
       {"620", "900", "830", "760", "690", "620", "550", "480", "410", "340", "270"}},
      {"spin_msewheel",
       Store::kDesktop,
       "WheelScrollLines",
       &SystemPage::SysWheelLines,
       {"5", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  for (const auto& row : rows) {
    for (int position = 0; position <= 10; ++position) {
      SCOPED_TRACE(std::string(row.bar) + " at " + std::to_string(position));
      Drag(row.bar, 5);
      Drag(row.bar, position);
      const std::string& expected = row.values[static_cast<std::size_t>(position)];
      EXPECT_EQ(system.Value(row.store, row.name), expected);
      EXPECT_EQ(page.*row.remembered, std::stoi(expected));
    }
  }
}

TEST_F(SystemPageTest, PointerSpeedSevenIsFourteenOnApply) {
  Drag("spin_msespeed", 7);
  EXPECT_EQ(Mouse("MouseSensitivity"), "14");
  page.ApplyPointerSettings();
  EXPECT_EQ(system.desktopCalls.front(), "SetMouseSpeed 14");
}

TEST_F(SystemPageTest, ApplyWritesBothStoresThenPassesTheChangedValuesInOrder) {
  Drag("spin_msewheel", 5);
  Click("lbl_mse1");
  Drag("spin_msedbspeed", 9);
  Drag("spin_msespeed", 4);
  system.writes.clear();
  page.ApplyPointerSettings();
  ASSERT_EQ(system.writes.size(), 2u);
  EXPECT_EQ(system.writes[0].store, Store::kMouse);
  EXPECT_THAT(system.writes[0].values,
              ElementsAre(std::pair<std::string, std::string>{"MouseSensitivity", "8"},
                          std::pair<std::string, std::string>{"MouseSpeed", "1"},
                          std::pair<std::string, std::string>{"MouseThreshold1", "6"},
                          std::pair<std::string, std::string>{"MouseThreshold2", "10"},
                          std::pair<std::string, std::string>{"DoubleClickSpeed", "340"}));
  EXPECT_EQ(system.writes[1].store, Store::kDesktop);
  EXPECT_THAT(system.desktopCalls, ElementsAre("SetMouseSpeed 8", "SetMouseParams 6 10 1",
                                               "SetDoubleClickTime 340", "SetWheelScrollLines 5"));
}

// Nothing the user changed reaches the desktop, not even the values the stores hold.
TEST_F(SystemPageTest, ApplyWithNothingChangedPassesNothingAndAnApplyClearsTheChanges) {
  page.ApplyPointerSettings();
  EXPECT_TRUE(system.desktopCalls.empty());
  EXPECT_EQ(Mouse("MouseSensitivity"), "6"); // the stores are still written
  Drag("spin_msewheel", 7);
  page.ApplyPointerSettings();
  page.ApplyPointerSettings();
  EXPECT_THAT(system.desktopCalls, ElementsAre("SetWheelScrollLines 7"));
}

// Position 0 has no value: a slider moved there passes the value last chosen since start (here:
// the speed's design position, written when the double-click slider moved).
TEST_F(SystemPageTest, ASliderMovedToZeroPassesTheValueLastChosen) {
  Drag("spin_msedbspeed", 2);
  Drag("spin_msedbspeed", 0);
  Drag("spin_msespeed", 0);
  page.ApplyPointerSettings();
  EXPECT_THAT(system.desktopCalls, ElementsAre("SetMouseSpeed 6", "SetDoubleClickTime 830"));
  EXPECT_EQ(Mouse("MouseSensitivity"), "6");
  EXPECT_EQ(Mouse("DoubleClickSpeed"), "830");
}

TEST_F(SystemPageTest, DesktopValuesShowAtTheirNearestPositions) {
  const struct {
    PointerValues values;
    int speed, doubleClick, wheel;
    bool precision, oneScreen;
  } rows[] = {
      // libinput 0.05 is MouseSensitivity 10.5; GNOME's 400 ms lies between 410 and 340.
      {{10.5, true, 400, 3}, 5, 8, 3, true, false},
      {{0.0, false, 1500, -1}, 1, 1, 3, false, true},
      {{20.0, std::nullopt, 100, 25}, 10, 10, 10, false, false},
      {{}, 3, 10, 3, false, false},
  };
  for (const auto& row : rows) {
    controls.SetPosition("spin_msespeed", 3);
    controls.SetPosition("spin_msedbspeed", 10);
    controls.SetPosition("spin_msewheel", 3);
    for (const char* box : {"cb_msespeed", "cb_msewheel"}) controls.SetChecked(box, false);
    page.ShowDesktopValues(row.values);
    EXPECT_EQ(Control("spin_msespeed").position, row.speed);
    EXPECT_EQ(Control("spin_msedbspeed").position, row.doubleClick);
    EXPECT_EQ(Control("spin_msewheel").position, row.wheel);
    EXPECT_EQ(Control("cb_msespeed").checked, row.precision);
    EXPECT_EQ(page.mse1, row.precision);
    EXPECT_EQ(Control("lbl_mse1_check").visible, row.precision);
    EXPECT_EQ(Control("cb_msewheel").checked, row.oneScreen);
    EXPECT_EQ(Control("spin_msewheel").enabled, !row.oneScreen);
  }
}

// Reading the desktop into the page and applying gives the desktop nothing back; each control the
// user then moves passes its own value only, also when moved back to where it stood.
TEST_F(SystemPageTest, OnlyWhatTheUserMovesAfterTheDesktopWasShownReachesIt) {
  page.ShowDesktopValues({10.5, true, 400, 3});
  page.ApplyPointerSettings();
  EXPECT_TRUE(system.desktopCalls.empty());

  const struct {
    std::function<void()> move;
    const char* call;
  } rows[] = {
      {[&] { Drag("spin_msespeed", 6); }, "SetMouseSpeed 12"},
      {[&] { Click("lbl_mse1"); }, "SetMouseParams 0 0 0"},
      {[&] { Drag("spin_msedbspeed", 2); }, "SetDoubleClickTime 830"},
      {[&] { Drag("spin_msewheel", 4); }, "SetWheelScrollLines 4"},
      {[&] { Click("lbl_mse2"); }, "SetWheelScrollLines -1"},
      {[&] {
         Drag("spin_msespeed", 7);
         Drag("spin_msespeed", 6);
       },
       "SetMouseSpeed 12"},
  };
  for (const auto& row : rows) {
    system.desktopCalls.clear();
    row.move();
    page.ApplyPointerSettings();
    EXPECT_THAT(system.desktopCalls, ElementsAre(row.call));
  }
}

// A mode load moves the controls as the user would: a value it changes reaches the desktop, one
// it leaves where it was does not.
TEST_F(SystemPageTest, AModeLoadPassesTheValuesItChanges) {
  page.ShowDesktopValues({10.0, true, 410, 3});
  Load("Speed=5\nEnhance=1\nwheel=3\nscroll=0\nDBSpeed=2\n");
  page.ApplyPointerSettings();
  EXPECT_THAT(system.desktopCalls, ElementsAre("SetDoubleClickTime 830"));
}

TEST_F(SystemPageTest, PrecisionOptionFlipsMarkCheckBoxAndValuesWritingTwice) {
  Click("lbl_mse1");
  EXPECT_TRUE(page.mse1);
  EXPECT_TRUE(Control("lbl_mse1_check").visible);
  EXPECT_TRUE(Control("cb_msespeed").checked);
  EXPECT_EQ(system.writes.size(), 2u); // the check box's click, then the option's own
  EXPECT_EQ(Mouse("MouseSpeed"), "1");
  EXPECT_EQ(Mouse("MouseThreshold1"), "6");
  EXPECT_EQ(Mouse("MouseThreshold2"), "10");

  Click("lbl_mse1_check"); // the mark lies over the label: a click on it is the same
  EXPECT_FALSE(page.mse1);
  EXPECT_FALSE(Control("lbl_mse1_check").visible);
  EXPECT_FALSE(Control("cb_msespeed").checked);
  for (const char* name : {"MouseSpeed", "MouseThreshold1", "MouseThreshold2"})
    EXPECT_EQ(Mouse(name), "0") << name;
  page.ApplyPointerSettings(); // back where it started, but the user moved it
  EXPECT_THAT(system.desktopCalls, ElementsAre("SetMouseParams 0 0 0"));
}

TEST_F(SystemPageTest, WholeScreenScrollingDisablesTheWheelSliderAndWritesMinusOne) {
  Drag("spin_msewheel", 6);
  Click("lbl_mse2");
  EXPECT_TRUE(Control("lbl_mse2_check").visible);
  EXPECT_TRUE(Control("cb_msewheel").checked);
  EXPECT_FALSE(Control("spin_msewheel").enabled);
  EXPECT_EQ(Desktop("WheelScrollLines"), "-1");
  EXPECT_EQ(page.SysWheelLines, -1);
  // A load moving the slider meanwhile keeps one screen at a time.
  Load("wheel=9\nscroll=1\n");
  EXPECT_EQ(Control("spin_msewheel").position, 9);
  EXPECT_EQ(Desktop("WheelScrollLines"), "-1");

  Click("lbl_mse2");
  EXPECT_TRUE(Control("spin_msewheel").enabled);
  EXPECT_EQ(Desktop("WheelScrollLines"), "9");
}

TEST_F(SystemPageTest, XWheelSliderWritesNothing) {
  Drag("spin_msewheel_X", 8);
  EXPECT_TRUE(system.writes.empty());
  EXPECT_EQ(Save().ReadInteger("Mode1", "wheel_X", -1), 8);
}

TEST_F(SystemPageTest, AStoreThatCannotBeOpenedKeepsTheRememberedValues) {
  Drag("spin_msespeed", 4);
  Click("lbl_mse2");
  system.storeOpens = false;
  Drag("spin_msespeed", 9);
  Click("lbl_mse1");
  Click("lbl_mse2");
  Drag("spin_msedbspeed", 2);
  EXPECT_EQ(page.SysMouseSpeed, 8);
  EXPECT_EQ(page.SysMouseParams, SystemPage::MouseParams{});
  EXPECT_EQ(page.SysDoubleClickTime, 270);
  EXPECT_EQ(page.SysWheelLines, -1);
  page.ApplyPointerSettings();
  EXPECT_THAT(system.desktopCalls, ElementsAre("SetMouseSpeed 8", "SetMouseParams 0 0 0",
                                               "SetDoubleClickTime 270", "SetWheelScrollLines -1"));
}

TEST_F(SystemPageTest, KeysComeInFileOrderAndTheOptionStatesAreNotRead) {
  std::vector<std::string> names;
  std::vector<std::string> unread;
  for (const SettingKey& key : page.SettingsKeys()) {
    names.emplace_back(key.key);
    if (!key.load) unread.emplace_back(key.key);
  }
  EXPECT_THAT(names,
              ElementsAre("Speed", "Enhance", "Mse1", "wheel", "scroll", "Mse2", "DBSpeed", "wheel_X"));
  EXPECT_THAT(unread, ElementsAre("Mse1", "Mse2"));
}

// Integers read as the settings files read them; the position is then clamped into the bar.
TEST_F(SystemPageTest, SpeedValuesReplayThroughTheChangeHandler) {
  const struct {
    const char* text;
    int position;
    const char* sensitivity; // "" when nothing is written
  } cases[] = {
      {"Speed=0x5", 5, "10"}, {"Speed=$7", 7, "14"}, {"Speed=abc", 0, ""}, {"", 0, ""},
      {"Speed=99", 10, "20"}, {"Speed=-3", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    system = {};
    controls.SetPosition("spin_msespeed", 3);
    Load(c.text);
    EXPECT_EQ(Control("spin_msespeed").position, c.position);
    EXPECT_EQ(Mouse("MouseSensitivity"), c.sensitivity);
  }
}

// A new position runs the change handler once as the bar moves, and the load runs it once more.
TEST_F(SystemPageTest, LoadingANewPositionWritesTwiceAndTheSamePositionOnce) {
  Load("Speed=3\nEnhance=0\nwheel=3\nscroll=0\nDBSpeed=10\n");
  const std::size_t samePosition = system.writes.size();
  system.writes.clear();
  Load("Speed=4\nEnhance=0\nwheel=3\nscroll=0\nDBSpeed=10\n");
  EXPECT_EQ(system.writes.size(), samePosition + 1);
}

TEST_F(SystemPageTest, LoadedCheckBoxesCarryTheirOptionsAlong) {
  Load("Enhance=1\nMse1=0\nscroll=1\nMse2=0\n");
  EXPECT_TRUE(page.mse1);
  EXPECT_TRUE(page.mse2);
  EXPECT_TRUE(Control("lbl_mse1_check").visible);
  EXPECT_TRUE(Control("lbl_mse2_check").visible);
  EXPECT_FALSE(Control("spin_msewheel").enabled);
  EXPECT_EQ(Mouse("MouseSpeed"), "1");
  EXPECT_EQ(Desktop("WheelScrollLines"), "-1");

  Load("Enhance=0\nscroll=0\n");
  EXPECT_FALSE(page.mse1);
  EXPECT_FALSE(Control("lbl_mse2_check").visible);
  EXPECT_TRUE(Control("spin_msewheel").enabled);
  EXPECT_EQ(Mouse("MouseSpeed"), "0");
}

TEST_F(SystemPageTest, OptionStatesAreSavedFromTheirOwnOption) {
  Click("lbl_mse2");
  const IniFile file = Save();
  EXPECT_FALSE(file.ReadBool("Mode1", "Mse1", true));
  EXPECT_TRUE(file.ReadBool("Mode1", "Mse2", false));
  EXPECT_TRUE(file.ReadBool("Mode1", "scroll", false));
  EXPECT_FALSE(file.ReadBool("Mode1", "Enhance", true));
}

TEST_F(SystemPageTest, SavedKeysLoadBackIntoTheSameControls) {
  Drag("spin_msespeed", 8);
  Drag("spin_msedbspeed", 1);
  Drag("spin_msewheel", 2);
  Drag("spin_msewheel_X", 9);
  Click("lbl_mse1");
  const std::string text = Save().ToText();

  ControlTable otherControls;
  Bindings otherBindings;
  test::RecordingSystemSettings otherSystem;
  SystemPage other({otherControls, otherBindings, skins, host}, otherSystem);
  const IniFile file = IniFile::FromText(text);
  for (const SettingKey& key : other.SettingsKeys())
    if (key.load) key.load(file, "Mode1");
  for (const char* name : {"spin_msespeed", "spin_msedbspeed", "spin_msewheel", "spin_msewheel_X"})
    EXPECT_EQ(otherControls[name].position, controls[name].position) << name;
  EXPECT_TRUE(other.mse1);
  EXPECT_FALSE(other.mse2);
  EXPECT_EQ(otherSystem.stores, system.stores);
}

} // namespace
} // namespace vorlix
