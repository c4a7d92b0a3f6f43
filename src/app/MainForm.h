#pragma once

#include "app/CloseGuard.h"
#include "app/ForeignModeSwitch.h"
#include "app/FormState.h"
#include "app/MainWindowControls.h"
#include "app/MouseState.h"
#include "app/SilentHost.h"
#include "app/StatusLine.h"
#include "app/UnsavedChanges.h"
#include "apply/MouseService.h"
#include "buttons/FunctionMenu.h"
#include "buttons/KeysPage.h"
#include "config/AppPaths.h"
#include "config/DpiPage.h"
#include "config/LedPage.h"
#include "config/ModeBar.h"
#include "config/ModeFiles.h"
#include "config/ModeImage.h"
#include "device/ApplySequence.h"
#include "device/ConnectionWatch.h"
#include "device/DeviceLink.h"
#include "device/HidBus.h"
#include "device/MouseRecord.h"
#include "follow/FocusSource.h"
#include "follow/FollowService.h"
#include "form/Bindings.h"
#include "form/ControlTable.h"
#include "form/Host.h"
#include "form/Skins.h"
#include "macro/MacroBinding.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroPage.h"
#include "macro/MacroRecorder.h"
#include "pointer/SystemPage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The main window's composition root. It owns the window's controls and bindings, the pages, the
// mode images and the device link, and runs only what spans pages: start-up, the tabs, the command
// labels, the connection watch's effect on the device controls, closing. The Qt view renders
// `controls` and `form` and dispatches every event through `bindings`.
class MainForm {
public:
  static constexpr const char* kCaption = "VorlixDriver v1.0";
  static constexpr const char* kApplicationTitle = "Vorlix Driver";
  static constexpr int kWidth = 901;
  static constexpr int kHeight = 681;
  static constexpr std::uint32_t kKeyColour = 0x000080; // maroon: background and transparent colour
  static constexpr int kTabCount = 5;
  // Shown once after an Apply the mouse did not take.
  static constexpr const char* kApplyFailedMessage = ApplyTexts::kFailedMessage;
  // The status line at the bottom of the window: the connection, and until the next action the
  // outcome of the last Save, Apply or Default.
  static constexpr const char* kStatusLine = StatusLine::kStatusLine;
  static constexpr const char* kNoMouseStatus = "No mouse found \u2014 edit and save; plug it in to apply";
  static constexpr const char* kConnectedStatus = "Mouse connected, firmware ";
  static constexpr const char* kAppliedStatus = ApplyTexts::kAppliedStatus;
  static constexpr const char* kApplyFailedStatus = ApplyTexts::kFailedStatus;
  static constexpr const char* kApplyDiffersStatus = ApplyTexts::kDiffersStatus;
  static constexpr const char* kApplyNotVerifiedStatus = ApplyTexts::kNotVerifiedStatus;
  // Apply and Save tell the buttons whose macro would not play, and the macros that cannot be
  // compiled, under these headings, one line each.
  static constexpr const char* kMacroProblemsApply = "Nothing was sent to the mouse:";
  static constexpr const char* kMacroProblemsSave = "Apply would send nothing to the mouse:";
  static constexpr const char* kApplyRefusedStatus =
      "Apply: nothing was sent, a button's macro would not play.";
  static constexpr const char* kSavedStatus = "Saved Mode ";
  static constexpr const char* kSaveFailedStatus = "Save failed.";
  static constexpr const char* kDefaultStatus = "All five modes are back to their factory settings.";
  static constexpr const char* kDefaultFailedStatus = "Default failed.";
  // Apply without a mouse writes nothing, the desktop's pointer settings included.
  static constexpr const char* kApplyNoMouseStatus = "No mouse to apply to: plug it in, then Apply.";
  static constexpr const char* kDefaultNoMouseStatus =
      "All five modes are back to their factory settings; plug the mouse in, then Apply.";
  // The line beside the commands that says what the mouse holds.
  static constexpr const char* kMouseStateLine = "lbl_MouseState";
  // Asked on closing while the mouse lacks changes the window shows.
  static constexpr const char* kApplyQuestion = "Apply to the mouse?";
  static constexpr const char* kApplyAnswer = "Apply";
  static constexpr const char* kDontApplyAnswer = "Don't Apply";
  // The questions asked before work is thrown away; the last answer of each changes nothing.
  static constexpr const char* kSaveChangesQuestion = "Save the changes to Mode ";
  static constexpr const char* kSaveAnswer = "Save";
  static constexpr const char* kDontSaveAnswer = "Don't Save";
  static constexpr const char* kCancelAnswer = "Cancel";
  static constexpr const char* kDefaultQuestion =
      "Replace the settings of all five modes with the factory settings? Changes you made to any "
      "mode are lost.";
  static constexpr const char* kDefaultAnswer = "Replace";
  // Asked when a mode whose image file cannot be read is selected and its factory copy is there,
  // after the file and what is wrong with it.
  static constexpr const char* kFactoryCopyQuestion =
      "Replace the file with its factory copy? The mode then holds the factory settings.";
  static constexpr const char* kFactoryCopyAnswer = "Use factory copy";
  static constexpr const char* kLeaveItAnswer = "Leave it";
  // Another program (the follower, vorlixctl select-mode) switched the mouse's mode while the
  // window was open: the status line after the window followed it, the question before it drops
  // unsaved changes to follow it, and what the mouse-state line adds while the window stays on
  // another mode.
  static constexpr const char* kSwitchedStatus = "Another program switched the mouse to Mode ";
  static constexpr const char* kPlaysModeText = " \u2014 it plays Mode ";
  // Follows the reason a Default failed: it replaces every file or none.
  static constexpr const char* kDefaultUnchangedMessage =
      "\nNo file was replaced; all modes are as they were.";

