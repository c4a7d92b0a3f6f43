#include "config/ModeSettingsReplay.h"

#include <string>

namespace vorlix {

ModeSettingsReplay::ModeSettingsReplay(Host& host)
    : dpiPage_({controls_, bindings_, skins_, host}, images_),
      ledPage_({controls_, bindings_, skins_, host}, images_) {
  // Pictures are the window's business; none is looked for on disk.
  skins_.SetFileExists([](const std::string&) { return false; });
}

ModeImage ModeSettingsReplay::Replay(int mode, const ModeImage& image, const IniFile& settings) {
  const std::string section = "Mode" + std::to_string(mode);
  images_.SelectMode(mode);
  images_.Stored(mode) = image;
  images_.TakeStoredImage(mode);
  // The DPI page's keys come before the LED page's in the file, and each page lists its own in
  // file order.
  for (SettingKeys keys : {dpiPage_.SettingsKeys(), ledPage_.SettingsKeys()})
    for (const SettingKey& key : keys)
      if (key.load) key.load(settings, section);
  return images_.Stored(mode);
}

} // namespace vorlix
