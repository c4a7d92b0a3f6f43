#pragma once

#include "app/CloseGuard.h"
#include "app/FormState.h"
#include "app/MainWindowControls.h"
#include "apply/CompileAndApply.h"
#include "buttons/FunctionMenu.h"
#include "buttons/KeysPage.h"
#include "config/AppPaths.h"
#include "config/DpiPage.h"
#include "config/LedPage.h"
#include "config/ModeBar.h"
#include "config/ModeImage.h"
#include "config/SettingKey.h"
#include "device/ApplySequence.h"
#include "device/ConnectionWatch.h"
#include "device/DeviceLink.h"
#include "device/HidBus.h"
#include "device/MouseRecord.h"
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
  // The status line at the bottom of the window: the connection, and for a while the outcome of
  // the last Save, Apply or Default.
  static constexpr const char* kStatusLine = "lbl_Status";
  static constexpr const char* kNoMouseStatus = "No mouse found \u2014 plug it in to change its settings";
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
  // The questions asked before work is thrown away; the last answer of each changes nothing.
  static constexpr const char* kSaveChangesQuestion = "Save the changes to Mode ";
  static constexpr const char* kSaveAnswer = "Save";
  static constexpr const char* kDontSaveAnswer = "Don't Save";
  static constexpr const char* kCancelAnswer = "Cancel";
  static constexpr const char* kDefaultQuestion =
      "Replace the settings of all five modes with the factory settings? Changes you made to any "
      "mode are lost.";
  static constexpr const char* kDefaultAnswer = "Replace";
  // An outcome gives way to the connection at the first watch tick after this long.
  static constexpr std::uint32_t kOutcomeMilliseconds = 4000;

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

  // The keys of a mode's settings file, in the order they are written and replayed; GM.ini holds
  // the same keys, then the global ones.
  static constexpr std::array<std::string_view, 36> kModeKeyOrder{
      "Key1",   "Key2",         "Key3",     "Key4",     "Key5",     "Key6",         "Key7",      "Key8",
      "Key9",   "Key10",        "Key11",    "Key12",    "Speed",    "Enhance",      "Mse1",      "wheel",
      "scroll", "Mse2",         "DBSpeed",  "wheel_X",  "XY",       "XYFlag",       "XYPos",     "ReportRate",
      "DPI",    "TB_Step1",     "TB_Step2", "TB_Step3", "TB_Step4", "SensorDegree", "LEDSwitch", "Breathe",
      "Freq",   "BreatheColor", "Motor",    "MotorStr"};
  static constexpr std::array<std::string_view, 11> kGlobalKeyOrder{
      "Mode1",     "Mode2",        "Mode3", "Mode4",     "Mode5",      "cbMode",
      "Cycle_Max", "CycleMaxFlag", "Cycle", "CycleFlag", "Cycle_Count"};
  static constexpr const char* kGlobalFile = "GM.ini";
  static constexpr const char* kGlobalSection = "GM";

  MainForm(HidBus& bus, SystemSettings& system, Host& host, StartInfo start);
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
  // The ten macro slots as last compiled (Save or Apply), zero at start.
  MacroSlots macroSlots{};
  // The mouse: its link, what it is known to hold, the watch that sees it come and go, the write
  // sequences, and the path from the files to it that vorlixctl takes too.
  DeviceLink deviceLink;
  MouseRecord mouseRecord;
  ConnectionWatch connectionWatch{deviceLink, mouseRecord};
  ApplySequence applySequence{deviceLink, mouseRecord};
  CompileAndApply compileAndApply;
  // Keeps a close back while Apply writes to the mouse; the view asks it on every close.
  CloseGuard closeGuard;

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
  bool ApplyClick();
  void DefaultSettingClick();
  void TntLabel13Click();

  // Whether the selected mode's page state or working image differ from what was last loaded from
  // or saved to its files: what a mode switch, Default or closing would drop.
  bool ModeHasUnsavedChanges() const;
  // Before the selected mode's changes would be dropped: asks whether to save them. True to go on
  // (saved, or not wanted); false to stay (Cancel, or the save failed).
  bool SaveOrDropChanges();
  // Page tabs, tab = 1..5: pnl_page1Click..pnl_page5Click and their hover handlers.
  void pnl_pageClick(int tab);
  void pnl_pageMouseEnter(int tab);
  void pnl_pageMouseLeave(int tab);
  // Skin pictures.
  void LoadSkinImages();

  // Connection watch and its effects on the window.
  void DetectHIDDeviceCounterTimer();
  void DisableDeviceControls();
  void EnableDeviceControls();
  void SetVersionLabel(const std::string& caption);
  void SetCommandLabelsEnabled(bool enabled);
  // The status line: the connection stays, an outcome shows over it until it has aged.
  void ShowConnectionStatus(const std::string& text);
  void ShowOutcome(const std::string& text);

  void LoadThemeFiles();

  // GM.ini: read at start-up and after Default (the mode names, the selected mode, the repeat
  // settings); written on every close unless SkipSave.
  void LoadGlobalSettings();
  void SaveGlobalSettings();
  // ModeN.ini of mode 1..5: every page's keys in file order; a load sets each control and runs
  // its handler. False when the file is there but could not be read (reported; nothing replayed).
  bool LoadModeSettings(int mode);
  void SaveModeSettings(int mode);
  // ModeN_data.ini: the working image's 64 bytes.
  void LoadModeData(int mode);
  void SaveModeData(int mode);
  // All five image files into the stored images, then the selected mode into the pages.
  void LoadAllModes();
  // The mode bar's selection: loads the mode when LoadOnModeClick allows.
  void ModeSelected(int mode);

  // A settings or image file that is there but cannot be read is never loaded as an empty one: its
  // mode (or the global settings) stays as it was, and this says which file and why, once per load.
  static std::string UnreadableFileMessage(const IniFile& file);

  // A settings file's keys applied to the pages, in file order (public for the fuzz target and
  // the benchmark, which replay files they made in memory).
  void ReplayModeSettings(const IniFile& file, std::string_view section);
  void ReplayGlobalSettings(const IniFile& file);
  // Canonical keys no page provides, keys two pages provide, and keys outside the canonical order.
  std::vector<std::string> SettingKeyProblems() const;

  std::string ConfigureFile(std::string_view name) const;
  std::string DataFile(std::string_view name) const;

