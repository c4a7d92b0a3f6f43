#include "app/MainForm.h"

#include "config/FactoryCopy.h"
#include "config/FileSetReplacement.h"
#include "config/ModeDataFile.h"
#include "config/ProgramSettings.h"
#include "device/DeviceProtocol.h"
#include "follow/ApplicationRules.h"
#include "follow/ApplicationsDialog.h"
#include "form/QuestionDialog.h"
#include "form/UserError.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <utility>

namespace vorlix {

namespace {

// Pictures of the main window in the order they load at start-up; the first missing file ends
// the load, so every later picture stays empty.
struct SkinRow {
  const char* skin;
  std::initializer_list<const char*> pictures;
};
const std::initializer_list<SkinRow> kStartupSkins{
    {"basemap", {"img_base"}},
    {"title_base_1", {"img_title1", "img_title2", "img_title3", "img_title4", "img_title5"}},
    {"btn_base", {"img_page1"}},
    {"macro_base", {"img_page3"}},
    {"dpi_base", {"img_page5"}},
    {"led_base", {"img_page4"}},
    {"sys_base", {"img_page2"}},
    {"mode_base_1", {"img_mode1", "img_mode2", "img_mode3", "img_mode4", "img_mode5"}},
    {"macro_btn1_1", {"img_load", "img_new", "img_save", "img_delete", "img_cancel"}},
    {"macro_btn2_1", {"img_REC"}},
    {"macro_btn3_1", {"img_MseLeft", "img_MseRight", "img_MseMid", "img_delkey"}},
    {"macro_btn4_1", {"img_delay_i"}},
    {"macro_btn5_1", {"img_delay_d"}},
    {"report_1", {"btn_125hz", "btn_250hz", "btn_500hz", "btn_1000hz"}},
    {"led_base_1", {"btn_LEDOpen",   "btn_LEDClose",  "btn_LEDBre1",   "btn_LEDBre2",   "btn_LEDBre3",
                    "btn_LEDBre4",   "btn_LEDBre5",   "btn_LEDBre6",   "btn_LEDcolor1", "btn_LEDcolor2",
                    "btn_LEDcolor3", "btn_LEDcolor4", "btn_LEDcolor5", "btn_LEDcolor6", "btn_LEDcolor7",
                    "btn_LEDcolor8", "btn_Motor1",    "btn_Motor2",    "btn_Motor3",    "btn_Motor4"}},
    {"10Keys", {"img_gbMenu"}},
    {"9Keys", {"img_gboffice"}},
    {"8Keys", {"img_gbmedia", "img_gbwin8"}},
    {"7Keys", {"img_gbie", "img_gbos", "img_gbbasekeys"}},
    {"5Keys", {"img_gbgaming"}},
    {"4Keys", {"img_gbother"}},
};

// Off in their tables until creation has loaded the modes, then on for good, mouse or not: the
// pages are read, edited and saved without one, and only Apply waits for it. Key11 and Key12 are
// not among them: they stay disabled for good.
constexpr std::string_view kDeviceControls[] = {
    "lbl_title1", "lbl_title2", "lbl_title3", "lbl_title4", "lbl_title5", "pnl_page1",  "pnl_page2",
    "pnl_page3",  "pnl_page4",  "pnl_page5",  "img_title1", "img_title2", "img_title3", "img_title4",
    "img_title5", "Key1",       "Key2",       "Key3",       "Key4",       "Key5",       "Key6",
    "Key7",       "Key8",       "Key9",       "Key10",      "MouseMode",  "Win8Mode",   "GameMode",
    "MediaMode",  "OfficeMode", "pnl_mode1",  "pnl_mode2",  "pnl_mode3",  "pnl_mode4",  "pnl_mode5",
    "img_mode1",  "img_mode2",  "img_mode3",  "img_mode4",  "img_mode5",  "SaveConf",   "DefaultSetting",
    "Apply"};

constexpr std::string_view kCommandLabels[] = {"SaveConf", "DefaultSetting", "Btn_Exit", "Apply"};

// A click on the window's background or on any page's background closes the Keys page's menus.
constexpr std::string_view kBackgrounds[] = {"img_base", "img_page2", "img_page3", "img_page4", "img_page5"};

constexpr const char* kTabNormal = "title_base_1";
constexpr const char* kTabHover = "title_base_2";
constexpr const char* kTabSelected = "title_base_3";
constexpr const char* kDetectTimer = "DetectHIDDeviceCounter";

// Sets a flag for as long as it lives.
class FlagScope {
public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

private:
  bool& flag_;
};

} // namespace

MainForm::MainForm(HidBus& bus, SystemSettings& system, Host& host, StartInfo start)
    : modeFiles(appPaths, modeImages, host, SkipSave), unsavedChanges(modeImages, modeFiles),
      statusLine(controls), deviceLink(bus, host), frame({controls, bindings, skins, host}),
      keysPage({controls, bindings, skins, host}, functionMenu, modeImages),
      macroPage({controls, bindings, skins, host}), dpiPage({controls, bindings, skins, host}, modeImages),
      ledPage({controls, bindings, skins, host}, modeImages),
      systemPage({controls, bindings, skins, host}, system),
      modeBar({controls, bindings, skins, host}, modeImages), functionMenu({controls, bindings, skins, host}),
      recorder(macroPage, host), host_(host), system_(system), start_(std::move(start)) {
  BindWindowHandlers();
  closeGuard.onDeferredClose = [this] { btnCloseClick(); };
  macroPage.CompileMacros = [this] { CompileMacroSlots(kMacroProblemsSave); };
  modeBar.onLeavingMode = [this] {
    keysPage.HideKeyMenus();
    keysPage.ClearKeyTargets();
  };
  // A click on a mode reloads every mode from its files; a load at start-up or by Default has
  // nothing of the user's to keep.
  modeBar.onModeChanging = [this] {
    return !LoadOnModeClick || sequenceRunning_ || SaveOrDropChanges(switchReason_);
  };
  modeBar.onModeSelected = [this](int mode) { ModeSelected(mode); };
  modeBar.onApplications = [this](int mode) { ApplicationsClick(mode); };
  // GM.ini keeps the mode the mouse plays, also when another program switched it and the window
  // stayed on another one.
  modeBar.savedMode = [this] { return foreignSwitch_.Playing(); };
  // The picker lists the macros as the Macro page numbers them; a button plays the one it names.
  keysPage.macroNames = [this] { return macroPage.SlotOrder(); };
  macroPage.assignedMacros = [this] { return AssignedMacros(); };
  for (SettingKeys keys : {keysPage.SettingsKeys(), systemPage.SettingsKeys(), dpiPage.SettingsKeys(),
                           ledPage.SettingsKeys(), macroPage.SettingsKeys(), modeBar.SettingsKeys()})
    modeFiles.AddKeys(std::move(keys));
  ShowConnectionStatus(kNoMouseStatus);
  BindEndOfAction();
}

void MainForm::BindEndOfAction() {
  // Hovers and timers are no action of the user's.
  const auto action = [](ControlEvent event) {
    using enum ControlEvent;
    return event == kClick || event == kDoubleClick || event == kRightClick || event == kChange;
  };
  bindings.beforeHandlers = [this, action](std::string_view, ControlEvent event) {
    if (action(event)) statusLine.BeginAction();
  };
  bindings.afterHandlers = [this, action](std::string_view, ControlEvent event) {
    if (action(event)) RefreshMouseState();
  };
}

void MainForm::RefreshMouseState() {
  if (!created_) return;
  macroPage.ReadFolderAgain();
  const std::optional<MouseState::Plan> plan = StatePlan();
  // A file Apply could not read either: Apply would tell it; the line stays as it was.
  if (!plan) return;
  // The page may differ from its files without unsaved changes too (the System page starts from
  // the desktop's values), so the files are judged on their own.
  if (const std::optional<MouseState::Plan> files = StatePlan(true)) {
    filesState_.Update(deviceLink.HoldsMouse(), mouseRecord, *files);
  }
  std::string text = mouseState.Update(deviceLink.HoldsMouse(), mouseRecord, *plan).Text();
  if (const auto playing = foreignSwitch_.Playing();
      !text.empty() && playing && playing != modeImages.SelectedMode())
    text += kPlaysModeText + std::to_string(*playing);
  controls.SetCaption(kMouseStateLine, text);
}

void MainForm::AttachFollow(FollowService& service, FocusKind focus,
                            std::function<std::vector<std::string>()> running) {
  followService_ = &service;
  focusKind_ = focus;
  runningPrograms_ = std::move(running);
}

void MainForm::ApplicationsClick(int mode) {
  if (followService_ == nullptr) return;
  ApplicationsDialog dialog(
      skins, host_,
      ApplicationRules::Load(std::filesystem::path(appPaths.configureDir) / ApplicationRules::kFileName),
      *followService_,
      {mode, modeBar.ModeName(mode), focusKind_,
       runningPrograms_ ? runningPrograms_() : std::vector<std::string>()});
  host_.ShowModal(dialog);
}

int MainForm::GlobalFileMode() const {
  // A file or key gone is no switch to follow.
  return ModeBar::SelectedModeIn(IniFile(modeFiles.ConfigureFile(ModeFiles::kGlobalFile)),
                                 ModeFiles::kGlobalSection, -1)
      .value_or(0);
}

void MainForm::FollowForeignSwitch() {
  // Not over an open dialog, which may act on the selected mode (the rename box names it at OK):
  // the switch is offered once it has gone.
  if (host_.ModalOpen()) return;
  foreignSwitch_.Notice();
  const std::optional<int> mode = foreignSwitch_.TakeOffer();
  if (!mode) return;
  const std::string switched = kSwitchedStatus + std::to_string(*mode) + ".";
  if (modeImages.SelectedMode() == mode) {
    foreignSwitch_.Selected();
  } else {
    switchReason_ = switched;
    modeBar.pnl_modeClick(*mode);
    switchReason_.clear();
  }
  if (modeImages.SelectedMode() == mode) ShowOutcome(switched);
  RefreshMouseState();
}

void MainForm::AttachKeyInput(KeySource& source, DynamicLibrary& library,
                              ReceiverWindowFactory makeReceiverWindow) {
  keyCapture_ = std::make_unique<KeyCapture>(source, host_, library, std::move(makeReceiverWindow));
  recorder.Attach(*keyCapture_);
}

void MainForm::BindWindowHandlers() {
  using enum ControlEvent;
  for (int tab = 1; tab <= kTabCount; ++tab) {
    const PageTab& row = kPageTabs[static_cast<std::size_t>(tab - 1)];
    for (const char* control : {row.panel, row.caption, row.underline})
      bindings.Bind(control, kClick, [this, tab] { pnl_pageClick(tab); });
    for (const char* control : {row.panel, row.caption}) {
      bindings.Bind(control, kMouseEnter, [this, tab] { pnl_pageMouseEnter(tab); });
      bindings.Bind(control, kMouseLeave, [this, tab] { pnl_pageMouseLeave(tab); });
    }
  }
  for (std::string_view control : kBackgrounds)
    bindings.Bind(control, kClick, [this] { keysPage.page_MseKeysClick(); });
  bindings.Bind("img_base", kClick, [this] { modeBar.HideModeMenu(); });
  bindings.Bind("btnClose", kClick, [this] { btnCloseClick(); });
  bindings.Bind("btnMinimize", kClick, [this] { btnMinimizeClick(); });
  bindings.Bind("Btn_Exit", kClick, [this] { Btn_ExitClick(); });
  bindings.Bind("SaveConf", kClick, [this] { SaveConfClick(); });
  bindings.Bind("Apply", kClick, [this] { ApplyClick(); });
  bindings.Bind("DefaultSetting", kClick, [this] { DefaultSettingClick(); });
  bindings.Bind("TntLabel13", kClick, [this] { TntLabel13Click(); });
  bindings.Bind(kDetectTimer, kTimer, [this] { DetectHIDDeviceCounterTimer(); });
  // The macro page's repeat check boxes share the wheel check box's click handler, so toggling
  // "Looping" or "Cycles(1-9)" writes the wheel setting again.
  for (std::string_view box : {std::string_view("cbCycle_Max"), std::string_view("cbCycle")})
    bindings.Bind(box, kClick, [this] { systemPage.cb_msewheelClick(); });
  // The service panel's registry buttons are the System page's writers.
  bindings.Bind("btnChangeRegPro1", kClick, [this] { systemPage.btnChangeRegPro1Click(); });
  bindings.Bind("btnChangeRegPro2", kClick, [this] { systemPage.btnChangeRegPro2Click(); });
}

std::vector<MacroButton> MainForm::AssignedMacros() {
  // The modes as Apply would send them, so the questions before a Load or a Delete and Apply agree.
  const FolderReading reading = Folder().Read(silentHost_, 0);
  const WindowOverlay overlay = OverlayOf();
  std::vector<MacroButton> buttons;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const auto i = static_cast<std::size_t>(mode - 1);
    const bool page = mode == overlay.mode;
    const std::optional<ModeImage>& image = page ? overlay.image : reading.images[i];
    if (image)
      for (MacroButton& button :
           MacroBinding::NamedMacros(mode, *image, page ? overlay.captions : reading.captions[i]))
        buttons.push_back(std::move(button));
  }
  return buttons;
}

