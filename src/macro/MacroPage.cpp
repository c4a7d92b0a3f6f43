#include "macro/MacroPage.h"

#include "form/QuestionDialog.h"

#include "form/UserError.h"
#include "form/WindowLayout.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroNameDialog.h"
#include "macro/MacroNames.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vorlix {

namespace {

using enum ControlKind;
using namespace layout::macro;

constexpr Colour kWhite = 0xFFFFFF;
constexpr std::string_view kPageName = "page_Macro";

// A button: its picture, and its caption centred over it.
constexpr ControlRow ButtonPicture(std::string_view name, Place place) {
  return {.name = name, .kind = kPicture, .parent = kPageName, .place = place};
}
// A white caption on the page; the kinds below differ only in size, weight and alignment.
constexpr ControlRow Caption(std::string_view name, Place place, std::string_view caption, int pixels,
                             bool bold) {
  return {.name = name,
          .kind = kLabel,
          .parent = kPageName,
          .place = place,
          .caption = caption,
          .fontPixels = pixels,
          .bold = bold,
          .fontColour = kWhite};
}
constexpr ControlRow ButtonCaption(std::string_view name, Place place, std::string_view caption) {
  ControlRow row = Caption(name, place, caption, 13, true);
  row.centred = true;
  return row;
}
constexpr ControlRow ArrowButtonCaption(std::string_view name, Place place, std::string_view caption,
                                        std::string_view hint) {
  ControlRow row = ButtonCaption(name, place, caption);
  // A pixel smaller than the other commands, so "Down Time" keeps clear of its arrow.
  row.fontPixels = 12;
  row.indent = kArrowIndent;
  row.hint = hint;
  return row;
}
constexpr ControlRow SectionCaption(std::string_view name, Place place, std::string_view caption) {
  return Caption(name, place, caption, 14, true);
}
// A check box: its caption reads it, the option holds its state.
constexpr ControlRow RepeatOption(std::string_view name, Place place, std::string_view caption,
                                  std::string_view option) {
  ControlRow row = Caption(name, place, caption, 13, false);
  row.indent = kOptionIndent;
  row.role = AccessRole::kCheckBox;
  row.stateOf = option;
  return row;
}
constexpr ControlRow RepeatMark(std::string_view name, Place option) {
  return {.name = name,
          .kind = kLabel,
          .parent = kPageName,
          .place = OptionMark(option),
          .caption = "\u221A",
          .fontPixels = 13,
          .bold = true,
          .centred = true,
          .visible = false,
          .fontColour = 0xC0C000,
          // Part of its check box, which the focus and a screen reader reach.
          .role = AccessRole::kNone};
}

constexpr ControlRow kControls[] = {
    {.name = "page_Macro", .kind = kPage, .place = layout::kPage, .visible = false},
    {.name = "img_page3", .kind = kPicture, .parent = kPageName, .place = layout::kPageBackground},
    SectionCaption("lbl_macro_caption", kListCaption, "Macros"),
    SectionCaption("lbl_content_caption", kContentCaption, "Content"),
    {.name = "macro_list", .kind = kListBox, .parent = kPageName, .place = kList, .sorted = true},
    {.name = "macro_content",
     .kind = kOwnerDrawList,
     .parent = kPageName,
     .place = kContent,
     .iconStrip = "macro_icons"},
    ButtonPicture("img_REC", kRecord),
    ButtonPicture("img_MseLeft", Tool(0)),
    ButtonPicture("img_MseRight", Tool(1)),
    ButtonPicture("img_MseMid", Tool(2)),
    ButtonPicture("img_delkey", Tool(3)),
    ButtonPicture("img_delay_i", Tool(4)),
    ButtonPicture("img_delay_d", Tool(5)),
    ButtonPicture("img_new", FileButton(0)),
    ButtonPicture("img_delete", FileButton(1)),
    ButtonPicture("img_load", FileButton(2)),
    ButtonPicture("img_save", FileButton(3)),
    ButtonPicture("img_cancel", FileButton(4)),
    ButtonCaption("lbl_REC", kRecord, "Start"),
    ButtonCaption("lbl_MseLeft", Tool(0), "Mouse Left"),
    ButtonCaption("lbl_MseRight", Tool(1), "Mouse Right"),
    ButtonCaption("lbl_MseMid", Tool(2), "Mouse Mid"),
    ButtonCaption("lbl_delkey", Tool(3), "Delete Key"),
    ArrowButtonCaption("lbl_delay", Tool(4), "Up Time", "Lengthen the selected delay"),
    ArrowButtonCaption("lbl_delay_d", Tool(5), "Down Time", "Shorten the selected delay"),
    ButtonCaption("lbl_new", FileButton(0), "New"),
    ButtonCaption("lbl_delete", FileButton(1), "Delete"),
    ButtonCaption("lbl_load", FileButton(2), "Load"),
    ButtonCaption("lbl_save", FileButton(3), "Save"),
    ButtonCaption("lbl_cancle", FileButton(4), "Cancel"),
    Caption("lbl_REC_source", kKeySourceCaption, "", 12, false),
    RepeatOption("lbl_cycle_max", kLooping, "Looping", "cbCycle_Max"),
    RepeatMark("lbl_cycle_max_check", kLooping),
    RepeatOption("lbl_cycle", kCycles, "Cycles(1-9)", "cbCycle"),
    RepeatMark("lbl_cycle_check", kCycles),
    {.name = "edt_cycle",
     .kind = kEdit,
     .parent = kPageName,
     .place = kCycleCount,
     .caption = "1",
     .fontPixels = 13,
     .hint = "How many times the macro plays, 1 to 9",
     .maxLength = 1,
     .digitsOnly = true},
    // What the key watcher reported while recording, for diagnosis; never shown.
    {.name = "lb", .kind = kListBox, .parent = kPageName, .visible = false},
    {.name = "cbCycle_Max", .kind = kOption, .parent = kPageName},
    {.name = "cbCycle", .kind = kOption, .parent = kPageName},
};

// A toggle as GM.ini keeps it: the check box, then the flag, whose load sets the flag to the
// opposite and runs the click, so the click arrives at the stored value with all its effects.
struct RepeatToggle {
  std::string_view boxKey;
  std::string_view box;
  std::string_view flagKey;
  bool MacroPage::*flag;
  void (MacroPage::*click)();
};
constexpr RepeatToggle kToggles[] = {
    {"Cycle_Max", "cbCycle_Max", "CycleMaxFlag", &MacroPage::cycleMax, &MacroPage::lbl_cycle_maxClick},
    {"Cycle", "cbCycle", "CycleFlag", &MacroPage::cycle, &MacroPage::lbl_cycleClick},
};
constexpr std::string_view kCountKey = "Cycle_Count";

constexpr int kNormal = 1;
constexpr int kHover = 2;
constexpr int kPressed = 3;

// A clickable label of the page, the picture behind it and its picture group (macro_btnG_S).
struct Button {
  std::string_view label;
  std::string_view picture;
  int group;
  void (MacroPage::*click)();
};

constexpr Button kButtons[] = {
    {"lbl_load", "img_load", 1, &MacroPage::lbl_loadClick},
    {"lbl_new", "img_new", 1, &MacroPage::lbl_newClick},
    {"lbl_save", "img_save", 1, &MacroPage::lbl_saveClick},
    {"lbl_delete", "img_delete", 1, &MacroPage::lbl_deleteClick},
    {"lbl_cancle", "img_cancel", 1, &MacroPage::lbl_cancleClick},
    {"lbl_REC", "img_REC", 2, &MacroPage::lbl_RECClick},
    {"lbl_MseLeft", "img_MseLeft", 3, &MacroPage::lbl_MseLeftClick},
    {"lbl_MseRight", "img_MseRight", 3, &MacroPage::lbl_MseRightClick},
    {"lbl_MseMid", "img_MseMid", 3, &MacroPage::lbl_MseMidClick},
    {"lbl_delkey", "img_delkey", 3, &MacroPage::lbl_delkeyClick},
    {"lbl_delay", "img_delay_i", 4, &MacroPage::lbl_delayClick},
    {"lbl_delay_d", "img_delay_d", 5, &MacroPage::lbl_delay_dClick},
};

const Button& ButtonOf(std::string_view label) {
  return *std::find_if(std::begin(kButtons), std::end(kButtons),
                       [label](const Button& button) { return button.label == label; });
}

std::string ButtonSkin(int group, int state) {
  return "macro_btn" + std::to_string(group) + "_" + std::to_string(state);
}
} // namespace

