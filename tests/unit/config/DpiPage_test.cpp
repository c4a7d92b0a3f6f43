#include "config/DpiPage.h"
#include "unit/config/PageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

using ::testing::IsEmpty;

const std::string kRateButtons[] = {"btn_125hz", "btn_250hz", "btn_500hz", "btn_1000hz"};
const std::string kRateRadios[] = {"rb1_1", "rb1_2", "rb1_3", "rb1_4"};

class DpiPageTest : public ::testing::Test, public test::PageRig {
protected:
  DpiPageTest() : page(Context(), images) {
    for (const std::string& button : kRateButtons) controls.SetPicture(button, DpiPage::kReportNormal);
  }
  DpiPage page;
};

TEST_F(DpiPageTest, NamesOfControlsAndBindingsAreAllRegistered) {
  EXPECT_THAT(CheckNames(controls, bindings), IsEmpty());
}

TEST_F(DpiPageTest, ControlsStartWithTheirCaptionsRangesAndPositions) {
  struct Caption {
    const char* control;
    const char* caption;
  };
  for (const Caption c : {Caption{"lbl_XY", "Sensitivity"},
                          Caption{"lbl_XY_1", "      XY synch"},
                          Caption{"lbl_XY_1_check", "√"},
                          Caption{"lbl_X", "X"},
                          Caption{"lbl_X_1", "-5"},
                          Caption{"lbl_X_6", "0"},
                          Caption{"lbl_Y_11", "5"},
                          Caption{"lbl_report", "Report Rate"},
                          Caption{"lbl_125hz", "125Hz"},
                          Caption{"lbl_1000hz", "1000Hz"},
                          Caption{"lbl_dpi", "DPI"},
                          Caption{"lbl_level4", "DPI4"},
                          Caption{"step1_0", "800"},
                          Caption{"step4_3", "2400"},
                          Caption{"step2_4", "3200"},
                          Caption{"lbl_sensordegree", "Sensor Degree"},
                          Caption{"lbl_sensordegree2", "90°"},
                          Caption{"rgReportRate", "ReportRate"},
                          Caption{"rgDPILevel", "DPILevel"},
                          Caption{"rgSensorDegree", "SensorDegree"}})
    EXPECT_EQ(controls[c.control].caption, c.caption) << c.control;

  struct Bar {
    const char* control;
    int maximum;
    int position;
  };
  for (const Bar b : {Bar{"tb_step1", 4, 3}, Bar{"tb_step2", 4, 3}, Bar{"tb_step3", 4, 3},
                      Bar{"tb_step4", 4, 4}, Bar{"tb_XY", 10, 10}}) {
    EXPECT_EQ(controls[b.control].minimum, 0) << b.control;
    EXPECT_EQ(controls[b.control].maximum, b.maximum) << b.control;
    EXPECT_EQ(controls[b.control].position, b.position) << b.control;
  }
  EXPECT_FALSE(page.xySynch);
  EXPECT_FALSE(controls["lbl_XY_1_check"].visible);
  for (const char* hidden : {"btn_level1", "btn_level4", "gbSensorDegree"})
    EXPECT_FALSE(controls[hidden].visible);
  // The sensor angle group lies beyond the window's right edge.
  EXPECT_GE(controls["gbSensorDegree"].left + 414, 901);
  EXPECT_EQ(page.reportRate.Selected(), -1);
  EXPECT_EQ(page.dpiLevel.Selected(), -1);
}

