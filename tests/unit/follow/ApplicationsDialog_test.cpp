#include "follow/ApplicationsDialog.h"

#include "form/ControlAccess.h"
#include "form/NameCheck.h"
#include "support/FakeFollowService.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

void Type(ApplicationsDialog& dialog, const std::string& text) {
  dialog.Controls().SetCaption("edt_application", text);
  dialog.Handlers().Dispatch("edt_application", ControlEvent::kChange);
}
void Click(ApplicationsDialog& dialog, const char* control) {
  ASSERT_TRUE(dialog.Handlers().Dispatch(control, ControlEvent::kClick)) << control;
}
void Add(ApplicationsDialog& dialog, const std::string& name) {
  Type(dialog, name);
  Click(dialog, "lbl_add");
}
void Pick(ApplicationsDialog& dialog, const char* list, int index) {
  dialog.Controls().SetItemIndex(list, index);
  dialog.Handlers().Dispatch(list, ControlEvent::kChange);
}

class ApplicationsDialogTest : public ::testing::Test {
protected:
  fs::path File() const { return dir.Path() / ApplicationRules::kFileName; }
  void Write(const std::string& text) { WriteBytes(File(), text); }
  std::unique_ptr<ApplicationsDialog> Open(int mode, std::vector<std::string> running = {},
                                           FocusKind focus = FocusKind::kActiveWindow) {
    return std::make_unique<ApplicationsDialog>(
        skins, host, ApplicationRules::Load(File()), service,
        ApplicationsDialog::Setup{mode, "Game", focus, std::move(running)});
  }
  std::vector<std::string> Listed(ApplicationsDialog& dialog) { return dialog.Controls()["lst_rules"].items; }
  std::string Note(ApplicationsDialog& dialog) { return dialog.Controls()["lbl_note"].caption; }

  TempDir dir;
  Skins skins;
  FakeHost host;
  FakeFollowService service;
};

constexpr const char* kTwoModes = "[Applications]\r\n"
                                  "firefox=2\r\n"
                                  "steam=3\r\n"
                                  "Code=2\r\n"
                                  "STEAM=2\r\n"
                                  "[Follow]\r\n"
                                  "Enabled=0\r\n";

// The list holds the applications that play this mode: the first rule naming one decides, as the
// follower reads it.
TEST_F(ApplicationsDialogTest, ListsTheApplicationsThatPlayItsMode) {
  Write(kTwoModes);
  EXPECT_THAT(Listed(*Open(2)), ElementsAre("firefox", "Code")) << "STEAM plays mode 3 by its first rule";
  EXPECT_THAT(Listed(*Open(3)), ElementsAre("steam"));
  EXPECT_THAT(Listed(*Open(4)), IsEmpty());
  const auto dialog = Open(3, {"steam", "code"});
  EXPECT_EQ(dialog->Controls()["lbl_title"].caption, "Applications of Mode 3: Game");
  EXPECT_THAT(dialog->Controls()["cb_running"].items, ElementsAre("code", "steam"));
  EXPECT_FALSE(dialog->Controls()["cb_follow"].checked);
  EXPECT_EQ(Note(*dialog), "");
}

// The dialog says where the application in front comes from, and where there is no focus to be
// had, that rules hold while their programs run.
TEST_F(ApplicationsDialogTest, SaysWhereTheApplicationInFrontComesFrom) {
  const struct {
    FocusKind focus;
    std::string text;
  } cases[] = {
      {FocusKind::kActiveWindow, "The mode follows the window in front (X11)."},
      {FocusKind::kKWinScript, "The mode follows the window in front (KWin)."},
      {FocusKind::kRunningPrograms, "The mode follows the programs running. This desktop does not tell which "
                                    "window is in front: a rule holds while its program runs."},
  };
  for (const auto& c : cases) EXPECT_EQ(Open(1, {}, c.focus)->Controls()["lbl_source"].caption, c.text);
}