MacroPage::MacroPage(FormContext context) : Page(context) {
  AddControls(kControls);
  for (const Button& button : kButtons) {
    const std::string_view label = button.label;
    const auto click = button.click;
    Bind(label, ControlEvent::kClick,
         [this, label, click] { Press(label, [this, click] { (this->*click)(); }); });
    Bind(label, ControlEvent::kMouseEnter, [this, label] { ShowButtonState(label, kHover); });
    Bind(label, ControlEvent::kMouseLeave, [this, label] { ShowButtonState(label, kNormal); });
  }
  // A list's selection by mouse or keyboard shows the macro, as its click does.
  Bind("macro_list", ControlEvent::kChange, [this] { macro_listClick(); });
  ShowEditTarget();
  for (std::string_view control : {"lbl_cycle_max", "lbl_cycle_max_check"})
    Bind(control, ControlEvent::kClick, [this] { lbl_cycle_maxClick(); });
  for (std::string_view control : {"lbl_cycle", "lbl_cycle_check"})
    Bind(control, ControlEvent::kClick, [this] { lbl_cycleClick(); });
}

void MacroPage::SetMacroFolder(const std::string& macroDir, const std::string& key) {
  files_ = MacroFile(macroDir, key);
}

void MacroPage::ShowButtonState(std::string_view label, int state) {
  const Button& button = ButtonOf(label);
  // The record button stays lit for as long as a recording runs, whatever the pointer does.
  if (recording_ && label == "lbl_REC") state = kPressed;
  LoadPicture(button.picture, ButtonSkin(button.group, state));
}