const WorkingFolder& MainForm::Folder() {
  const FolderLayout layout{appPaths.dataDir, appPaths.configureDir, appPaths.macroDir};
  // Kept between judgements, so what it memoises stays; made again when the folders move.
  if (!folder_ || folder_->Layout().images != layout.images ||
      folder_->Layout().settings != layout.settings || folder_->Layout().macros != layout.macros)
    folder_.emplace(layout);
  return *folder_;
}

WindowOverlay MainForm::OverlayOf(bool saved) {
  WindowOverlay overlay;
  const std::optional<int> selected = modeImages.SelectedMode();
  overlay.mode = selected.value_or(0);
  overlay.fromFiles = saved;
  if (overlay.mode != 0 && !saved) {
    if (!modeFiles.Problem(overlay.mode)) overlay.image = modeImages.Stored(overlay.mode);
    overlay.captions = keysPage.Captions();
  }
  for (std::size_t i = 0; i < overlay.modeNames.size(); ++i)
    overlay.modeNames[i] = controls[ModeBar::kNameLabels[i]].caption;
  overlay.repeat = macroPage.Repeat();
  overlay.selectedMode = foreignSwitch_.Playing().value_or(selected.value_or(0));
  overlay.applyPointerSettings = [this] { systemPage.ApplyPointerSettings(); };
  return overlay;
}

