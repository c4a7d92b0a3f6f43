#include "platform/linux/process/ChildFollowService.h"

#include "platform/linux/process/FollowerLock.h"

#include <unistd.h>

namespace vorlix {

std::string ChildFollowService::Start(bool check) {
  if (child_.Running()) return {};
  const std::string command = argv_.empty() ? std::string() : argv_.front();
  // A second follower refusing the mouse names this window as its holder's starter.
  const std::string startedBy =
      std::string(FollowerLock::kStartedByVariable) + "=the window (pid " + std::to_string(::getpid()) + ")";
  if (!child_.Start(argv_, false, {startedBy})) return "the follower could not be started: " + child_.Error();
  // A follower that cannot run (a bad folder, a command it does not know) ends at once.
  if (check && child_.WaitFor(kStartCheck)) {
    if (child_.ExitStatus() == FollowerLock::kFollowedAlready)
      return "the follower (" + command + ") ended at once: another follower follows this mouse already";
    return "the follower (" + command + ") ended at once with status " + std::to_string(child_.ExitStatus());
  }
  return {};
}

std::string ChildFollowService::Disable() {
  child_.Stop(kStopGrace);
  return {};
}

void ChildFollowService::WindowStarted(bool enabled) {
  if (!enabled) return;
  // Not waited for: the window's start goes on, and a follower that ends says why on the log.
  if (const std::string why = Start(false); !why.empty() && log_) log_(why);
}

} // namespace vorlix
