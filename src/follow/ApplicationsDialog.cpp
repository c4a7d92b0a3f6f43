#include "follow/ApplicationsDialog.h"

#include "config/IniFile.h"
#include "form/AsciiCase.h"
#include "form/MessageDialog.h"
#include "form/UserError.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vorlix {

namespace {

using enum ControlKind;

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;
constexpr Colour kMarkColour = 0xC0C000;
constexpr int kTextPixels = 13;
constexpr int kOptionIndent = 22;
constexpr Place kFollowPlace{28, 316, 300, 22};
constexpr Place kFollowBox{kFollowPlace.left + 1, kFollowPlace.top + 2, 17, 18};
constexpr Colour kBoxFill = 0x3A312A;

constexpr ControlRow Text(std::string_view name, Place place, std::string_view caption = {},
                          bool bold = false) {
  return {.name = name,
          .kind = kLabel,
          .place = place,
          .caption = caption,
          .fontPixels = kTextPixels,
          .bold = bold,
          .fontColour = kWhite};
}
constexpr ControlRow Button(std::string_view name, Place place, std::string_view caption,
                            std::string_view hint) {
  ControlRow row = DialogButton(name, place, caption);
  row.fontColour = kWhite;
  row.hint = hint;
  return row;
}

constexpr ControlRow kControls[] = {
    {.name = "img_appsbase",
     .kind = kPicture,
     .place = {0, 0, ApplicationsDialog::kWidth, ApplicationsDialog::kHeight}},
    {.name = "lbl_title",
     .kind = kLabel,
     .place = {28, 16, 418, 26},
     .fontPixels = 16,
     .bold = true,
     .elide = true,
     .fontColour = kWhite},
    {.name = "lbl_source",
     .kind = kLabel,
     .place = {28, 48, 418, 40},
     .fontPixels = 12,
     .wordWrap = true,
     .fontColour = kWhite},
    Text("lbl_rules_caption", {28, 94, 260, 20}, "Applications that play this mode:", true),
    {.name = "lst_rules",
     .kind = kListBox,
     .place = {28, 116, 290, 120},
     .fontPixels = kTextPixels,
     .labelledBy = "lbl_rules_caption"},
    Button("lbl_remove", {336, 116, 110, 28}, "Remove", "Removes the selected application's rule"),
    Text("lbl_application_caption", {28, 250, 118, 22}, "Application:"),
    {.name = "edt_application",
     .kind = kEdit,
     .place = {146, 246, 172, 28},
     .fontPixels = kTextPixels,
     .hint = "Its window class, app id or program name",
     .labelledBy = "lbl_application_caption"},
    Button("lbl_add", {336, 246, 110, 28}, "Add", "Makes this application play this mode"),
    Text("lbl_running_caption", {28, 284, 118, 22}, "Running now:"),
    {.name = "cb_running",
     .kind = kComboBox,
     .place = {146, 282, 172, 24},
     .fontPixels = kTextPixels,
     .fontColour = kWhite,
     .fillColour = kBlack,
     .hint = "Pick an application that runs now; Add makes it play this mode",
     .labelledBy = "lbl_running_caption",
     .sorted = true},
    // The box and its mark lie under the check box's caption, which takes their clicks too.
    {.name = "lbl_follow_box",
     .kind = kLabel,
     .place = kFollowBox,
     .transparent = false,
     .fillColour = kBoxFill,
     .role = AccessRole::kNone},
    {.name = "lbl_follow_check",
     .kind = kLabel,
     .place = kFollowBox,
     .caption = "\u221A",
     .fontPixels = kTextPixels,
     .bold = true,
     .centred = true,
     .visible = false,
     .fontColour = kMarkColour,
     .role = AccessRole::kNone},
    // The check box: the caption reads it, the option holds its state, the mark shows it.
    {.name = "lbl_follow",
     .kind = kLabel,
     .place = kFollowPlace,
     .caption = ApplicationsDialog::kFollowCaption,
     .fontPixels = kTextPixels,
     .indent = kOptionIndent,
     .fontColour = kWhite,
     .hint = "On or off for all five modes",
     .role = AccessRole::kCheckBox,
     .stateOf = "cb_follow"},
    {.name = "cb_follow", .kind = kOption},
    {.name = "lbl_note",
     .kind = kLabel,
     .place = {28, 342, 418, 18},
     .fontPixels = 12,
     .elide = true,
     .fontColour = kWhite,
     .role = AccessRole::kStatusBar},
    Button("lbl_ok", {146, 364, 80, 26}, "OK", {}),
    Button("lbl_cancel", {248, 364, 80, 26}, "Cancel", {}),
};

} // namespace

ApplicationsDialog::ApplicationsDialog(Skins& skins, Host& host, ApplicationRules rules,
                                       FollowService& service, Setup setup)
    : Dialog(skins, host, kCaption, kWidth, kHeight), rules_(std::move(rules)), service_(service),
      mode_(setup.mode), enabledAtStart_(rules_.Enabled()), enabled_(enabledAtStart_) {
  AddControls(kControls);
  LoadPicture("img_appsbase", "apps_base");
  controls.SetCaption("lbl_title", TitleText(mode_, setup.modeName));
  controls.SetCaption("lbl_source", SourceText(setup.focus));
  controls.SetItems("cb_running", std::move(setup.running));
  using enum ControlEvent;
  Bind("lbl_add", kClick, [this] { lbl_addClick(); });
  Bind("lbl_remove", kClick, [this] { lbl_removeClick(); });
  Bind("cb_running", kChange, [this] { cb_runningChange(); });
  Bind("lbl_follow", kClick, [this] { lbl_followClick(); });
  Bind("lbl_ok", kClick, [this] { lbl_okClick(); });
  Bind("lbl_cancel", kClick, [this] { lbl_cancelClick(); });
  ShowRules();
  ShowFollow();
  // What the file could not give is said once, so a rule that seems lost has its reason.
  if (!rules_.Problems().empty()) Note("Skipped: " + rules_.Problems().front());
}

