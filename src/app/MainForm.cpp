#include "app/MainForm.h"

#include "config/FactoryCopy.h"
#include "config/ModeDataFile.h"
#include "config/ProgramSettings.h"
#include "device/DeviceProtocol.h"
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

// Switched together while the mouse comes and goes, in this order. Key11 and Key12 are not among
// them: they stay disabled for good; nor is Exit, which works without a mouse.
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

// The button captions a mode's settings file holds; nothing when there is no file.
std::optional<ButtonCaptions> ReadCaptions(const IniFile& file, std::string_view section) {
  if (!file.Existed()) return std::nullopt;
  ButtonCaptions captions;
  for (std::size_t i = 0; i < KeysPage::kKeyLabels.size(); ++i)
    captions[i] = file.ReadString(section, KeysPage::kKeyLabels[i], "");
  return captions;
}

} // namespace

MainForm::MainForm(HidBus& bus, SystemSettings& system, Host& host, StartInfo start)
    : modeFiles(appPaths, modeImages, host, SkipSave), unsavedChanges(modeImages, modeFiles),
      statusLine(controls, host), deviceLink(bus, host), frame({controls, bindings, skins, host}),
      keysPage({controls, bindings, skins, host}, functionMenu, modeImages),
      macroPage({controls, bindings, skins, host}), dpiPage({controls, bindings, skins, host}, modeImages),
      ledPage({controls, bindings, skins, host}, modeImages),
      systemPage({controls, bindings, skins, host}, system),
      modeBar({controls, bindings, skins, host}, modeImages), functionMenu({controls, bindings, skins, host}),
      recorder(macroPage, host), host_(host), start_(std::move(start)) {
  BindWindowHandlers();
  deviceLink.onDisableDeviceControls = [this] { DisableDeviceControls(); };
  deviceLink.onEnableDeviceControls = [this] { EnableDeviceControls(); };
  deviceLink.onVersionLabel = [this](const std::string& caption) { SetVersionLabel(caption); };
  deviceLink.onCommandLabelsEnabled = [this](bool enabled) { SetCommandLabelsEnabled(enabled); };
  closeGuard.onDeferredClose = [this] { btnCloseClick(); };
  deviceLink.onApplyFailed = [this] {
    ShowOutcome(kApplyFailedStatus);
    host_.ShowMessage(kApplyFailedMessage);
  };
  deviceLink.onBusy = [this] { host_.ShowMessage(DeviceLink::kBusyMessage); };
  deviceLink.onVerified = [this](const DeviceLink::Verification& result) {
    if (result.Clean()) return;
    ShowOutcome(result.differing.empty() ? kApplyNotVerifiedStatus : kApplyDiffersStatus);
    host_.ShowMessage(DeviceLink::VerificationMessage(result));
  };
  deviceLink.onAccessDenied = [this] {
    ShowConnectionStatus(DeviceLink::kAccessDeniedMessage);
    host_.ShowMessage(DeviceLink::kAccessDeniedMessage);
  };
  deviceLink.CompileMacros = [this] { return CompileMacroSlots(); };
  macroPage.CompileMacros = [this] { CompileMacroSlots(); };
  deviceLink.ApplyPointerSettings = [this] { systemPage.ApplyPointerSettings(); };
  modeBar.onLeavingMode = [this] {
    keysPage.HideKeyMenus();
    keysPage.ClearKeyTargets();
  };
  // A click on a mode reloads every mode from its files; a load at start-up or by Default has
  // nothing of the user's to keep.
  modeBar.onModeChanging = [this] { return !LoadOnModeClick || sequenceRunning_ || SaveOrDropChanges(); };
  modeBar.onModeSelected = [this](int mode) { ModeSelected(mode); };
  // The picker lists the macros as the Macro page numbers them, so the index it writes is the slot.
  keysPage.macroNames = [this] { return macroPage.SlotOrder(); };
  macroPage.onSlotOrderChanged = [this](const std::vector<std::string>& before,
                                        const std::vector<std::string>& after) {
    FollowMacroSlots(before, after);
  };
  for (SettingKeys keys : {keysPage.SettingsKeys(), systemPage.SettingsKeys(), dpiPage.SettingsKeys(),
                           ledPage.SettingsKeys(), macroPage.SettingsKeys(), modeBar.SettingsKeys()})
    modeFiles.AddKeys(std::move(keys));
  // The device controls start off until the watch finds a mouse; the line says why.
  ShowConnectionStatus(kNoMouseStatus);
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

MacroSlots MainForm::CompileMacroSlots() {
  const RepeatSettings repeat{controls["cbCycle_Max"].checked, controls["cbCycle"].checked,
                              controls["edt_cycle"].caption};
  const CompiledMacros compiled =
      MacroCompiler(macroPage.Files(), host_).CompileMacros(macroPage.SlotOrder(), repeat, macroSlots);
  macroSlots = compiled.slotImages;
  if (!compiled.shortened.empty()) host_.ShowMessage(ShortenedMacrosMessage(compiled.shortened));
  if (compiled.error) throw UserError(*compiled.error);
  return macroSlots;
}

void MainForm::FollowMacroSlots(const std::vector<std::string>& before,
                                const std::vector<std::string>& after) {
  const MacroSlotMove move(before, after);
  if (move.Empty()) return;
  // The buttons move in the files too, so a mode without changes stays without them.
  const bool wasSaved = !unsavedChanges.ModeHasUnsavedChanges();
  // Lost buttons by mode and button, so one the window and the files both report is told once.
  std::map<std::pair<int, int>, MacroSlotMove::ButtonChange> lost;
  const auto note = [&lost](int mode, const std::vector<MacroSlotMove::ButtonChange>& changes) {
    for (const auto& change : changes)
      if (change.lost && mode > 0) lost.try_emplace({mode, change.button}, change);
  };
  const std::optional<int> selected = modeImages.SelectedMode();
  const ButtonCaptions shown = keysPage.Captions();
  ButtonCaptions captions = shown;
  note(selected.value_or(0), move.Follow(modeImages.working, &captions));
  keysPage.SetCaptions(captions);
  // Each mode's settings file is read once: the stored images and the files follow the same captions.
  std::vector<IniFile> settings;
  for (int mode = 1; mode <= kModeCount; ++mode)
    settings.emplace_back(modeFiles.ConfigureFile("Mode" + std::to_string(mode) + ".ini"));
  for (int mode = 1; mode <= kModeCount; ++mode) {
    // The stored images of the other modes came from their files; their captions are the files'.
    const std::string section = "Mode" + std::to_string(mode);
    std::optional<ButtonCaptions> modeCaptions =
        mode == selected ? shown : ReadCaptions(settings[static_cast<std::size_t>(mode - 1)], section);
    note(mode, move.Follow(modeImages.Stored(mode), modeCaptions ? &*modeCaptions : nullptr));
  }
  std::optional<std::string> failure;
  if (!SkipSave) {
    try {
      for (int mode = 1; mode <= kModeCount; ++mode)
        note(mode, FollowMacrosInFiles(mode, move, settings[static_cast<std::size_t>(mode - 1)]));
    } catch (const UserError& error) {
      failure = error.what();
    }
  }
  if (wasSaved && !failure) unsavedChanges.RememberSavedMode();
  if (!lost.empty()) {
    std::string text = "These buttons lost their macro:";
    for (const auto& [where, change] : lost) {
      const auto [mode, button] = where;
      text += "\nMode " + std::to_string(mode) + " \"" +
              controls[ModeBar::kNameLabels.at(static_cast<std::size_t>(mode - 1))].caption + "\", " +
              std::string(KeysPage::kButtonNames.at(static_cast<std::size_t>(button - 1))) + ": \"" +
              change.macro + "\", now \"" + change.caption + "\"";
    }
    host_.ShowMessage(text);
  }
  if (failure) host_.ShowMessage(*failure);
}

// Only the moved buttons' keys are written, so the files' other contents stay as the user saved them.
std::vector<MacroSlotMove::ButtonChange> MainForm::FollowMacrosInFiles(int mode, const MacroSlotMove& move,
                                                                       IniFile& settings) {
  IniFile data(modeFiles.DataFile(ModeDataFile::FileName(mode)));
  const std::string dataSection = ModeDataFile::Section(mode);
  ModeImage image{};
  // A file that cannot be read whole is left as it is: its mode is not sent anyway.
  if (!data.Existed() || ModeDataFile::ReadStrict(data, dataSection, image)) return {};
  const std::string section = "Mode" + std::to_string(mode);
  std::optional<ButtonCaptions> captions = ReadCaptions(settings, section);
  const auto changes = move.Follow(image, captions ? &*captions : nullptr);
  if (changes.empty()) return changes;
  for (const auto& change : changes) {
    const std::size_t slot = modebyte::ButtonSlot(change.button);
    for (std::size_t byte = slot; byte < slot + modebyte::kButtonSlotSize; ++byte)
      data.WriteInteger(dataSection, "Data" + std::to_string(byte), image[byte]);
    if (captions)
      settings.WriteString(section, KeysPage::kKeyLabels.at(static_cast<std::size_t>(change.button - 1)),
                           change.caption);
  }
  // The slot first: should the captions then fail, a lost button plays nothing rather than another macro.
  data.Save();
  if (captions) settings.Save();
  return changes;
}

// The macro picker lists the macros as the device numbers them, so its index is the slot.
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
  deviceLink.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};

  Step("LoadThemeFiles");
  LoadThemeFiles();

  Step("LoadSkinImages");
  LoadSkinImages();

  Step("LoadGlobalSettings");
  modeFiles.LoadGlobalSettings();

  Step("ProcessMessages");
  host_.ProcessMessages();

  Step("pnl_page1Click");
  pnl_pageClick(1);

  Step("LoadOnModeClick");
  LoadOnModeClick = true;

  Step("EnableDetectTimer");
  controls.SetEnabled(kDetectTimer, true);

  Step("LoadAllModes");
  LoadAllModes();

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
}