void MacroPage::Press(std::string_view label, const std::function<void()>& work) {
  ShowButtonState(label, kPressed);
  try {
    work();
  } catch (...) {
    ShowButtonState(label, kNormal);
    throw;
  }
  host.Pause(kFeedbackMilliseconds);
  ShowButtonState(label, kNormal);
}

// ---- the macro list ------------------------------------------------------------------------------

void MacroPage::ListMacroFiles(const std::string& macroDir, std::vector<std::string>& names) const {
  const std::vector<std::string> listed = MacroFile(macroDir, files_.Key()).ListMacroFiles();
  names.insert(names.end(), listed.begin(), listed.end());
}

void MacroPage::FillMacroList(const std::vector<std::string>& names) {
  // Names that differ only in case are one macro, listed once.
  mmo_macro_list = DistinctMacroNames(names);
  Renumber();
}

void MacroPage::Renumber() {
  macroCount = 0;
  std::vector<std::string> items;
  items.reserve(mmo_macro_list.size());
  for (const std::string& name : mmo_macro_list) {
    ++macroCount;
    items.push_back(std::to_string(macroCount) + ". " + name);
  }
  // The list's own order (plain text) is the slot order: the items past the tenth have no slot.
  std::sort(items.begin(), items.end());
  for (std::size_t i = kMacroLimit; i < items.size(); ++i) items[i] += kOffTheMouseMark;
  controls.SetItems("macro_list", std::move(items));
  controls.SetItemIndex("macro_list", -1);
  ShowEditTarget();
  // From ten on a new macro would have no slot on the mouse.
  controls.SetEnabled("lbl_new", !recording_ && macroCount < kMacroLimit);
}

std::string MacroPage::MacroNameFromItem(std::string_view item) {
  std::size_t digits = 0;
  while (digits < item.size() && std::isdigit(static_cast<unsigned char>(item[digits]))) ++digits;
  std::string_view rest = item.substr(digits);
  if (rest.starts_with(". ")) rest.remove_prefix(2);
  // No name ends in the mark, so it is always the mark's.
  if (rest.ends_with(kOffTheMouseMark)) rest.remove_suffix(kOffTheMouseMark.size());
  return std::string(rest);
}

void MacroPage::ReadFolderAgain() {
  if (recording_) return;
  std::vector<std::string> names = DistinctMacroNames(files_.ListMacroFiles());
  if (names == mmo_macro_list) return;
  const ControlState& list = controls["macro_list"];
  const std::optional<std::string> selected =
      list.itemIndex >= 0 && static_cast<std::size_t>(list.itemIndex) < list.items.size()
          ? std::optional(MacroNameFromItem(list.items[static_cast<std::size_t>(list.itemIndex)]))
          : std::nullopt;
  FillMacroList(names);
  if (!selected) return;
  const std::vector<std::string> order = SlotOrder();
  const auto it = std::find_if(order.begin(), order.end(),
                               [&](const std::string& name) { return SameMacroName(name, *selected); });
  controls.SetItemIndex("macro_list", it == order.end() ? -1 : static_cast<int>(it - order.begin()));
}

