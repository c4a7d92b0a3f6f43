#pragma once

#include "config/SettingKey.h"
#include "form/Page.h"
#include "macro/MacroBinding.h"
#include "macro/MacroEditing.h"
#include "macro/MacroFile.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix {

// The Macro page: the macro list, the content editor and the repeat settings.
class MacroPage : public Page {
public:
  // Shown when an edit would have to be saved but no macro is its target.
  static constexpr std::string_view kNoSaveTarget =
      "No macro selected. Select a macro in the list, or create one with New.";
  // Asked before Delete removes a macro's file: the name goes between the two parts.
  static constexpr std::string_view kDeleteTitle = "Delete Macro";
  static constexpr std::string_view kDeleteQuestion = "Delete the macro \"";
  static constexpr std::string_view kDeleteQuestionEnd = "\"? Its file is removed from the Macro folder.";
  // Added when buttons play the macro: they are named between the two parts, the first few of
  // them, so that the question fits its box.
  static constexpr std::string_view kDeleteUsedBy = " Buttons that play it: ";
  static constexpr std::string_view kDeleteUsedByEnd = ".";
  static constexpr std::size_t kDeleteNamedButtons = 3;
  // Said on the page's line when Delete finds no macro selected.
  static constexpr std::string_view kDeleteNothingSelected =
      "Nothing deleted: select a macro in the list first.";
  static constexpr std::string_view kDeleteAnswer = "Delete";
  static constexpr std::string_view kCancelAnswer = "Cancel";
  static constexpr std::string_view kLoadTitle = "Load";
  static constexpr std::string_view kLoadFilter = "LoadFile(*.spm)|*.spm";
  static constexpr int kMacroLimit = 10;
  // Asked before Load pushes a macro a button plays off the mouse: the names go between the parts.
  static constexpr std::string_view kPushOffTitle = "Macro Not on the Mouse";
  static constexpr std::string_view kPushOffQuestion = "The mouse holds ten macros. With \"";
  static constexpr std::string_view kPushOffQuestionMiddle =
      "\" added, these macros that buttons play would no longer reach it: ";
  static constexpr std::string_view kPushOffQuestionEnd =
      ". Those buttons would not play until a macro is deleted, and Apply refuses until then.";
  static constexpr std::string_view kLoadAnswer = "Load";
  static constexpr std::string_view kCreateAnswer = "Create";
  // Said when an edit finds the macro's file changed by another program since it was shown.
  static constexpr std::string_view kChangedOutside =
      "\" was changed by another program since it was shown here. It has been read again as it is now; "
      "your edit was not made. Make it again if you still want it.";
  static constexpr int kFeedbackMilliseconds = 200;
  static constexpr std::size_t kDiagnosticsLines = 1000;

  explicit MacroPage(FormContext context);

  // Its keys of the settings files, in file order.
  SettingKeys SettingsKeys();

  // The Macro folder and the cipher key of its files; set at start-up before the listing.
  void SetMacroFolder(const std::string& macroDir, const std::string& key);
  const MacroFile& Files() const { return files_; }
  // For the questions others ask about the page's macros (the recorder's).
  Skins& GetSkins() { return skins; }

  int macroCount = 0;    // items written by the last renumbering
  bool cycleMax = false; // lbl_cycle_max: loop the macro
  bool cycle = false;    // lbl_cycle: repeat a number of times
  // The macro names, kept sorted ignoring case (the hidden list behind macro_list).
  std::vector<std::string> mmo_macro_list;
  // The content of the current macro: the header "1", then one line per item of macro_content.
  MacroLines mmo_macro_content;

  // Save runs the compilation of all macros; MainForm, which keeps the slots, provides it.
  std::function<void()> CompileMacros;
  // The macro buttons of all modes with the macros they play; MainForm, which knows the modes,
  // provides it. A change that would push one of them off the mouse asks first, and the question
  // before deleting a macro names the buttons that play it.
  std::function<std::vector<MacroButton>()> assignedMacros;
  // Start and stop of recording; none while no recorder is attached.
  std::function<void()> StartStopRecording;

  // Names of the macro files in `macroDir`, appended to `names`.
  void ListMacroFiles(const std::string& macroDir, std::vector<std::string>& names) const;
  // mmo_macro_list from `names`, then the numbered macro_list.
  void FillMacroList(const std::vector<std::string>& names);
  // macro_list from mmo_macro_list: "N. name", marked past the tenth item (no slot on the mouse),
  // macroCount, lbl_new disabled from ten on.
  void Renumber();
  // The names in the order of macro_list, which is the order of the device slots.
  std::vector<std::string> SlotOrder() const;
  // The list again from the Macro folder when files came, went or were renamed outside the
  // program, keeping the selected macro selected; not while recording.
  void ReadFolderAgain();
  // The repeat settings the page's check boxes and count hold now.
  RepeatSettings Repeat() const;
  static std::string MacroNameFromItem(std::string_view item);

