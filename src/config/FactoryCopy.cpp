#include "config/FactoryCopy.h"

#include "config/FileSetReplacement.h"
#include "form/FileAccess.h"
#include "form/UserError.h"

#include <cstring>
#include <filesystem>

namespace vorlix {

namespace {

std::string Reason(int error, const char* fallback) { return error != 0 ? std::strerror(error) : fallback; }

std::string ReadReason(const FileRead& read) {
  switch (read.status) {
  case ReadStatus::kMissing:
    return Reason(read.error, "No such file or directory");
  case ReadStatus::kNotRegular:
    return "Not a regular file";
  case ReadStatus::kTooLarge:
    return "File too large";
  case ReadStatus::kOk:
  case ReadStatus::kFailed:
    break;
  }
  return Reason(read.error, "Input/output error");
}

// The factory file's lines, each ended in CR LF; throws "Cannot open file ..." when it cannot be read.
std::string FactoryText(const std::string& factory) {
  const FileRead read = ReadRegularFile(factory, kSettingsFileCap);
  if (read.status != ReadStatus::kOk)
    throw UserError("Cannot open file \"" + factory + "\". " + ReadReason(read));
  return FactoryCopy::WithCrLf(read.bytes);
}

} // namespace

std::string FactoryCopy::FactoryFileOf(const std::string& target) {
  const std::filesystem::path path(target);
  return (path.parent_path() / (std::string(kPrefix) + path.filename().string())).string();
}

std::string FactoryCopy::WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      out.append(text.substr(start));
      out.append("\r\n");
      break;
    }
    out.append(text.substr(start, end - start));
    out.append("\r\n");
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return out;
}

void FactoryCopy::CopyAsText(const std::string& factory, const std::string& target) {
  FileSetReplacement replacement;
  replacement.Stage(target, FactoryText(factory));
  replacement.Commit();
}

std::size_t FactoryCopy::RestoreAll(const std::vector<Restore>& files) {
  FileSetReplacement replacement;
  std::size_t restored = 0;
  for (const Restore& file : files) {
    const std::string factory = FactoryFileOf(file.target);
    std::error_code error;
    if (!std::filesystem::exists(factory, error)) continue;
    if (!file.createMissing && !std::filesystem::exists(file.target, error)) continue;
    replacement.Stage(file.target, FactoryText(factory));
    ++restored;
  }
  replacement.Commit();
  return restored;
}

} // namespace vorlix
