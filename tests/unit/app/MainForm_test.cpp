#include "app/MainForm.h"
#include "apply/MouseService.h"
#include "app/MouseState.h"
#include "cli/CtlTool.h"
#include "config/ModeDataFile.h"
#include "form/WindowLayout.h"

#include "config/ProgramSettings.h"
#include "device/DeviceProtocol.h"
#include "device/VirtualMouse.h"
#include "form/QuestionDialog.h"
#include "form/UserError.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroFile.h"
#include "support/FakeHost.h"
#include "support/FakeWatchLibrary.h"
#include "support/ImageFiles.h"
#include "support/RecordingSystemSettings.h"
#include "support/ScriptedKeySource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Every skin picture the start-up load asks for, in its order.
const std::vector<std::string> kAllSkins{
    "basemap",      "title_base_1", "title_base_2", "title_base_3", "btn_base",     "macro_base",
    "dpi_base",     "led_base",     "sys_base",     "mode_base_1",  "macro_btn1_1", "macro_btn2_1",
    "macro_btn3_1", "macro_btn4_1", "macro_btn5_1", "report_1",     "led_base_1",   "10Keys",
    "9Keys",        "8Keys",        "7Keys",        "5Keys",        "4Keys"};

const std::vector<std::string> kPages{"page_MseKeys", "page_Macro", "page_About", "page_BreathLED",
                                      "page_MseAdv"};