struct EditCase {
  const char* name;
  std::optional<std::string> file; // nothing: no file yet
  int mode;
  std::function<void(ApplicationsDialog&)> edit;
  bool ok; // OK, else Cancel
  std::string enableError;
  // After OK or Cancel.
  std::optional<std::string> fileAfter; // nothing: still no file
  std::vector<std::string> calls;
  std::vector<std::string> messages;
  bool closed;
  std::vector<std::string> listed; // before OK or Cancel
  std::string note;
};

TEST_F(ApplicationsDialogTest, EditsReachTheFileOnOkOnly) {
  const std::string oneRule = "[Applications]\r\nfirefox=2\r\n";
  const std::string followOn = "[Applications]\r\nfirefox=2\r\n[Follow]\r\nEnabled=1\r\n";
  const EditCase cases[] = {
      {"TypedNameAdded",
       oneRule,
       2,
       [](auto& d) { Add(d, "steam"); },
       true,
       "",
       "[Applications]\r\nfirefox=2\r\nsteam=2\r\n",
       {},
       {},
       true,
       {"firefox", "steam"},
       ""},
      {"BlanksAroundATypedNameDropped",
       std::nullopt,
       4,
       [](auto& d) { Add(d, "  Steam\t"); },
       true,
       "",
       "[Applications]\r\nSteam=4\r\n",
       {},
       {},
       true,
       {"Steam"},
       ""},
      {"RunningProgramPicked",
       oneRule,
       3,
       [](auto& d) {
         Pick(d, "cb_running", 1);
         EXPECT_EQ(d.Controls()["edt_application"].caption, "steam");
         Click(d, "lbl_add");
       },
       true,
       "",
       "[Applications]\r\nfirefox=2\r\nsteam=3\r\n",
       {},
       {},
       true,
       {"steam"},
       ""},
      {"AnotherModesNameMoves",
       oneRule,
       5,
       [](auto& d) { Add(d, "FireFox"); },
       true,
       "",
       "[Applications]\r\nFireFox=5\r\n",
       {},
       {},
       true,
       {"FireFox"},
       "FireFox played Mode 2; it now plays this mode."},
      {"OwnNameStays",
       oneRule,
       2,
       [](auto& d) { Add(d, "firefox"); },
       true,
       "",
       oneRule,
       {},
       {},
       true,
       {"firefox"},
       "firefox plays this mode already."},
      {"SelectedRuleRemoved",
       "[Applications]\r\nfirefox=2\r\n; games\r\nsteam=2\r\n",
       2,
       [](auto& d) {
         Pick(d, "lst_rules", 0);
         Click(d, "lbl_remove");
       },
       true,
       "",
       "[Applications]\r\n; games\r\nsteam=2\r\n",
       {},
       {},
       true,
       {"steam"},
       ""},
      {"RemoveWithoutSelectionSaysSo",
       oneRule,
       2,
       [](auto& d) { Click(d, "lbl_remove"); },
       true,
       "",
       oneRule,
       {},
       {},
       true,
       {"firefox"},
       ApplicationsDialog::kNothingSelectedNote},
      {"FollowTurnedOn",
       oneRule,
       2,
       [](auto& d) { Click(d, "lbl_follow"); },
       true,
       "",
       followOn,
       {"enable"},
       {},
       true,
       {"firefox"},
       ""},
      {"FollowTurnedOff",
       followOn,
       1,
       [](auto& d) { Click(d, "lbl_follow"); },
       true,
       "",
       "[Applications]\r\nfirefox=2\r\n[Follow]\r\nEnabled=0\r\n",
       {"disable"},
       {},
       true,
       {},
       ""},
      {"FollowToggledBackAsksNothing",
       oneRule,
       2,
       [](auto& d) {
         Click(d, "lbl_follow");
         Click(d, "lbl_follow");
       },
       true,
       "",
       oneRule,
       {},
       {},
       true,
       {"firefox"},
       ""},
      {"CancelKeepsEverything",
       oneRule,
       2,
       [](auto& d) {
         Add(d, "steam");
         Click(d, "lbl_follow");
       },
       false,
       "",
       oneRule,
       {},
       {},
       true,
       {"firefox", "steam"},
       ""},
      {"FollowerThatWillNotStartSavesNothing",
       oneRule,
       2,
       [](auto& d) {
         Add(d, "steam");
         Click(d, "lbl_follow");
       },
       true,
       "systemctl --user enable --now vorlix-follow.service failed (status 1): Unit not found.",
       oneRule,
       {"enable"},
       {"Following could not be turned on: systemctl --user enable --now vorlix-follow.service failed "
        "(status 1): "
        "Unit not found.\nNothing was saved; the dialog keeps your changes."},
       false,
       {"firefox", "steam"},
       ""},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(File());
    if (c.file) Write(*c.file);
    service.calls.clear();
    service.enableError = c.enableError;
    host.messages.clear();
    const auto dialog = Open(c.mode, {"code", "steam"});
    c.edit(*dialog);
    EXPECT_THAT(Listed(*dialog), ElementsAreArray(c.listed));
    EXPECT_EQ(Note(*dialog), c.note);
    Click(*dialog, c.ok ? "lbl_ok" : "lbl_cancel");
    EXPECT_EQ(fs::exists(File()), c.fileAfter.has_value());
    if (c.fileAfter) {
      EXPECT_EQ(ReadBytes(File()), *c.fileAfter);
    }
    EXPECT_THAT(service.calls, ElementsAreArray(c.calls));
    EXPECT_THAT(host.messages, ElementsAreArray(c.messages));
    EXPECT_EQ(dialog->Closed(), c.closed);
    if (c.closed) {
      EXPECT_EQ(dialog->GetResult(), c.ok ? Dialog::Result::kOk : Dialog::Result::kCancel);
    }
  }
}

