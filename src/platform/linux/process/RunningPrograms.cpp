#include "platform/linux/process/RunningPrograms.h"

#include <algorithm>
#include <string_view>
#include <system_error>

namespace vorlix {

namespace {

std::string ExecutableBaseName(const std::filesystem::path& processFolder) {
  std::error_code error;
  std::string exe = std::filesystem::read_symlink(processFolder / "exe", error).filename().string();
  if (error) return {};
  // An executable replaced while it runs reads "name (deleted)".
  constexpr std::string_view kDeleted = " (deleted)";
  if (exe.ends_with(kDeleted)) exe.resize(exe.size() - kDeleted.size());
  // A program run from memory (a sandbox's helper, a self-unpacking tool) has no file: its link
  // reads "/memfd:name", which no user would name a rule by.
  if (exe.starts_with("memfd:")) return {};
  return exe;
}

} // namespace

std::vector<std::string> RunningProgramNames(const std::filesystem::path& proc) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(proc, error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    std::string exe = ExecutableBaseName(it->path());
    if (!exe.empty()) names.push_back(std::move(exe));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string ProgramNameOf(long pid, const std::filesystem::path& proc) {
  if (pid <= 0) return {};
  return ExecutableBaseName(proc / std::to_string(pid));
}

} // namespace vorlix
