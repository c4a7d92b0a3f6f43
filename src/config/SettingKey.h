#pragma once

#include "config/IniFile.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vorlix {

// One key of a settings file as a page keeps it: how the page writes it and how a load applies it
// (set the control, then run the handler a click runs). Pages list their keys in file order;
// MainForm joins the lists and runs them in that order, so the key order is the behaviour.
struct SettingKey {
  std::string_view key;
  std::function<void(IniFile& file, std::string_view section)> save;
  // Empty: the key is written but never read back.
  std::function<void(const IniFile& file, std::string_view section)> load;
};

using SettingKeys = std::vector<SettingKey>;

} // namespace vorlix