// A click on a rate's picture or on its caption over it shows the selected picture on that button
// only, checks its radio alone and writes byte 3, committed at once; a repeated click changes nothing.
TEST_F(DpiPageTest, ReportRateClickSelectsThatRateOnlyAndWritesByteThree) {
  const char* kCaptions[] = {"lbl_125hz", "lbl_250hz", "lbl_500hz", "lbl_1000hz"};
  for (const bool viaCaption : {false, true}) {
    for (int rate = 1; rate <= 4; ++rate) {
      const std::string& clicked = viaCaption ? std::string(kCaptions[rate - 1]) : kRateButtons[rate - 1];
      bindings.Dispatch(clicked, ControlEvent::kClick);
      bindings.Dispatch(clicked, ControlEvent::kClick);
      for (int other = 1; other <= 4; ++other) {
        EXPECT_EQ(Picture(kRateButtons[other - 1]),
                  other == rate ? DpiPage::kReportSelected : DpiPage::kReportNormal)
            << clicked << " / " << other;
        EXPECT_EQ(controls[kRateRadios[other - 1]].checked, other == rate) << clicked << " / " << other;
      }
      EXPECT_EQ(images.working[modebyte::kReportRate], rate);
      ExpectCommitted();
    }
  }
}

TEST_F(DpiPageTest, MissingSelectedPictureLeavesTheButtonsPictureButStillSelects) {
  MissingSkin("report_2");
  page.btn_hzClick(3);
  EXPECT_EQ(Picture("btn_500hz"), DpiPage::kReportNormal);
  EXPECT_EQ(page.reportRate.Selected(), 2);
  EXPECT_EQ(images.working[modebyte::kReportRate], 3);
}

// Moving a step track bar writes its level's DPI step code (DPI / 50).
TEST_F(DpiPageTest, StepTrackBarWritesTheStepCodeOfItsLevel) {
  struct Case {
    const char* bar;
    int position;
    std::size_t byte;
    int code;
  };
  for (const Case c : {Case{"tb_step3", 2, 62, 32}, Case{"tb_step4", 9, 63, 64}, Case{"tb_step4", 0, 63, 16},
                       Case{"tb_step1", 1, 60, 24}, Case{"tb_step2", 3, 61, 48}}) {
    MoveTrackBar(c.bar, c.position);
    EXPECT_EQ(images.working[c.byte], c.code) << c.bar << " at " << c.position;
    ExpectCommitted();
  }
}

TEST_F(DpiPageTest, ActiveLevelColoursItsButtonLimeAndWritesByteFour) {
  for (int level : {2, 4, 1}) {
    page.btn_levelClick(level);
    for (int other = 1; other <= 4; ++other) {
      const std::string button = "btn_level" + std::to_string(other);
      EXPECT_EQ(controls[button].fillColour, other == level ? DpiPage::kLime : DpiPage::kGrey) << button;
      EXPECT_EQ(controls["rb2_" + std::to_string(other)].checked, other == level);
    }
    EXPECT_EQ(images.working[modebyte::kActiveDpiLevel], level);
    ExpectCommitted();
  }
}

TEST_F(DpiPageTest, SensorAngleAndXYSynchNeverTouchTheImage) {
  page.btn_sensordegreeClick(3);
  EXPECT_EQ(controls["btn_sensordegree3"].fillColour, DpiPage::kLime);
  EXPECT_EQ(controls["btn_sensordegree1"].fillColour, DpiPage::kGrey);
  EXPECT_EQ(page.sensorDegree.Selected(), 2);

  bindings.Dispatch("lbl_XY_1", ControlEvent::kClick);
  EXPECT_TRUE(page.xySynch);
  EXPECT_TRUE(controls["lbl_XY_1_check"].visible);
  EXPECT_TRUE(controls["cb_XY"].checked);
  bindings.Dispatch("lbl_XY_1_check", ControlEvent::kClick);
  EXPECT_FALSE(page.xySynch);
  EXPECT_FALSE(controls["lbl_XY_1_check"].visible);
  EXPECT_FALSE(controls["cb_XY"].checked);

  EXPECT_EQ(images.working, ModeImage{});
  for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(images.Stored(mode), ModeImage{});
}

TEST_F(DpiPageTest, WithNoModeSelectedOnlyTheWorkingImageChanges) {
  images.SelectMode(0);
  page.btn_hzClick(2);
  MoveTrackBar("tb_step1", 0);
  EXPECT_EQ(images.working[modebyte::kReportRate], 2);
  EXPECT_EQ(images.working[modebyte::DpiLevel(1)], 16);
  for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(images.Stored(mode), ModeImage{});
}

} // namespace
} // namespace vorlix
