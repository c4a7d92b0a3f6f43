#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Where the program finds its files. Skins, themes and settings follow the working directory at
// start-up; macro files follow the executable, so both roots are kept.
struct AppPaths {
  std::string baseDir;      // working directory at start-up, no trailing separator
  std::string skinsDir;     // baseDir/skins
  std::string imageExt;     // extension of every skin picture
  std::string configureDir; // baseDir/configure
  std::string dataDir;      // baseDir/data
  std::string programDir;   // directory of the executable, with trailing separator
  std::string macroDir;     // programDir + "Macro" + separator, or baseDir's when that is not ours

  // Fills the four working-directory roots from `currentDir`.
  void SetBaseDir(std::string_view currentDir);
  // Fills programDir and macroDir from the executable's own path. Macros stay beside the program
  // where this user may write there (a bundle); an installed program's folder belongs to the
  // system, so they go below the working folder (the user's own) instead. Needs SetBaseDir first.
  void SetProgramDir(std::string_view executablePath, bool macrosBesideProgram = true);
  // The configure and data folders of the working folder `baseDir`; none for an empty one.
  static std::vector<std::string> SettingsFolders(std::string_view baseDir);
};

} // namespace vorlix
