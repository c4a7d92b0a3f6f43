#pragma once

#include "config/ModeImage.h"
#include "config/SettingKey.h"
#include "form/OptionGroup.h"
#include "form/Page.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vorlix {

// The DPI page (`page_About`): report rate, the DPI of each level and the active level, plus the
// XY sensitivity and sensor angle, which are kept in the settings file but never reach the mouse.
class DpiPage : public Page {
public:
  static constexpr int kLevels = 4;
  static constexpr int kRates = 4;
  static constexpr int kAngles = 4;
  static constexpr int kLastStep = 4; // step track bars run 0..4

  static constexpr const char* kReportNormal = "report_1";
  static constexpr const char* kReportSelected = "report_2";
  static constexpr Colour kLime = 0x00FF00;
  static constexpr Colour kGrey = 0x808080;

  // DPI step code (DPI / 50) of each step position: 800, 1200, 1600, 2400, 3200.
  static constexpr std::array<std::uint8_t, kLastStep + 1> kStepCodes{16, 24, 32, 48, 64};

  DpiPage(FormContext context, ModeImages& images);

  // Its keys of a mode's settings file, in file order.
  SettingKeys SettingsKeys();

  // btn_125hzClick..btn_1000hzClick, rate = 1..4 for 125, 250, 500, 1000 Hz.
  void btn_hzClick(int rate);
  // btn_level1Click..btn_level4Click.
  void btn_levelClick(int level);
  // tb_step1Change..tb_step4Change.
  void tb_stepChange(int level);
  // btn_sensordegree1Click..btn_sensordegree4Click.
  void btn_sensordegreeClick(int angle);
  void lbl_XY_1Click();

  // Sets step track bar `level` as a load does: clamped, and its change handler runs only when the
  // position really moves.
  void SetStepPosition(int level, int position);

  bool xySynch = false; // lbl_XY_1: both axes share one sensitivity

  OptionGroup reportRate;   // rb1_1..rb1_4
  OptionGroup dpiLevel;     // rb2_1..rb2_4
  OptionGroup sensorDegree; // rb3_1..rb3_4

private:
  void ShowXYSynch();

  ModeImages& images_;
};

} // namespace vorlix