std::string ApplicationsDialog::TitleText(int mode, std::string_view modeName) {
  std::string text = "Applications of Mode " + std::to_string(mode);
  if (!modeName.empty()) text += ": " + std::string(modeName);
  return text;
}

std::string ApplicationsDialog::SourceText(FocusKind focus) {
  std::string text = "The mode follows " + std::string(DescribeFocusKind(focus)) + ".";
  if (focus == FocusKind::kRunningPrograms) text += std::string(" ") + kRunningProgramsNote;
  return text;
}

std::string ApplicationsDialog::BadNameMessage(std::string_view name) {
  return "\"" + std::string(name) +
         "\" cannot name an application: a name may not hold \"=\" or a line break, nor begin with \"[\", "
         "\";\" or \"#\".";
}

std::string ApplicationsDialog::MovedNote(std::string_view name, int from) {
  return std::string(name) + " played Mode " + std::to_string(from) + "; it now plays this mode.";
}

std::string ApplicationsDialog::AlreadyNote(std::string_view name) {
  return std::string(name) + " plays this mode already.";
}

std::string ApplicationsDialog::FollowFailedMessage(bool on, std::string_view why) {
  return std::string("Following could not be turned ") + (on ? "on: " : "off: ") + std::string(why) +
         kNothingSavedText;
}

int ApplicationsDialog::RuleModeOf(std::string_view application) const {
  for (const ApplicationRule& rule : rules_.Rules())
    if (SameAsciiText(rule.application, application)) return rule.mode;
  return 0;
}

std::vector<std::string> ApplicationsDialog::OwnApplications() const {
  std::vector<std::string> own;
  for (const ApplicationRule& rule : rules_.Rules())
    if (rule.mode == mode_ && RuleModeOf(rule.application) == mode_ &&
        std::none_of(own.begin(), own.end(),
                     [&rule](const std::string& name) { return SameAsciiText(name, rule.application); }))
      own.push_back(rule.application);
  return own;
}

void ApplicationsDialog::ShowRules(std::string_view selected) {
  std::vector<std::string> own = OwnApplications();
  const auto found = std::find_if(
      own.begin(), own.end(), [selected](const std::string& name) { return SameAsciiText(name, selected); });
  const int index = found == own.end() ? -1 : static_cast<int>(found - own.begin());
  controls.SetItems("lst_rules", std::move(own));
  controls.SetItemIndex("lst_rules", index);
}

void ApplicationsDialog::ShowFollow() {
  controls.SetChecked("cb_follow", enabled_);
  controls.SetVisible("lbl_follow_check", enabled_);
}

void ApplicationsDialog::Note(std::string text) { controls.SetCaption("lbl_note", text); }

std::string_view ApplicationsDialog::DefaultButton() const {
  return controls["edt_application"].caption.empty() ? "lbl_ok" : "lbl_add";
}

void ApplicationsDialog::lbl_addClick() {
  // Blanks around a typed or pasted name are no part of it.
  const std::string name(IniFile::Trimmed(controls["edt_application"].caption));
  if (name.empty()) {
    host.ShowMessage(kNoNameMessage);
    return;
  }
  if (!ApplicationRules::StorableName(name)) {
    host.ShowMessage(BadNameMessage(name));
    return;
  }
  const int before = RuleModeOf(name);
  rules_.AddRule(name, mode_);
  Note(before == mode_ ? AlreadyNote(name) : before != 0 ? MovedNote(name, before) : std::string());
  controls.SetCaption("edt_application", "");
  ShowRules(name);
}

void ApplicationsDialog::lbl_removeClick() {
  const ControlState& list = controls["lst_rules"];
  if (list.itemIndex < 0 || static_cast<std::size_t>(list.itemIndex) >= list.items.size()) {
    Note(kNothingSelectedNote);
    return;
  }
  const std::string name = list.items[static_cast<std::size_t>(list.itemIndex)];
  rules_.RemoveRule(name);
  Note({});
  ShowRules();
}

void ApplicationsDialog::cb_runningChange() {
  const ControlState& running = controls["cb_running"];
  if (running.itemIndex < 0 || static_cast<std::size_t>(running.itemIndex) >= running.items.size()) return;
  controls.SetCaption("edt_application", running.items[static_cast<std::size_t>(running.itemIndex)]);
}

void ApplicationsDialog::lbl_followClick() {
  enabled_ = !enabled_;
  ShowFollow();
}

void ApplicationsDialog::lbl_okClick() {
  const bool toggled = enabled_ != enabledAtStart_;
  // The follower first: a file that says "on" while nothing follows would be a lie.
  if (toggled) {
    // systemctl may take seconds: the window says it is busy meanwhile.
    host.ShowBusyWindow();
    const std::string why = enabled_ ? service_.Enable() : service_.Disable();
    host.HideBusyWindow();
    if (!why.empty()) {
      host.ShowMessage(FollowFailedMessage(enabled_, why));
      return;
    }
  }
  ApplicationRules saved = rules_;
  if (toggled) saved.SetEnabled(enabled_);
  try {
    saved.Save();
  } catch (const UserError& error) {
    // All or nothing: the follower goes back to how it was, and the edits stay in the dialog.
    if (toggled) (void)(enabled_ ? service_.Disable() : service_.Enable());
    host.ShowMessage(error.what() + std::string(kNothingSavedText));
    return;
  }
  rules_ = std::move(saved);
  Close(Result::kOk);
}

} // namespace vorlix