RepeatSettings MacroPage::Repeat() const {
  return {controls["cbCycle_Max"].checked, controls["cbCycle"].checked, controls["edt_cycle"].caption};
}

std::vector<std::string> MacroPage::SlotOrder() const {
  std::vector<std::string> names;
  for (const std::string& item : controls["macro_list"].items) names.push_back(MacroNameFromItem(item));
  return names;
}

std::optional<std::string> MacroPage::Listed(std::string_view name) const {
  const auto it = std::find_if(mmo_macro_list.begin(), mmo_macro_list.end(),
                               [name](const std::string& listed) { return SameMacroName(listed, name); });
  if (it == mmo_macro_list.end()) return std::nullopt;
  return *it;
}

bool MacroPage::MayAdd(const std::string& added, std::string_view answer) {
  if (!assignedMacros) return true;
  const std::vector<std::string> before = MacroSlotOrder(mmo_macro_list);
  std::vector<std::string> names = mmo_macro_list;
  names.push_back(added);
  const std::vector<std::string> after = MacroSlotOrder(std::move(names));
  const auto onMouse = [](const std::vector<std::string>& order, const std::string& name) {
    const auto slot = FindMacroSlot(order, name);
    return slot && *slot < static_cast<std::size_t>(kMacroLimit);
  };
  std::vector<std::string> pushed;
  for (const MacroButton& button : assignedMacros())
    if (onMouse(before, button.macro) && !onMouse(after, button.macro) &&
        std::none_of(pushed.begin(), pushed.end(),
                     [&](const std::string& p) { return SameMacroName(p, button.macro); }))
      pushed.push_back(button.macro);
  if (pushed.empty()) return true;
  std::string list;
  for (const std::string& name : pushed) list += (list.empty() ? "\"" : ", \"") + name + "\"";
  const std::string question = std::string(kPushOffQuestion) + added + std::string(kPushOffQuestionMiddle) +
                               list + std::string(kPushOffQuestionEnd);
  return QuestionDialog::Ask(skins, host, std::string(kPushOffTitle), question, {answer, kCancelAnswer}) == 0;
}

void MacroPage::lbl_newClick() {
  if (recording_ || macroCount >= kMacroLimit) return;
  // Only a macro the dialog made is selected; a cancelled or refused dialog leaves the one being
  // edited as it was.
  MacroNameDialog dialog(skins, host, [this](const std::string& name) { return CreateMacro(name); });
  host.ShowModal(dialog);
}

bool MacroPage::CreateMacro(const std::string& name) {
  if (name.empty()) {
    host.ShowMessage(std::string(kMacroNameEmpty));
    return false;
  }
  if (Listed(name)) {
    host.ShowMessage(std::string(kMacroNameExists));
    return false;
  }
  if (const auto problem = MacroNameProblem(name)) {
    host.ShowMessage(*problem);
    return false;
  }
  if (!MayAdd(name, kCreateAnswer)) return false;
  // The file first: a macro that cannot be created is not listed either. A file of that name that
  // appeared since the listing is refused as taken, never emptied.
  try {
    files_.CreateMacroFile(name);
  } catch (const UserError& error) {
    host.ShowMessage(error.what());
    return false;
  }
  ClearContent();
  mmo_macro_list.push_back(name);
  SortMacroNames(mmo_macro_list);
  Renumber();
  // Selected and so highlighted: the macro every edit goes into is the one the list shows.
  const std::vector<std::string> order = SlotOrder();
  controls.SetItemIndex("macro_list",
                        static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin()));
  ShowEditTarget();
  ShowRecordLine(RecordLine::kSource);
  stamp_.emplace(name, files_.Stamp(name));
  return true;
}

