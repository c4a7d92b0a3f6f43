#pragma once

#include "config/AppPaths.h"
#include "form/ControlTable.h"
#include "app/FormState.h"
#include "form/Host.h"
#include "config/ModeImage.h"
#include "device/DeviceLink.h"
#include "device/HidBus.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The check states behind the System, DPI and Macro page toggles.
struct OptionFlags {
  bool mse1 = false;     // lbl_mse1: enhance pointer precision
  bool mse2 = false;     // lbl_mse2: scroll one screen at a time
  bool xySynch = false;  // lbl_XY_1
  bool cycleMax = false; // lbl_cycle_max: loop the macro
  bool cycle = false;    // lbl_cycle: repeat a number of times
};

// Presentation model of the main window and the program's composition root. It owns everything
// the window shows and edits (controls, mode images, the device link) and runs the window's
// handlers; the Qt view only renders `controls` and `form` and forwards events here.
class MainForm {
public:
  static constexpr const char* kCaption = "VorlixDriver v1.0";
  static constexpr const char* kApplicationTitle = "Vorlix Driver";
  static constexpr int kWidth = 901;
  static constexpr int kHeight = 681;
  static constexpr std::uint32_t kKeyColour = 0x000080; // maroon: background and transparent colour
  static constexpr std::uint32_t kMouseVendorId = 0x4321;
  static constexpr std::uint32_t kMouseProductId = 0x6789;
  static constexpr int kTabCount = 5;
  // Shown once after an Apply the mouse did not take.
  static constexpr const char* kApplyFailedMessage =
      "The mouse did not take the settings. Check the connection and press Apply again.";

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

  MainForm(HidBus& bus, Host& host, StartInfo start);
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  // State of the window.
  AppPaths appPaths;
  int macroCount = 0;
  OptionFlags optionFlags;
  bool SkipSave = true;         // no settings file is written until the window was activated once
  bool LoadOnModeClick = false; // a mode click reloads the mode's files
  std::string suiFileTheme1;    // theme of the pages' track bars
  std::string suiFileTheme2;    // theme of the function menus' track bars
  FormState form;
  ControlTable controls;
  ModeImages modeImages;
  DeviceLink deviceLink;

  // Seams: whether a file exists (skin pictures), and a note at each creation step.
  std::function<bool(const std::string& path)> FileExists;
  std::function<void(std::string_view step)> onCreationStep;
  // Window commands the view carries out.
  std::function<void()> onCloseRequested;
  std::function<void()> onMinimiseRequested;

  // Window-level handlers.
  void FormCreate();
  void FormActivate();
  // Saves the global settings; false keeps the window open (a failed save, once).
  bool FormCloseQuery();
  void btnCloseClick();
  void Btn_ExitClick();
  void btnMinimizeClick();

  // Command labels.
  void SaveConfClick();
  void ApplyClick();
  void DefaultSettingClick();
  void TntLabel13Click();

  // Page tabs, tab = 1..5: pnl_page1Click..pnl_page5Click and their hover handlers.
  void pnl_pageClick(int tab);
  void pnl_pageMouseEnter(int tab);
  void pnl_pageMouseLeave(int tab);
  // Background click: un-highlights the buttons and closes the function menus of the Keys page.
  void page_MseKeysClick();

  // Skin pictures.
  void LoadSkinImages();
  // Loads skin `skin` into picture control `control` when its file exists; false leaves it as it was.
  bool LoadPicture(std::string_view control, std::string_view skin);

  // Connection watch and its effects on the window.
  void DetectHIDDeviceCounterTimer();
  void DisableDeviceControls();
  void EnableDeviceControls();
  void SetVersionLabel(const std::string& caption);
  void SetCommandLabelsEnabled(bool enabled);

  // Steps of the Keys page's function menus.
  void ResetKeyHighlights();
  void HideKeyMenus();
  void ClearKeyTargets();

  // Settings files, modes and macros: filled by their own work.
  void LoadThemeFiles();
  void LoadGlobalSettings();
  void SaveGlobalSettings();
  void LoadAllModes();
  void ListMacroFiles(std::vector<std::string>& names);
  void FillMacroList(const std::vector<std::string>& names);

private:
  void Step(std::string_view name);
  void CreateMacroDir();

  Host& host_;
  StartInfo start_;
  bool closeRefusedOnce_ = false;
};

} // namespace vorlix
