#include "macro/MacroFile.h"

#include "form/FileAccess.h"
#include "form/UserError.h"
#include "macro/DesCipher.h"
#include "macro/MacroNames.h"

#include <algorithm>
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

std::string TooLarge() { return Reason(0, EFBIG); }

// The time is only compared with itself; a file that is not there has none.
std::filesystem::file_time_type ModifiedTime(const std::string& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  return error ? std::filesystem::file_time_type{} : time;
}

UserError CannotOpen(const std::string& path, const std::string& reason) {
  return UserError("Cannot open file \"" + path + "\". " + reason);
}

UserError CannotCreate(const std::string& path, const std::string& reason) {
  return UserError("Cannot create file \"" + path + "\". " + reason);
}

// The bytes of a macro file from anywhere, held to the bound every macro file keeps.
std::string ReadMacroFileBytes(const std::string& path) {
  FileRead read = ReadRegularFile(path, kMacroFileCap);
  if (read.status != ReadStatus::kOk) throw CannotOpen(path, OpenReason(read));
  if (!FitsMacroFile(read.bytes)) throw CannotOpen(path, TooLarge());
  return std::move(read.bytes);
}

// Calls `take` with every line of `text` as SplitFileLines cuts them.
template <typename Take> void ForEachFileLine(std::string_view text, Take take) {
  std::size_t start = 0;
  while (start < text.size()) {
    // One pass over the bytes: find_first_of searches the set again for every byte.
    const auto found = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                                    [](char c) { return c == '\r' || c == '\n'; });
    if (found == text.end()) {
      take(text.substr(start));
      return;
    }
    const auto end = static_cast<std::size_t>(found - text.begin());
    take(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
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
    // Only what could be read as a macro: anything else would stop every compilation.
    std::error_code typeError;
    if (entry->symlink_status(typeError).type() != std::filesystem::file_type::regular || typeError) continue;
    std::string name = fileName.substr(0, fileName.size() - kExtension.size());
    if (!MacroNameProblem(name)) names.push_back(std::move(name));
  }
  return names;
}

void MacroFile::CreateMacroFile(std::string_view name) const {
  CheckName(name);
  const std::string path = FilePath(name);
  const FileWrite write = CreateNewFile(path);
  if (write.status == WriteStatus::kExists) throw UserError(std::string(kMacroNameExists));
  if (write.status != WriteStatus::kOk) throw CannotCreate(path, CreateReason(write));
}

MacroFileStamp MacroFile::SaveMacroContent(std::string_view name,
                                           const std::vector<std::string>& lines) const {
  CheckName(name);
  std::string text;
  for (const std::string& line : lines) {
    text += DesEncryptHex(line, key_);
    text += "\r\n";
  }
  const std::string path = FilePath(name);
  if (!FitsMacroFile(text)) throw CannotCreate(path, TooLarge());
  const FileWrite write = WriteFileAtomically(path, text);
  if (write.status != WriteStatus::kOk) throw CannotCreate(path, CreateReason(write));
  return {std::move(text), ModifiedTime(path)};
}

std::string MacroFile::ReadFileText(std::string_view name) const {
  CheckName(name);
  return ReadMacroFileBytes(FilePath(name));
}

MacroFileStamp MacroFile::Stamp(std::string_view name) const {
  MacroFileStamp stamp;
  try {
    CheckName(name);
    stamp.time = ModifiedTime(FilePath(name));
    stamp.bytes = ReadFileText(name);
  } catch (const UserError&) {
    stamp.bytes.reset();
  }
  return stamp;
}

MacroContent MacroFile::LoadMacroContent(std::string_view name) const {
  MacroContent content;
  try {
    CheckName(name);
    const auto time = ModifiedTime(FilePath(name));
    std::string bytes = ReadFileText(name);
    content = Decipher(name, bytes);
    content.stamp = {std::move(bytes), time};
  } catch (const UserError& error) {
    content.error = error.what();
  }
  return content;
}

MacroContent MacroFile::ReadDeciphered(std::string_view name) const {
  return Decipher(name, ReadFileText(name));
}

MacroContent MacroFile::Decipher(std::string_view name, std::string_view bytes) const {
  return deciphered_.Get(name, bytes,
                         [this](std::string_view text) { return DecipherMacroText(text, key_); });
}

void MacroFile::DeleteMacroFile(std::string_view name) const {
  CheckName(name);
  deciphered_.Forget(name);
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

std::string MacroFile::ImportName(const std::filesystem::path& source) {
  const std::string fileName = source.filename().string();
  if (!fileName.ends_with(kExtension) || fileName.size() == kExtension.size())
    throw UserError("Not a macro file (*.spm): \"" + fileName + "\"");
  std::string name = fileName.substr(0, fileName.size() - kExtension.size());
  CheckName(name);
  return name;
}

std::string MacroFile::ImportMacroFile(const std::filesystem::path& source,
                                       const std::optional<std::string>& as) const {
  std::string name = ImportName(source);
  if (as) {
    CheckName(*as);
    name = *as;
  }
  const std::string bytes = ReadMacroFileBytes(source.string());
  const std::string path = FilePath(name);
  const FileWrite write = WriteFileAtomically(path, bytes);
  if (write.status != WriteStatus::kOk) throw CannotCreate(path, CreateReason(write));
  return name;
}

std::vector<std::string> SplitFileLines(std::string_view text) {
  std::vector<std::string> lines;
  ForEachFileLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

std::size_t CountFileLines(std::string_view text) {
  std::size_t count = 0;
  ForEachFileLine(text, [&count](std::string_view) { ++count; });
  return count;
}

bool FitsMacroFile(std::string_view text) {
  return text.size() <= kMacroFileCap && CountFileLines(text) <= MacroFile::kMaxLines;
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