// A name that cannot be a rule is refused with a message saying what a name may not hold, and
// the rules stay as they were; what was typed stays to be mended.
// Starting or stopping the user unit may take seconds: the window shows it is busy meanwhile.
TEST_F(ApplicationsDialogTest, TheWindowIsBusyWhileTheFollowerIsTurnedOnOrOff) {
  Write(kTwoModes);
  std::vector<bool> busyDuringCalls;
  service.duringCall = [&] { busyDuringCalls.push_back(host.busyVisible); };
  for (int turn = 0; turn < 2; ++turn) {
    auto dialog = Open(2);
    Click(*dialog, "lbl_follow");
    Click(*dialog, "lbl_ok");
  }
  EXPECT_THAT(service.calls, ElementsAre("enable", "disable"));
  EXPECT_THAT(busyDuringCalls, ElementsAre(true, true));
  EXPECT_FALSE(host.busyVisible);
}

TEST_F(ApplicationsDialogTest, BadNamesAreRefusedWithAMessage) {
  Write("[Applications]\r\nfirefox=2\r\n");
  const struct {
    std::string typed;
    std::string message;
  } cases[] = {
      {"", ApplicationsDialog::kNoNameMessage},
      {"   ", ApplicationsDialog::kNoNameMessage},
      {"a=b", ApplicationsDialog::BadNameMessage("a=b")},
      {"[Follow]", ApplicationsDialog::BadNameMessage("[Follow]")},
      {";steam", ApplicationsDialog::BadNameMessage(";steam")},
      {"#steam", ApplicationsDialog::BadNameMessage("#steam")},
      {"two\nlines", ApplicationsDialog::BadNameMessage("two\nlines")},
  };
  for (const auto& c : cases) {
    host.messages.clear();
    const auto dialog = Open(2);
    Add(*dialog, c.typed);
    EXPECT_THAT(host.messages, ElementsAre(c.message)) << c.typed;
    EXPECT_THAT(Listed(*dialog), ElementsAre("firefox")) << c.typed;
    EXPECT_EQ(dialog->Controls()["edt_application"].caption, c.typed);
    EXPECT_EQ(ApplicationsDialog::BadNameMessage("a=b"),
              "\"a=b\" cannot name an application: a name may not hold \"=\" or a line break, nor begin "
              "with \"[\", \";\" or \"#\".");
  }
}

