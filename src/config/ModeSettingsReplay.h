#pragma once

#include "config/DpiPage.h"
#include "config/IniFile.h"
#include "config/LedPage.h"
#include "config/ModeImage.h"
#include "form/Bindings.h"
#include "form/ControlTable.h"
#include "form/Host.h"
#include "form/Skins.h"

namespace vorlix {

// What a mode's settings file does to its image when the window loads the mode, without a window:
// the image-writing pages (DPI, LED) on tables of their own, as they stand at start-up, replay
// the file's keys in file order through their own handlers. The other pages' keys set captions
// and the desktop's pointer, never the image, so they are left out. vorlixctl uses it to send
// what the window would send for the same folder.
class ModeSettingsReplay {
public:
  explicit ModeSettingsReplay(Host& host);
  ModeSettingsReplay(const ModeSettingsReplay&) = delete;
  ModeSettingsReplay& operator=(const ModeSettingsReplay&) = delete;

  // `image` (as the mode's image file gives it, byte 0 the mode's number) with section "ModeN" of
  // `settings` replayed over it. A later call finds the pages as the earlier one left them, as the
  // window's pages would be after the first load.
  ModeImage Replay(int mode, const ModeImage& image, const IniFile& settings);

private:
  ControlTable controls_;
  Bindings bindings_;
  Skins skins_;
  ModeImages images_;
  DpiPage dpiPage_;
  LedPage ledPage_;
};

} // namespace vorlix