std::optional<MouseState::Plan> MainForm::StatePlan(bool saved) {
  try {
    // Worked out without letting messages run: a judgement, not an action.
    const WindowOverlay overlay = OverlayOf(saved);
    const MousePlanned planned =
        mouseService.PlanApply(Folder(), silentHost_, {.everyMode = false, .clearMacros = true}, &overlay);
    const int selected = planned.request.selectedMode;
    // The line says the mouse cannot hold what the page shows; closing asks nothing Apply could not do.
    const bool unsendable =
        !saved && selected >= 1 && selected <= kModeCount && !planned.request.modes[selected - 1];
    return MouseState::Plan{planned.request.modes, planned.request.macroSlots, unsendable ? selected : 0};
  } catch (const UserError&) {
    return std::nullopt;
  }
}

std::optional<MousePlanned> MainForm::CompileMacroSlots(const char* heading, bool saved) {
  // The Macro folder as it is now, whatever changed in it since the list was filled.
  macroPage.ReadFolderAgain();
  const WindowOverlay overlay = OverlayOf(saved);
  MousePlanned planned =
      mouseService.PlanApply(Folder(), host_, {.everyMode = false, .clearMacros = true}, &overlay);
  if (planned.request.macroSlots) macroSlots = *planned.request.macroSlots;
  if (!planned.shortened.empty()) host_.ShowMessage(ShortenedMacrosMessage(planned.shortened));
  if (planned.Ready()) return planned;
  std::string text = heading;
  for (const std::string& line : planned.problems) text += "\n" + line;
  host_.ShowMessage(text);
  return std::nullopt;
}