// A file that cannot be replaced loses nothing: the message says so, the dialog stays open with
// the edits, and the follower is put back as it was.
TEST_F(ApplicationsDialogTest, AFailedSaveKeepsTheEditsAndPutsTheFollowerBack) {
  const fs::path missing = dir.Path() / "gone" / ApplicationRules::kFileName;
  ApplicationsDialog dialog(skins, host, ApplicationRules::Load(missing), service,
                            ApplicationsDialog::Setup{1, "", FocusKind::kActiveWindow, {}});
  EXPECT_EQ(dialog.Controls()["lbl_title"].caption, "Applications of Mode 1");
  Add(dialog, "steam");
  Click(dialog, "lbl_follow");
  Click(dialog, "lbl_ok");
  EXPECT_FALSE(dialog.Closed());
  EXPECT_THAT(service.calls, ElementsAre("enable", "disable"));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_THAT(host.messages[0], ::testing::StartsWith("Unable to write to " + missing.string()));
  EXPECT_THAT(host.messages[0], ::testing::EndsWith(ApplicationsDialog::kNothingSavedText));
  EXPECT_THAT(Listed(dialog), ElementsAre("steam"));
  EXPECT_TRUE(dialog.Controls()["cb_follow"].checked);
}

// A line the file could not use is told in the dialog, so a rule that seems lost has its reason.
TEST_F(ApplicationsDialogTest, SaysWhatTheFileCouldNotGive) {
  Write("[Applications]\r\nfirefox=9\r\n");
  EXPECT_EQ(Note(*Open(2)),
            "Skipped: " + File().string() + " line 2: '9' is no mode for 'firefox': give 1 to 5");
}

// Return adds what was typed and takes OK once the edit is empty; Escape cancels. Every control
// the keyboard reaches has a role and a name a screen reader reads.
TEST_F(ApplicationsDialogTest, KeyboardAndScreenReaderReachEveryControl) {
  const auto dialog = Open(2);
  EXPECT_THAT(CheckNames(dialog->Controls(), dialog->Handlers()), IsEmpty());
  EXPECT_EQ(dialog->DefaultButton(), "lbl_ok");
  Type(*dialog, "steam");
  EXPECT_EQ(dialog->DefaultButton(), "lbl_add");
  EXPECT_EQ(dialog->EscapeButton(), "lbl_cancel");
  EXPECT_EQ(dialog->FocusControl(), "edt_application");
  const ControlAccess access(dialog->Controls(), dialog->Handlers());
  std::vector<std::string> reached;
  for (const ControlState& control : dialog->Controls().All())
    if (control.placed && access.TakesFocus(control)) {
      reached.push_back(control.name);
      EXPECT_FALSE(access.Name(control).empty()) << control.name;
    }
  EXPECT_THAT(reached, ElementsAre("lst_rules", "lbl_remove", "edt_application", "lbl_add", "cb_running",
                                   "lbl_follow", "lbl_ok", "lbl_cancel"));
  EXPECT_EQ(access.Role(dialog->Controls()["lbl_follow"]), AccessRole::kCheckBox);
  EXPECT_FALSE(access.Checked(dialog->Controls()["lbl_follow"]));
  Click(*dialog, "lbl_follow");
  EXPECT_TRUE(access.Checked(dialog->Controls()["lbl_follow"]));
  EXPECT_TRUE(dialog->Controls()["lbl_follow_check"].visible);
}

} // namespace
} // namespace vorlix::test
