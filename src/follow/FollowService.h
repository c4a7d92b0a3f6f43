#pragma once

#include <string>

namespace vorlix {

// Starts and stops the follower, the program that switches the mouse's mode by the application in
// front, so it runs while following is on and not at all while it is off.
class FollowService {
public:
  virtual ~FollowService() = default;
  // Runs the follower now and from now on (at each login where the platform starts it); empty when
  // it does, else why not, in words for the user.
  virtual std::string Enable() = 0;
  // Stops it now and for good; empty when done, else why not.
  virtual std::string Disable() = 0;
  // The window has started with following `enabled` in the rules file: a service whose follower
  // lives only as long as the window starts it now. Whatever it could not do goes to the log.
  virtual void WindowStarted(bool enabled) { (void)enabled; }
};

} // namespace vorlix
