#include "config/DpiPage.h"
#include "config/IniFile.h"
#include "config/LedPage.h"
#include "unit/config/PageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::uint8_t kFileByte = 0x5A;

// The DPI and LED pages, their keys of a mode file run in file order as the mode load runs them,
// on a working image that already holds an image file's values.
struct Pages : test::PageRig {
  Pages() : dpi(Context(), images), led(Context(), images) {
    for (std::size_t byte = 1; byte < images.working.size(); ++byte) images.working[byte] = kFileByte;
    images.working[modebyte::kLightAndMotor] = 0xC2;
    images.CommitModeImage();
  }
  SettingKeys Keys() {
    SettingKeys keys = dpi.SettingsKeys();
    for (SettingKey& key : led.SettingsKeys()) keys.push_back(std::move(key));
    return keys;
  }
  void Load(const std::string& body) {
    const IniFile file = IniFile::FromText("[Mode2]\r\n" + body);
    for (const SettingKey& key : Keys())
      if (key.load) key.load(file, "mode2"); // section names compare without case
  }
  std::string Save(const std::string& before = "") {
    IniFile file = IniFile::FromText(before);
    for (const SettingKey& key : Keys()) key.save(file, "Mode2");
    return file.ToText();
  }

  DpiPage dpi;
  LedPage led;
};

class PageSettingsKeysTest : public ::testing::Test, public Pages {};

TEST_F(PageSettingsKeysTest, KeysComeInFileOrderAndTheMotorKeysAreNotRead) {
  std::vector<std::string> names;
  std::vector<std::string> unread;
  for (const SettingKey& key : Keys()) {
    names.emplace_back(key.key);
    if (!key.load) unread.emplace_back(key.key);
  }
  EXPECT_THAT(names, ElementsAre("XY", "XYFlag", "XYPos", "ReportRate", "DPI", "TB_Step1", "TB_Step2",
                                 "TB_Step3", "TB_Step4", "SensorDegree", "LEDSwitch", "Breathe", "Freq",
                                 "BreatheColor", "Motor", "MotorStr"));
  EXPECT_THAT(unread, ElementsAre("Motor", "MotorStr"));
}