private:
  // What the mouse is to hold: the macros compiled into `macroSlots` and the five stored images with
  // every macro button bound to its macro's slot by the name it shows. Nothing, after telling the
  // user under `heading` which mode, button and macro, when a button's macro would not play.
  std::optional<CompileAndApply::Prepared> CompileMacroSlots(const char* heading);
  // What Apply sends: the stored images with their captions, the selected mode, the macro list and
  // the pointer settings.
  ApplyInput ApplyInputOf();
  RepeatSettings Repeat() const;
  // Each mode's button captions: the Keys page's for the selected mode, the settings file's for the
  // others (nothing for one without a readable file).
  std::array<std::optional<ButtonCaptions>, kModeCount> ModeCaptions() const;
  // The macros the buttons of all modes play, for the Macro page's question before a change pushes
  // one off the mouse.
  std::vector<std::string> AssignedMacros() const;
  void Step(std::string_view name);
  void CreateMacroDir();
  void BindWindowHandlers();
  void CollectSettingKeys();
  // The selected mode into its files; false when it was refused or failed (told).
  bool SaveSelectedMode();
  // The selected mode's settings keys as its file would hold them.
  std::string ModeSettingsText(int mode) const;
  // What the selected mode's files hold now, to tell unsaved changes by.
  void RememberSavedMode();
  // Restores the labels and hides the busy window after a failed Save or Default, then tells why.
  void EndWithMessage(const std::string& text);
  // False, after saying so, for a file that exists but could not be read.
  bool ReadableOrReported(const IniFile& file);

  // Every page's keys by name, and the replay orders resolved once, so a mode switch does no lookup.
  std::map<std::string, SettingKey, std::less<>> settingKeys_;
  std::map<std::string, int, std::less<>> keyProviders_;
  std::vector<const SettingKey*> modeKeys_;
  std::vector<const SettingKey*> globalOnlyKeys_;

  Host& host_;
  StartInfo start_;
  std::unique_ptr<KeyCapture> keyCapture_;
  bool closeRefusedOnce_ = false;
  // The selected mode as its files hold it: its number, working image and settings text.
  struct SavedMode {
    int mode = 0;
    ModeImage image{};
    std::string settings;
  };
  std::optional<SavedMode> savedMode_;
  std::string connectionStatus_;
  bool outcomeShown_ = false;
  std::uint32_t outcomeSince_ = 0;
  // Save or Default is running: its pauses let clicks through, and none of them may start a
  // sequence that writes the same files or the mouse inside it.
  bool sequenceRunning_ = false;
};

} // namespace vorlix
