#pragma once

#include "follow/ApplicationRules.h"
#include "follow/FocusSource.h"
#include "follow/FollowService.h"
#include "form/Dialog.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// "Applications…" of a mode tile's menu: the rules that make the mouse play one mode, and whether
// the mode follows the application in front at all. It edits a copy of the rules; OK turns the
// follower on or off when that changed and then saves the file, all or nothing; Cancel changes
// nothing. A name another mode rules moves to this mode, and the dialog says so.
class ApplicationsDialog : public Dialog {
public:
  static constexpr int kWidth = 474;
  static constexpr int kHeight = 400;
  static constexpr const char* kCaption = "Applications";
  static constexpr const char* kFollowCaption = "Follow the application in front";
  static constexpr const char* kRunningProgramsNote =
      "This desktop does not tell which window is in front: a rule holds while its program runs.";
  static constexpr const char* kNoNameMessage =
      "Type an application's name, or pick one that runs now, then Add.";
  static constexpr const char* kNothingSelectedNote = "Select a rule to remove.";
  static constexpr const char* kNothingSavedText = "\nNothing was saved; the dialog keeps your changes.";

  struct Setup {
    int mode = 1;         // 1..5
    std::string modeName; // as its tile shows it
    FocusKind focus = FocusKind::kRunningPrograms;
    std::vector<std::string> running; // the applications running now, to pick from
  };

  // `rules` as loaded from the file OK replaces; `service` starts and stops the follower.
  ApplicationsDialog(Skins& skins, Host& host, ApplicationRules rules, FollowService& service, Setup setup);

  // Adds the typed name as a rule of this mode; a name other than an application's is refused
  // with a message, and one another mode rules moves here.
  void lbl_addClick();
  // Removes the selected rule.
  void lbl_removeClick();
  // A program picked from those running goes into the edit, ready to be added.
  void cb_runningChange();
  void lbl_followClick();
  void lbl_okClick();
  void lbl_cancelClick() { Close(Result::kCancel); }

  // The rules as edited so far.
  const ApplicationRules& Rules() const { return rules_; }
  // Return adds a typed name, and takes the dialog's OK otherwise.
  std::string_view DefaultButton() const override;
  std::string_view EscapeButton() const override { return "lbl_cancel"; }
  std::string_view FocusControl() const override { return "edt_application"; }

  static std::string TitleText(int mode, std::string_view modeName);
  static std::string SourceText(FocusKind focus);
  static std::string BadNameMessage(std::string_view name);
  static std::string MovedNote(std::string_view name, int from);
  static std::string AlreadyNote(std::string_view name);
  static std::string FollowFailedMessage(bool on, std::string_view why);

private:
  // The applications whose rule is this mode's, in file order: the first rule naming one decides.
  std::vector<std::string> OwnApplications() const;
  // The mode of the first rule naming `application`, 0 when none does.
  int RuleModeOf(std::string_view application) const;
  void ShowRules(std::string_view selected = {});
  void ShowFollow();
  void Note(std::string text);

  ApplicationRules rules_;
  FollowService& service_;
  int mode_;
  bool enabledAtStart_;
  bool enabled_;
};

} // namespace vorlix