// What a mode file's keys do to the image and the controls. Bytes not named keep the file's value.
TEST_F(PageSettingsKeysTest, LoadingAModeFileRunsTheHandlersOfTheSavedOptions) {
  struct Expect {
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes{};
    std::vector<std::pair<const char*, int>> positions{};
    std::vector<std::pair<const char*, bool>> checked{};
    std::vector<std::pair<const char*, bool>> visible{};
  };
  struct Case {
    const char* name;
    const char* body;
    Expect expect;
  };
  const Case cases[] = {
      {"missing ReportRate selects 125 Hz",
       "",
       {.bytes = {{3, 1}}, .checked = {{"rb1_1", true}, {"rb1_2", false}}}},
      {"ReportRate 7 selects nothing and keeps byte 3",
       "ReportRate=7\r\n",
       {.bytes = {{3, kFileByte}},
        .checked = {{"rb1_1", false}, {"rb1_2", false}, {"rb1_3", false}, {"rb1_4", false}}}},
      {"ReportRate in hexadecimal", "ReportRate=0x2\r\n", {.bytes = {{3, 3}}, .checked = {{"rb1_3", true}}}},
      {"ReportRate not a number reads 0",
       "ReportRate=fast\r\n",
       {.bytes = {{3, 1}}, .checked = {{"rb1_1", true}}}},
      {"DPI selects the active level", "DPI=3\r\n", {.bytes = {{4, 4}}, .checked = {{"rb2_4", true}}}},
      {"DPI -1 selects no level", "DPI=-1\r\n", {.bytes = {{4, kFileByte}}, .checked = {{"rb2_1", false}}}},
      {"TB_Step2 9 is clamped to 3200",
       "TB_Step1=3\r\nTB_Step2=9\r\nTB_Step3=3\r\nTB_Step4=4\r\n",
       {.bytes = {{61, 64}}, .positions = {{"tb_step2", 4}}}},
      {"a step equal to the current position keeps the file's byte",
       "TB_Step1=3\r\nTB_Step2=3\r\nTB_Step3=3\r\nTB_Step4=4\r\n",
       {.bytes = {{60, kFileByte}, {61, kFileByte}, {62, kFileByte}, {63, kFileByte}}}},
      {"missing steps go to 800",
       "",
       {.bytes = {{60, 16}, {63, 16}}, .positions = {{"tb_step1", 0}, {"tb_step4", 0}}}},
      {"a negative step is clamped to 800",
       "TB_Step3=-4\r\n",
       {.bytes = {{62, 16}}, .positions = {{"tb_step3", 0}}}},
      {"XYFlag 1 turns XY synch on whatever XY says",
       "XY=0\r\nXYFlag=1\r\n",
       {.checked = {{"cb_XY", true}}, .visible = {{"lbl_XY_1_check", true}}}},
      {"XY alone sets the hidden check box",
       "XY=1\r\nXYFlag=0\r\n",
       {.checked = {{"cb_XY", false}}, .visible = {{"lbl_XY_1_check", false}}}},
      {"XYPos is clamped to the track bar", "XYPos=25\r\n", {.positions = {{"tb_XY", 10}}}},
      {"XYPos not a number reads 0", "XYPos=abc\r\n", {.positions = {{"tb_XY", 0}}}},
      {"Off, Low, Fast ends with the frequency in byte 6",
       "LEDSwitch=1\r\nBreathe=2\r\nFreq=0\r\n",
       {.bytes = {{5, 0x03}, {6, 0x01}},
        .checked = {{"rb4_2", true}, {"rb5_3", true}, {"rb9_1", true}},
        .visible = {{"lbl_LEDBre1", false}, {"btn_LEDBre6", false}}}},
      {"On clears the motor bits; High and Slow follow",
       "LEDSwitch=0\r\nBreathe=0\r\nFreq=2\r\n",
       {.bytes = {{5, 0x01}, {6, 0x03}}, .visible = {{"lbl_LEDBre1", true}, {"btn_LEDBre6", true}}}},
      {"missing LED keys select the first options",
       "",
       {.bytes = {{5, 0x01}, {6, 0x01}, {7, 0x01}}, .checked = {{"rb4_1", true}, {"rb6_1", true}}}},
      {"BreatheColor 7 is Auto", "BreatheColor=7\r\n", {.bytes = {{7, 0x00}}, .checked = {{"rb6_8", true}}}},
      {"BreatheColor 8 selects no colour and keeps byte 7",
       "BreatheColor=8\r\n",
       {.bytes = {{7, kFileByte}}, .checked = {{"rb6_1", false}, {"rb6_8", false}}}},
      {"Motor keys are not read",
       "LEDSwitch=1\r\nMotor=0\r\nMotorStr=0\r\n",
       {.checked = {{"rb8_1", false}, {"rb10_1", false}}, .visible = {{"lbl_Motor3", false}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pages fresh;
    fresh.Load(c.body);
    for (const auto& [byte, value] : c.expect.bytes)
      EXPECT_EQ(fresh.images.working[byte], value) << "byte " << byte;
    for (const auto& [bar, position] : c.expect.positions)
      EXPECT_EQ(fresh.controls[bar].position, position) << bar;
    for (const auto& [option, checked] : c.expect.checked)
      EXPECT_EQ(fresh.controls[option].checked, checked) << option;
    for (const auto& [control, visible] : c.expect.visible)
      EXPECT_EQ(fresh.controls[control].visible, visible) << control;
    fresh.ExpectCommitted();
  }
}

TEST_F(PageSettingsKeysTest, ARateOutsideTheGroupShowsNoRateSelected) {
  dpi.btn_hzClick(2);
  Load("ReportRate=4\r\n");
  for (const char* button : {"btn_125hz", "btn_250hz", "btn_500hz", "btn_1000hz"})
    EXPECT_EQ(Picture(button), DpiPage::kReportNormal) << button;
  EXPECT_EQ(images.working[modebyte::kReportRate], 2);
}

TEST_F(PageSettingsKeysTest, SavingWritesNoKeyForAGroupWithoutSelectionAndKeepsTheOldValue) {
  const std::string text = Save("[Mode2]\r\nBreatheColor=6\r\n");
  EXPECT_THAT(text, HasSubstr("BreatheColor=6\r\n"));
  for (const char* unwritten : {"ReportRate=", "DPI=", "SensorDegree=", "Motor=", "MotorStr="})
    EXPECT_THAT(text, Not(HasSubstr(unwritten))) << unwritten;
  for (const char* written :
       {"XY=0", "XYFlag=0", "XYPos=10", "TB_Step1=3", "TB_Step4=4", "LEDSwitch=1", "Breathe=1", "Freq=1"})
    EXPECT_THAT(text, HasSubstr(std::string(written) + "\r\n")) << written;
}

// What a save writes, a load of a fresh pair of pages restores, motor aside.
TEST_F(PageSettingsKeysTest, SavedStateLoadsBackIntoFreshPages) {
  dpi.lbl_XY_1Click();
  controls.SetPosition("tb_XY", 4);
  dpi.btn_hzClick(4);
  dpi.btn_levelClick(3);
  MoveTrackBar("tb_step1", 0);
  MoveTrackBar("tb_step3", 2);
  dpi.btn_sensordegreeClick(2);
  led.lbl_LEDOpenClick();
  led.lbl_LEDBreClick(3);
  led.lbl_LEDBreClick(5);
  led.lbl_LEDcolorClick(6);
  led.lbl_MotorClick(1);
  const std::string text = Save();
  const ModeImage image = images.working;

  Pages fresh;
  fresh.Load(text.substr(text.find("\r\n") + 2));
  for (const char* option : {"cb_XY", "rb1_4", "rb2_3", "rb3_2", "rb4_1", "rb5_3", "rb9_2", "rb6_6"})
    EXPECT_TRUE(fresh.controls[option].checked) << option;
  EXPECT_TRUE(fresh.dpi.xySynch);
  EXPECT_EQ(fresh.controls["tb_XY"].position, 4);
  EXPECT_EQ(fresh.controls["tb_step3"].position, 2);
  for (std::size_t byte : {3, 4, 6, 7, 60, 61, 62, 63})
    EXPECT_EQ(fresh.images.working[byte], image[byte]) << byte;
  // The motor bit is not restored: the breathing-effect click cleared it.
  EXPECT_EQ(image[modebyte::kLightAndMotor], 0x83);
  EXPECT_EQ(fresh.images.working[modebyte::kLightAndMotor], 0x03);
  EXPECT_THAT(text, HasSubstr("Motor=0\r\n"));
}

} // namespace
} // namespace vorlix
