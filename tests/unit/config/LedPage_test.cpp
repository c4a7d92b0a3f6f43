#include "config/LedPage.h"
#include "unit/config/PageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace vorlix {
namespace {

using ::testing::IsEmpty;

// The options "On" shows and "Off" hides, labels and pictures.
const std::vector<std::string> kBreathingOptions{"lbl_LEDBre1", "lbl_LEDBre2", "lbl_LEDBre3", "lbl_LEDBre4",
                                                 "lbl_LEDBre5", "lbl_LEDBre6", "btn_LEDBre1", "btn_LEDBre2",
                                                 "btn_LEDBre3", "btn_LEDBre4", "btn_LEDBre5", "btn_LEDBre6"};
const std::vector<std::string> kColourPictures{"btn_LEDcolor1", "btn_LEDcolor2", "btn_LEDcolor3",
                                               "btn_LEDcolor4", "btn_LEDcolor5", "btn_LEDcolor6",
                                               "btn_LEDcolor7", "btn_LEDcolor8"};

class LedPageTest : public ::testing::Test, public test::PageRig {
protected:
  LedPageTest() : page(Context(), images) {
    // What the start-up skin load shows on every option.
    for (const ControlState& control : controls.All())
      if (control.kind == ControlKind::kPicture && control.name.starts_with("btn_"))
        controls.SetPicture(control.name, LedPage::kNormal);
  }
  void Click(const std::string& label) { bindings.Dispatch(label, ControlEvent::kClick); }
  void ExpectVisible(const std::vector<std::string>& names, bool visible) const {
    for (const std::string& name : names) EXPECT_EQ(controls[name].visible, visible) << name;
  }
  LedPage page;
};

TEST_F(LedPageTest, NamesOfControlsAndBindingsAreAllRegistered) {
  EXPECT_THAT(CheckNames(controls, bindings), IsEmpty());
  // Click, enter and leave on each of the twenty option labels and their circles.
  EXPECT_EQ(bindings.All().size(), 120u);
  for (const auto& binding : bindings.All())
    EXPECT_TRUE(binding.control.starts_with("lbl_") || binding.control.starts_with("btn_"))
        << binding.control;
}

TEST_F(LedPageTest, StartsWithOffAndMiddleSelectedAndTheMotorHidden) {
  struct Caption {
    const char* control;
    const char* caption;
  };
  for (const Caption c :
       {Caption{"lbl_LEDSwitch", "Breathing effect"}, Caption{"lbl_LEDBre", "LED Brightness "},
        Caption{"TntLabel1", "Breathing Frequency"}, Caption{"lbl_LEDcolor", "LED Color"},
        Caption{"lbl_Motor", "Motor"}, Caption{"lbl_LEDOpen", "On"}, Caption{"lbl_LEDClose", "Off"},
        Caption{"lbl_LEDBre2", "Middle"}, Caption{"lbl_LEDBre6", "Slow"}, Caption{"lbl_LEDcolor8", "Auto"},
        Caption{"lbl_Motor3", "Strong"}, Caption{"rgLEDSwitch", "LED Switch"},
        Caption{"rgMotorStrong", "Motor Strong"}})
    EXPECT_EQ(controls[c.control].caption, c.caption) << c.control;

  EXPECT_EQ(page.Options(LedPage::kSwitch).Selected(), 1);
  EXPECT_EQ(page.Options(LedPage::kBrightness).Selected(), 1);
  EXPECT_EQ(page.Options(LedPage::kFrequency).Selected(), 1);
  for (LedPage::Group none : {LedPage::kColour, LedPage::kMotor, LedPage::kMotorStrength})
    EXPECT_EQ(page.Options(none).Selected(), -1) << none;
  ExpectVisible(kBreathingOptions, false);
  ExpectVisible({"lbl_Motor", "lbl_Motor1", "lbl_Motor2", "lbl_Motor3", "lbl_Motor4", "btn_Motor1",
                 "btn_Motor2", "btn_Motor3", "btn_Motor4"},
                false);
  ExpectVisible({"lbl_LEDSwitch", "lbl_LEDBre", "TntLabel1", "lbl_LEDcolor", "lbl_LEDOpen", "lbl_LEDcolor5"},
                true);
}

// Each option writes its bits from a given byte 5 (or byte 6, 7) and leaves the others.
TEST_F(LedPageTest, EachOptionWritesItsBitsAndKeepsTheRest) {
  struct Case {
    const char* label;
    std::uint8_t byte5Before;
    std::uint8_t byte5;
    std::uint8_t byte6;
    std::uint8_t byte7;
  };
  const Case cases[] = {
      {"lbl_LEDOpen", 0xC3, 0x02, 0x02, 0x09},   {"lbl_LEDClose", 0xC3, 0x01, 0x00, 0x09},
      {"lbl_LEDBre1", 0xF2, 0xF1, 0x09, 0x09},   {"lbl_LEDBre3", 0xC2, 0xC3, 0x09, 0x09},
      {"lbl_LEDBre3", 0x81, 0x83, 0x09, 0x09},   {"lbl_LEDBre4", 0xC2, 0xC2, 0x01, 0x09},
      {"lbl_LEDBre6", 0xC2, 0xC2, 0x03, 0x09},   {"lbl_LEDcolor1", 0xC2, 0xC2, 0x09, 0x01},
      {"lbl_LEDcolor5", 0xC2, 0xC2, 0x09, 0x05}, {"lbl_LEDcolor8", 0xC2, 0xC2, 0x09, 0x00},
      {"lbl_Motor1", 0x32, 0xB2, 0x09, 0x09},    {"lbl_Motor2", 0xF3, 0x73, 0x09, 0x09},
      {"lbl_Motor3", 0x82, 0xC2, 0x09, 0x09},    {"lbl_Motor4", 0xC2, 0x82, 0x09, 0x09},
  };
  // The text and the circle before it alike.
  for (const Case& c : cases)
    for (const std::string& clicked : {std::string(c.label), "btn_" + std::string(c.label).substr(4)}) {
      images.working[modebyte::kLightAndMotor] = c.byte5Before;
      images.working[modebyte::kBreathing] = 0x09;
      images.working[modebyte::kColour] = 0x09;
      controls.SetVisible(c.label, true);
      Click(clicked);
      EXPECT_EQ(images.working[modebyte::kLightAndMotor], c.byte5) << clicked;
      EXPECT_EQ(images.working[modebyte::kBreathing], c.byte6) << clicked;
      EXPECT_EQ(images.working[modebyte::kColour], c.byte7) << clicked;
      ExpectCommitted();
    }
}

// A circle whose text is disabled (no mouse) or hidden (the options "Off" hides) does nothing.
TEST_F(LedPageTest, CircleOfAnOptionThatCannotBeClickedDoesNothing) {
  Click("lbl_LEDClose");
  for (const auto& [circle, label, enabled] : {std::tuple{"btn_LEDcolor3", "lbl_LEDcolor3", false},
                                               std::tuple{"btn_LEDBre1", "lbl_LEDBre1", true}}) {
    controls.SetEnabled(label, enabled);
    const ModeImage before = images.working;
    Click(circle);
    bindings.Dispatch(circle, ControlEvent::kMouseEnter);
    EXPECT_EQ(images.working, before) << circle;
    EXPECT_EQ(Picture(circle), LedPage::kNormal) << circle;
  }
}

TEST_F(LedPageTest, ClickShowsTheSelectedPictureOnThatOptionOfItsGroupOnly) {
  Click("lbl_LEDcolor2");
  Click("lbl_LEDcolor5");
  for (const std::string& picture : kColourPictures)
    EXPECT_EQ(Picture(picture), picture == "btn_LEDcolor5" ? LedPage::kSelected : LedPage::kNormal)
        << picture;
  EXPECT_EQ(page.Options(LedPage::kColour).Selected(), 4);
  EXPECT_TRUE(controls["rb6_5"].checked);
  EXPECT_FALSE(controls["rb6_2"].checked);
  // Other groups keep their pictures.
  EXPECT_EQ(Picture("btn_LEDClose"), LedPage::kNormal);
}

TEST_F(LedPageTest, OffHidesTheSixOptionsAndOnShowsThemWithTheirSelectionKept) {
  Click("lbl_LEDOpen");
  ExpectVisible(kBreathingOptions, true);
  Click("lbl_LEDBre3");
  Click("lbl_LEDBre4");
  Click("lbl_LEDClose");
  ExpectVisible(kBreathingOptions, false);
  ExpectVisible({"lbl_LEDBre", "TntLabel1", "lbl_LEDSwitch"}, true);
  EXPECT_EQ(images.working[modebyte::kLightAndMotor], 0x01);
  EXPECT_EQ(images.working[modebyte::kBreathing], 0x00);

  Click("lbl_LEDOpen");
  ExpectVisible(kBreathingOptions, true);
  EXPECT_EQ(images.working[modebyte::kLightAndMotor], 0x02);
  EXPECT_EQ(images.working[modebyte::kBreathing], 0x02);
  EXPECT_EQ(Picture("btn_LEDBre3"), LedPage::kSelected);
  EXPECT_EQ(Picture("btn_LEDBre4"), LedPage::kSelected);
  EXPECT_EQ(page.Options(LedPage::kBrightness).Selected(), 2);
  EXPECT_EQ(page.Options(LedPage::kFrequency).Selected(), 0);
  EXPECT_EQ(Picture("btn_LEDOpen"), LedPage::kSelected);
  EXPECT_EQ(Picture("btn_LEDClose"), LedPage::kNormal);
}

TEST_F(LedPageTest, OpenShowsStrongAndWeakAndCloseHidesThem) {
  const std::vector<std::string> strength{"lbl_Motor3", "lbl_Motor4", "btn_Motor3", "btn_Motor4"};
  page.lbl_MotorClick(1);
  ExpectVisible(strength, true);
  page.lbl_MotorClick(2);
  ExpectVisible(strength, false);
}

TEST_F(LedPageTest, HoverShowsTheHoverPictureAndLeavingRestoresTheOptionsState) {
  Click("lbl_LEDcolor5");
  struct Case {
    const char* label;
    ControlEvent event;
    const char* picture;
    const char* shows;
  };
  for (const Case c : {Case{"lbl_LEDcolor5", ControlEvent::kMouseEnter, "btn_LEDcolor5", LedPage::kHover},
                       Case{"lbl_LEDcolor5", ControlEvent::kMouseLeave, "btn_LEDcolor5", LedPage::kSelected},
                       Case{"lbl_LEDcolor3", ControlEvent::kMouseEnter, "btn_LEDcolor3", LedPage::kHover},
                       Case{"lbl_LEDcolor3", ControlEvent::kMouseLeave, "btn_LEDcolor3", LedPage::kNormal},
                       Case{"lbl_LEDClose", ControlEvent::kMouseLeave, "btn_LEDClose", LedPage::kSelected}}) {
    bindings.Dispatch(c.label, c.event);
    EXPECT_EQ(Picture(c.picture), c.shows) << c.label << " " << EventName(c.event);
  }
  EXPECT_EQ(images.working[modebyte::kColour], 5);
}

TEST_F(LedPageTest, MissingStatePicturesLeaveThePicturesAsTheyWere) {
  MissingSkin("led_base_2");
  MissingSkin("led_base_3");
  Click("lbl_LEDcolor1");
  bindings.Dispatch("lbl_LEDcolor2", ControlEvent::kMouseEnter);
  EXPECT_EQ(Picture("btn_LEDcolor1"), LedPage::kNormal);
  EXPECT_EQ(Picture("btn_LEDcolor2"), LedPage::kNormal);
  EXPECT_EQ(images.working[modebyte::kColour], 1);
}

} // namespace
} // namespace vorlix
