#include "macro/MacroFile.h"

#include "form/FileAccess.h"
#include "form/UserError.h"
#include "macro/DesCipher.h"
#include "macro/MacroNames.h"

#include <cerrno>
#include <system_error>
#include <utility>

namespace vorlix {

namespace {

void CheckName(std::string_view name) {
  if (const auto problem = MacroNameProblem(name)) throw UserError(*problem);
}

std::string Reason(int error, int fallback) {
  return std::generic_category().message(error != 0 ? error : fallback);
}

std::string OpenReason(const FileRead& read) {
  switch (read.status) {
  case ReadStatus::kNotRegular:
    return "Not a regular file";
  case ReadStatus::kTooLarge:
    return Reason(0, EFBIG);
  default:
    return Reason(read.error, EIO);
  }
}

std::string CreateReason(const FileWrite& write) {
  return write.status == WriteStatus::kNotRegular ? "Not a regular file" : Reason(write.error, EIO);
}

} // namespace

MacroFile::MacroFile(std::filesystem::path macroDir, std::string key)
    : macroDir_(std::move(macroDir)), key_(std::move(key)) {}

std::string MacroFile::FilePath(std::string_view name) const {
  return (macroDir_ / (std::string(name) + std::string(kExtension))).string();
}

std::vector<std::string> MacroFile::ListMacroFiles() const {
  std::vector<std::string> names;
  std::error_code error;
  std::filesystem::directory_iterator entry(macroDir_, error);
  for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const std::string fileName = entry->path().filename().string();
    if (fileName.size() < kExtension.size() || !fileName.ends_with(kExtension)) continue;
    std::string name = fileName.substr(0, fileName.size() - kExtension.size());
    if (!MacroNameProblem(name)) names.push_back(std::move(name));
  }
  return names;
}

void MacroFile::SaveMacroContent(std::string_view name, const std::vector<std::string>& lines) const {
  CheckName(name);
  std::string text;
  for (const std::string& line : lines) {
    text += DesEncryptHex(line, key_);
    text += "\r\n";
  }
  const std::string path = FilePath(name);
  const FileWrite write = WriteFileAtomically(path, text);
  if (write.status != WriteStatus::kOk)
    throw UserError("Cannot create file \"" + path + "\". " + CreateReason(write));
}

std::string MacroFile::ReadFileText(std::string_view name) const {
  CheckName(name);
  const std::string path = FilePath(name);
  FileRead read = ReadRegularFile(path, kMacroFileCap);
  if (read.status != ReadStatus::kOk)
    throw UserError("Cannot open file \"" + path + "\". " + OpenReason(read));
  return std::move(read.bytes);
}

MacroContent MacroFile::LoadMacroContent(std::string_view name) const {
  try {
    return DecipherMacroText(ReadFileText(name), key_);
  } catch (const UserError& error) {
    return {.lines = {}, .error = error.what()};
  }
}

void MacroFile::DeleteMacroFile(std::string_view name) const {
  CheckName(name);
  const std::string path = FilePath(name);
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (error || status.type() == std::filesystem::file_type::not_found) return;
  // Only files: a folder that happens to end in ".spm" is listed, but is not ours to remove.
  if (status.type() == std::filesystem::file_type::directory)
    throw UserError("Cannot delete file \"" + path + "\". " + Reason(EISDIR, EISDIR));
  if (!std::filesystem::remove(path, error) && error)
    throw UserError("Cannot delete file \"" + path + "\". " + error.message());
}

std::string MacroFile::ImportMacroFile(const std::filesystem::path& source) const {
  const std::string fileName = source.filename().string();
  if (!fileName.ends_with(kExtension) || fileName.size() == kExtension.size())
    throw UserError("Not a macro file (*.spm): \"" + fileName + "\"");
  std::string name = fileName.substr(0, fileName.size() - kExtension.size());
  CheckName(name);
  const FileRead read = ReadRegularFile(source.string(), kMacroFileCap);
  if (read.status != ReadStatus::kOk)
    throw UserError("Cannot open file \"" + source.string() + "\". " + OpenReason(read));
  const std::string path = FilePath(name);
  const FileWrite write = WriteFileAtomically(path, read.bytes);
  if (write.status != WriteStatus::kOk)
    throw UserError("Cannot create file \"" + path + "\". " + CreateReason(write));
  return name;
}

std::vector<std::string> SplitFileLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

MacroContent DecipherMacroText(std::string_view text, std::string_view key) {
  MacroContent content;
  std::vector<std::string> lines = SplitFileLines(text);
  content.lines.reserve(lines.size());
  try {
    for (const std::string& line : lines) content.lines.push_back(DesDecryptHex(line, key));
  } catch (const UserError& error) {
    content.error = error.what();
  }
  return content;
}

} // namespace vorlix