class MainFormTest : public ::testing::Test {
protected:
  MainFormTest() {
    dir = fs::temp_directory_path() /
          ("vorlix_app_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "bin");
    test::WriteImageFiles(dir / "work" / "data");
    for (const auto& skin : kAllSkins) skins.insert(skin);
    bus.onListInterfaces = [this] { ++listings; };
  }
  ~MainFormTest() override { fs::remove_all(dir); }

  MainForm& Form(int screenWidth = 1920, int screenHeight = 1080) {
    form = std::make_unique<MainForm>(bus, system, host,
                                      MainForm::StartInfo{(dir / "work").string() + "/",
                                                          (dir / "bin" / "vorlix-driver").string(),
                                                          screenWidth, screenHeight});
    form->skins.SetFileExists([this](const std::string& path) {
      const fs::path file(path);
      return file.parent_path() == dir / "work" / "skins" && file.extension() == ".png" &&
             skins.count(file.stem().string()) > 0;
    });
    return *form;
  }
  // A form whose paths are set, before any picture was loaded.
  MainForm& WithPaths() {
    Form().appPaths.SetBaseDir((dir / "work").string());
    form->skins.SetFolder(form->appPaths.skinsDir, form->appPaths.imageExt);
    return *form;
  }
  MainForm& Created() {
    Form().FormCreate();
    return *form;
  }
  const ControlState& Control(const std::string& name) { return form->controls[name]; }
  std::vector<std::string> VisiblePages() {
    std::vector<std::string> visible;
    for (const auto& page : kPages)
      if (Control(page).visible) visible.push_back(page);
    return visible;
  }

  fs::path dir;
  std::set<std::string> skins;
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
  int listings = 0;
  std::unique_ptr<MainForm> form;
};

TEST_F(MainFormTest, CreationRunsItsStepsInOrder) {
  std::vector<std::string> steps;
  Form().onCreationStep = [&](std::string_view step) { steps.emplace_back(step); };
  form->FormCreate();
  EXPECT_THAT(steps, ElementsAre("ResetState", "PageVisibility", "WindowLook", "AppPaths",
                                 "RecoverReplacement", "Size", "Centre", "DeviceIdTable", "LoadThemeFiles",
                                 "LoadSkinImages", "LoadGlobalSettings", "ProcessMessages", "pnl_page1Click",
                                 "LoadOnModeClick", "EnableDetectTimer", "DetectMouse", "LoadAllModes",
                                 "ShowDesktopPointer", "ProcessMessages", "CreateMacroDir", "ListMacroFiles",
                                 "FillMacroList", "ShowMouseState"));
}

// What the later steps rely on: global settings see the skins but no selected tab and no mode
// loading; the mouse is looked for once, at once, before the modes load with the watch running.
TEST_F(MainFormTest, GlobalSettingsLoadBeforeTheFirstTabAndModesAfterTheWatchStarts) {
  struct Seen {
    std::string basePicture;
    std::string firstUnderline;
    bool loadOnModeClick;
    bool watchEnabled;
    int processMessagesCalls;
    int listings;
    std::string status;
  };
  std::map<std::string, Seen> seen;
  Form().onCreationStep = [&](std::string_view step) {
    seen[std::string(step)] = {Control("img_base").picture,
                               Control("img_title1").picture,
                               form->LoadOnModeClick,
                               Control("DetectHIDDeviceCounter").enabled,
                               host.processMessagesCalls,
                               listings,
                               Control(MainForm::kStatusLine).caption};
  };
  form->FormCreate();

  const Seen& global = seen.at("LoadGlobalSettings");
  EXPECT_EQ(global.basePicture, "basemap");
  EXPECT_EQ(global.firstUnderline, "title_base_1");
  EXPECT_FALSE(global.loadOnModeClick);
  EXPECT_FALSE(global.watchEnabled);
  EXPECT_EQ(global.processMessagesCalls, 0);
  EXPECT_EQ(global.listings, 0);

  const Seen& detect = seen.at("DetectMouse");
  EXPECT_EQ(detect.listings, 0) << "looked for in this step, not before";
  EXPECT_TRUE(detect.watchEnabled);

  const Seen& modes = seen.at("LoadAllModes");
  EXPECT_EQ(modes.firstUnderline, "title_base_3");
  EXPECT_TRUE(modes.loadOnModeClick);
  EXPECT_TRUE(modes.watchEnabled);
  // Step 11, the tab click, and the first mode's selection of a folder without GM.ini.
  EXPECT_EQ(modes.processMessagesCalls, 3);
  EXPECT_GT(modes.listings, 0);
  EXPECT_EQ(modes.status, "Mouse connected, firmware 12") << "found before the window shows";

  EXPECT_EQ(host.processMessagesCalls, 4);
  EXPECT_EQ(Control("DetectHIDDeviceCounter").interval, 2500);
  // The firmware version asked, nothing written.
  for (const auto& transfer : bus.Log()) EXPECT_NE(transfer.kind, VirtualMouse::TransferKind::Write);
}

// Without a mouse the pages are read, edited and saved as with one: nothing is greyed.
TEST_F(MainFormTest, CreationWithoutAMouseLeavesOnlyTheKeysPageAndEveryControlOn) {
  bus.Unplug();
  MainForm& f = Created();
  EXPECT_THAT(VisiblePages(), ElementsAre("page_MseKeys"));
  EXPECT_FALSE(Control("page_Device").visible);
  for (const char* name : {"pnl_page1", "lbl_title3", "img_title5", "Key1", "Key10", "pnl_mode2", "img_mode5",
                           "MouseMode", "SaveConf", "Apply", "DefaultSetting", "TntLabel13", "Btn_Exit"})
    EXPECT_TRUE(Control(name).enabled) << name;
  EXPECT_FALSE(Control("Key11").enabled);
  EXPECT_FALSE(Control("Key12").enabled);
  EXPECT_EQ(f.connectionWatch.DeviceIdTable[0].vendorId, 0x4321u);
  EXPECT_EQ(f.connectionWatch.DeviceIdTable[0].productId, 0x6789u);
  for (std::size_t i = 1; i < f.connectionWatch.DeviceIdTable.size(); ++i)
    EXPECT_EQ(f.connectionWatch.DeviceIdTable[i].vendorId, 0u);
  EXPECT_EQ(f.macroPage.macroCount, 0);
  EXPECT_FALSE(f.systemPage.mse1 || f.systemPage.mse2 || f.dpiPage.xySynch || f.macroPage.cycleMax ||
               f.macroPage.cycle);
}

// A hint under the pointer is read by the user: it says what a control does in the user's words,
// never how the window is made.
TEST_F(MainFormTest, HintsSpeakToUsers) {
  const char* const developerWords[] = {"ornament", "skin",  "control",   "handler",       "binding",
                                        "byte",     "image", "kept with", "settings file", "widget"};
  std::size_t hints = 0;
  for (const ControlState& state : Created().controls.All()) {
    if (state.hint.empty()) continue;
    ++hints;
    std::string hint = state.hint;
    std::transform(hint.begin(), hint.end(), hint.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* word : developerWords)
      EXPECT_EQ(hint.find(word), std::string::npos) << state.name << ": " << state.hint;
  }
  EXPECT_GT(hints, 10u);
}

TEST_F(MainFormTest, WindowIsCentredOnThePrimaryScreenWithTruncatingDivision) {
  struct Case {
    int screenWidth, screenHeight, left, top;
  };
  for (const Case c : {Case{1920, 1080, 510, 200}, Case{1280, 1024, 190, 172}, Case{1366, 768, 233, 44},
                       Case{801, 601, -50, -40}, Case{0, 0, -450, -340}}) {
    MainForm& f = Form(c.screenWidth, c.screenHeight);
    f.FormCreate();
    EXPECT_EQ(f.form.left, c.left) << c.screenWidth;
    EXPECT_EQ(f.form.top, c.top) << c.screenHeight;
  }
  EXPECT_EQ(form->form.width, 901);
  EXPECT_EQ(form->form.height, 681);
  EXPECT_EQ(form->form.caption, "VorlixDriver v1.0");
  EXPECT_TRUE(form->form.borderless);
  EXPECT_TRUE(form->form.transparentColor);
  EXPECT_EQ(form->form.transparentColorValue, 0x000080u);
  EXPECT_EQ(form->form.colour, 0x000080u);
  EXPECT_TRUE(form->form.keyPreview);
}

TEST_F(MainFormTest, SettingsFollowTheWorkingDirectoryAndMacrosTheExecutable) {
  MainForm& f = Created();
  const std::string work = (dir / "work").string();
  EXPECT_EQ(f.appPaths.baseDir, work);
  EXPECT_EQ(f.appPaths.skinsDir, work + "/skins");
  EXPECT_EQ(f.appPaths.configureDir, work + "/configure");
  EXPECT_EQ(f.appPaths.dataDir, work + "/data");
  EXPECT_EQ(f.appPaths.imageExt, "png");
  EXPECT_EQ(f.skins.File("basemap"), work + "/skins/basemap.png");
  EXPECT_EQ(f.appPaths.programDir, (dir / "bin").string() + "/");
  EXPECT_EQ(f.appPaths.macroDir, (dir / "bin").string() + "/Macro/");
  EXPECT_EQ(f.suiFileTheme1, work + "/QMT_A.sui");
  EXPECT_EQ(f.suiFileTheme2, work + "/QMT_B.sui");
}

TEST_F(MainFormTest, MacrosOfAProgramInAFolderNotItsOwnLiveInTheWorkingFolder) {
  Form().macrosBesideProgram = false;
  form->FormCreate();
  EXPECT_EQ(form->appPaths.programDir, (dir / "bin").string() + "/");
  EXPECT_EQ(form->appPaths.macroDir, (dir / "work").string() + "/Macro/");
  EXPECT_TRUE(fs::is_directory(dir / "work" / "Macro"));
  EXPECT_FALSE(fs::exists(dir / "bin" / "Macro"));
}

TEST_F(MainFormTest, MissingMacroFolderIsCreatedAndOtherFoldersAreNot) {
  fs::remove_all(dir / "work" / "data");
  Created();
  EXPECT_TRUE(fs::is_directory(dir / "bin" / "Macro"));
  EXPECT_FALSE(fs::exists(dir / "work" / "configure"));
  EXPECT_FALSE(fs::exists(dir / "work" / "data"));
  EXPECT_FALSE(fs::exists(dir / "work" / "skins"));
}

TEST_F(MainFormTest, MacroFolderThatCannotBeCreatedIsNotAnError) {
  fs::remove_all(dir / "bin"); // the executable's folder is gone: one level is all we create
  EXPECT_NO_THROW(Created());
  EXPECT_FALSE(fs::exists(dir / "bin"));
}

TEST_F(MainFormTest, ExistingMacroFilesAreKept) {
  fs::create_directories(dir / "bin" / "Macro");
  { std::ofstream(dir / "bin" / "Macro" / "a.spm") << "x"; }
  Created();
  EXPECT_TRUE(fs::exists(dir / "bin" / "Macro" / "a.spm"));
}

TEST_F(MainFormTest, SkipSaveHoldsUntilTheFirstActivation) {
  MainForm& f = Created();
  EXPECT_TRUE(f.SkipSave);
  EXPECT_TRUE(f.FormCloseQuery());
  f.FormActivate();
  EXPECT_FALSE(f.SkipSave);
  f.FormActivate();
  EXPECT_FALSE(f.SkipSave);
}

TEST_F(MainFormTest, CloseQuerySavesGmIniAndLetsPendingMessagesRun) {
  MainForm& f = Created();
  f.FormActivate();
  fs::create_directories(dir / "work" / "configure");
  const int before = host.processMessagesCalls;
  EXPECT_TRUE(f.FormCloseQuery());
  EXPECT_EQ(host.processMessagesCalls, before + 1);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(fs::is_regular_file(dir / "work" / "configure" / "GM.ini"));
}

// A GM.ini that cannot be written keeps the window open once, so the user may fix the folder; the
// next close goes through, so the program never traps the user.
TEST_F(MainFormTest, CloseQueryRefusesOnceWhenGmIniCannotBeWritten) {
  MainForm& f = Created();
  f.FormActivate();
  std::ofstream(dir / "work" / "configure") << "a file where the folder should be";
  const std::string message = "Unable to write to " + (dir / "work" / "configure" / "GM.ini").string();
  EXPECT_FALSE(f.FormCloseQuery());
  EXPECT_THAT(host.messages, ElementsAre(message));
  EXPECT_TRUE(f.FormCloseQuery());
  EXPECT_THAT(host.messages, ElementsAre(message, message));
}

// Closing during a recording, by the user or by the system, stops it and keeps what it recorded
// in the macro's file before the program ends.
TEST_F(MainFormTest, CloseDuringARecordingKeepsWhatItRecorded) {
  for (const bool ask : {true, false}) {
    SCOPED_TRACE(ask ? "closed by the user" : "ended by the system");
    bus.Unplug(); // the new macro is not asked to be applied: there is no mouse
    MainForm& f = Created();
    f.FormActivate();
    fs::create_directories(dir / "work" / "configure");
    test::ScriptedKeySource source;
    test::FakeWatchLibrary library;
    f.AttachKeyInput(source, library, library.WindowFactory());
    ASSERT_TRUE(f.macroPage.CreateMacro("Fire"));
    f.recorder.lbl_RECClick();
    ASSERT_TRUE(f.recorder.Recording());
    for (const std::uint16_t vk : {0x41, 0x42}) {
      source.Press(vk);
      source.Release(vk);
    }
    EXPECT_TRUE(f.FormCloseQuery(ask));
    EXPECT_FALSE(f.recorder.Recording());
    EXPECT_THAT(f.macroPage.Files().LoadMacroContent("Fire").lines,
                ElementsAre("1", "1 A CODE:0004", "2 A CODE:0004", "1 B CODE:0005", "2 B CODE:0005"));
    EXPECT_THAT(host.dialogsShown, IsEmpty());
    form.reset();
    fs::remove_all(dir / "bin" / "Macro");
  }
}

// Default replaces every settings file: Return on its question gives Cancel.
TEST_F(MainFormTest, DefaultsQuestionStartsOnCancel) {
  MainForm& f = Created();
  std::string defaultButton;
  host.onDialog = [&defaultButton](Dialog& dialog) { defaultButton = dialog.DefaultButton(); };
  f.DefaultSettingClick();
  EXPECT_EQ(defaultButton, QuestionDialog::kAnswerButtons[1]);
}

TEST_F(MainFormTest, WindowButtonsAskTheViewToCloseOrMinimise) {
  MainForm& f = Created();
  std::vector<std::string> asked;
  f.onCloseRequested = [&] { asked.emplace_back("close"); };
  f.onMinimiseRequested = [&] { asked.emplace_back("minimise"); };
  f.btnCloseClick();
  f.Btn_ExitClick();
  f.btnMinimizeClick();
  EXPECT_THAT(asked, ElementsAre("close", "close", "minimise"));
}

// The tabs as the window shows them, written out independently of the program's own table.
struct TabCase {
  const char* clicked; // any of the panel, its caption or its underline takes the click
  const char* page;
  const char* underline;
};
const TabCase kTabCases[] = {
    {"pnl_page1", "page_MseKeys", "img_title1"}, {"lbl_title2", "page_Macro", "img_title2"},
    {"img_title3", "page_About", "img_title3"},  {"pnl_page4", "page_BreathLED", "img_title4"},
    {"lbl_title5", "page_MseAdv", "img_title5"},
};

TEST_F(MainFormTest, EachTabShowsExactlyItsPageWithItsUnderlineSelected) {
  MainForm& f = Created();
  // Clicking tabs in a scrambled order also shows a tab never leaves an earlier page behind.
  for (int i : {2, 4, 0, 3, 1, 2}) {
    const TabCase& tab = kTabCases[i];
    ASSERT_TRUE(f.bindings.Dispatch(tab.clicked, ControlEvent::kClick)) << tab.clicked;
    EXPECT_THAT(VisiblePages(), ElementsAre(tab.page)) << tab.clicked;
    for (const TabCase& other : kTabCases)
      EXPECT_EQ(Control(other.underline).picture, &other == &tab ? "title_base_3" : "title_base_1");
  }
}

TEST_F(MainFormTest, DpiTabShowsTheAboutPageAndSystemTabTheAdvancedPage) {
  MainForm& f = Created();
  f.pnl_pageClick(3);
  EXPECT_THAT(VisiblePages(), ElementsAre("page_About"));
  f.pnl_pageClick(5);
  EXPECT_THAT(VisiblePages(), ElementsAre("page_MseAdv"));
}

TEST_F(MainFormTest, TabClickClosesTheFunctionMenusButKeepsTheButtonHighlight) {
  MainForm& f = Created();
  f.controls.SetVisible("gbMenu", true);
  f.controls.SetVisible("gbmedia", true);
  f.controls.SetTransparent("Key2", false);
  f.pnl_pageClick(2);
  EXPECT_FALSE(Control("gbMenu").visible);
  EXPECT_FALSE(Control("gbmedia").visible);
  EXPECT_FALSE(Control("Key2").transparent);
}

TEST_F(MainFormTest, HoverShowsTheHoverUnderlineAndLeavingRestoresSelectedOrNormal) {
  struct Case {
    int selected, hovered;
    const char* afterLeave;
  };
  for (const Case c : {Case{1, 1, "title_base_3"}, Case{1, 2, "title_base_1"}, Case{4, 4, "title_base_3"},
                       Case{4, 5, "title_base_1"}}) {
    MainForm& f = Created();
    f.pnl_pageClick(c.selected);
    const std::string underline = "img_title" + std::to_string(c.hovered);
    f.pnl_pageMouseEnter(c.hovered);
    EXPECT_EQ(Control(underline).picture, "title_base_2");
    f.pnl_pageMouseLeave(c.hovered);
    EXPECT_EQ(Control(underline).picture, c.afterLeave) << c.selected << "/" << c.hovered;
  }
}

TEST_F(MainFormTest, MissingHoverPictureLeavesTheUnderlineAsItWas) {
  skins.erase("title_base_2");
  MainForm& f = Created();
  f.pnl_pageMouseEnter(1);
  EXPECT_EQ(Control("img_title1").picture, "title_base_3");
  EXPECT_FALSE(f.skins.Load(f.controls, "img_title2", "title_base_2"));
  EXPECT_EQ(Control("img_title2").picture, "title_base_1");
}

TEST_F(MainFormTest, SkinLoadStopsAtTheFirstMissingFile) {
  struct Case {
    const char* missing;
    std::vector<std::string> loaded; // the last pictures that do load
    std::vector<std::string> empty;  // the first pictures that stay empty
  };
  const std::vector<Case> cases{
      {"basemap", {}, {"img_base", "img_title1", "img_page1", "img_gbother"}},
      {"title_base_1", {"img_base"}, {"img_title1", "img_title5", "img_page1"}},
      {"report_1",
       {"img_page2", "img_mode5", "img_load", "img_cancel", "img_REC", "img_delkey", "img_delay_i",
        "img_delay_d"},
       {"btn_125hz", "btn_1000hz", "btn_LEDOpen", "btn_Motor4", "img_gbMenu", "img_gbother"}},
      {"8Keys", {"img_gbMenu", "img_gboffice"}, {"img_gbmedia", "img_gbwin8", "img_gbie", "img_gbgaming"}},
      {"4Keys", {"img_gbgaming", "img_gbbasekeys", "btn_LEDcolor8"}, {"img_gbother"}},
  };
  for (const auto& c : cases) {
    skins = {kAllSkins.begin(), kAllSkins.end()};
    skins.erase(c.missing);
    WithPaths().LoadSkinImages();
    for (const auto& name : c.loaded)
      EXPECT_FALSE(Control(name).picture.empty()) << c.missing << ": " << name;
    for (const auto& name : c.empty) EXPECT_TRUE(Control(name).picture.empty()) << c.missing << ": " << name;
  }
}

TEST_F(MainFormTest, AllSkinsPresentLoadEveryPictureOfItsFamily) {
  WithPaths().LoadSkinImages();
  EXPECT_EQ(Control("img_base").picture, "basemap");
  EXPECT_EQ(Control("img_page1").picture, "btn_base");
  EXPECT_EQ(Control("img_page2").picture, "sys_base");
  EXPECT_EQ(Control("img_page3").picture, "macro_base");
  EXPECT_EQ(Control("img_page4").picture, "led_base");
  EXPECT_EQ(Control("img_page5").picture, "dpi_base");
  EXPECT_EQ(Control("btn_LEDBre6").picture, "led_base_1");
  EXPECT_EQ(Control("img_gbwin8").picture, "8Keys");
  EXPECT_EQ(Control("img_gbbasekeys").picture, "7Keys");
}

TEST_F(MainFormTest, BackgroundClickUnhighlightsButtonsAndClosesMenus) {
  MainForm& f = Created();
  for (const char* background :
       {"img_base", "page_MseKeys", "img_page1", "img_page2", "img_page3", "img_page4", "img_page5", "gbMenu",
        "gbbasekeys", "gbgaming", "gboffice", "gbmedia", "gbie", "gbwin8", "gbos", "gbother"}) {
    f.controls.SetTransparent("Key1", false);
    f.controls.SetTransparent("Key12", false);
    f.controls.SetVisible("gbMenu", true);
    f.controls.SetVisible("gbother", true);
    f.controls.SetVisible("img_keys", true);
    const int before = host.processMessagesCalls;
    ASSERT_TRUE(f.bindings.Dispatch(background, ControlEvent::kClick)) << background;
    EXPECT_TRUE(Control("Key1").transparent) << background;
    EXPECT_TRUE(Control("Key12").transparent) << background;
    EXPECT_FALSE(Control("gbMenu").visible) << background;
    EXPECT_FALSE(Control("gbother").visible) << background;
    EXPECT_FALSE(Control("img_keys").visible) << background;
    EXPECT_EQ(host.processMessagesCalls, before + 1) << background;
    EXPECT_THAT(VisiblePages(), ElementsAre("page_MseKeys"));
  }
}

TEST_F(MainFormTest, WatchFindingTheMouseEnablesDeviceControlsButNotTheLastTwoButtons) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  for (const char* name : {"lbl_title1", "pnl_page5", "img_title3", "Key1", "Key10", "OfficeMode",
                           "pnl_mode1", "img_mode4", "SaveConf", "DefaultSetting", "Btn_Exit", "Apply"})
    EXPECT_TRUE(Control(name).enabled) << name;
  EXPECT_FALSE(Control("Key11").enabled);
  EXPECT_FALSE(Control("Key12").enabled);
  EXPECT_EQ(Control("lbl_Ver").caption, " Ver-12");
  // Right of its label, and inside the window.
  EXPECT_EQ(Control("lbl_Ver").left, layout::kVersionLabel.Right());
  EXPECT_LE(Control("lbl_Ver").left + Control("lbl_Ver").width, layout::kWindow.width);
}

