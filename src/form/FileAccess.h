#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlix {

// Everything in the working folder is untrusted: a file is read only when it is a regular file
// reached without following a link in its last part, opened without blocking (a FIFO of the
// same name never hangs us), and no larger than the caller's cap.
enum class ReadStatus {
  kOk,
  kMissing,    // nothing of that name
  kNotRegular, // a link, FIFO, device, socket or folder
  kTooLarge,   // larger than the cap
  kFailed,     // any other error (rights, I/O)
};

struct FileRead {
  ReadStatus status = ReadStatus::kFailed;
  std::string bytes; // the whole file when status is kOk, otherwise empty
  int error = 0;     // errno of the failing call, 0 when none
};

// Caps for the kinds of file the program reads.
inline constexpr std::size_t kSettingsFileCap = 1u << 20; // settings and image files
inline constexpr std::size_t kMacroFileCap = 1u << 20;    // macro files, with MacroFile::kMaxLines
inline constexpr std::size_t kPictureFileCap = 8u << 20;  // skin pictures

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

enum class WriteStatus {
  kOk,
  kExists,     // the name is taken already (CreateNewFile only)
  kNotRegular, // the target is a link, FIFO, device, socket or folder: not ours to replace
  kFailed,     // any other error (rights, I/O, a missing folder, an owner we cannot give)
};

struct FileWrite {
  WriteStatus status = WriteStatus::kFailed;
  int error = 0; // errno of the failing call, 0 when none
};

// Replaces the file at `path` with `bytes` so that a crash or a full disk leaves either the old
// file or the new one, never a mix: the bytes go to a temporary file in the same folder, which
// is flushed to disk and renamed over the target. The temporary file gets the old file's owner
// and mode before a byte is written (a new file gets the default mode), so new content is never
// more exposed than the old, and a file saved under another account keeps its owner. A target
// that is not a regular file is left alone. Temporary files that an earlier, killed save left
// in the folder are removed.
FileWrite WriteFileAtomically(const std::string& path, std::string_view bytes);

// The two halves of WriteFileAtomically, for a caller that replaces several files together.
// StageFile writes `bytes` to a new temporary file beside `path`, flushed, with the old file's
// owner and mode; `path` itself is not touched. `temporary` is the new file's path, empty on failure.
struct StagedFile {
  FileWrite result;
  std::string temporary;
};
StagedFile StageFile(const std::string& path, std::string_view bytes);
// The same under a name chosen beforehand with NewStagingName(), so a caller can record where
// its temporary files will be before any exists; a name that is taken fails (kExists).
StagedFile StageFileAs(const std::string& path, std::string_view bytes, const std::string& name);
// A fresh name of the kind StageFile gives its temporary files (no folder).
std::string NewStagingName();
// Renames a staged `temporary` over `path` in one step and flushes the folder, unless `path` is
// now something other than a regular file; on failure the temporary file stays.
FileWrite ReplaceWithStaged(const std::string& temporary, const std::string& path);
// Removes a staged temporary file; any other name is left alone.
void RemoveStaged(const std::string& temporary);

// An exclusive advisory lock on the folder at `path` (not reached through a link), taken without
// waiting: a handle for UnlockFolder, or -1 when another holder has the lock or there is no such
// folder. Locking the folder leaves no lock file behind in it.
int TryLockFolder(const std::string& path);
void UnlockFolder(int handle);
// The same for a regular file at `path` (not reached through a link): -1 when another holder has
// it or it cannot be opened. UnlockFolder gives the lock back.
int TryLockFile(const std::string& path);

// Creates an empty file at `path` only while nothing of that name exists, not even a link, so a
// file that appeared since the caller last looked is never emptied: kExists then.
FileWrite CreateNewFile(const std::string& path);

} // namespace vorlix
