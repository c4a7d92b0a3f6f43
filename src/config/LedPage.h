#pragma once

#include "config/ModeImage.h"
#include "config/SettingKey.h"
#include "form/Page.h"

namespace vorlix {

// The LED page (`page_BreathLED`): breathing effect, brightness, frequency, colour and motor.
class LedPage : public Page {
public:
  LedPage(FormContext context, ModeImages& images);

  // Its keys of a mode's settings file, in file order.
  SettingKeys SettingsKeys();

private:
  [[maybe_unused]] ModeImages& images_;
};

} // namespace vorlix