TEST_F(MainFormTest, UnpluggedMouseLeavesThePagesOnAndClearsTheVersion) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  bus.Unplug();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(Control("lbl_Ver").caption, "");
  for (const char* name : {"lbl_title1", "pnl_page1", "Key1", "pnl_mode3", "Apply", "SaveConf", "TntLabel13"})
    EXPECT_TRUE(Control(name).enabled) << name;
}

TEST_F(MainFormTest, ApplyDisablesTheCommandLabelsWhileItRunsAndRestoresThem) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  bool sawDisabled = false;
  bool productLabelStayedEnabled = true;
  host.onMessages = [&] {
    if (!Control("Apply").enabled && !Control("SaveConf").enabled && !Control("Btn_Exit").enabled &&
        !Control("DefaultSetting").enabled)
      sawDisabled = true;
    productLabelStayedEnabled = productLabelStayedEnabled && Control("TntLabel13").enabled;
  };
  f.ApplyClick();
  host.onMessages = nullptr;
  EXPECT_TRUE(sawDisabled);
  EXPECT_TRUE(productLabelStayedEnabled);
  for (const char* name : {"Apply", "SaveConf", "Btn_Exit", "DefaultSetting"})
    EXPECT_TRUE(Control(name).enabled);
  EXPECT_FALSE(host.busyVisible);
}