  // What the process knows at start: its working directory, its own path and the primary screen.
  struct StartInfo {
    std::string currentDir;
    std::string executablePath;
    int screenWidth = 0;
    int screenHeight = 0;
  };

  // A tab of the page row: its panel, caption label, underline picture and page.
  struct PageTab {
    const char* panel;
    const char* caption;
    const char* underline;
    const char* page;
  };
  static constexpr std::array<PageTab, kTabCount> kPageTabs{{
      {"pnl_page1", "lbl_title1", "img_title1", "page_MseKeys"},
      {"pnl_page2", "lbl_title2", "img_title2", "page_Macro"},
      {"pnl_page3", "lbl_title3", "img_title3", "page_About"},
      {"pnl_page4", "lbl_title4", "img_title4", "page_BreathLED"},
      {"pnl_page5", "lbl_title5", "img_title5", "page_MseAdv"},
  }};

  MainForm(HidBus& bus, SystemSettings& system, Host& host, StartInfo start);
  // Following the application in front: the service that starts and stops the follower, how this
  // session tells the application in front, and the applications running now, for the
  // "Applications…" dialog. The service must outlive the form.
  void AttachFollow(FollowService& service, FocusKind focus,
                    std::function<std::vector<std::string>()> running);
  // The platform's key events and watcher library for recording; these must outlive the form.
  void AttachKeyInput(KeySource& source, DynamicLibrary& library, ReceiverWindowFactory makeReceiverWindow);
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  // State of the window. The tables come first: the pages register into them.
  ControlTable controls;
  Bindings bindings;
  Skins skins;
  AppPaths appPaths;
  bool SkipSave = true;            // no settings file is written until the window was activated once
  bool LoadOnModeClick = false;    // a mode click reloads the mode's files
  bool macrosBesideProgram = true; // false: the program's folder is not writable, macros go below baseDir
  std::string suiFileTheme1;       // theme of the pages' track bars
  std::string suiFileTheme2;       // theme of the function menus' track bars
  FormState form;
  ModeImages modeImages;
  // GM.ini, ModeN.ini and ModeN_data.ini, and which modes cannot be read from them.
  ModeFiles modeFiles;
  // The selected mode as its files hold it, to tell unsaved changes by.
  UnsavedChanges unsavedChanges;
  StatusLine statusLine;
  // The ten macro slots as last compiled (Save or Apply), zero at start.
  MacroSlots macroSlots{};
  // The mouse: its link, what it is known to hold, the watch that sees it come and go, the write
  // sequences, and the path from the files to it that vorlixctl takes too.
  DeviceLink deviceLink;
  MouseRecord mouseRecord;
  ConnectionWatch connectionWatch{deviceLink, mouseRecord};
  ApplySequence applySequence{deviceLink, mouseRecord};
  // The one door to the mouse: reads the working folder under the unsaved page and writes.
  MouseService mouseService{deviceLink, mouseRecord, applySequence};
  // Keeps a close back while Apply writes to the mouse; the view asks it on every close.
  CloseGuard closeGuard;
  // What the mouse holds against what Apply would send, shown on kMouseStateLine.
  MouseState mouseState;

