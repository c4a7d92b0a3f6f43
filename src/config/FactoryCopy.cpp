#include "config/FactoryCopy.h"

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
  const FileRead read = ReadRegularFile(factory, kSettingsFileCap);
  if (read.status != ReadStatus::kOk)
    throw UserError("Cannot open file \"" + factory + "\". " + ReadReason(read));
  const FileWrite write = WriteFileAtomically(target, WithCrLf(read.bytes));
  if (write.status == WriteStatus::kNotRegular)
    throw UserError("Cannot create file \"" + target + "\". Not a regular file");
  if (write.status != WriteStatus::kOk)
    throw UserError("Cannot create file \"" + target + "\". " + Reason(write.error, "Input/output error"));
}

} // namespace vorlix