// The product label is never disabled: a click on it in Apply's pauses must neither run Default
// inside Apply (replacing the files under it) nor enable the command labels before Apply ends.
TEST_F(MainFormTest, DefaultDuringApplyIsRefusedAndTheLabelsStayOffUntilApplyEnds) {
  fs::create_directories(dir / "work" / "configure");
  std::ofstream(dir / "work" / "configure" / "GM.ini") << "[GM]\r\nMode1=Mine\r\n";
  std::ofstream(dir / "work" / "configure" / "Default_GM.ini") << "[GM]\r\nMode1=Factory\r\n";
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  bus.ClearLog();
  int clicks = 0;
  bool labelsOnDuringApply = false;
  host.onMessages = [&] {
    if (clicks++ == 2) f.bindings.Dispatch("TntLabel13", ControlEvent::kClick);
    labelsOnDuringApply = labelsOnDuringApply || Control("Apply").enabled || Control("SaveConf").enabled;
  };
  f.ApplyClick();
  host.onMessages = nullptr;

  EXPECT_THAT(host.messages, ElementsAre(DeviceLink::kBusyMessage));
  EXPECT_FALSE(labelsOnDuringApply);
  EXPECT_EQ(f.modeBar.ModeName(1), "Mine");
  std::ifstream gm(dir / "work" / "configure" / "GM.ini");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(gm), {}), "[GM]\r\nMode1=Mine\r\n");
  EXPECT_EQ(bus.Log().size(), 60u) << "one Apply, not two";
  EXPECT_TRUE(Control("Apply").enabled);
}

// The window and another program (vorlixctl) on one mouse: the second writer is told, and the
// mouse gets nothing from it.
TEST_F(MainFormTest, ApplyWhileAnotherProgramWritesIsRefusedWithItsMessage) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  ASSERT_TRUE(bus.TryLockWriter(bus.Open(VirtualMouse::MouseInterfaces()[1].path)));
  bus.ClearLog();
  f.ApplyClick();
  EXPECT_THAT(host.messages, ElementsAre(DeviceLink::kBusyMessage));
  EXPECT_TRUE(bus.Log().empty());
  for (const char* name : {"Apply", "SaveConf", "Btn_Exit", "DefaultSetting"})
    EXPECT_TRUE(Control(name).enabled) << name;
  EXPECT_FALSE(host.busyVisible);
}

// A macro file that cannot be compiled stops Apply before anything reaches the mouse.
TEST_F(MainFormTest, FileErrorDuringApplyIsShownAndLeavesNoHalfState) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  std::ofstream(f.appPaths.macroDir + "a.spm", std::ios::binary) << "zz\r\n";
  f.macroPage.FillMacroList(f.macroPage.Files().ListMacroFiles());
  bus.ClearLog();
  EXPECT_FALSE(f.ApplyClick());
  EXPECT_THAT(host.messages, ElementsAre(std::string(MainForm::kMacroProblemsApply) + "\n" +
                                         f.appPaths.macroDir + "a.spm: Error: not a Hex String"));
  EXPECT_TRUE(bus.Log().empty());
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, MainForm::kApplyRefusedStatus);
  for (const char* name : {"Apply", "SaveConf", "Btn_Exit", "DefaultSetting"})
    EXPECT_TRUE(Control(name).enabled) << name;
  EXPECT_FALSE(host.busyVisible);
}

// A close that comes in while Apply writes to the mouse ("X" is never disabled, and a termination
// signal closes the window too) waits until Apply has ended: every report and pause still happens,
// a failure is still shown, and the window is then asked to close once.
TEST_F(MainFormTest, CloseDuringApplyIsCarriedOutAfterApplyEnds) {
  struct Case {
    const char* name;
    std::uint32_t closeAtMs; // virtual time into Apply
    int failingTransfer;     // 0: none
    std::size_t transfers;   // in the bus log when the close is carried out
    std::size_t stepPauses;  // 200 ms pauses made
    std::size_t messages;
  };
  const Case cases[] = {
      // 25 written pairs and the 5 modes read back.
      {"at the start", 0, 0, 60, 25, 0},
      {"between two modes", 450, 0, 60, 25, 0},
      {"during the macro slots", 3000, 0, 60, 25, 0},
      {"before a failing step", 100, 2 * 2 + 2, 6, 3, 1}, // data report of the third mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = {};
    bus.ClearLog();
    MainForm& f = Created();
    f.DetectHIDDeviceCounterTimer();
    f.modeImages.SelectMode(3);
    bus.ClearLog();
    if (c.failingTransfer > 0) bus.FailTransfer(c.failingTransfer);
    const std::uint32_t start = host.now;
    bool asked = false;
    bool deferred = false;
    std::vector<std::size_t> closedAtTransfers;
    std::vector<std::size_t> closedAtMessages;
    f.onCloseRequested = [&] {
      closedAtTransfers.push_back(bus.Log().size());
      closedAtMessages.push_back(host.messages.size());
    };
    host.onMessages = [&] {
      if (asked || host.now - start < c.closeAtMs) return;
      asked = true;
      deferred = f.closeGuard.Defer(); // what the window's close handler asks
    };
    f.ApplyClick();
    host.onMessages = nullptr;

    EXPECT_TRUE(deferred);
    EXPECT_THAT(closedAtTransfers, ElementsAre(c.transfers));
    EXPECT_THAT(closedAtMessages, ElementsAre(c.messages));
    EXPECT_EQ(std::count(host.pauses.begin(), host.pauses.end(), DeviceLink::kStepPauseMs),
              static_cast<std::ptrdiff_t>(c.stepPauses));
    EXPECT_FALSE(f.closeGuard.Pending());
    EXPECT_FALSE(f.closeGuard.Defer()); // after Apply a close goes ahead at once
  }
}

TEST_F(MainFormTest, ApplyTheMouseDidNotTakeIsToldOnce) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  bus.FailTransfer(1);
  f.ApplyClick();
  EXPECT_THAT(host.messages, ElementsAre(MainForm::kApplyFailedMessage));
  EXPECT_TRUE(Control("Apply").enabled);
  EXPECT_FALSE(host.busyVisible);
}

// What the window's Apply of `f` sends, as a plain folder vorlixctl takes: the five stored images,
// GM.ini with the selected mode, and a copy of the macro folder.
fs::path FolderFor(MainForm& f, const fs::path& folder) {
  fs::create_directories(folder / "Macro");
  for (int mode = 1; mode <= kModeCount; ++mode) {
    IniFile file(folder / ModeDataFile::FileName(mode));
    ModeDataFile::Write(file, ModeDataFile::Section(mode), f.modeImages.Stored(mode));
    file.Save();
  }
  IniFile global(folder / "GM.ini");
  global.WriteInteger("GM", "cbMode", f.modeImages.SelectedMode().value_or(1) - 1);
  global.Save();
  for (const auto& entry : fs::directory_iterator(f.appPaths.macroDir))
    fs::copy_file(entry.path(), folder / "Macro" / entry.path().filename());
  return folder;
}

// The window and vorlixctl take one path from the files to the mouse: on the same folder they
// send the same bytes, also after the window compiled other macros earlier and an empty macro now
// comes first in the list.
TEST_F(MainFormTest, WindowAndVorlixctlSendTheSameBytesFromTheSameFiles) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  f.modeImages.SelectMode(2);
  const MacroFile files(f.appPaths.macroDir, std::string(ProgramSettings::kDefaultMacroFileKey));
  files.SaveMacroContent("b", {"1", "1 B CODE:0005", "0 50", "2 B CODE:0005"});
  files.SaveMacroContent("c", {"1", "1 C CODE:0006", "0 50", "2 C CODE:0006"});
  f.macroPage.FillMacroList(files.ListMacroFiles());
  ASSERT_TRUE(f.ApplyClick());
  files.SaveMacroContent("a", {}); // a macro never recorded, first in the list
  f.macroPage.FillMacroList(files.ListMacroFiles());
  ASSERT_TRUE(f.ApplyClick()) << ::testing::PrintToString(host.messages);

  VirtualMouse other;
  test::FakeHost otherHost;
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(CtlTool(other, otherHost, out, err).Apply(FolderFor(f, dir / "ctl")), CtlTool::kOk) << err.str();

  for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(other.Mode(mode), bus.Mode(mode)) << mode;
  for (int slot = 0; slot < kMacroSlotCount; ++slot)
    EXPECT_EQ(other.MacroSlot(slot), bus.MacroSlot(slot)) << slot;
}

