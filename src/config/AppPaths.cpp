#include "config/AppPaths.h"

#include <filesystem>

namespace vorlix {

namespace {
constexpr char kSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

std::string WithoutTrailingSeparator(std::string_view dir) {
  std::string result(dir);
  while (result.size() > 1 && (result.back() == '/' || result.back() == kSeparator)) result.pop_back();
  return result;
}
} // namespace

void AppPaths::SetBaseDir(std::string_view currentDir) {
  baseDir = WithoutTrailingSeparator(currentDir);
  const std::string root = baseDir == std::string(1, kSeparator) ? std::string() : baseDir;
  skinsDir = root + kSeparator + "skins";
  imageExt = "png";
  configureDir = root + kSeparator + "configure";
  dataDir = root + kSeparator + "data";
}

void AppPaths::SetProgramDir(std::string_view executablePath, bool macrosBesideProgram) {
  programDir = std::filesystem::path(executablePath).parent_path().string();
  if (programDir.empty() || programDir.back() != kSeparator) programDir += kSeparator;
  std::string macroRoot = programDir;
  if (!macrosBesideProgram) {
    macroRoot = baseDir;
    if (macroRoot.empty() || macroRoot.back() != kSeparator) macroRoot += kSeparator;
  }
  macroDir = macroRoot + "Macro" + kSeparator;
}

std::vector<std::string> AppPaths::SettingsFolders(std::string_view baseDir) {
  if (baseDir.empty()) return {};
  AppPaths paths;
  paths.SetBaseDir(baseDir);
  return {paths.configureDir, paths.dataDir};
}

} // namespace vorlix
