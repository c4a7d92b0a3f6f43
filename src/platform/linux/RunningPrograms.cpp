#include "platform/linux/RunningPrograms.h"

#include <algorithm>
#include <system_error>

namespace vorlix {

std::vector<std::string> RunningProgramNames(const std::filesystem::path& proc) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(proc, error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    std::error_code linkError;
    std::string exe = std::filesystem::read_symlink(it->path() / "exe", linkError).filename().string();
    if (linkError || exe.empty()) continue;
    // An executable replaced while it runs reads "name (deleted)".
    constexpr std::string_view kDeleted = " (deleted)";
    if (exe.ends_with(kDeleted)) exe.resize(exe.size() - kDeleted.size());
    names.push_back(std::move(exe));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

} // namespace vorlix