// vorlixctl writes the mouse's slots between two Applies of the window: the window finds a stamp
// it did not leave and writes its slots again instead of taking them as still written.
TEST_F(MainFormTest, ApplyAfterAnotherWriterWritesTheSlotsAgain) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  f.modeImages.SelectMode(1);
  const MacroFile files(f.appPaths.macroDir, std::string(ProgramSettings::kDefaultMacroFileKey));
  files.SaveMacroContent("a", {"1", "1 A CODE:0004", "0 93", "2 A CODE:0004"});
  f.macroPage.FillMacroList(files.ListMacroFiles());
  ASSERT_TRUE(f.ApplyClick());
  const MacroImage compiled = bus.MacroSlot(0);
  ASSERT_NE(compiled, MacroImage{});

  const fs::path folder = FolderFor(f, dir / "ctl");
  fs::remove_all(folder / "Macro");
  test::FakeHost otherHost;
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(CtlTool(bus, otherHost, out, err).Apply(folder, /*clearMacros=*/true), CtlTool::kOk) << err.str();
  ASSERT_EQ(bus.MacroSlot(0), MacroImage{});

  host.messages.clear();
  EXPECT_TRUE(f.ApplyClick());
  EXPECT_EQ(bus.MacroSlot(0), compiled);
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, MainForm::kAppliedStatus);
  EXPECT_TRUE(host.messages.empty());
}

// A click on another report rate of the DPI page, as the user makes it.
void ClickOtherReportRate(MainForm& f) {
  const bool at125 = f.modeImages.working[modebyte::kReportRate] == 1;
  ASSERT_TRUE(f.bindings.Dispatch(at125 ? "btn_500hz" : "btn_125hz", ControlEvent::kClick));
}

// The line beside the commands says what the mouse holds, after every click, Apply and watch
// tick, judged here against the virtual mouse's own bytes.
TEST_F(MainFormTest, TheMouseStateLineFollowsEditsAppliesAndOtherWriters) {
  fs::create_directories(dir / "work" / "configure");
  MainForm& f = Created();
  f.FormActivate();
  const auto line = [&] { return Control(MainForm::kMouseStateLine).caption; };
  EXPECT_EQ(line(), MouseState::kOtherText) << "just found: what it holds is not known";
  ASSERT_TRUE(f.bindings.Dispatch("Apply", ControlEvent::kClick));
  EXPECT_EQ(line(), MouseState::kHoldsText);

  ASSERT_TRUE(f.bindings.Dispatch("pnl_mode2", ControlEvent::kClick));
  EXPECT_EQ(line(), MouseState::kHoldsText) << "a mode switch changes nothing on the mouse";
  ClickOtherReportRate(f);
  EXPECT_EQ(line(), "Changes not applied to the mouse yet: Mode 2");
  EXPECT_NE(bus.Mode(2), f.modeImages.Stored(2));
  ASSERT_TRUE(f.bindings.Dispatch("SaveConf", ControlEvent::kClick));
  EXPECT_EQ(line(), "Changes not applied to the mouse yet: Mode 2") << "saved is not applied";
  ASSERT_TRUE(f.bindings.Dispatch("Apply", ControlEvent::kClick));
  EXPECT_EQ(line(), MouseState::kHoldsText);
  EXPECT_EQ(bus.Mode(2), f.modeImages.Stored(2));

  // vorlixctl empties the slots: the window sees its stamp at the next watch tick.
  test::FakeHost otherHost;
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(CtlTool(bus, otherHost, out, err).Apply(FolderFor(f, dir / "ctl"), /*clearMacros=*/true),
            CtlTool::kOk)
      << err.str();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(line(), MouseState::kOtherText);

  // An Apply the mouse did not take leaves it holding something else.
  bus.FailTransfer(1);
  EXPECT_FALSE(f.ApplyClick());
  EXPECT_EQ(line(), MouseState::kOtherText);

  bus.Unplug();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(line(), "") << "the status line says there is no mouse";
}

