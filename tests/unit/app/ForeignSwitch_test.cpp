#include "app/MainForm.h"
#include "cli/CtlTool.h"
#include "config/IniFile.h"
#include "device/DeviceProtocol.h"
#include "device/VirtualMouse.h"
#include "follow/ApplicationRules.h"
#include "follow/ApplicationsDialog.h"
#include "support/FakeFollowService.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/ImageFiles.h"
#include "support/RecordingSystemSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// The window open on the virtual mouse while another program (the follower, vorlixctl
// select-mode) switches the mouse's mode. Judged by what the mouse plays and what GM.ini keeps.
class ForeignSwitchTest : public ::testing::Test {
protected:
  ForeignSwitchTest() {
    dir = fs::temp_directory_path() /
          ("vorlix_switch_test_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(work() / "configure");
    fs::create_directories(dir / "bin");
    test::WriteImageFiles(work() / "data");
  }
  ~ForeignSwitchTest() override { fs::remove_all(dir); }

  fs::path work() const { return dir / "work"; }
  // Created, activated, and the mouse holding what the window shows, on mode 1.
  MainForm& Open() {
    form = std::make_unique<MainForm>(
        bus, system, host,
        MainForm::StartInfo{work().string() + "/", (dir / "bin" / "vorlix-driver").string(), 1920, 1080});
    form->AttachFollow(service, FocusKind::kActiveWindow, [] {
      return std::vector<std::string>{"code", "steam"};
    });
    form->FormCreate();
    form->FormActivate();
    EXPECT_TRUE(form->ApplyClick());
    EXPECT_EQ(bus.ActiveMode(), 1);
    return *form;
  }
  // What the follower does: one mode write under the lock, then GM.ini's selection.
  void SelectModeElsewhere(int mode) {
    test::FakeHost otherHost;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(CtlTool(bus, otherHost, out, err).SelectMode(work(), mode), CtlTool::kOk) << err.str();
    ASSERT_EQ(bus.ActiveMode(), mode);
  }
  int FileMode() const {
    return IniFile(work() / "configure" / "GM.ini").ReadInteger("GM", "cbMode", -1) + 1;
  }
  void Edit() {
    const bool at125 = form->modeImages.working[modebyte::kReportRate] == 1;
    ASSERT_TRUE(form->bindings.Dispatch(at125 ? "btn_500hz" : "btn_125hz", ControlEvent::kClick));
    ASSERT_TRUE(form->unsavedChanges.ModeHasUnsavedChanges());
  }
  std::string StateLine() { return form->controls[MainForm::kMouseStateLine].caption; }
  // The texts of the questions asked from now on.
  std::vector<std::string>& Questions() {
    host.onDialog = [this](Dialog& dialog) { questions.push_back(dialog.Controls()["lbl_message"].caption); };
    return questions;
  }

  fs::path dir;
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
  test::FakeFollowService service;
  std::unique_ptr<MainForm> form;
  std::vector<std::string> questions;
};

// The next watch tick selects the follower's mode as a click would, and closing keeps it.
TEST_F(ForeignSwitchTest, TheNextTickSelectsTheModeAndClosingKeepsIt) {
  MainForm& f = Open();
  SelectModeElsewhere(3);
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(f.modeImages.SelectedMode(), 3);
  EXPECT_TRUE(f.controls["rb7_3"].checked);
  EXPECT_EQ(f.controls[MainForm::kStatusLine].caption, "Another program switched the mouse to Mode 3.");
  EXPECT_THAT(StateLine(), Not(HasSubstr("it plays")));
  ASSERT_TRUE(f.FormCloseQuery());
  EXPECT_EQ(FileMode(), 3);
  EXPECT_EQ(bus.ActiveMode(), 3);
}

// A GM.ini gone, or holding no mode of the bar, switches nothing.
TEST_F(ForeignSwitchTest, AFileGoneOrSpoiltIsNoSwitch) {
  MainForm& f = Open();
  SelectModeElsewhere(3);
  f.DetectHIDDeviceCounterTimer();
  ASSERT_EQ(f.modeImages.SelectedMode(), 3);
  const fs::path global = work() / "configure" / "GM.ini";
  for (const char* text : {"", "[GM]\r\n", "[GM]\r\ncbMode=9\r\n", "[GM]\r\ncbMode=x\r\n"}) {
    fs::remove(global);
    if (*text != '\0') test::WriteBytes(global, text);
    f.DetectHIDDeviceCounterTimer();
    EXPECT_EQ(f.modeImages.SelectedMode(), 3) << text;
  }
}

// The window closed before a tick saw the switch: GM.ini keeps the follower's mode, not the one
// the window shows.
TEST_F(ForeignSwitchTest, ClosingBeforeTheTickKeepsTheSwitch) {
  MainForm& f = Open();
  SelectModeElsewhere(4);
  ASSERT_TRUE(f.FormCloseQuery());
  EXPECT_EQ(FileMode(), 4);
  EXPECT_EQ(bus.ActiveMode(), 4);
}

// Apply between the switch and the tick that would show it sends the window's modes and leaves
// the mouse playing the follower's.
TEST_F(ForeignSwitchTest, ApplyBeforeTheTickDoesNotBringTheOldModeBack) {
  MainForm& f = Open();
  Edit();
  SelectModeElsewhere(2);
  ASSERT_TRUE(f.ApplyClick());
  EXPECT_EQ(bus.ActiveMode(), 2);
  EXPECT_EQ(bus.Mode(1), f.modeImages.Stored(1)) << "the edit of mode 1 was sent";
}

// With unsaved changes the question comes first; each answer keeps its promise.
TEST_F(ForeignSwitchTest, UnsavedChangesAreAskedAboutFirst) {
  const struct {
    const char* name;
    std::size_t answer;
    int selected;
    bool saved;
  } cases[] = {{"Save", 0, 3, true}, {"Don't Save", 1, 3, false}, {"Cancel", 2, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm& f = Open();
    Edit();
    const ModeImage edited = f.modeImages.working;
    SelectModeElsewhere(3);
    std::vector<std::string>& asked = Questions();
    asked.clear();
    host.Answer(c.answer);
    f.DetectHIDDeviceCounterTimer();
    EXPECT_THAT(asked,
                ElementsAre("Another program switched the mouse to Mode 3. Save the changes to Mode 1?"));
    EXPECT_EQ(f.modeImages.SelectedMode(), c.selected);
    EXPECT_EQ(bus.ActiveMode(), 3) << "the question never switches the mouse back";
    EXPECT_EQ(f.modeImages.Stored(1) == edited, c.saved || c.selected == 1);
    f.DetectHIDDeviceCounterTimer();
    EXPECT_EQ(asked.size(), 1u) << "asked once per switch";
    host.onDialog = nullptr;
    form.reset();
    fs::remove(work() / "configure" / "GM.ini");
    fs::remove(work() / "configure" / "Mode1.ini");
    test::WriteImageFiles(work() / "data");
  }
}

// Refused: the window keeps its edits on its mode, the line says which mode the mouse plays,
// Apply sends the edits and leaves the mouse on the follower's mode, and so does closing.
TEST_F(ForeignSwitchTest, ARefusedSwitchLeavesTheMouseOnTheFollowersMode) {
  MainForm& f = Open();
  Edit();
  SelectModeElsewhere(5);
  Questions();
  host.Answer(2);
  f.DetectHIDDeviceCounterTimer();
  ASSERT_EQ(f.modeImages.SelectedMode(), 1);
  EXPECT_THAT(StateLine(), EndsWith(" \u2014 it plays Mode 5"));
  ASSERT_TRUE(f.ApplyClick());
  EXPECT_EQ(bus.Mode(1), f.modeImages.Stored(1));
  EXPECT_EQ(bus.ActiveMode(), 5);
  EXPECT_EQ(StateLine(), std::string(MouseState::kHoldsText) + " \u2014 it plays Mode 5");
  host.Answer(1); // Don't Save
  host.Answer(1); // Don't Apply: the mouse keeps the edit the files do not have, as asked
  questions.clear();
  ASSERT_TRUE(f.FormCloseQuery());
  EXPECT_EQ(questions.back(), MainForm::kApplyQuestion);
  EXPECT_EQ(FileMode(), 5);
  EXPECT_EQ(bus.ActiveMode(), 5);
}

// The user's own click on a mode after a refused switch is the user's choice again: Apply ends
// the mouse in it, as it always has.
TEST_F(ForeignSwitchTest, AClickAfterARefusedSwitchIsTheUsersChoice) {
  MainForm& f = Open();
  Edit();
  SelectModeElsewhere(5);
  host.Answer(2);
  f.DetectHIDDeviceCounterTimer();
  host.Answer(1); // Don't Save
  ASSERT_TRUE(f.bindings.Dispatch("pnl_mode2", ControlEvent::kClick));
  EXPECT_THAT(StateLine(), Not(HasSubstr("it plays")));
  ASSERT_TRUE(f.ApplyClick());
  EXPECT_EQ(bus.ActiveMode(), 2);
}

// A switch seen while a dialog is open waits for it to close: the rename box names the mode it was
// opened on, not the follower's.
TEST_F(ForeignSwitchTest, ASwitchWaitsForAnOpenDialog) {
  MainForm& f = Open();
  std::optional<int> selectedInDialog;
  host.onDialog = [&](Dialog& dialog) {
    SelectModeElsewhere(4);
    f.DetectHIDDeviceCounterTimer();
    selectedInDialog = f.modeImages.SelectedMode();
    dialog.Controls().SetCaption("edtmode", "Sniper");
  };
  host.dialogScripts = {{"lbl_ok"}};
  ASSERT_TRUE(f.bindings.Dispatch("MenuName", ControlEvent::kClick));
  EXPECT_EQ(selectedInDialog, 1);
  EXPECT_EQ(f.modeBar.ModeName(1), "Sniper");
  EXPECT_NE(f.modeBar.ModeName(4), "Sniper");
  host.onDialog = nullptr;
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(f.modeImages.SelectedMode(), 4);
}

// "Applications…" on a tile: the dialog of that mode, with the programs running now, saving into
// the working folder's configure/Applications.ini and turning the follower on.
TEST_F(ForeignSwitchTest, TheTileMenuOpensTheModesApplications) {
  MainForm& f = Open();
  std::vector<std::string> running;
  std::string title;
  host.onDialog = [&](Dialog& dialog) {
    running = dialog.Controls()["cb_running"].items;
    title = dialog.Controls()["lbl_title"].caption;
    dialog.Controls().SetCaption("edt_application", "steam");
  };
  host.dialogScripts = {{"lbl_add", "lbl_follow", "lbl_ok"}};
  ASSERT_TRUE(f.bindings.Dispatch("pnl_mode2", ControlEvent::kRightClick));
  ASSERT_TRUE(f.bindings.Dispatch("MenuApplications", ControlEvent::kClick));
  EXPECT_THAT(host.dialogsShown, ElementsAre(ApplicationsDialog::kCaption));
  EXPECT_EQ(title, "Applications of Mode 2: " + f.modeBar.ModeName(2));
  EXPECT_THAT(running, ElementsAre("code", "steam"));
  EXPECT_THAT(service.calls, ElementsAre("enable"));
  const ApplicationRules rules = ApplicationRules::Load(work() / "configure" / ApplicationRules::kFileName);
  EXPECT_THAT(rules.Rules(), ElementsAre(ApplicationRule{"steam", 2}));
  EXPECT_TRUE(rules.Enabled());
}

} // namespace
} // namespace vorlix