void MacroPage::lbl_deleteClick() {
  if (recording_) return;
  const ControlState& list = controls["macro_list"];
  if (list.itemIndex < 0) ShowRecordLine(RecordLine::kNote, kDeleteNothingSelected);
  if (list.itemIndex >= 0) {
    const std::string name = MacroNameFromItem(list.items.at(static_cast<std::size_t>(list.itemIndex)));
    if (QuestionDialog::Ask(skins, host, std::string(kDeleteTitle), DeleteQuestion(name),
                            {kDeleteAnswer, kCancelAnswer}, QuestionDialog::Default::kSafeAnswer) != 0)
      return;
    files_.DeleteMacroFile(name);
  }
  // The folder decides what is listed: a file that stays stays listed, and so does another whose
  // name differs from the deleted one only in letter case.
  FillMacroList(files_.ListMacroFiles());
  ClearContent();
}

std::string MacroPage::DeleteQuestion(const std::string& name) const {
  std::string question = std::string(kDeleteQuestion) + name + std::string(kDeleteQuestionEnd);
  if (!assignedMacros) return question;
  std::vector<std::string> buttons;
  for (const MacroButton& button : assignedMacros())
    if (SameMacroName(button.macro, name)) buttons.push_back(MacroBinding::ButtonText(button));
  if (buttons.empty()) return question;
  question += kDeleteUsedBy;
  for (std::size_t i = 0; i < std::min(buttons.size(), kDeleteNamedButtons); ++i)
    question += (i == 0 ? "" : "; ") + buttons[i];
  if (buttons.size() > kDeleteNamedButtons)
    question += " and " + std::to_string(buttons.size() - kDeleteNamedButtons) + " more";
  return question + std::string(kDeleteUsedByEnd);
}

void MacroPage::lbl_loadClick() {
  if (recording_) return;
  const auto chosen =
      host.ChooseOpenFile(std::string(kLoadTitle), std::string(kLoadFilter), files_.Folder().string());
  if (!chosen) return;
  const std::string name = MacroFile::ImportName(*chosen);
  // A name listed in other letter case is that macro: its file is replaced, no second one made.
  const std::optional<std::string> listed = Listed(name);
  if (!listed && !MayAdd(name, kLoadAnswer)) return;
  std::optional<std::string> failure;
  try {
    files_.ImportMacroFile(*chosen, listed);
  } catch (const UserError& error) {
    failure = error.what();
  }
  FillMacroList(files_.ListMacroFiles());
  if (failure) throw UserError(*failure);
}

void MacroPage::lbl_saveClick() {
  if (CompileMacros) CompileMacros();
}

void MacroPage::lbl_cancleClick() {}

void MacroPage::lbl_RECClick() {
  if (StartStopRecording) StartStopRecording();
}

void MacroPage::macro_listClick() {
  if (recording_) return;
  ShowEditTarget();
  const ControlState& list = controls["macro_list"];
  if (list.itemIndex < 0) return;
  // A notice of the last recording's stop belongs to that recording.
  ShowRecordLine(RecordLine::kSource);
  LoadMacroContent(MacroNameFromItem(list.items.at(static_cast<std::size_t>(list.itemIndex))));
}

void MacroPage::ShowKeySource(bool inWindow) {
  keySource_ = inWindow ? kWindowKeys : kSessionKeys;
  if (!recording_) ShowRecordLine(RecordLine::kSource);
}

std::string MacroPage::RecordingText(std::string_view macro, int keystrokes, int limit) {
  return "\u25CF Recording into \"" + std::string(macro) + "\": " + std::to_string(keystrokes) + " of " +
         std::to_string(limit) + " keystrokes";
}

void MacroPage::ShowRecordLine(RecordLine line, std::string_view text) {
  // By RecordLine: where the keys are heard in white, a recording in red, a stop by itself and a
  // note in amber (colours are 0xBBGGRR).
  static constexpr Colour kColours[] = {kWhite, 0x5A5AFF, 0x40C0FF, 0x40C0FF};
  const std::string_view captions[] = {keySource_, text, kRecordingStopped, text};
  const auto index = static_cast<std::size_t>(line);
  controls.SetFontColour("lbl_REC_source", kColours[index]);
  controls.SetCaption("lbl_REC_source", captions[index]);
}

void MacroPage::SetRecording(bool recording) {
  recording_ = recording;
  ShowButtonState("lbl_REC", recording ? kPressed : kNormal);
  for (std::string_view control : {"macro_list", "lbl_delete", "lbl_load"})
    controls.SetEnabled(control, !recording);
  controls.SetEnabled("lbl_new", !recording && macroCount < kMacroLimit);
}