// Writes `bytes` over the file in place, as an editor might, and puts its old modification time
// back: the same size, the same file and the same time, only the bytes tell the change.
void OverwriteKeepingTime(const fs::path& file, const std::string& bytes) {
  ASSERT_EQ(fs::file_size(file), bytes.size()) << file;
  const fs::file_time_type time = fs::last_write_time(file);
  std::fstream(file, std::ios::binary | std::ios::in | std::ios::out) << bytes;
  fs::last_write_time(file, time);
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The line is judged from the files as they are at each click, however little they changed: a
// file edited behind the window to bytes of the same size, its time put back, shows at the next
// click, and so does the edit undone.
TEST_F(MainFormTest, TheMouseStateLineSeesFilesChangedBehindTheWindow) {
  fs::create_directories(dir / "work" / "configure");
  const MacroFile files((dir / "bin" / "Macro").string(), std::string(ProgramSettings::kDefaultMacroFileKey));
  fs::create_directories(files.Folder());
  const auto press = [](const char* code) {
    return std::vector<std::string>{"1", std::string("1 A CODE:") + code, "0 93",
                                    std::string("2 A CODE:") + code};
  };
  files.SaveMacroContent("m", press("0005"));
  const std::string otherMacro = files.SaveMacroContent("changed", press("0004")).bytes.value();
  files.DeleteMacroFile("changed");
  MainForm& f = Created();
  f.FormActivate();
  ASSERT_TRUE(f.ApplyClick());
  const auto line = [&] { return Control(MainForm::kMouseStateLine).caption; };
  ASSERT_EQ(line(), MouseState::kHoldsText);

  ModeImage edited = f.modeImages.Stored(2);
  edited[modebyte::kReportRate] = edited[modebyte::kReportRate] == 1 ? 2 : 1;
  const struct {
    const char* what;
    fs::path file;
    std::string changed;
    const char* shown;
  } cases[] = {
      {"another mode's image file", dir / "work" / "data" / ModeDataFile::FileName(2),
       test::ImageFileText(2, edited), "Changes not applied to the mouse yet: Mode 2"},
      {"a listed macro", files.FilePath("m"), otherMacro, "Changes not applied to the mouse yet: macros"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string original = FileText(c.file);
    OverwriteKeepingTime(c.file, c.changed);
    ASSERT_TRUE(f.bindings.Dispatch("pnl_page2", ControlEvent::kClick));
    EXPECT_EQ(line(), c.shown);
    OverwriteKeepingTime(c.file, original);
    ASSERT_TRUE(f.bindings.Dispatch("pnl_page1", ControlEvent::kClick));
    EXPECT_EQ(line(), MouseState::kHoldsText);
  }
}

// Closing with changes the mouse lacks asks to apply them, besides the files' question; Apply
// writes the mouse and closes, Don't Apply closes leaving it, Cancel stays.
TEST_F(MainFormTest, ClosingWithChangesNotAppliedAsksToApplyThem) {
  fs::create_directories(dir / "work" / "configure");
  const struct {
    const char* name;
    std::size_t answer;
    bool closes;
    bool applied;
  } cases[] = {{"Apply", 0, true, true}, {"Don't Apply", 1, true, false}, {"Cancel", 2, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm& f = Created();
    f.FormActivate();
    ASSERT_TRUE(f.ApplyClick());
    ClickOtherReportRate(f);
    ASSERT_TRUE(f.bindings.Dispatch("SaveConf", ControlEvent::kClick));
    std::vector<std::string> asked;
    host.onDialog = [&](Dialog& dialog) { asked.push_back(dialog.Controls()["lbl_message"].caption); };
    host.Answer(c.answer);
    EXPECT_EQ(f.FormCloseQuery(), c.closes);
    host.onDialog = nullptr;
    EXPECT_THAT(asked, ElementsAre(MainForm::kApplyQuestion));
    const int mode = *f.modeImages.SelectedMode();
    EXPECT_EQ(bus.Mode(mode) == f.modeImages.Stored(mode), c.applied);
    form.reset();
  }
  // Nothing differs, or no mouse: nothing asked.
  for (const bool plugged : {true, false}) {
    SCOPED_TRACE(plugged ? "applied" : "no mouse");
    MainForm& f = Created();
    f.FormActivate();
    ClickOtherReportRate(f);
    ASSERT_TRUE(f.bindings.Dispatch("SaveConf", ControlEvent::kClick));
    if (plugged) {
      ASSERT_TRUE(f.ApplyClick());
    } else {
      bus.Unplug();
      f.DetectHIDDeviceCounterTimer();
    }
    const std::size_t shown = host.dialogsShown.size();
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_EQ(host.dialogsShown.size(), shown);
    form.reset();
    bus.Replug();
  }
}

// After the close the files are what the mouse should hold: an applied edit that is then not
// saved, and an edit saved after another writer put the files' older state on the mouse, are both
// offered for Apply, and Apply sends what the files hold.
TEST_F(MainFormTest, ClosingAsksToApplyWheneverTheMouseWillNotHoldTheFiles) {
  fs::create_directories(dir / "work" / "configure");
  const struct {
    const char* name;
    bool otherWriter;   // another writer applies the files while the edit is unsaved
    std::size_t saveAnswer;
    bool mouseHasEdit;  // after Apply of the close
  } cases[] = {{"applied, then Don't Save", false, 1, false}, {"another writer, then Save", true, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm& f = Created();
    f.FormActivate();
    f.DetectHIDDeviceCounterTimer();
    ASSERT_TRUE(f.ApplyClick());
    const int mode = *f.modeImages.SelectedMode();
    const std::uint8_t before = bus.Mode(mode)[modebyte::kReportRate];
    ClickOtherReportRate(f);
    if (c.otherWriter) {
      test::FakeHost otherHost;
      OwnMouse other(bus, otherHost);
      const WorkingFolder folder({f.appPaths.dataDir, f.appPaths.configureDir, f.appPaths.macroDir});
      ASSERT_EQ(other.service.Apply(folder, otherHost, {.readModesFirst = true}).status, MouseService::Status::kOk);
      f.DetectHIDDeviceCounterTimer();
    } else {
      ASSERT_TRUE(f.ApplyClick());
    }
    const std::uint8_t edited = f.modeImages.Stored(mode)[modebyte::kReportRate];
    ASSERT_NE(edited, before);
    std::vector<std::string> asked;
    host.onDialog = [&](Dialog& dialog) { asked.push_back(dialog.Controls()["lbl_message"].caption); };
    host.Answer(c.saveAnswer);
    host.Answer(0); // Apply
    EXPECT_TRUE(f.FormCloseQuery());
    host.onDialog = nullptr;
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.back(), MainForm::kApplyQuestion);
    EXPECT_EQ(bus.Mode(mode)[modebyte::kReportRate], c.mouseHasEdit ? edited : before);
    form.reset();
  }
}

// Macros added, renamed or deleted outside the program while the window is open: Apply binds and
// compiles the folder as it is now, as vorlixctl does, and the list shows it.
TEST_F(MainFormTest, ApplyTakesTheMacroFolderAsItIsNow) {
  // Mode 3 (not on the page) has its Back button play "beta".
  ModeImage image{};
  image[modebyte::ButtonSlot(4)] = 9;
  test::WriteImageFiles(dir / "work" / "data");
  std::ofstream(dir / "work" / "data" / ModeDataFile::FileName(3), std::ios::binary)
      << test::ImageFileText(3, image);
  fs::create_directories(dir / "work" / "configure");
  std::ofstream(dir / "work" / "configure" / "Mode3.ini", std::ios::binary) << "[Mode3]\r\nKey4=beta\r\n";
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  const MacroFile files(f.appPaths.macroDir, std::string(ProgramSettings::kDefaultMacroFileKey));
  files.SaveMacroContent("beta", {"1", "1 B CODE:0005", "0 50", "2 B CODE:0005"});
  files.SaveMacroContent("gamma", {"1", "1 G CODE:000a", "0 50", "2 G CODE:000a"});
  f.macroPage.FillMacroList(files.ListMacroFiles());
  ASSERT_TRUE(f.ApplyClick()) << ::testing::PrintToString(host.messages);

  files.SaveMacroContent("a0", {"1", "1 A CODE:0004", "0 50", "2 A CODE:0004"});
  fs::rename(files.FilePath("beta"), fs::path(f.appPaths.macroDir) / "BETA.spm");
  host.messages.clear();
  ASSERT_TRUE(f.ApplyClick()) << ::testing::PrintToString(host.messages);
  EXPECT_THAT(f.macroPage.SlotOrder(), ElementsAre("a0", "BETA", "gamma"));
  EXPECT_EQ(bus.Mode(3)[modebyte::ButtonSlot(4) + 1], 1);

  VirtualMouse other;
  test::FakeHost otherHost;
  OwnMouse ctl(other, otherHost);
  const WorkingFolder folder({f.appPaths.dataDir, f.appPaths.configureDir, f.appPaths.macroDir});
  ASSERT_EQ(ctl.service.Apply(folder, otherHost, {.readModesFirst = true}).status, MouseService::Status::kOk);
  for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(other.Mode(mode), bus.Mode(mode)) << mode;
  for (int slot = 0; slot < kMacroSlotCount; ++slot) EXPECT_EQ(other.MacroSlot(slot), bus.MacroSlot(slot)) << slot;
}

// Names that differ only in letter case are one macro: deleting the one listed leaves the other
// listed, as vorlixctl would use it.
TEST_F(MainFormTest, DeletingOneOfTwoCaseTwinsListsTheOther) {
  MainForm& f = Created();
  const MacroFile files(f.appPaths.macroDir, std::string(ProgramSettings::kDefaultMacroFileKey));
  files.SaveMacroContent("Jump", {});
  files.SaveMacroContent("jump", {});
  f.macroPage.FillMacroList(files.ListMacroFiles());
  ASSERT_EQ(f.macroPage.SlotOrder().size(), 1u);
  const std::string listed = f.macroPage.SlotOrder()[0];
  f.controls.SetItemIndex("macro_list", 0);
  host.Answer(0); // Delete
  f.macroPage.lbl_deleteClick();
  EXPECT_THAT(f.macroPage.SlotOrder(), ElementsAre(listed == "Jump" ? "jump" : "Jump"));
}

// The mode the mouse is to end on cannot be read: Apply sends nothing and the line never says the
// mouse holds these settings.
TEST_F(MainFormTest, ApplyWithTheSelectedModeUnreadableSendsNothing) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  ASSERT_TRUE(f.bindings.Dispatch("pnl_mode3", ControlEvent::kClick));
  ASSERT_TRUE(f.ApplyClick());
  std::ofstream(dir / "work" / "data" / ModeDataFile::FileName(3), std::ios::binary) << "[Mode3]\r\n";
  ASSERT_TRUE(f.bindings.Dispatch("pnl_mode3", ControlEvent::kClick));
  const auto writes = bus.Log().size();
  EXPECT_FALSE(f.ApplyClick());
  for (std::size_t i = writes; i < bus.Log().size(); ++i)
    EXPECT_NE(bus.Log()[i].kind, VirtualMouse::TransferKind::Write) << i;
  EXPECT_NE(Control(MainForm::kMouseStateLine).caption, MouseState::kHoldsText);
}

// Without a mouse the pages are edited and saved; Apply says there is nothing to apply to and
// writes nothing, the desktop's pointer settings included.
TEST_F(MainFormTest, WithoutAMouseEditsAreSavedAndOnlyApplyWaits) {
  fs::create_directories(dir / "work" / "configure");
  bus.Unplug();
  MainForm& f = Created();
  f.FormActivate();
  ClickOtherReportRate(f);
  const int rate = f.modeImages.working[modebyte::kReportRate];
  f.controls.SetPosition("spin_msespeed", 9);
  ASSERT_TRUE(f.bindings.Dispatch("spin_msespeed", ControlEvent::kChange));
  ASSERT_TRUE(f.bindings.Dispatch("SaveConf", ControlEvent::kClick));
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, "Saved Mode 1.");
  EXPECT_EQ(IniFile(dir / "work" / "configure" / "Mode1.ini").ReadInteger("Mode1", "ReportRate", -1),
            rate - 1);
  system.desktopCalls.clear();
  ASSERT_TRUE(f.bindings.Dispatch("Apply", ControlEvent::kClick));
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, "No mouse to apply to: plug it in, then Apply.");
  EXPECT_TRUE(bus.Log().empty());
  EXPECT_TRUE(system.desktopCalls.empty());
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(Control(MainForm::kMouseStateLine).caption, "");

  bus.Replug();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, "Mouse connected, firmware 12");
  ASSERT_TRUE(f.bindings.Dispatch("Apply", ControlEvent::kClick));
  EXPECT_EQ(bus.Mode(1)[modebyte::kReportRate], rate);
  EXPECT_EQ(Control(MainForm::kMouseStateLine).caption, MouseState::kHoldsText);
}

