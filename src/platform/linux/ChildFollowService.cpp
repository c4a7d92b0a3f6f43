#include "platform/linux/ChildFollowService.h"

namespace vorlix {

std::string ChildFollowService::Start(bool check) {
  if (child_.Running()) return {};
  const std::string command = argv_.empty() ? std::string() : argv_.front();
  if (!child_.Start(argv_, false)) return "the follower could not be started: " + child_.Error();
  // A follower that cannot run (a bad folder, a command it does not know) ends at once.
  if (check && child_.WaitFor(kStartCheck))
    return "the follower (" + command + ") ended at once with status " + std::to_string(child_.ExitStatus());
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