void MainForm::LoadGlobalSettings() {
  modeFiles.LoadGlobalSettings();
  foreignSwitch_.Known();
  // Without GM.ini, or with a selection outside the bar, the window still edits and sends a mode:
  // the first, as vorlixctl takes it.
  if (!modeImages.SelectedMode()) modeBar.pnl_modeClick(1);
}

void MainForm::Step(std::string_view name) {
  if (onCreationStep) onCreationStep(name);
}

void MainForm::FormCreate() {
  Step("ResetState");
  macroPage.macroCount = 0;
  macroPage.cycleMax = macroPage.cycle = false;
  dpiPage.xySynch = false;
  systemPage.mse1 = systemPage.mse2 = false;

  Step("PageVisibility");
  controls.SetVisible("page_MseKeys", true);
  for (const char* page : {"page_MseAdv", "page_Macro", "page_BreathLED", "page_About", "page_Device"})
    controls.SetVisible(page, false);

  Step("WindowLook");
  form.caption = kCaption;
  form.colour = kKeyColour;
  form.transparentColor = true;
  form.transparentColorValue = kKeyColour;
  form.doubleBuffered = true;

  Step("AppPaths");
  appPaths.SetBaseDir(start_.currentDir);
  skins.SetFolder(appPaths.skinsDir, appPaths.imageExt);

  // Before any file is read: a save or Default cut short is finished or undone first.
  Step("RecoverReplacement");
  for (const std::string& line : FileSetReplacement::Recover({appPaths.configureDir, appPaths.dataDir}))
    host_.ShowMessage(line);

  Step("Size");
  form.width = kWidth;
  form.height = kHeight;
  form.borderIcons = false;
  form.borderless = true;

  Step("Centre");
  form.left = start_.screenWidth / 2 - kWidth / 2;
  form.top = start_.screenHeight / 2 - kHeight / 2;
  form.keyPreview = true;

  Step("DeviceIdTable");
  connectionWatch.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};

  Step("LoadThemeFiles");
  LoadThemeFiles();

  Step("LoadSkinImages");
  LoadSkinImages();

  Step("LoadGlobalSettings");
  LoadGlobalSettings();

  Step("ProcessMessages");
  host_.ProcessMessages();

  Step("pnl_page1Click");
  pnl_pageClick(1);

  Step("LoadOnModeClick");
  LoadOnModeClick = true;

  Step("EnableDetectTimer");
  controls.SetEnabled(kDetectTimer, true);

  // At once, not one watch interval later: a mouse that is there is shown from the start.
  Step("DetectMouse");
  DetectHIDDeviceCounterTimer();

  {
    // The mode's values and then the desktop's own go to the pointer record: one write at most.
    const SystemSettings::Hold oneWrite(system_);
    Step("LoadAllModes");
    LoadAllModes();

    // The System page starts from what the desktop holds, not the mode's own positions, so an Apply
    // gives the desktop back nothing the user did not change; the mode counts as loaded with them.
    Step("ShowDesktopPointer");
    systemPage.ShowDesktop();
    unsavedChanges.RememberSavedMode();
  }

  Step("ProcessMessages");
  host_.ProcessMessages();

  Step("CreateMacroDir");
  appPaths.SetProgramDir(start_.executablePath, macrosBesideProgram);
  CreateMacroDir();
  macroPage.SetMacroFolder(appPaths.macroDir, ProgramSettings::Load(appPaths.configureDir).MacroFileKey);

  Step("ListMacroFiles");
  std::vector<std::string> names;
  macroPage.ListMacroFiles(appPaths.macroDir, names);

  Step("FillMacroList");
  macroPage.FillMacroList(names);

  Step("ShowMouseState");
  for (std::string_view name : kDeviceControls) controls.SetEnabled(name, true);
  created_ = true;
  RefreshMouseState();
}

