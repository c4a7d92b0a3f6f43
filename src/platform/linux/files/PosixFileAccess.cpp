#include "form/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor over to the caller.
  void Release() { fd_ = -1; }
  // Closes now, so that a failing close (the last chance to hear of a write error) is seen.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

FileRead Failure(ReadStatus status, int error) {
  FileRead result;
  result.status = status;
  result.error = error;
  return result;
}

FileWrite WriteFailure(WriteStatus status, int error) { return {status, error}; }

// Temporary files of a save get a short name of their own, so a target whose name is near the
// length limit still saves, and a leftover is recognised as ours whatever it was saving.
constexpr std::string_view kTempPrefix = ".vorlix-save-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomDigits = 16;
constexpr int kTempNameAttempts = 8;
// No save takes this long, so a temporary file this old was left by a save that was killed.
constexpr std::time_t kStaleTempSeconds = 10 * 60;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kGroupBits = 0070;

bool IsTempName(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempRandomDigits + kTempSuffix.size() ||
      !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix))
    return false;
  const auto digits = name.substr(kTempPrefix.size(), kTempRandomDigits);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string TempName(std::mt19937_64& random) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string name(kTempPrefix);
  std::uint64_t bits = random();
  for (std::size_t i = 0; i < kTempRandomDigits; ++i, bits >>= 4) name += kHex[bits & 0xF];
  return name + std::string(kTempSuffix);
}

// Removes the temporary files that killed saves left in the folder. Only regular files of our
// naming are touched, and only our own; root's saves hand their temporary files to the target's
// owner, so root removes any.
void RemoveStaleTempFiles(int folder) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  const std::time_t now = std::time(nullptr);
  const uid_t self = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTempName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool ours = self == 0 || info.st_uid == self;
    if (S_ISREG(info.st_mode) && ours && now - info.st_mtime >= kStaleTempSeconds)
      ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(dir);
}

// What stands at the target: kOk with `exists` false for nothing, kOk with its details in `info`
// for a regular file, kNotRegular for a link or anything else.
FileWrite InspectTarget(int folder, const std::string& name, struct stat& info, bool& exists) {
  exists = false;
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {WriteStatus::kOk, 0};
    return WriteFailure(WriteStatus::kFailed, errno);
  }
  if (!S_ISREG(info.st_mode)) return WriteFailure(WriteStatus::kNotRegular, 0);
  exists = true;
  return {WriteStatus::kOk, 0};
}

// Removes the temporary file unless the rename has consumed it.
class TempFileGuard {
public:
  TempFileGuard(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  ~TempFileGuard() {
    if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
  }
  void Release() { name_.clear(); }

private:
  int folder_;
  std::string name_;
};

// Creates a new file of our naming in the folder; -1 with errno set when none could be made.
int CreateTempFile(int folder, mode_t mode, std::string& name) {
  std::random_device seed;
  std::mt19937_64 random((std::uint64_t{seed()} << 32) | seed());
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    name = TempName(random);
    // Exclusive and not through a link, so nothing that already exists is ever reused.
    const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the temporary file the old file's owner and mode. The owner must be kept, or the file's
// owner could no longer save it; a group we may not give is dropped from the mode instead, so
// the new group gains nothing the old one did not have.
bool TakeOwnerAndMode(int fd, const struct stat& old) {
  struct stat created {};
  if (::fstat(fd, &created) != 0) return false;
  mode_t mode = old.st_mode & kPermissionBits;
  if (created.st_uid != old.st_uid && ::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
  if (created.st_uid == old.st_uid && created.st_gid != old.st_gid &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    mode &= ~kGroupBits;
  return ::fchmod(fd, mode) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

} // namespace

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return Failure(ReadStatus::kMissing, error);
    if (error == ELOOP) return Failure(ReadStatus::kNotRegular, error);
    return Failure(ReadStatus::kFailed, error);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Failure(ReadStatus::kFailed, errno);
  if (!S_ISREG(info.st_mode)) return Failure(ReadStatus::kNotRegular, 0);
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes)
    return Failure(ReadStatus::kTooLarge, 0);

  FileRead result;
  result.bytes.reserve(static_cast<std::size_t>(info.st_size));
  // Read to the end rather than trusting the size: the file may grow while we read.
  char chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return Failure(ReadStatus::kFailed, errno);
    }
    if (got == 0) break;
    if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes)
      return Failure(ReadStatus::kTooLarge, 0);
    result.bytes.append(chunk, static_cast<std::size_t>(got));
  }
  result.status = ReadStatus::kOk;
  return result;
}

