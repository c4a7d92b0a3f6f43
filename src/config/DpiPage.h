#pragma once

#include "config/ModeImage.h"
#include "config/SettingKey.h"
#include "form/Page.h"

namespace vorlix {

// The DPI page (`page_About`): report rate, the DPI of each level and the active level.
class DpiPage : public Page {
public:
  DpiPage(FormContext context, ModeImages& images);

  // Its keys of a mode's settings file, in file order.
  SettingKeys SettingsKeys();

  bool xySynch = false; // lbl_XY_1: both axes share one DPI value

private:
  [[maybe_unused]] ModeImages& images_;
};

} // namespace vorlix
