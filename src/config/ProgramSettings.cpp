#include "config/ProgramSettings.h"

#include "config/IniFile.h"

namespace vorlix {

ProgramSettings ProgramSettings::Load(const std::filesystem::path& configureDir) {
  ProgramSettings settings;
  const IniFile file(configureDir / kFileName);
  const std::string key = file.ReadString(kMacroSection, kFileKeyName, kDefaultMacroFileKey);
  if (!key.empty()) settings.MacroFileKey = key;
  return settings;
}

} // namespace vorlix
