#pragma once

#include "follow/FollowService.h"

#include <chrono>
#include <string>
#include <vector>

namespace vorlix {

// The follower as the package installs it: a systemd user unit, enabled so it starts at each
// login and started now, or stopped and disabled. systemctl runs with fixed arguments and no shell,
// and is waited for at most a bounded time.
class SystemdFollowService : public FollowService {
public:
  static constexpr const char* kUnit = "vorlix-follow.service";
  static constexpr std::chrono::milliseconds kTimeout{15000};

  // `systemctl`: the program to run (tests give a stand-in).
  explicit SystemdFollowService(std::string systemctl = "systemctl",
                                std::chrono::milliseconds timeout = kTimeout)
      : systemctl_(std::move(systemctl)), timeout_(timeout) {}

  std::string Enable() override { return Run("enable"); }
  std::string Disable() override { return Run("disable"); }

private:
  // "systemctl --user <verb> --now vorlix-follow.service": empty when it ended with status 0, else
  // the command and what went wrong, with the first line it wrote.
  std::string Run(const char* verb) const;

  std::string systemctl_;
  std::chrono::milliseconds timeout_;
};

} // namespace vorlix