void MainForm::CreateMacroDir() {
  std::error_code error;
  if (std::filesystem::exists(appPaths.macroDir, error)) return;
  // One level only, and a failure is not reported: the listing then finds no files.
  std::filesystem::create_directory(appPaths.macroDir, error);
}

void MainForm::FormActivate() { SkipSave = false; }

bool MainForm::FormCloseQuery(bool ask) {
  if (!recorder.StopForClose(ask)) return false;
  if (ask && !SaveOrDropChanges()) return false;
  // Changes still unsaved now were dropped: after the close the files, not the page, are the truth.
  const bool dropped = !SkipSave && unsavedChanges.ModeHasUnsavedChanges();
  if (ask && !ApplyOrLeaveChanges(dropped)) return false;
  try {
    // A switch another program made since the last tick is kept, not written over.
    foreignSwitch_.Notice();
    modeFiles.SaveGlobalSettings();
    foreignSwitch_.Known();
  } catch (const UserError& error) {
    host_.ShowMessage(error.what());
    // Keep the window open once so the user can fix the folder and close again; a second close
    // goes through, so an unwritable GM.ini never traps the user in the program. The system
    // ending the program is never kept back.
    if (ask && !closeRefusedOnce_) {
      closeRefusedOnce_ = true;
      return false;
    }
  }
  host_.ProcessMessages();
  return true;
}