// ---- the content -------------------------------------------------------------------------------

void MacroPage::ClearContent() {
  mmo_macro_content.clear();
  ShowContent(-1);
}

void MacroPage::ShowContent(int selected) {
  std::vector<std::string> items;
  std::vector<int> icons;
  const std::size_t count = mmo_macro_content.empty() ? 0 : mmo_macro_content.size() - 1;
  items.reserve(count);
  icons.reserve(count);
  for (std::size_t line = 1; line < mmo_macro_content.size(); ++line) {
    items.push_back(ContentItemText(mmo_macro_content[line]));
    icons.push_back(ContentItemIcon(mmo_macro_content[line]));
  }
  controls.SetItems("macro_content", std::move(items), std::move(icons));
  controls.SetItemIndex("macro_content", selected);
}

void MacroPage::AddContentLine(std::string line, bool select) {
  if (mmo_macro_content.empty()) mmo_macro_content.emplace_back(kContentHeader);
  mmo_macro_content.push_back(std::move(line));
  controls.AddItem("macro_content", ContentItemText(mmo_macro_content.back()),
                   ContentItemIcon(mmo_macro_content.back()));
  if (select) controls.SetItemIndex("macro_content", static_cast<int>(mmo_macro_content.size()) - 2);
}

void MacroPage::AddDiagnostics(const std::vector<std::string>& lines) {
  std::vector<std::string> items = controls["lb"].items;
  items.insert(items.end(), lines.begin(), lines.end());
  // Only the latest lines are of use; a recording left running must not grow the list for ever.
  if (items.size() > kDiagnosticsLines)
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(items.size() - kDiagnosticsLines));
  const int last = static_cast<int>(items.size()) - 1;
  controls.SetItems("lb", std::move(items));
  controls.SetTopIndex("lb", last);
}

void MacroPage::LoadMacroContent(const std::string& name) {
  mmo_macro_content.clear();
  MacroContent content = files_.LoadMacroContent(name);
  mmo_macro_content = std::move(content.lines);
  if (content.error)
    stamp_.reset();
  else
    stamp_.emplace(name, std::move(content.stamp));
  ShowContent(-1);
  host.ProcessMessages();
  host.Pause(10);
  if (content.error) {
    // The editor holds part of the file at most: with the macro no longer selected, no edit can
    // save that part over the whole.
    controls.SetItemIndex("macro_list", -1);
    ShowEditTarget();
    throw UserError(*content.error);
  }
}

std::optional<std::string> MacroPage::SaveTarget() const {
  const ControlState& list = controls["macro_list"];
  if (list.itemIndex < 0 || static_cast<std::size_t>(list.itemIndex) >= list.items.size())
    return std::nullopt;
  return MacroNameFromItem(list.items[static_cast<std::size_t>(list.itemIndex)]);
}

void MacroPage::ShowEditTarget() {
  const bool target = SaveTarget().has_value();
  for (std::string_view command : kEditCommands) controls.SetEnabled(command, target);
}

void MacroPage::SaveMacroContent() {
  const auto target = SaveTarget();
  if (!target) throw UserError(std::string(kNoSaveTarget));
  stamp_.emplace(*target, files_.SaveMacroContent(*target, mmo_macro_content));
}

void MacroPage::CheckUnchanged(const std::string& name) {
  if (!stamp_ || stamp_->first != name || files_.Stamp(name) == stamp_->second) return;
  // The edit was made on what the file held before: the other program's content is kept.
  LoadMacroContent(name);
  throw UserError("\"" + name + std::string(kChangedOutside));
}

void MacroPage::KeepEdit(MacroLines edited, int selected) {
  const auto target = SaveTarget();
  if (!target) throw UserError(std::string(kNoSaveTarget));
  CheckUnchanged(*target);
  stamp_.emplace(*target, files_.SaveMacroContent(*target, edited));
  mmo_macro_content = std::move(edited);
  ShowContent(selected);
}

// Kept in the macro's file at once, so a click is not lost by selecting another macro and reaches
// the mouse at the next Apply.
void MacroPage::InsertClick(MouseButton button) {
  MacroLines edited = mmo_macro_content;
  InsertMouseClick(edited, button);
  const int last = static_cast<int>(edited.size()) - 2;
  KeepEdit(std::move(edited), last);
}