void MainForm::CreateMacroDir() {
  std::error_code error;
  if (std::filesystem::exists(appPaths.macroDir, error)) return;
  // One level only, and a failure is not reported: the listing then finds no files.
  std::filesystem::create_directory(appPaths.macroDir, error);
}

void MainForm::FormActivate() { SkipSave = false; }

bool MainForm::FormCloseQuery(bool ask) {
  if (ask && !SaveOrDropChanges()) return false;
  try {
    modeFiles.SaveGlobalSettings();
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
  if (sequenceRunning_ || deviceLink.ApplyRunning()) return false;
  const FlagScope running(sequenceRunning_);
  SetCommandLabelsEnabled(false);
  host_.ShowBusyWindow();
  host_.ProcessMessages();
  try {
    if (const auto mode = modeImages.FlaggedMode()) {
      modeImages.SaveWorkingImage(*mode);
      modeFiles.SaveModeSettings(*mode);
      modeFiles.SaveModeData(*mode);
      unsavedChanges.RememberSavedMode();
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

bool MainForm::SaveOrDropChanges() {
  // Before the window was activated nothing is written, so there is nothing a save could keep.
  if (SkipSave || !unsavedChanges.ModeHasUnsavedChanges()) return true;
  const int mode = *modeImages.SelectedMode();
  const std::size_t answer =
      QuestionDialog::Ask(skins, host_, kApplicationTitle, kSaveChangesQuestion + std::to_string(mode) + "?",
                          {kSaveAnswer, kDontSaveAnswer, kCancelAnswer});
  if (answer == 0) return SaveSelectedMode();
  return answer == 1;
}

bool MainForm::ApplyClick() {
  // A mode whose image file cannot be read whole has nothing true to send; it is never guessed.
  std::string unreadable;
  for (int mode = 1; mode <= kModeCount; ++mode)
    if (modeFiles.Problem(mode)) unreadable += "\n" + modeFiles.UnreadableModeText(mode) + ".";
  if (!unreadable.empty()) {
    ShowOutcome(kApplyFailedStatus);
    host_.ShowMessage(kApplyUnreadableMessage + unreadable);
    return false;
  }
  // The device's pauses must all be kept, and a failure still shown, even when a close comes in.
  const CloseGuard::Hold hold = closeGuard.Begin();
  // A macro or settings file that cannot be read ends Apply with its message; the device link
  // has already hidden the busy window and enabled the labels again.
  try {
    // A refused Apply (another writer, one already running) has its own message and no outcome.
    const bool applied = deviceLink.ApplyClick(modeImages);
    if (applied) ShowOutcome(kAppliedStatus);
    return applied;
  } catch (const UserError& error) {
    ShowOutcome(kApplyFailedStatus);
    host_.ShowMessage(error.what());
    return false;
  }
}

void MainForm::DefaultSettingClick() {
  // The product label is never disabled, so a click on it can come during Apply's or Save's
  // pauses: Default would replace the files under them and enable the labels while they run.
  if (sequenceRunning_ || deviceLink.ApplyRunning()) {
    host_.ShowMessage(DeviceLink::kBusyMessage);
    return;
  }
  if (QuestionDialog::Ask(skins, host_, kApplicationTitle, kDefaultQuestion,
                          {kDefaultAnswer, kCancelAnswer}) != 0)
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
  modeFiles.LoadGlobalSettings();
  LoadOnModeClick = true;
  LoadAllModes();
  host_.ProcessMessages();
  // The factory settings go to the mouse whole, whatever it is known to hold.
  deviceLink.ForgetMouse();
  // A failed Apply keeps its own outcome: the files are back, the mouse is not.
  if (ApplyClick()) ShowOutcome(kDefaultStatus);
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
  deviceLink.DetectHIDDeviceCounterTimer();
  statusLine.Age();
}

void MainForm::DisableDeviceControls() {
  ShowConnectionStatus(kNoMouseStatus);
  controls.SetCaption("lbl_Ver", "");
  for (std::string_view name : kDeviceControls) controls.SetEnabled(name, false);
}

void MainForm::EnableDeviceControls() {
  for (std::string_view name : kDeviceControls) controls.SetEnabled(name, true);
  // A search during Save or Default must not open the command labels to a second run.
  if (sequenceRunning_) SetCommandLabelsEnabled(false);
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

void MainForm::ModeSelected(int /*mode*/) {
  if (LoadOnModeClick) LoadAllModes();
  host_.ProcessMessages();
}

} // namespace vorlix