void MainForm::btnCloseClick() {
  if (onCloseRequested) onCloseRequested();
}

void MainForm::Btn_ExitClick() { btnCloseClick(); }

void MainForm::btnMinimizeClick() {
  if (onMinimiseRequested) onMinimiseRequested();
}

void MainForm::EndWithMessage(const std::string& text) {
  host_.HideBusyWindow();
  SetCommandLabelsEnabled(true);
  host_.ShowMessage(text);
}

void MainForm::SaveConfClick() { SaveSelectedMode(); }

bool MainForm::SaveSelectedMode() {
  if (sequenceRunning_ || applySequence.Running()) return false;
  const FlagScope running(sequenceRunning_);
  SetCommandLabelsEnabled(false);
  host_.ShowBusyWindow();
  host_.ProcessMessages();
  try {
    if (const auto mode = modeImages.FlaggedMode()) {
      modeFiles.SaveMode(*mode);
      modeImages.SaveWorkingImage(*mode);
      unsavedChanges.RememberSavedMode();
      RefreshMouseState();
      ShowOutcome(kSavedStatus + std::to_string(*mode) + ".");
    }
  } catch (const UserError& error) {
    ShowOutcome(kSaveFailedStatus);
    EndWithMessage(error.what());
    return false;
  }
  host_.HideBusyWindow();
  SetCommandLabelsEnabled(true);
  return true;
}

bool MainForm::SaveOrDropChanges(const std::string& reason) {
  // Before the window was activated nothing is written, so there is nothing a save could keep.
  if (SkipSave || !unsavedChanges.ModeHasUnsavedChanges()) return true;
  const int mode = *modeImages.SelectedMode();
  const std::string question = kSaveChangesQuestion + std::to_string(mode) + "?";
  const std::size_t answer = QuestionDialog::Ask(skins, host_, kApplicationTitle,
                                                 reason.empty() ? question : reason + " " + question,
                                                 {kSaveAnswer, kDontSaveAnswer, kCancelAnswer});
  if (answer == 0) return SaveSelectedMode();
  return answer == 1;
}

bool MainForm::ApplyOrLeaveChanges(bool dropped) {
  // Another writer since this window's own write (not yet seen by a tick): its modes are read back,
  // so the question judges what the mouse holds, not a memory of it. Its slots cannot be read.
  if (created_ && wroteMouse_ && deviceLink.HoldsMouse() && !applySequence.Running() &&
      (!mouseRecord.ModesKnown() || mouseService.SinceLastWrite() != FollowedMouse::Since::kUnchanged))
    mouseService.LearnModes();
  RefreshMouseState();
  // After the close the files are the truth: judged by what they would send, not the page.
  if (filesState_.Current().kind != MouseState::Kind::kNotApplied) return true;
  const std::size_t answer = QuestionDialog::Ask(skins, host_, kApplicationTitle, kApplyQuestion,
                                                 {kApplyAnswer, kDontApplyAnswer, kCancelAnswer});
  if (answer == 0) return ApplyFrom(dropped);
  return answer == 1;
}

