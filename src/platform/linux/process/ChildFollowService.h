#pragma once

#include "follow/FollowService.h"
#include "platform/linux/process/ChildProcess.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vorlix {

// The follower of the program on the virtual mouse, which has no user systemd to rely on:
// "vorlixctl --virtual FILE follow DIR" run as a child of the window while following is on, started
// with the window when the rules say so, and stopped when following is turned off and when the
// window ends.
class ChildFollowService : public FollowService {
public:
  // A follower that ends this soon after its start did not start.
  static constexpr std::chrono::milliseconds kStartCheck{300};
  static constexpr std::chrono::milliseconds kStopGrace{3000};

  // `argv`: the follower's command line; `log`: one line for what goes wrong without a user to tell.
  ChildFollowService(std::vector<std::string> argv, std::function<void(const std::string&)> log)
      : argv_(std::move(argv)), log_(std::move(log)) {}
  ~ChildFollowService() override { child_.Stop(kStopGrace); }

  std::string Enable() override { return Start(true); }
  std::string Disable() override;
  void WindowStarted(bool enabled) override;

private:
  // Starts the follower unless it runs; with `check`, one that ends at once is a failure.
  std::string Start(bool check);

  std::vector<std::string> argv_;
  std::function<void(const std::string&)> log_;
  ChildProcess child_;
};

} // namespace vorlix
