#pragma once

#include <string>

namespace vorlix {

// What the follower needs of the mouse: one switch of the mode it plays, and whether it may play
// another mode than the follower's last switch left it on. The command line implements it on its
// device link; tests script it.
class FollowedMouse {
public:
  enum class Result {
    kSwitched, // the mouse holds the mode, read back
    kBusy,     // another writer has the mouse now: nothing was written
    kNoMouse,  // no mouse to write to (or this user may not open it)
    kFailed,   // anything else (a transfer, a file): told in `text`
  };
  struct Outcome {
    Result result = Result::kSwitched;
    std::string text; // why it did not switch, one line; empty when it did
  };
  // Since the follower's last switch.
  enum class Since {
    kUnchanged,       // the same mouse holds the stamp that switch left
    kOtherWriter,     // another writer has been at it (or has it now)
    kOtherConnection, // no switch yet, or the mouse was unplugged or replugged since
  };

  virtual ~FollowedMouse() = default;
  // Makes `mode` (1..5) the one the mouse plays.
  virtual Outcome SelectMode(int mode) = 0;
  virtual Since SinceLastSwitch() = 0;
};

} // namespace vorlix