void MacroPage::lbl_delkeyClick() {
  const int item = controls["macro_content"].itemIndex;
  if (item < 0) return;
  // Asked first, so a press that could not be removed still tells there is nothing to save into.
  if (!SaveTarget()) throw UserError(std::string(kNoSaveTarget));
  MacroLines edited = mmo_macro_content;
  if (!DeleteKeyPress(edited, item)) return;
  KeepEdit(std::move(edited), -1);
}

std::optional<int> MacroPage::SelectedDelay() const {
  const int item = controls["macro_content"].itemIndex;
  if (item < 0 || item + 1 >= static_cast<int>(mmo_macro_content.size())) return std::nullopt;
  const std::string& line = mmo_macro_content[static_cast<std::size_t>(item) + 1];
  if (!line.starts_with("0")) return std::nullopt;
  return DelayValue(line);
}

void MacroPage::ReplaceSelectedDelay(int value) {
  const int item = controls["macro_content"].itemIndex;
  MacroLines edited = mmo_macro_content;
  edited[static_cast<std::size_t>(item) + 1] = "0 " + std::to_string(value);
  KeepEdit(std::move(edited), item);
}

void MacroPage::lbl_delayClick() {
  if (const auto value = SelectedDelay()) ReplaceSelectedDelay(LengthenDelay(*value));
}

void MacroPage::lbl_delay_dClick() {
  if (const auto value = SelectedDelay())
    if (const auto shortened = ShortenDelay(*value)) ReplaceSelectedDelay(*shortened);
}

// ---- the repeat settings ------------------------------------------------------------------------

// A check box reports a change of its state as a click, which runs whatever handles its clicks.
void MacroPage::SetCheckBox(std::string_view box, bool checked) {
  if (controls[box].checked == checked) return;
  controls.SetChecked(box, checked);
  bindings.Dispatch(box, ControlEvent::kClick);
}

void MacroPage::lbl_cycle_maxClick() {
  if (cycleMax) {
    cycleMax = false;
    controls.SetVisible("lbl_cycle_max_check", false);
    SetCheckBox("cbCycle_Max", false);
    return;
  }
  cycleMax = true;
  controls.SetVisible("lbl_cycle_max_check", true);
  SetCheckBox("cbCycle_Max", true);
  cycle = true;
  lbl_cycleClick();
  controls.SetEnabled("edt_cycle", false);
}

void MacroPage::lbl_cycleClick() {
  controls.SetEnabled("edt_cycle", true);
  if (!cycle) {
    cycle = true;
    controls.SetVisible("lbl_cycle_check", true);
    SetCheckBox("cbCycle", true);
    cycleMax = true;
    lbl_cycle_maxClick();
    return;
  }
  cycle = false;
  controls.SetVisible("lbl_cycle_check", false);
  SetCheckBox("cbCycle", false);
}

// GM.ini only: Cycle_Max, CycleMaxFlag, Cycle, CycleFlag, Cycle_Count.
SettingKeys MacroPage::SettingsKeys() {
  SettingKeys keys;
  for (const RepeatToggle& toggle : kToggles) {
    keys.push_back({toggle.boxKey,
                    [this, &toggle](IniFile& file, std::string_view section) {
                      file.WriteBool(section, toggle.boxKey, controls[toggle.box].checked);
                    },
                    [this, &toggle](const IniFile& file, std::string_view section) {
                      controls.SetChecked(toggle.box, file.ReadBool(section, toggle.boxKey, false));
                    }});
    keys.push_back({toggle.flagKey,
                    [this, &toggle](IniFile& file, std::string_view section) {
                      file.WriteBool(section, toggle.flagKey, this->*toggle.flag);
                    },
                    [this, &toggle](const IniFile& file, std::string_view section) {
                      this->*toggle.flag = !file.ReadBool(section, toggle.flagKey, false);
                      (this->*toggle.click)();
                    }});
  }
  keys.push_back({kCountKey,
                  [this](IniFile& file, std::string_view section) {
                    file.WriteString(section, kCountKey, controls["edt_cycle"].caption);
                  },
                  [this](const IniFile& file, std::string_view section) {
                    controls.SetCaption("edt_cycle", file.ReadString(section, kCountKey, ""));
                  }});
  return keys;
}

} // namespace vorlix
