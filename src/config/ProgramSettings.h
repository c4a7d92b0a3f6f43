#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlix {

// The program's own settings, kept in configure/Program.ini below the working directory. They are
// not page state, so they live apart from GM.ini and the mode files.
class ProgramSettings {
public:
  static constexpr std::string_view kFileName = "Program.ini";
  static constexpr std::string_view kMacroSection = "Macro";
  static constexpr std::string_view kFileKeyName = "FileKey";
  static constexpr std::string_view kDefaultMacroFileKey = "Brolt";

  // Key string of the cipher of the macro files.
  std::string MacroFileKey{kDefaultMacroFileKey};

  // Reads Program.ini in `configureDir`; a missing file, a missing key or an empty value keeps the
  // default, since macro files cannot be ciphered with an empty key.
  static ProgramSettings Load(const std::filesystem::path& configureDir);
};

} // namespace vorlix
