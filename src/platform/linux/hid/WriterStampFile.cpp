#include "platform/linux/hid/WriterStampFile.h"

#include "form/FileAccess.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace vorlix {

namespace {
// A stamp is at most twenty digits and a line end.
constexpr std::size_t kStampFileCap = 64;
} // namespace

WriterStampFile::WriterStampFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path WriterStampFile::RuntimeFolder() {
  const char* value = std::getenv("XDG_RUNTIME_DIR");
  if (value == nullptr) return {};
  std::filesystem::path folder(value);
  return folder.is_absolute() ? folder : std::filesystem::path();
}

std::optional<std::string> WriterStampFile::PathOf(std::string_view identity) const {
  if (folder_.empty() || identity.empty()) return std::nullopt;
  // The identity comes from sysfs; a name never leaves its folder whatever it holds.
  std::string name(identity);
  std::replace(name.begin(), name.end(), '/', '_');
  return (folder_ / (kFilePrefix + name)).string();
}

std::optional<std::uint64_t> WriterStampFile::Read(std::string_view identity) const {
  const auto path = PathOf(identity);
  if (!path) return std::nullopt;
  const FileRead read = ReadRegularFile(*path, kStampFileCap);
  if (read.status != ReadStatus::kOk) return std::nullopt;
  std::string_view text(read.bytes);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  std::uint64_t stamp = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), stamp);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return stamp;
}

bool WriterStampFile::Write(std::string_view identity, std::uint64_t stamp) const {
  const auto path = PathOf(identity);
  if (!path) return false;
  return WriteFileAtomically(*path, std::to_string(stamp) + "\n").status == WriteStatus::kOk;
}

} // namespace vorlix