namespace {

// The folder of a target, opened, and the target's name in it: everything below happens relative
// to the folder, so it stays the same folder throughout one call.
struct TargetInFolder {
  FileWrite opened;
  std::unique_ptr<Descriptor> folder;
  std::string name;
};

TargetInFolder OpenTargetFolder(const std::string& path) {
  const std::filesystem::path target(path);
  TargetInFolder result{{WriteStatus::kOk, 0}, nullptr, target.filename().string()};
  if (result.name.empty() || result.name == "." || result.name == "..") {
    result.opened = WriteFailure(WriteStatus::kNotRegular, EISDIR);
    return result;
  }
  const std::string folderPath = target.has_parent_path() ? target.parent_path().string() : ".";
  result.folder =
      std::make_unique<Descriptor>(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (result.folder->get() < 0) result.opened = WriteFailure(WriteStatus::kFailed, errno);
  return result;
}

} // namespace

namespace {

// `name` empty: a new name of our own making.
StagedFile StageFileNamed(const std::string& path, std::string_view bytes, const std::string& name) {
  const TargetInFolder target = OpenTargetFolder(path);
  if (target.opened.status != WriteStatus::kOk) return {target.opened, {}};
  const int folder = target.folder->get();

  struct stat old {};
  bool replacing = false;
  if (const auto checked = InspectTarget(folder, target.name, old, replacing);
      checked.status != WriteStatus::kOk)
    return {checked, {}};

  RemoveStaleTempFiles(folder);

  // A file that replaces another is private until it has that file's owner and mode; a new file
  // gets the default mode the system gives new files (umask, default ACL).
  std::string tempName = name;
  const mode_t createMode = replacing ? 0600 : 0666;
  if (!name.empty() && !IsTempName(name)) return {WriteFailure(WriteStatus::kFailed, EINVAL), {}};
  Descriptor temp(name.empty() ? CreateTempFile(folder, createMode, tempName)
                               : ::openat(folder, name.c_str(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode));
  if (temp.get() < 0)
    return {WriteFailure(errno == EEXIST ? WriteStatus::kExists : WriteStatus::kFailed, errno), {}};
  TempFileGuard guard(folder, tempName);

  if (replacing && !TakeOwnerAndMode(temp.get(), old)) return {WriteFailure(WriteStatus::kFailed, errno), {}};
  if (!WriteAll(temp.get(), bytes) || ::fsync(temp.get()) != 0 || !temp.Close())
    return {WriteFailure(WriteStatus::kFailed, errno), {}};
  guard.Release();
  return {{WriteStatus::kOk, 0}, (std::filesystem::path(path).parent_path() / tempName).string()};
}

} // namespace

StagedFile StageFile(const std::string& path, std::string_view bytes) {
  return StageFileNamed(path, bytes, {});
}

StagedFile StageFileAs(const std::string& path, std::string_view bytes, const std::string& name) {
  if (name.empty()) return {WriteFailure(WriteStatus::kFailed, EINVAL), {}};
  return StageFileNamed(path, bytes, name);
}

std::string NewStagingName() {
  std::random_device seed;
  std::mt19937_64 random((std::uint64_t{seed()} << 32) | seed());
  return TempName(random);
}

FileWrite ReplaceWithStaged(const std::string& temporary, const std::string& path) {
  const TargetInFolder target = OpenTargetFolder(path);
  if (target.opened.status != WriteStatus::kOk) return target.opened;
  const int folder = target.folder->get();
  // Something may have taken the target's place meanwhile; a link or a folder is still not ours.
  struct stat old {};
  bool replacing = false;
  if (const auto checked = InspectTarget(folder, target.name, old, replacing);
      checked.status != WriteStatus::kOk)
    return checked;
  const std::string tempName = std::filesystem::path(temporary).filename().string();
  if (::renameat(folder, tempName.c_str(), folder, target.name.c_str()) != 0)
    return WriteFailure(WriteStatus::kFailed, errno);
  // The rename itself must reach the disk too. Some file systems cannot sync a folder (EINVAL).
  if (::fsync(folder) != 0 && errno != EINVAL) return WriteFailure(WriteStatus::kFailed, errno);
  return {WriteStatus::kOk, 0};
}

void RemoveStaged(const std::string& temporary) {
  if (IsTempName(std::filesystem::path(temporary).filename().string())) ::unlink(temporary.c_str());
}

FileWrite WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const StagedFile staged = StageFile(path, bytes);
  if (staged.result.status != WriteStatus::kOk) return staged.result;
  const FileWrite placed = ReplaceWithStaged(staged.temporary, path);
  if (placed.status != WriteStatus::kOk) RemoveStaged(staged.temporary);
  return placed;
}

namespace {

// The descriptor as a lock handle once it holds the exclusive lock, without waiting; -1 otherwise.
int ExclusiveLock(Descriptor& fd) {
  if (fd.get() < 0) return -1;
  int result = 0;
  do {
    result = ::flock(fd.get(), LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return -1;
  const int handle = fd.get();
  fd.Release();
  return handle;
}

} // namespace

int TryLockFolder(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  return ExclusiveLock(fd);
}

int TryLockFile(const std::string& path) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return ExclusiveLock(fd);
}

void UnlockFolder(int handle) {
  // Closing the descriptor gives the lock back.
  if (handle >= 0) ::close(handle);
}

FileWrite CreateNewFile(const std::string& path) {
  // O_EXCL with O_CREAT also refuses a dangling link, so the name is ours alone.
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.get() < 0) return WriteFailure(errno == EEXIST ? WriteStatus::kExists : WriteStatus::kFailed, errno);
  if (!fd.Close()) return WriteFailure(WriteStatus::kFailed, errno);
  // The new name must reach the disk too, as a save's rename does.
  const std::filesystem::path target(path);
  const std::string folderPath = target.has_parent_path() ? target.parent_path().string() : ".";
  const Descriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0 && ::fsync(folder.get()) != 0 && errno != EINVAL)
    return WriteFailure(WriteStatus::kFailed, errno);
  return {WriteStatus::kOk, 0};
}

} // namespace vorlix