  // The frame first, then the pages; the function menu last, so an open menu lies above them.
  MainWindowControls frame;
  KeysPage keysPage;
  MacroPage macroPage;
  DpiPage dpiPage;
  LedPage ledPage;
  SystemPage systemPage;
  ModeBar modeBar;
  FunctionMenu functionMenu;
  // Records keystrokes into the Macro page's content once key input is attached.
  MacroRecorder recorder;

  // A note at each creation step.
  std::function<void(std::string_view step)> onCreationStep;
  // Window commands the view carries out.
  std::function<void()> onCloseRequested;
  std::function<void()> onMinimiseRequested;

  // Window-level handlers.
  void FormCreate();
  void FormActivate();
  // Stops a running recording and keeps it, asks to save the selected mode's changes (unless `ask`
  // is false: the system is ending the program), then saves the global settings; false keeps the
  // window open (a recording that could not be saved, Cancel, a failed save of the mode, or a
  // failed save of the global settings, once).
  bool FormCloseQuery(bool ask = true);
  void btnCloseClick();
  void Btn_ExitClick();
  void btnMinimizeClick();

  // Command labels.
  void SaveConfClick();
  // True when the mouse took the settings.
  bool ApplyClick() { return ApplyFrom(false); }
  void DefaultSettingClick();
  void TntLabel13Click();

  // Judges again what the mouse holds (it reads the files as Apply would, never the mouse) and
  // shows it beside the commands; run after every action and sequence.
  void RefreshMouseState();
  // On closing when the mouse will not hold the files afterwards (changes not applied, changes
  // dropped after an Apply, another writer since this window's Apply): asks whether to apply them;
  // `dropped`: the page's changes were not saved, so the files are what the mouse should hold.
  // True to go on (applied, or not wanted); false to stay (Cancel, or the Apply failed).
  bool ApplyOrLeaveChanges(bool dropped = false);
  // Before the selected mode's changes would be dropped: asks whether to save them. True to go on
  // (saved, or not wanted); false to stay (Cancel, or the save failed).
  bool SaveOrDropChanges(const std::string& reason = {});
  // "Applications…" of a mode tile's menu: the rules of `mode` and following on or off.
  void ApplicationsClick(int mode);
  // Another program's switch of the mouse's mode, seen in GM.ini: the window selects that mode as
  // a click would, asking first when the mode it edits has unsaved changes. Refused, the window
  // stays on its mode and the mouse-state line says which one the mouse plays.
  void FollowForeignSwitch();
  // Page tabs, tab = 1..5: pnl_page1Click..pnl_page5Click and their hover handlers.
  void pnl_pageClick(int tab);
  void pnl_pageMouseEnter(int tab);
  void pnl_pageMouseLeave(int tab);
  // Skin pictures.
  void LoadSkinImages();

