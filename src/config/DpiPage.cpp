#include "config/DpiPage.h"

#include "config/OptionKey.h"
#include "form/WindowLayout.h"

#include <algorithm>
#include <cstddef>

namespace vorlix {

namespace {

using enum ControlKind;
namespace dpi = layout::dpi;

constexpr std::string_view kPageName = "page_About";
constexpr int kCaptionPixels = 14;
constexpr int kTextPixels = 13;
constexpr int kScalePixels = 10;
constexpr int kStepPixels = 11;
constexpr Colour kMuted = 0xA69A8E; // the skins' muted grey-blue

constexpr std::size_t Index(int oneBased) { return static_cast<std::size_t>(oneBased - 1); }

constexpr std::array<std::string_view, DpiPage::kRates> kRateButtons{"btn_125hz", "btn_250hz", "btn_500hz",
                                                                     "btn_1000hz"};
constexpr std::array<std::string_view, DpiPage::kRates> kRateCaptions{"lbl_125hz", "lbl_250hz", "lbl_500hz",
                                                                      "lbl_1000hz"};
constexpr std::array<std::string_view, DpiPage::kRates> kRateTexts{"125Hz", "250Hz", "500Hz", "1000Hz"};
constexpr std::array<std::string_view, DpiPage::kRates> kRateRadios{"rb1_1", "rb1_2", "rb1_3", "rb1_4"};

constexpr std::array<std::string_view, DpiPage::kLevels> kLevelCaptions{"lbl_level1", "lbl_level2",
                                                                        "lbl_level3", "lbl_level4"};
constexpr std::array<std::string_view, DpiPage::kLevels> kLevelTexts{"DPI1", "DPI2", "DPI3", "DPI4"};
constexpr std::array<std::string_view, DpiPage::kLevels> kLevelButtons{"btn_level1", "btn_level2",
                                                                       "btn_level3", "btn_level4"};
constexpr std::array<std::string_view, DpiPage::kLevels> kStepBars{"tb_step1", "tb_step2", "tb_step3",
                                                                   "tb_step4"};
constexpr std::array<int, DpiPage::kLevels> kStepStart{3, 3, 3, 4};
constexpr std::array<std::string_view, DpiPage::kLevels> kLevelRadios{"rb2_1", "rb2_2", "rb2_3", "rb2_4"};
constexpr std::array<std::array<std::string_view, DpiPage::kLastStep + 1>, DpiPage::kLevels> kStepLabels{{
    {"step1_0", "step1_1", "step1_2", "step1_3", "step1_4"},
    {"step2_0", "step2_1", "step2_2", "step2_3", "step2_4"},
    {"step3_0", "step3_1", "step3_2", "step3_3", "step3_4"},
    {"step4_0", "step4_1", "step4_2", "step4_3", "step4_4"},
}};
constexpr std::array<std::string_view, DpiPage::kLastStep + 1> kStepTexts{"800", "1200", "1600", "2400",
                                                                          "3200"};

constexpr std::array<std::string_view, DpiPage::kAngles> kAngleCaptions{
    "lbl_sensordegree1", "lbl_sensordegree2", "lbl_sensordegree3", "lbl_sensordegree4"};
constexpr std::array<std::string_view, DpiPage::kAngles> kAngleTexts{"0°", "90°", "180°", "270°"};
constexpr std::array<std::string_view, DpiPage::kAngles> kAngleButtons{
    "btn_sensordegree1", "btn_sensordegree2", "btn_sensordegree3", "btn_sensordegree4"};
constexpr std::array<std::string_view, DpiPage::kAngles> kAngleRadios{"rb3_1", "rb3_2", "rb3_3", "rb3_4"};

constexpr std::array<std::string_view, dpi::kXYStops> kXScale{"lbl_X_1", "lbl_X_2",  "lbl_X_3", "lbl_X_4",
                                                              "lbl_X_5", "lbl_X_6",  "lbl_X_7", "lbl_X_8",
                                                              "lbl_X_9", "lbl_X_10", "lbl_X_11"};
constexpr std::array<std::string_view, dpi::kXYStops> kYScale{"lbl_Y_1", "lbl_Y_2",  "lbl_Y_3", "lbl_Y_4",
                                                              "lbl_Y_5", "lbl_Y_6",  "lbl_Y_7", "lbl_Y_8",
                                                              "lbl_Y_9", "lbl_Y_10", "lbl_Y_11"};
constexpr std::array<std::string_view, dpi::kXYStops> kScaleTexts{"-5", "-4", "-3", "-2", "-1", "0",
                                                                  "1",  "2",  "3",  "4",  "5"};

constexpr std::string_view kCheck = "lbl_XY_1_check";

// Sensitivity: caption, the "XY synch" toggle with its check mark (hidden while off) and the
// hidden check box that mirrors it, and the track bar between its X and Y scales.
constexpr ControlRow kSensitivity[] = {
    {.name = "lbl_XY",
     .kind = kLabel,
     .parent = kPageName,
     .place = dpi::kSensitivityCaption,
     .caption = "Sensitivity",
     .fontPixels = kCaptionPixels,
     .bold = true},
    {.name = "lbl_XY_1",
     .kind = kLabel,
     .parent = kPageName,
     .place = dpi::kXYSynch,
     .caption = "      XY synch",
     .fontPixels = kTextPixels,
     .hint = "Saved with this mode; the mouse does not use it",
     .role = AccessRole::kCheckBox,
     .stateOf = "cb_XY"},
    {.name = kCheck,
     .kind = kLabel,
     .parent = kPageName,
     .place = dpi::kXYSynchCheck,
     .caption = "√",
     .fontPixels = kTextPixels,
     .bold = true,
     .centred = true,
     .visible = false,
     .role = AccessRole::kNone},
    {.name = "cb_XY", .kind = kOption},
    {.name = "lbl_X",
     .kind = kLabel,
     .parent = kPageName,
     .place = dpi::kXAxis,
     .caption = "X",
     .fontPixels = kTextPixels,
     .bold = true},
    {.name = "lbl_Y",
     .kind = kLabel,
     .parent = kPageName,
     .place = dpi::kYAxis,
     .caption = "Y",
     .fontPixels = kTextPixels,
     .bold = true},
    {.name = "tb_XY",
     .kind = kTrackBar,
     .parent = kPageName,
     .place = dpi::kXYTrack,
     .hint = "Balance of X and Y sensitivity, -5 to 5; saved with this mode, the mouse does not use it",
     .minimum = 0,
     .maximum = 10,
     .position = 10},
};

constexpr std::array<ControlRow, dpi::kXYStops>
Scale(const std::array<std::string_view, dpi::kXYStops>& names, int top) {
  std::array<ControlRow, dpi::kXYStops> rows{};
  for (int i = 0; i < dpi::kXYStops; ++i) {
    const auto at = static_cast<std::size_t>(i);
    rows[at] = ControlRow{.name = names[at],
                          .kind = kLabel,
                          .parent = kPageName,
                          .place = layout::TrackStopLabel(dpi::kXYTrack, dpi::kXYStops, i, top,
                                                          dpi::kScaleLabelWidth, dpi::kScaleLabelHeight),
                          .caption = kScaleTexts[at],
                          .fontPixels = kScalePixels,
                          .centred = true,
                          .fontColour = kMuted};
  }
  return rows;
}
constexpr auto kXScaleRows = Scale(kXScale, dpi::kXAxis.top);
constexpr auto kYScaleRows = Scale(kYScale, dpi::kYAxis.top);

// Report rate: each picture with its caption over it, then the group's hidden radios.
constexpr auto kReportRows = [] {
  std::array<ControlRow, 1 + 2 * DpiPage::kRates + 1 + DpiPage::kRates> rows{};
  std::size_t n = 0;
  rows[n++] = {.name = "lbl_report",
               .kind = kLabel,
               .parent = kPageName,
               .place = dpi::kReportCaption,
               .caption = "Report Rate",
               .fontPixels = kCaptionPixels,
               .bold = true};
  for (std::size_t i = 0; i < DpiPage::kRates; ++i) {
    const Place button = dpi::kReportButtons[i];
    rows[n++] = {.name = kRateButtons[i], .kind = kPicture, .parent = kPageName, .place = button};
    rows[n++] = {.name = kRateCaptions[i],
                 .kind = kLabel,
                 .parent = kPageName,
                 .place = {button.left + dpi::kReportLampWidth, button.top,
                           button.width - dpi::kReportLampWidth, button.height},
                 .caption = kRateTexts[i],
                 .fontPixels = kTextPixels,
                 .centred = true,
                 .role = AccessRole::kRadioButton,
                 .stateOf = kRateRadios[i]};
  }
  rows[n++] = {.name = "rgReportRate", .kind = kPanel, .caption = "ReportRate", .visible = false};
  for (std::size_t i = 0; i < DpiPage::kRates; ++i)
    rows[n++] = {.name = kRateRadios[i], .kind = kOption, .parent = "rgReportRate"};
  return rows;
}();

// DPI levels: one row per level, the active-level buttons hidden (the settings file picks the
// level), then the level radios.
constexpr auto kLevelRows = [] {
  constexpr int kPerLevel = 3 + DpiPage::kLastStep + 1;
  std::array<ControlRow, 1 + kPerLevel * DpiPage::kLevels + 1 + DpiPage::kLevels> rows{};
  std::size_t n = 0;
  rows[n++] = {.name = "lbl_dpi",
               .kind = kLabel,
               .parent = kPageName,
               .place = dpi::kDpiCaption,
               .caption = "DPI",
               .fontPixels = kCaptionPixels,
               .bold = true};
  for (int level = 1; level <= DpiPage::kLevels; ++level) {
    const std::size_t i = Index(level);
    rows[n++] = {.name = kLevelCaptions[i],
                 .kind = kLabel,
                 .parent = kPageName,
                 .place = dpi::LevelCaption(level),
                 .caption = kLevelTexts[i],
                 .fontPixels = kTextPixels};
    rows[n++] = {.name = kLevelButtons[i],
                 .kind = kLabel,
                 .parent = kPageName,
                 .place = dpi::LevelButton(level),
                 .visible = false,
                 .transparent = false,
                 .fillColour = DpiPage::kGrey};
    rows[n++] = {.name = kStepBars[i],
                 .kind = kTrackBar,
                 .parent = kPageName,
                 .place = dpi::LevelTrack(level),
                 .hint = "The DPI of this level",
                 .labelledBy = kLevelCaptions[i],
                 .minimum = 0,
                 .maximum = DpiPage::kLastStep,
                 .position = kStepStart[i]};
    for (int stop = 0; stop <= DpiPage::kLastStep; ++stop)
      rows[n++] = {.name = kStepLabels[i][static_cast<std::size_t>(stop)],
                   .kind = kLabel,
                   .parent = kPageName,
                   .place = dpi::StepLabel(level, stop),
                   .caption = kStepTexts[static_cast<std::size_t>(stop)],
                   .fontPixels = kStepPixels,
                   .centred = true,
                   .fontColour = kMuted};
  }
  rows[n++] = {.name = "rgDPILevel", .kind = kPanel, .caption = "DPILevel", .visible = false};
  for (std::size_t i = 0; i < DpiPage::kLevels; ++i)
    rows[n++] = {.name = kLevelRadios[i], .kind = kOption, .parent = "rgDPILevel"};
  return rows;
}();

// Sensor angle: a hidden group beyond the window's edge, run only by the settings load.
constexpr auto kAngleRows = [] {
  std::array<ControlRow, 2 + 2 * DpiPage::kAngles + 1 + DpiPage::kAngles> rows{};
  std::size_t n = 0;
  rows[n++] = {.name = "gbSensorDegree",
               .kind = kPanel,
               .parent = kPageName,
               .place = dpi::kSensorDegreeGroup,
               .visible = false};
  rows[n++] = {.name = "lbl_sensordegree",
               .kind = kLabel,
               .parent = "gbSensorDegree",
               .place = {8, 4, 120, 18},
               .caption = "Sensor Degree",
               .fontPixels = kTextPixels};
  for (std::size_t i = 0; i < DpiPage::kAngles; ++i) {
    const int left = 8 + 46 * static_cast<int>(i);
    rows[n++] = {.name = kAngleButtons[i],
                 .kind = kLabel,
                 .parent = "gbSensorDegree",
                 .place = {left, 34, 10, 10},
                 .transparent = false,
                 .fillColour = DpiPage::kGrey};
    rows[n++] = {.name = kAngleCaptions[i],
                 .kind = kLabel,
                 .parent = "gbSensorDegree",
                 .place = {left + 12, 30, 32, 18},
                 .caption = kAngleTexts[i],
                 .fontPixels = kTextPixels};
  }
  rows[n++] = {.name = "rgSensorDegree", .kind = kPanel, .caption = "SensorDegree", .visible = false};
  for (std::size_t i = 0; i < DpiPage::kAngles; ++i)
    rows[n++] = {.name = kAngleRadios[i], .kind = kOption, .parent = "rgSensorDegree"};
  return rows;
}();

} // namespace

DpiPage::DpiPage(FormContext context, ModeImages& images)
    : Page(context), reportRate(controls, kRateRadios), dpiLevel(controls, kLevelRadios),
      sensorDegree(controls, kAngleRadios), images_(images) {
  static constexpr ControlRow kFrame[] = {
      {.name = kPageName, .kind = ControlKind::kPage, .place = layout::kPage, .visible = false},
      {.name = "img_page5", .kind = kPicture, .parent = kPageName, .place = layout::kPageBackground},
  };
  AddControls(kFrame);
  AddControls(kSensitivity);
  AddControls(kXScaleRows);
  AddControls(kYScaleRows);
  AddControls(kReportRows);
  AddControls(kLevelRows);
  AddControls(kAngleRows);

  using enum ControlEvent;
  for (int rate = 1; rate <= kRates; ++rate) {
    // The caption lies over the picture, so a click on either is a click on the button.
    Bind(kRateButtons[Index(rate)], kClick, [this, rate] { btn_hzClick(rate); });
    Bind(kRateCaptions[Index(rate)], kClick, [this, rate] { btn_hzClick(rate); });
  }
  for (int level = 1; level <= kLevels; ++level) {
    Bind(kLevelButtons[Index(level)], kClick, [this, level] { btn_levelClick(level); });
    Bind(kStepBars[Index(level)], kChange, [this, level] { tb_stepChange(level); });
  }
  for (int angle = 1; angle <= kAngles; ++angle)
    Bind(kAngleButtons[Index(angle)], kClick, [this, angle] { btn_sensordegreeClick(angle); });
  // The check mark lies over the toggle's leading blanks.
  Bind("lbl_XY_1", kClick, [this] { lbl_XY_1Click(); });
  Bind(kCheck, kClick, [this] { lbl_XY_1Click(); });
}

void DpiPage::btn_hzClick(int rate) {
  for (std::string_view button : kRateButtons) LoadPicture(button, kReportNormal);
  reportRate.Clear();
  LoadPicture(kRateButtons.at(Index(rate)), kReportSelected);
  reportRate.Select(rate - 1);
  images_.working[modebyte::kReportRate] = static_cast<std::uint8_t>(rate);
  images_.CommitModeImage();
}

void DpiPage::btn_levelClick(int level) {
  for (int i = 1; i <= kLevels; ++i)
    controls.SetFillColour(kLevelButtons[Index(i)], i == level ? kLime : kGrey);
  dpiLevel.Select(level - 1);
  images_.working[modebyte::kActiveDpiLevel] = static_cast<std::uint8_t>(level);
  images_.CommitModeImage();
}

void DpiPage::tb_stepChange(int level) {
  const int position = std::clamp(controls[kStepBars.at(Index(level))].position, 0, kLastStep);
  images_.working[modebyte::DpiLevel(level)] = kStepCodes[static_cast<std::size_t>(position)];
  images_.CommitModeImage();
}

void DpiPage::SetStepPosition(int level, int position) {
  const std::string_view bar = kStepBars.at(Index(level));
  const int before = controls[bar].position;
  controls.SetPosition(bar, position);
  if (controls[bar].position != before) tb_stepChange(level);
}

void DpiPage::btn_sensordegreeClick(int angle) {
  for (int i = 1; i <= kAngles; ++i)
    controls.SetFillColour(kAngleButtons[Index(i)], i == angle ? kLime : kGrey);
  sensorDegree.Select(angle - 1);
}

void DpiPage::lbl_XY_1Click() {
  xySynch = !xySynch;
  ShowXYSynch();
}

void DpiPage::ShowXYSynch() {
  controls.SetVisible(kCheck, xySynch);
  controls.SetChecked("cb_XY", xySynch);
}

SettingKeys DpiPage::SettingsKeys() {
  SettingKeys keys;
  keys.push_back({"XY",
                  [this](IniFile& file, std::string_view section) {
                    file.WriteBool(section, "XY", controls["cb_XY"].checked);
                  },
                  [this](const IniFile& file, std::string_view section) {
                    controls.SetChecked("cb_XY", file.ReadBool(section, "XY", false));
                  }});
  // Loaded by setting the opposite and clicking, so the check mark and cb_XY follow.
  keys.push_back(
      {"XYFlag",
       [this](IniFile& file, std::string_view section) { file.WriteBool(section, "XYFlag", xySynch); },
       [this](const IniFile& file, std::string_view section) {
         xySynch = !file.ReadBool(section, "XYFlag", false);
         lbl_XY_1Click();
       }});
  keys.push_back({"XYPos",
                  [this](IniFile& file, std::string_view section) {
                    file.WriteInteger(section, "XYPos", controls["tb_XY"].position);
                  },
                  [this](const IniFile& file, std::string_view section) {
                    controls.SetPosition("tb_XY", file.ReadInteger(section, "XYPos", 0));
                  }});
  // The pictures follow the radios: an index outside the group shows no rate selected.
  keys.push_back(OptionKey(
      "ReportRate", reportRate, [this](int index) { btn_hzClick(index + 1); },
      [this] {
        for (std::string_view button : kRateButtons) LoadPicture(button, kReportNormal);
      }));
  keys.push_back(OptionKey("DPI", dpiLevel, [this](int index) { btn_levelClick(index + 1); }));
  static constexpr std::array<std::string_view, kLevels> kStepKeys{"TB_Step1", "TB_Step2", "TB_Step3",
                                                                   "TB_Step4"};
  for (int level = 1; level <= kLevels; ++level) {
    const std::string_view key = kStepKeys[Index(level)];
    keys.push_back({key,
                    [this, key, level](IniFile& file, std::string_view section) {
                      file.WriteInteger(section, key, controls[kStepBars[Index(level)]].position);
                    },
                    [this, key, level](const IniFile& file, std::string_view section) {
                      SetStepPosition(level, file.ReadInteger(section, key, 0));
                    }});
  }
  keys.push_back(
      OptionKey("SensorDegree", sensorDegree, [this](int index) { btn_sensordegreeClick(index + 1); }));
  return keys;
}

} // namespace vorlix