// The mouse pulled out while Apply writes: the watch greys the window in the next pause, Apply
// writes nothing more, and the window says it failed and what was not written.
TEST_F(MainFormTest, UnplugDuringApplyIsToldAsAFailure) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  f.modeImages.SelectMode(1);
  bus.ClearLog();
  bool pulled = false;
  host.onMessages = [&] {
    if (host.pauses.size() < 5 + 2 * 5 || std::exchange(pulled, true)) return;
    bus.Unplug();
    f.DetectHIDDeviceCounterTimer();
  };

  EXPECT_FALSE(f.ApplyClick());
  host.onMessages = nullptr;

  EXPECT_TRUE(pulled);
  EXPECT_EQ(bus.Log().size(), 5u * 2 + 5 * 2 + 5 * 4); // five modes, their reads, five slots
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, ApplyTexts::kLostStatus);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("macro slots 5, 6, 7, 8 and 9"), std::string::npos) << host.messages[0];
  EXPECT_TRUE(Control("Key1").enabled) << "the pages stay editable without the mouse";
  EXPECT_FALSE(host.busyVisible);
}

// The pointer settings are Apply's last step and go out only when the mouse took everything.
TEST_F(MainFormTest, ApplyPushesThePointerSettingsOnlyAfterEveryDeviceWrite) {
  const struct {
    const char* name;
    int failingTransfer; // 0: none
    std::size_t desktopCalls;
  } cases[] = {{"all written", 0, 2}, {"first mode failed", 1, 0}, {"last macro half failed", 60, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    system = {};
    MainForm& f = Created();
    f.DetectHIDDeviceCounterTimer();
    f.controls.SetPosition("spin_msespeed", 9);
    f.bindings.Dispatch("spin_msespeed", ControlEvent::kChange);
    f.systemPage.lbl_mse1Click();
    f.modeImages.SelectMode(1);
    bus.ClearLog();
    if (c.failingTransfer > 0) bus.FailTransfer(c.failingTransfer);
    f.ApplyClick();
    EXPECT_EQ(system.desktopCalls.size(), c.desktopCalls);
    if (c.desktopCalls > 0) {
      EXPECT_EQ(bus.Log().size(), 60u); // after the 25 written pairs and the 5 read back
    }
  }
}

// The System page starts from what the desktop holds, to the nearest position, and the mode does
// not count as changed by it; an Apply then gives the desktop nothing back.
TEST_F(MainFormTest, TheSystemPageStartsFromTheDesktopAndApplyGivesItNothingBack) {
  system.desktopValues = {10.5, false, 400, 7};
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(Control("spin_msespeed").position, 5);
  EXPECT_FALSE(Control("cb_msespeed").checked);
  EXPECT_EQ(Control("spin_msedbspeed").position, 8);
  EXPECT_EQ(Control("spin_msewheel").position, 7);
  EXPECT_FALSE(f.unsavedChanges.ModeHasUnsavedChanges());
  EXPECT_TRUE(f.ApplyClick());
  EXPECT_TRUE(system.desktopCalls.empty());
}

// Creation records the mode's pointer values and then the desktop's own: all under one hold, so
// the record is replaced once at most rather than twice to end where it began.
TEST_F(MainFormTest, CreationWritesThePointerRecordUnderOneHold) {
  system.desktopValues = {10.5, false, 400, 7};
  Created();
  ASSERT_FALSE(system.writes.empty());
  EXPECT_EQ(system.holds, 1);
  for (const auto& write : system.writes) EXPECT_TRUE(write.held);
}

// After an Apply the mouse took, the next one writes the selected mode only (the others read back
// equal) and no macro slot; Default sends everything again, as does the Apply after the mouse was
// gone and came back.
TEST_F(MainFormTest, ApplyWritesEverythingOnlyWhenTheMouseIsNotKnown) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  f.modeImages.SelectMode(2);
  const auto writes = [this] {
    int modes = 0;
    int slotHalves = 0;
    for (const auto& transfer : bus.Log()) {
      if (transfer.kind != VirtualMouse::TransferKind::FeatureSet) continue;
      const int code = transfer.bytes[protocol::kCommandCode];
      modes += code >= protocol::WriteModeCode(1) && code <= protocol::WriteModeCode(kModeCount);
      slotHalves +=
          code >= protocol::MacroHalfCode(0, 0) && code < protocol::MacroHalfCode(1, kMacroSlotCount);
    }
    return std::pair{modes, slotHalves};
  };
  const struct {
    const char* name;
    std::function<void()> step;
    std::pair<int, int> written;
  } steps[] = {
      {"first Apply", [&] { EXPECT_TRUE(f.ApplyClick()); }, {5, 20}},
      {"second Apply", [&] { EXPECT_TRUE(f.ApplyClick()); }, {1, 0}},
      {"Default",
       [&] {
         host.Answer(0);
         f.DefaultSettingClick();
       },
       {5, 20}},
      {"after reconnecting",
       [&] {
         bus.Unplug();
         f.DetectHIDDeviceCounterTimer();
         bus.Replug();
         f.DetectHIDDeviceCounterTimer();
         bus.ClearLog();
         EXPECT_TRUE(f.ApplyClick());
       },
       {5, 20}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    bus.ClearLog();
    step.step();
    EXPECT_EQ(writes(), step.written);
    EXPECT_TRUE(host.messages.empty());
  }
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, MainForm::kAppliedStatus);
}

TEST_F(MainFormTest, ServicePanelRegistryButtonsRunTheSystemPageWriters) {
  MainForm& f = Created();
  system.stores.clear(); // what start-up wrote
  EXPECT_FALSE(Control("page_Device").visible);
  EXPECT_EQ(Control("btnChangeRegPro1").caption, "Change Register Process 1");
  EXPECT_EQ(Control("btnChangeRegPro2").caption, "Change Register Process 2");
  f.controls.SetPosition("spin_msespeed", 7);
  f.bindings.Dispatch("btnChangeRegPro1", ControlEvent::kClick);
  EXPECT_EQ(system.Value(SystemSettings::Store::kMouse, "MouseSensitivity"), "14");
  EXPECT_EQ(system.Value(SystemSettings::Store::kDesktop, "WheelScrollLines"), "");
  f.bindings.Dispatch("btnChangeRegPro2", ControlEvent::kClick);
  EXPECT_EQ(system.Value(SystemSettings::Store::kDesktop, "WheelScrollLines"), "3");
}

// The status line says whether a mouse is there to apply to, and which firmware answered.
TEST_F(MainFormTest, StatusLineFollowsTheConnection) {
  bus.Unplug();
  MainForm& f = Created();
  EXPECT_EQ(Control(MainForm::kStatusLine).caption,
            "No mouse found \u2014 edit and save; plug it in to apply");
  bus.Replug();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, "Mouse connected, firmware 12");
  bus.Unplug();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, MainForm::kNoMouseStatus);
}

// A mouse that goes away is told at once, over the outcome of the last command.
TEST_F(MainFormTest, ConnectionChangeReplacesAnOutcomeAtOnce) {
  MainForm& f = Created();
  f.ApplyClick();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, MainForm::kAppliedStatus);
  bus.Unplug();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(Control(MainForm::kStatusLine).caption, MainForm::kNoMouseStatus);
}

TEST_F(MainFormTest, LosingTheMouseClearsTheVersionWithoutMovingItsLabel) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  f.controls.SetLeft("lbl_Ver", 40);
  bus.Unplug();
  f.DetectHIDDeviceCounterTimer();
  EXPECT_EQ(Control("lbl_Ver").caption, "");
  EXPECT_EQ(Control("lbl_Ver").left, 40);
}

// "Looping" and "Cycles(1-9)" change their hidden check boxes, whose clicks run the wheel check
// box's handler: each change writes the wheel setting into the desktop's store again.
TEST_F(MainFormTest, RepeatTogglesWriteTheWheelSettingAgain) {
  MainForm& f = Created();
  const auto desktopWrites = [&] {
    return std::count_if(system.writes.begin(), system.writes.end(),
                         [](const auto& write) { return write.store == SystemSettings::Store::kDesktop; });
  };
  const auto before = desktopWrites();
  f.bindings.Dispatch("lbl_cycle", ControlEvent::kClick); // Cycles on: one box changes
  EXPECT_EQ(desktopWrites(), before + 1);
  f.bindings.Dispatch("lbl_cycle_max", ControlEvent::kClick); // Looping on, Cycles off: two change
  EXPECT_EQ(desktopWrites(), before + 3);
  EXPECT_EQ(system.Value(SystemSettings::Store::kDesktop, "WheelScrollLines"), "3");
}

