#include "config/FileSetReplacement.h"

#include "form/FileAccess.h"
#include "form/UserError.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace vorlix {

namespace {

[[noreturn]] void ThrowCannotCreate(const std::string& target, const FileWrite& write) {
  const std::string reason = write.status == WriteStatus::kNotRegular ? "Not a regular file"
                             : write.error != 0                       ? std::strerror(write.error)
                                                                      : "Input/output error";
  throw UserError("Cannot create file \"" + target + "\". " + reason);
}

} // namespace

FileSetReplacement::~FileSetReplacement() {
  for (const Entry& entry : entries_) {
    RemoveStaged(entry.staged);
    RemoveStaged(entry.backup);
  }
}

void FileSetReplacement::Stage(const std::string& target, std::string_view bytes) {
  StagedFile staged = StageFile(target, bytes);
  if (staged.result.status != WriteStatus::kOk) ThrowCannotCreate(target, staged.result);
  entries_.push_back({target, std::move(staged.temporary), {}});
  // The old content, to put back should a later rename fail.
  const FileRead old = ReadRegularFile(target, kSettingsFileCap);
  if (old.status == ReadStatus::kMissing) return;
  if (old.status != ReadStatus::kOk)
    ThrowCannotCreate(
        target, {old.status == ReadStatus::kNotRegular ? WriteStatus::kNotRegular : WriteStatus::kFailed,
                 old.status == ReadStatus::kTooLarge ? EFBIG : old.error});
  StagedFile backup = StageFile(target, old.bytes);
  if (backup.result.status != WriteStatus::kOk) ThrowCannotCreate(target, backup.result);
  entries_.back().backup = std::move(backup.temporary);
}

void FileSetReplacement::Commit() {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const FileWrite placed = ReplaceWithStaged(entries_[i].staged, entries_[i].target);
    if (placed.status != WriteStatus::kOk) {
      // A rename that went through but could not be flushed is put back with the others.
      std::error_code error;
      PutBack(std::filesystem::exists(entries_[i].staged, error) ? i : i + 1);
      ThrowCannotCreate(entries_[i].target, placed);
    }
    entries_[i].staged.clear();
  }
}

void FileSetReplacement::PutBack(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (entry.backup.empty()) {
      std::error_code ignored;
      std::filesystem::remove(entry.target, ignored);
    } else {
      // A copy that could not be put back stays on disk rather than being removed with the rest.
      ReplaceWithStaged(entry.backup, entry.target);
      entry.backup.clear();
    }
  }
}

} // namespace vorlix