bool MainForm::ApplyFrom(bool saved) {
  // The device's pauses must all be kept, and a failure still shown, even when a close comes in.
  const CloseGuard::Hold hold = closeGuard.Begin();
  // A handler between Apply's steps (the product label runs Default) starts no second one.
  if (applySequence.Running()) return false;
  if (!deviceLink.HoldsMouse()) {
    ShowOutcome(kApplyNoMouseStatus);
    return false;
  }
  // The mouse ends in the mode another program switched it to, not the one this window last knew.
  foreignSwitch_.Notice();
  SetCommandLabelsEnabled(false);
  ApplyReport report;
  // A macro or settings file that cannot be read ends Apply with its message, before any write.
  try {
    // Worked out before anything is written; a button whose macro would not play stops it all.
    const std::optional<MousePlanned> prepared = CompileMacroSlots(kMacroProblemsApply, saved);
    if (!prepared) {
      SetCommandLabelsEnabled(true);
      ShowOutcome(kApplyRefusedStatus);
      return false;
    }
    // The mouse gets the bound copies; the window's images and files stay as the user left them.
    report = mouseService.Send(prepared->request);
    wroteMouse_ = wroteMouse_ || (report.Ran() && !report.noMouse);
  } catch (const UserError& error) {
    SetCommandLabelsEnabled(true);
    ShowOutcome(kApplyFailedStatus);
    host_.ShowMessage(error.what());
    return false;
  }
  SetCommandLabelsEnabled(true);
  // Another writer has the mouse: what it holds is no longer known here.
  if (report.refused == ApplyReport::Refusal::kBusy) mouseRecord.ForgetContents();
  RefreshMouseState();
  ApplyOutcome outcome = DescribeApply(report);
  // A mode whose image file cannot be read whole has nothing true to send: the user learns which
  // file and why.
  for (int mode : report.ModesIn(ApplyReport::Mode::kNotSent))
    outcome.message += "\n" + modeFiles.UnreadableModeText(mode) + ".";
  if (!outcome.status.empty()) ShowOutcome(outcome.status);
  if (!outcome.message.empty()) host_.ShowMessage(outcome.message);
  return report.Succeeded();
}

void MainForm::DefaultSettingClick() {
  // The product label is never disabled, so a click on it can come during Apply's or Save's
  // pauses: Default would replace the files under them and enable the labels while they run.
  if (sequenceRunning_ || applySequence.Running()) {
    host_.ShowMessage(DeviceLink::kBusyMessage);
    return;
  }
  if (QuestionDialog::Ask(skins, host_, kApplicationTitle, kDefaultQuestion, {kDefaultAnswer, kCancelAnswer},
                          QuestionDialog::Default::kSafeAnswer) != 0)
    return;
  const FlagScope running(sequenceRunning_);
  SetCommandLabelsEnabled(false);
  // A settings file the user does not have stays missing; an image file is made, or its mode
  // could never be sent.
  std::vector<FactoryCopy::Restore> files{{modeFiles.ConfigureFile(ModeFiles::kGlobalFile)}};
  for (int mode = 1; mode <= kModeCount; ++mode)
    files.push_back({modeFiles.ConfigureFile("Mode" + std::to_string(mode) + ".ini")});
  for (int mode = 1; mode <= kModeCount; ++mode)
    files.push_back({modeFiles.DataFile(ModeDataFile::FileName(mode)), true});
  host_.ShowBusyWindow();
  try {
    // All or nothing: a failure leaves every file, and so the window, as it was.
    FactoryCopy::RestoreAll(files);
  } catch (const UserError& error) {
    ShowOutcome(kDefaultFailedStatus);
    EndWithMessage(error.what() + std::string(kDefaultUnchangedMessage));
    return;
  }
  LoadOnModeClick = false;
  LoadGlobalSettings();
  LoadOnModeClick = true;
  LoadAllModes();
  host_.ProcessMessages();
  // The factory settings go to the mouse whole, whatever it is known to hold.
  mouseRecord.Forget();
  // A failed Apply keeps its own outcome: the files are back, the mouse is not.
  if (!deviceLink.HoldsMouse())
    ShowOutcome(kDefaultNoMouseStatus);
  else if (ApplyClick())
    ShowOutcome(kDefaultStatus);
  RefreshMouseState();
  host_.HideBusyWindow();
  SetCommandLabelsEnabled(true);
}

void MainForm::TntLabel13Click() { DefaultSettingClick(); }

