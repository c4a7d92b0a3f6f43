#pragma once

#include "config/ModeImage.h"
#include "config/SettingKey.h"
#include "form/OptionGroup.h"
#include "form/Page.h"

#include <string_view>
#include <vector>

namespace vorlix {

// The LED page (`page_BreathLED`): breathing effect, brightness, frequency, colour and motor. Every
// option is a label that takes the clicks and hover, a state picture beside it and a hidden radio.
class LedPage : public Page {
public:
  static constexpr const char* kNormal = "led_base_1";
  static constexpr const char* kHover = "led_base_2";
  static constexpr const char* kSelected = "led_base_3";

  // Option groups, in the order their keys are written.
  enum Group : int { kSwitch, kBrightness, kFrequency, kColour, kMotor, kMotorStrength, kGroupCount };

  LedPage(FormContext context, ModeImages& images);

  // Its keys of a mode's settings file, in file order.
  SettingKeys SettingsKeys();

  // The 60 option handlers (lbl_LEDcolor5Click, lbl_LEDcolor5MouseEnter, ...) are these three
  // routines over the option table; `label` names the option.
  void OptionClick(std::string_view label);
  void OptionMouseEnter(std::string_view label);
  void OptionMouseLeave(std::string_view label);

  void lbl_LEDOpenClick() { OptionClick("lbl_LEDOpen"); }
  void lbl_LEDCloseClick() { OptionClick("lbl_LEDClose"); }
  // lbl_LEDBre1Click..lbl_LEDBre6Click: 1..3 brightness, 4..6 frequency.
  void lbl_LEDBreClick(int n);
  // lbl_LEDcolor1Click..lbl_LEDcolor8Click.
  void lbl_LEDcolorClick(int n);
  // lbl_Motor1Click..lbl_Motor4Click: open, close, strong, weak.
  void lbl_MotorClick(int n);

  const OptionGroup& Options(Group group) const { return groups_.at(static_cast<std::size_t>(group)); }

private:
  void ClickOption(int option);
  void ShowGroupNormal(Group group);
  OptionGroup& GroupOptions(Group group) { return groups_.at(static_cast<std::size_t>(group)); }

  ModeImages& images_;
  std::vector<OptionGroup> groups_; // one per Group; never resized, the keys hold references
};

} // namespace vorlix
