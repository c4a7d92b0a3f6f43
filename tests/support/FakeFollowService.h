#pragma once

#include "follow/FollowService.h"

#include <functional>
#include <string>
#include <vector>

namespace vorlix::test {

// Records what the window asks of the follower; each answer is the error text a test sets.
class FakeFollowService : public FollowService {
public:
  std::string Enable() override {
    calls.push_back("enable");
    if (duringCall) duringCall();
    return enableError;
  }
  std::string Disable() override {
    calls.push_back("disable");
    if (duringCall) duringCall();
    return disableError;
  }
  void WindowStarted(bool enabled) override { calls.push_back(enabled ? "started on" : "started off"); }

  std::vector<std::string> calls;
  std::function<void()> duringCall; // runs inside each Enable and Disable
  std::string enableError;
  std::string disableError;
};

} // namespace vorlix::test