void MainForm::pnl_pageClick(int tab) {
  const PageTab& clicked = kPageTabs.at(static_cast<std::size_t>(tab - 1));
  keysPage.HideKeyMenus();
  for (const auto& row : kPageTabs) skins.Load(controls, row.underline, kTabNormal);
  for (const auto& row : kPageTabs) controls.SetVisible(row.page, false);
  host_.ProcessMessages();
  skins.Load(controls, clicked.underline, kTabSelected);
  controls.SetVisible(clicked.page, true);
}

void MainForm::pnl_pageMouseEnter(int tab) {
  skins.Load(controls, kPageTabs.at(static_cast<std::size_t>(tab - 1)).underline, kTabHover);
}

void MainForm::pnl_pageMouseLeave(int tab) {
  const PageTab& row = kPageTabs.at(static_cast<std::size_t>(tab - 1));
  skins.Load(controls, row.underline, controls[row.page].visible ? kTabSelected : kTabNormal);
}

void MainForm::LoadSkinImages() {
  for (const auto& row : kStartupSkins) {
    if (!skins.Exists(row.skin)) return;
    for (const char* picture : row.pictures) controls.SetPicture(picture, row.skin);
  }
}

void MainForm::DetectHIDDeviceCounterTimer() {
  // Between a sequence's steps the writer lock is this window's own: no other writer to look for.
  const bool idle = !sequenceRunning_ && !applySequence.Running();
  const ConnectionWatch::Tick tick = connectionWatch.DetectHIDDeviceCounterTimer(idle);
  if (tick.searched) DisableDeviceControls();
  if (tick.found) {
    if (!deviceLink.firmwareVersionText.empty()) SetVersionLabel(deviceLink.firmwareVersionText);
  }
  if (tick.accessDenied) {
    ShowConnectionStatus(DeviceLink::kAccessDeniedMessage);
    host_.ShowMessage(DeviceLink::kAccessDeniedMessage);
  }
  // Files changed outside the program show on the line without waiting for a click.
  if (idle) RefreshMouseState();
  if (idle && created_) FollowForeignSwitch();
}

// The controls stay as they are: without a mouse the pages are still edited and saved.
void MainForm::DisableDeviceControls() {
  ShowConnectionStatus(kNoMouseStatus);
  controls.SetCaption("lbl_Ver", "");
}

void MainForm::SetVersionLabel(const std::string& caption) {
  ShowConnectionStatus(kConnectedStatus + std::to_string(deviceLink.firmwareVersion));
  const ControlState& anchor = controls["lbl_version"];
  controls.SetLeft("lbl_Ver", anchor.left + anchor.width);
  controls.SetCaption("lbl_Ver", caption);
}

void MainForm::SetCommandLabelsEnabled(bool enabled) {
  for (std::string_view name : kCommandLabels) controls.SetEnabled(name, enabled);
}

// Our track bars draw themselves; the two theme paths are kept for a themed look.
void MainForm::LoadThemeFiles() {
  suiFileTheme1 = (std::filesystem::path(appPaths.baseDir) / "QMT_A.sui").string();
  suiFileTheme2 = (std::filesystem::path(appPaths.baseDir) / "QMT_B.sui").string();
}

void MainForm::LoadAllModes() {
  modeFiles.LoadAllModes();
  unsavedChanges.RememberSavedMode();
}

void MainForm::ModeSelected(int mode) {
  foreignSwitch_.Selected();
  if (LoadOnModeClick) {
    LoadAllModes();
    OfferFactoryCopy(mode);
  }
  RefreshMouseState();
  host_.ProcessMessages();
}

void MainForm::OfferFactoryCopy(int mode) {
  const std::optional<std::string> problem = modeFiles.Problem(mode);
  const std::string file = modeFiles.DataFile(ModeDataFile::FileName(mode));
  std::error_code error;
  if (!problem || !std::filesystem::exists(FactoryCopy::FactoryFileOf(file), error)) return;
  const std::string question = modeFiles.UnreadableModeText(mode) + ". " + kFactoryCopyQuestion;
  if (QuestionDialog::Ask(skins, host_, kApplicationTitle, question, {kFactoryCopyAnswer, kLeaveItAnswer}) !=
      0)
    return;
  try {
    FactoryCopy::RestoreAll({{file, true}});
  } catch (const UserError& failed) {
    host_.ShowMessage(failed.what());
    return;
  }
  LoadAllModes();
}

} // namespace vorlix
