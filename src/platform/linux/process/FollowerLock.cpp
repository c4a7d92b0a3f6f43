#include "platform/linux/process/FollowerLock.h"

#include "device/DeviceProtocol.h"
#include "form/FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

namespace {

// A holder's line is short; anything longer is not one of ours and is cut, and a larger file is
// not read at all.
constexpr std::size_t kHolderCap = 256;
constexpr std::size_t kFileCap = 4096;
// Each try loses only to a holder that replaced the file between our open and our lock.
constexpr int kTries = 8;

// The same number for the same path in every build (std::hash promises no such thing): FNV-1a.
std::uint64_t PathHash(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const unsigned char byte : text) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The first line of what a holder left, with any byte that is not printable shown as '?'.
std::string HolderLine(const std::string& bytes) {
  std::string line = bytes.substr(0, std::min(bytes.find('\n'), kHolderCap));
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return line;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

FollowerLock::FollowerLock(RuntimeFolder folder, const std::filesystem::path& virtualMouseFile)
    : folder_(folder.path), error_(folder.error) {
  if (!folder_.empty()) path_ = folder_ + "/" + FileName(virtualMouseFile);
}

FollowerLock::FollowerLock(const std::filesystem::path& virtualMouseFile)
    : FollowerLock(RuntimeFolder::ForThisUser(), virtualMouseFile) {}

FollowerLock::~FollowerLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string FollowerLock::FileName(const std::filesystem::path& virtualMouseFile) {
  char mouse[16];
  std::snprintf(mouse, sizeof mouse, "%04x-%04x", protocol::kVendorId, protocol::kProductId);
  std::string name = kFilePrefix + std::string(mouse);
  if (!virtualMouseFile.empty()) {
    // Each virtual mouse is a mouse of its own, known by where its file is.
    std::error_code error;
    const std::filesystem::path absolute =
        std::filesystem::absolute(virtualMouseFile, error).lexically_normal();
    char hash[24];
    std::snprintf(
        hash, sizeof hash, "%016llx",
        static_cast<unsigned long long>(PathHash(error ? virtualMouseFile.string() : absolute.string())));
    name += "-virtual-" + std::string(hash);
  }
  return name + ".lock";
}

std::string FollowerLock::ThisProcess() {
  std::string line = "pid " + std::to_string(::getpid());
  const char* startedBy = std::getenv(kStartedByVariable);
  if (startedBy != nullptr && startedBy[0] != '\0') line += ", started by " + HolderLine(startedBy);
  return line;
}

FollowerLock::State FollowerLock::Fail(const std::string& why) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  error_ = "cannot take the follower's lock " + path_ + " (" + why + ")";
  return State::kFailed;
}

FollowerLock::State FollowerLock::Take(const std::string& holder) {
  if (fd_ >= 0) return State::kTaken;
  holder_.clear();
  if (path_.empty()) {
    error_ =
        "cannot take the follower's lock: " + (error_.empty() ? std::string("no runtime folder") : error_);
    return State::kFailed;
  }
  for (int attempt = 0; attempt < kTries; ++attempt) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd_ < 0) return Fail(std::strerror(errno));
    struct stat mine {};
    if (::fstat(fd_, &mine) != 0) return Fail(std::strerror(errno));
    if (!S_ISREG(mine.st_mode)) return Fail("not a regular file");
    if (mine.st_uid != ::geteuid()) return Fail("it belongs to another user");
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) return Fail(std::strerror(errno));
      ::close(fd_);
      fd_ = -1;
      const FileRead read = ReadRegularFile(path_, kFileCap);
      if (read.status == ReadStatus::kOk) holder_ = HolderLine(read.bytes);
      return State::kHeldElsewhere;
    }
    // A holder may have put a new file in its place between our open and our lock: a lock on
    // the file that lost the name locks nothing.
    struct stat named {};
    if (::stat(path_.c_str(), &named) == 0 && SameFile(mine, named)) {
      LeaveHolder(holder);
      return State::kTaken;
    }
    ::close(fd_);
    fd_ = -1;
  }
  return Fail("its file keeps being replaced");
}

void FollowerLock::LeaveHolder(const std::string& holder) {
  std::string temp = path_ + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return; // the lock holds all the same; the next one only learns less
  const std::string line = HolderLine(holder) + "\n";
  // Locked before it takes the name, so the name never points at a file nobody holds.
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size()) ||
      ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(temp.c_str(), path_.c_str()) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return;
  }
  ::close(fd_);
  fd_ = fd;
}

} // namespace vorlix
