#pragma once

#include "config/SettingKey.h"
#include "form/Page.h"
#include "pointer/SystemSettings.h"

namespace vorlix {

// The System page (`page_MseAdv`): the desktop's pointer speed, precision, wheel and double-click.
class SystemPage : public Page {
public:
  SystemPage(FormContext context, SystemSettings& system);

  // Its keys of a mode's settings file, in file order.
  SettingKeys SettingsKeys();

  bool mse1 = false; // lbl_mse1: enhance pointer precision
  bool mse2 = false; // lbl_mse2: scroll one screen at a time

private:
  [[maybe_unused]] SystemSettings& system_;
};

} // namespace vorlix
