#pragma once

#include "platform/linux/session/RuntimeFolder.h"

#include <filesystem>
#include <string>

namespace vorlix {

// One follower per user and mouse: `vorlixctl follow` takes this lock before anything else, however
// it was started (the user unit, the window's child, a command line), and a second one learns who
// holds it. The lock is flock on a file of the user's private runtime folder named after the mouse;
// the holder leaves a line about itself in that file, replaced at once (temporary file, then
// rename), so a reader never meets half a line. The kernel drops the lock when the holder ends,
// however it ends.
class FollowerLock {
public:
  // vorlixctl follow's exit status when another follower has the mouse.
  static constexpr int kFollowedAlready = 8;
  // Says how a follower was started; its starter sets it, and the holder's line repeats it.
  static constexpr const char* kStartedByVariable = "VORLIX_FOLLOWER_STARTED_BY";
  static constexpr const char* kFilePrefix = "vorlix-driver-follow-";

  enum class State { kTaken, kHeldElsewhere, kFailed };

  // The lock of the real mouse, or with `virtualMouseFile` of the virtual one kept in that file, in
  // `folder` (a RuntimeFolder whose error, if any, makes Take fail).
  FollowerLock(RuntimeFolder folder, const std::filesystem::path& virtualMouseFile);
  // The same in this user's runtime folder.
  explicit FollowerLock(const std::filesystem::path& virtualMouseFile);
  ~FollowerLock();
  FollowerLock(const FollowerLock&) = delete;
  FollowerLock& operator=(const FollowerLock&) = delete;

  // Takes the lock and leaves `holder` (one line) in its file for the next one to read.
  State Take(const std::string& holder);
  // After kHeldElsewhere: the holder's line; empty when it left none that can be read.
  const std::string& Holder() const { return holder_; }
  // After kFailed: why, in words for the user.
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }

  // The lock file's name for the real mouse, or for the virtual mouse kept in `virtualMouseFile`.
  static std::string FileName(const std::filesystem::path& virtualMouseFile);
  // This process's line: its pid and, when its starter said so, how it was started.
  static std::string ThisProcess();

private:
  State Fail(const std::string& why);
  // Replaces the file with one holding `holder`, locked before it takes the name.
  void LeaveHolder(const std::string& holder);

  std::string folder_;
  std::string path_;
  int fd_ = -1;
  std::string holder_;
  std::string error_;
};

} // namespace vorlix