  // Page handlers.
  void lbl_newClick();
  void lbl_deleteClick();
  void lbl_loadClick();
  void lbl_saveClick();
  void lbl_cancleClick();
  void lbl_RECClick();
  void macro_listClick();
  void lbl_MseLeftClick() { InsertClick(MouseButton::kLeft); }
  void lbl_MseRightClick() { InsertClick(MouseButton::kRight); }
  void lbl_MseMidClick() { InsertClick(MouseButton::kMiddle); }
  void lbl_delkeyClick();
  void lbl_delayClick();
  void lbl_delay_dClick();
  // Toggle "Looping": on turns Cycles off and disables the count.
  void lbl_cycle_maxClick();
  // Toggle "Cycles(1-9)": enables the count; on turns Looping off.
  void lbl_cycleClick();

  // The "Macro Name" dialog's OK: creates the macro, or shows why not and returns false.
  bool CreateMacro(const std::string& name);

  // The selected macro's file into the content. Throws UserError with the file's error; the lines
  // read before it stay, and the macro is no longer selected, so nothing saves them over its file.
  void LoadMacroContent(const std::string& name);
  // The content into the target's file. Throws UserError when there is no target or the file
  // cannot be written.
  void SaveMacroContent();
  // The macro the content belongs to: the selected one (New selects the macro it made), so the
  // target of every edit is the one the list shows highlighted; nothing while none is selected.
  std::optional<std::string> SaveTarget() const;
  // The commands that edit the content: enabled only while there is a macro to keep the edit in.
  static constexpr std::array<std::string_view, 6> kEditCommands{
      "lbl_MseLeft", "lbl_MseRight", "lbl_MseMid", "lbl_delkey", "lbl_delay", "lbl_delay_d"};

  // Empties the content and its list.
  void ClearContent();
  // Appends one line to the content, with its item, the header first into an empty content
  // (recording writes this way); `select` selects the new item.
  void AddContentLine(std::string line, bool select);
  // While a recording runs its macro stays the selected one: the list, New, Delete and Load are
  // disabled and their handlers do nothing.
  void SetRecording(bool recording);
  bool Recording() const { return recording_; }
  // "Start" or "Stop" on the record button.
  void SetRecordCaption(std::string_view caption) { controls.SetCaption("lbl_REC", caption); }
  // The line saying where recording hears the keys: our own window or the whole session.
  static constexpr std::string_view kWindowKeys = "Recording keys typed in this window";
  static constexpr std::string_view kSessionKeys = "Recording keys typed anywhere on the desktop";
  void ShowKeySource(bool inWindow);
  // One of the two above; empty while no key source listens.
  std::string_view KeySourceLine() const { return keySource_; }
  // The same line while a recording runs (`text`, from RecordingText) and after it stopped by
  // itself; RecordLine::kSource puts the key source back.
  static constexpr std::string_view kRecordingStopped =
      "Recording stopped: a macro holds up to ten keystrokes.";
  static std::string RecordingText(std::string_view macro, int keystrokes, int limit);
  // kNote: a short word on why a command did nothing (`text`), until the next selection.
  enum class RecordLine { kSource, kRecording, kStoppedByItself, kNote };
  void ShowRecordLine(RecordLine line, std::string_view text = {});
  // Lines for the hidden diagnostics list `lb`, scrolled to its last line.
  void AddDiagnostics(const std::vector<std::string>& lines);
  // A click's picture feedback around its work: pressed, the work, 200 ms, normal again.
  void Press(std::string_view label, const std::function<void()>& work);
  // The visible content list from the lines, with the selection at `selected`.
  void ShowContent(int selected);

private:
  void SetCheckBox(std::string_view box, bool checked);
  // The edit commands enabled as SaveTarget says.
  void ShowEditTarget();
  // The question before deleting `name`, naming the buttons that play it.
  std::string DeleteQuestion(const std::string& name) const;
  void ShowButtonState(std::string_view label, int state);
  void InsertClick(MouseButton button);
  // `edited` into the target's file, and only then into the editor with `selected` selected, so
  // an edit that cannot be kept (no target, a file that cannot be written) changes nothing.
  void KeepEdit(MacroLines edited, int selected);
  // The selected content item's delay line and value, for Up Time and Down Time.
  std::optional<int> SelectedDelay() const;
  void ReplaceSelectedDelay(int value);
  // The listed name that `name` is, whatever its letter case.
  std::optional<std::string> Listed(std::string_view name) const;
  // Whether `added` may join the list: when a macro a button plays would lose its slot, the user is
  // asked (`answer` goes on, Cancel keeps everything as it was).
  bool MayAdd(const std::string& added, std::string_view answer);
  // The content's file is as it was read or last written here: else it is read again, the user is
  // told (UserError), and nothing is written over the other program's content.
  void CheckUnchanged(const std::string& name);

  MacroFile files_{{}, {}};
  // The macro whose file the content was read from or last written to, and what the file held then.
  std::optional<std::pair<std::string, MacroFileStamp>> stamp_;
  bool recording_ = false;
  std::string_view keySource_;
};

} // namespace vorlix
