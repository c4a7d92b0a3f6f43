#pragma once

#include <string>

namespace vorlix {

// The lock a running instance holds for its whole run: an advisory lock on a file of its own.
// The kernel drops it when the process ends, however it ends, so a left-over file never blocks a
// later start, whatever it contains.
class InstanceLock {
public:
  enum class State { kAcquired, kHeldElsewhere, kFailed };

  explicit InstanceLock(std::string path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Never waits: not for the lock, not for a FIFO or device someone left under the name.
  State TryLock();
  const std::string& Path() const { return path_; }
  // Why the lock file could not be used, in words for the user (after kFailed).
  const std::string& Error() const { return error_; }

private:
  State Fail(const std::string& why);

  std::string path_;
  std::string error_;
  int fd_ = -1;
  bool held_ = false;
};

} // namespace vorlix
