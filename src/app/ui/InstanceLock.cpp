#include "app/ui/InstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

InstanceLock::State InstanceLock::Fail(const std::string& why) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  error_ = "cannot use the lock file " + path_ + " (" + why + ").";
  return State::kFailed;
}

InstanceLock::State InstanceLock::TryLock() {
  if (held_) return State::kAcquired;
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd_ < 0) return Fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd_, &info) != 0) return Fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return Fail("not a regular file");
    if (info.st_uid != ::geteuid()) return Fail("it belongs to another user");
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    held_ = true;
    return State::kAcquired;
  }
  if (errno == EWOULDBLOCK) return State::kHeldElsewhere;
  return Fail(std::strerror(errno));
}

} // namespace vorlix