// Start-up makes the Macro folder next to the program when it is missing, and lists what it
// holds into the Macro page, numbered, nothing selected, with "New" off at ten.
TEST_F(MainFormTest, StartupListsTheMacroFolderIntoTheMacroPage) {
  fs::create_directories(dir / "bin" / "Macro");
  const MacroFile files((dir / "bin" / "Macro").string(), std::string(ProgramSettings::kDefaultMacroFileKey));
  for (const char* name : {"b", "A", "c"}) files.SaveMacroContent(name, {});
  MainForm& f = Created();
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. A", "2. b", "3. c"));
  EXPECT_EQ(Control("macro_list").itemIndex, -1);
  EXPECT_TRUE(Control("lbl_new").enabled);
  EXPECT_EQ(f.macroPage.macroCount, 3);

  fs::remove_all(dir / "bin" / "Macro");
  Created();
  EXPECT_TRUE(fs::is_directory(dir / "bin" / "Macro"));
  EXPECT_THAT(Control("macro_list").items, ::testing::IsEmpty());
}

// Apply compiles the macros of the Macro page's list into the slots the form keeps, with the page's
// repeat settings: a slot without a macro is written empty, whatever was compiled before, and a
// damaged file is shown with the window left usable and nothing sent.
TEST_F(MainFormTest, ApplyWritesTheCompiledMacrosAndEmptiesSlotsWithoutOne) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  if (!f.macroPage.cycle) {
    ASSERT_TRUE(f.bindings.Dispatch("lbl_cycle", ControlEvent::kClick));
  }
  f.controls.SetCaption("edt_cycle", "3");
  const MacroFile files(f.appPaths.macroDir, std::string(ProgramSettings::kDefaultMacroFileKey));
  files.SaveMacroContent("a", {"1", "1 A CODE:0004", "0 93", "2 A CODE:0004"});
  f.macroPage.FillMacroList(files.ListMacroFiles());
  f.macroSlots[5].fill(0x55);
  f.ApplyClick();
  EXPECT_THAT(host.messages, ::testing::IsEmpty());
  MacroImage expected{0x30, 0x02, 0x02, 0x08, 0x00, 0x04, 0x01}; // 3 cycles, slot 0; A for 93 ms
  EXPECT_EQ(bus.MacroSlot(0), expected);
  EXPECT_EQ(bus.MacroSlot(5), MacroImage{});
  EXPECT_EQ(f.macroSlots[5], MacroImage{});

  struct Damage {
    const char* text;
    std::string message;
  };
  const std::string b = files.FilePath("b");
  for (const Damage& damage :
       {Damage{"zz\r\n", b + ": Error: not a Hex String"},
        Damage{nullptr, b + ": line 2: '1 B CODE:0x05' is not a key line ending in a four-digit code"}}) {
    host.messages.clear();
    if (damage.text != nullptr)
      std::ofstream(b, std::ios::binary) << damage.text;
    else
      files.SaveMacroContent("b", {"1", "1 B CODE:0x05", "0 50", "2 B CODE:0005"});
    f.macroPage.FillMacroList(files.ListMacroFiles());
    bus.ClearLog();
    f.ApplyClick();
    EXPECT_THAT(host.messages,
                ElementsAre(std::string(MainForm::kMacroProblemsApply) + "\n" + damage.message));
    EXPECT_TRUE(bus.Log().empty());
    EXPECT_TRUE(Control("Apply").enabled);
    EXPECT_FALSE(host.busyVisible);
    EXPECT_EQ(f.macroSlots[1], MacroImage{}) << damage.message;
  }
}

// The menu closes and the target clears when a mode is picked; a tab closes the menu and keeps it.
TEST_F(MainFormTest, ModeSelectionClearsTheButtonTargetAndATabKeepsIt) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  ASSERT_TRUE(f.bindings.Dispatch("Key2", ControlEvent::kClick));
  ASSERT_TRUE(f.bindings.Dispatch("lbl_office", ControlEvent::kMouseEnter));
  f.pnl_pageClick(3);
  EXPECT_FALSE(Control("gbMenu").visible);
  EXPECT_FALSE(Control("gboffice").visible);
  EXPECT_EQ(f.keysPage.Target(), 2);
  f.pnl_pageClick(1);
  ASSERT_TRUE(f.bindings.Dispatch("Key4", ControlEvent::kClick));
  ASSERT_TRUE(f.bindings.Dispatch("pnl_mode3", ControlEvent::kClick));
  EXPECT_FALSE(Control("gbMenu").visible);
  EXPECT_FALSE(f.keysPage.Target());
}

// The picker lists the macros as the mouse numbers them: with ten macros the tenth name is slot 1.
TEST_F(MainFormTest, MacroPickerListsTheMacrosInDeviceSlotOrder) {
  fs::create_directories(dir / "bin" / "Macro");
  for (const char* name : {"m07", "m10", "m01", "m02", "m03", "m04", "m05", "m06", "m08", "m09"})
    std::ofstream(dir / "bin" / "Macro" / (std::string(name) + ".spm")) << "";
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  // Key1 keeps the left click, so the rule leaves Key5 to the macro.
  f.modeImages.working[modebyte::ButtonSlot(1)] = 1;
  f.modeImages.working[modebyte::ButtonSlot(1) + 1] = 1;
  std::vector<std::string> listed;
  host.onDialog = [&](Dialog& dialog) {
    listed = dialog.Controls()["cb_macro_list"].items;
    dialog.Controls().SetItemIndex("cb_macro_list", 1);
  };
  host.dialogScripts = {{"lbl_ok"}};
  ASSERT_TRUE(f.bindings.Dispatch("Key5", ControlEvent::kClick));
  ASSERT_TRUE(f.bindings.Dispatch("lbl_gaming_kbd_maro", ControlEvent::kClick));
  EXPECT_THAT(listed, ElementsAre("m01", "m10", "m02", "m03", "m04", "m05", "m06", "m07", "m08", "m09"));
  EXPECT_EQ(Control("Key5").caption, "m10");
  const std::size_t slot = modebyte::ButtonSlot(5);
  EXPECT_THAT(std::vector<int>(f.modeImages.working.begin() + slot, f.modeImages.working.begin() + slot + 3),
              ElementsAre(9, 1, 0));
}

// No macros on the Macro page give an empty list; OK then does nothing.
TEST_F(MainFormTest, MacroPickerWithoutMacrosListsNothing) {
  MainForm& f = Created();
  bool empty = false;
  host.onDialog = [&](Dialog& dialog) { empty = dialog.Controls()["cb_macro_list"].items.empty(); };
  host.dialogScripts = {{"lbl_ok"}};
  ASSERT_TRUE(f.bindings.Dispatch("Key1", ControlEvent::kClick));
  ASSERT_TRUE(f.bindings.Dispatch("lbl_gaming_kbd_maro", ControlEvent::kClick));
  EXPECT_TRUE(empty);
  EXPECT_EQ(Control("Key1").caption, "Left Key");
}

// Apply lets messages run between its steps: an assignment clicked meanwhile, even again and again,
// lands whole in the working and stored images, and Apply still ends with the labels back.
TEST_F(MainFormTest, AssignmentsClickedDuringApplyLandWholeAndApplyEnds) {
  MainForm& f = Created();
  f.DetectHIDDeviceCounterTimer();
  f.modeBar.pnl_modeClick(2);
  int clicks = 0;
  host.onMessages = [&] {
    if (clicks >= 6) return;
    ++clicks;
    f.bindings.Dispatch("Key2", ControlEvent::kClick);
    f.bindings.Dispatch(clicks % 2 ? "lbl_office_copy" : "lbl_office_paste", ControlEvent::kClick);
  };
  f.ApplyClick();
  host.onMessages = nullptr;
  EXPECT_EQ(clicks, 6);
  EXPECT_EQ(Control("Key2").caption, "Paste");
  const std::size_t slot = modebyte::ButtonSlot(2);
  EXPECT_THAT(
      std::vector<int>(f.modeImages.Stored(2).begin() + slot, f.modeImages.Stored(2).begin() + slot + 3),
      ElementsAre(3, 1, 25));
  EXPECT_TRUE(Control("Apply").enabled);
  EXPECT_FALSE(host.busyVisible);
  EXPECT_FALSE(Control("gbMenu").visible);
  EXPECT_FALSE(f.keysPage.Target());
}

} // namespace
} // namespace vorlix
