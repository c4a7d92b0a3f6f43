#pragma once

#include <functional>

namespace vorlix {

// One single-shot timer of the loop the follower runs on: the only way the follower waits, so its
// tests run on a virtual clock.
class FollowTimer {
public:
  virtual ~FollowTimer() = default;
  // `due` runs once, `milliseconds` from now, on the loop; starting again replaces what was set.
  virtual void Start(int milliseconds, std::function<void()> due) = 0;
  virtual void Stop() = 0;
};

} // namespace vorlix