  // Connection watch and its effects on the window.
  void DetectHIDDeviceCounterTimer();
  void DisableDeviceControls();
  void SetVersionLabel(const std::string& caption);
  void SetCommandLabelsEnabled(bool enabled);
  // The status line: the connection stays, an outcome shows over it until the next action.
  void ShowConnectionStatus(const std::string& text) { statusLine.ShowConnectionStatus(text); }
  void ShowOutcome(const std::string& text) { statusLine.ShowOutcome(text); }

  void LoadThemeFiles();

  // All five image files into the stored images, then the selected mode into the pages; what
  // they hold is then the selected mode's saved state.
  void LoadAllModes();
  // The mode bar's selection: loads the mode when LoadOnModeClick allows, and offers the factory
  // copy of its image file when that cannot be read.
  void ModeSelected(int mode);

private:
  // What the mouse is to hold: the macros compiled into `macroSlots` and the five stored images with
  // every macro button bound to its macro's slot by the name it shows. Nothing, after telling the
  // user under `heading` which mode, button and macro, when a button's macro would not play.
  std::optional<MousePlanned> CompileMacroSlots(const char* heading, bool saved = false);
  // The working folder as the service reads it.
  const WorkingFolder& Folder();
  // The unsaved page over the folder: the page's mode as the user sees it (unless its file could
  // not be read and it was not saved since: then the page holds no true image), the mode names,
  // the repeat settings, the mode the mouse ends on and the pointer settings. `saved`: the page's
  // mode as its files hold it, for what the mouse will hold against the files after a close.
  WindowOverlay OverlayOf(bool saved = false);
  // What Apply would send now, for judging what the mouse holds; nothing when a file stands in the
  // way (Apply would tell it).
  std::optional<MouseState::Plan> StatePlan(bool saved = false);
  // The macros the buttons of all modes play, for the Macro page's question before a change pushes
  // one off the mouse.
  std::vector<MacroButton> AssignedMacros();
  // GM.ini into the pages, with a mode selected whatever it holds.
  void LoadGlobalSettings();
  void Step(std::string_view name);
  void CreateMacroDir();
  void BindWindowHandlers();
  // Around every click or edit in the window: ends the last outcome before it, judges the mouse
  // again after it.
  void BindEndOfAction();
  // The selected mode into its files; false when it was refused or failed (told).
  bool SaveSelectedMode();
  // Restores the labels and hides the busy window after a failed Save or Default, then tells why.
  void EndWithMessage(const std::string& text);

  // Apply from the page, or (`saved`) from the files as they will be after a close that dropped
  // the page's changes.
  bool ApplyFrom(bool saved);
  // Asks whether the image file of `mode`, which cannot be read, is to be replaced by its factory
  // copy, and does so; nothing when it reads or has no factory copy.
  void OfferFactoryCopy(int mode);
  // GM.ini's selection as a mode 1..5, 0 for none.
  int GlobalFileMode() const;

  Host& host_;
  SystemSettings& system_;
  FollowService* followService_ = nullptr;
  FocusKind focusKind_ = FocusKind::kRunningPrograms;
  std::function<std::vector<std::string>()> runningPrograms_;
  ForeignModeSwitch foreignSwitch_{[this] { return GlobalFileMode(); }};
  // Set while a foreign switch is offered: the question before unsaved changes are dropped says why.
  std::string switchReason_;
  // What Apply would send, worked out for the mouse-state line without letting messages run.
  SilentHost silentHost_{host_};
  // What the mouse holds against what the files alone would send: what it holds after a close.
  MouseState filesState_;
  std::optional<WorkingFolder> folder_;
  // This window has written to the mouse: on closing, what another writer left since is read back.
  bool wroteMouse_ = false;
  StartInfo start_;
  std::unique_ptr<KeyCapture> keyCapture_;
  bool closeRefusedOnce_ = false;
  // The mouse-state line is judged once creation has loaded every mode.
  bool created_ = false;
  // Save or Default is running: its pauses let clicks through, and none of them may start a
  // sequence that writes the same files or the mouse inside it.
  bool sequenceRunning_ = false;
};

} // namespace vorlix
