#pragma once

#include <functional>

namespace vorlix {

// Holds a close of the window back while a sequence that talks to the mouse runs. Closing ends
// the event loop, and with it every pause the sequence still has to make: the remaining reports
// would reach the mouse back to back and a failure could no longer be shown. A close that
// arrives meanwhile is remembered and carried out when the last such sequence has ended.
class CloseGuard {
public:
  // Keeps closes back for as long as it lives.
  class Hold {
  public:
    explicit Hold(CloseGuard& guard);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    CloseGuard& guard_;
  };

  Hold Begin() { return Hold(*this); }
  bool Busy() const { return holds_ > 0; }
  bool Pending() const { return pending_; }

  // The window is asked to close: true when the close must wait (it is remembered), false when it
  // may go ahead now.
  bool Defer();

  // Runs once the last hold ends with a close remembered; it asks the window to close again.
  std::function<void()> onDeferredClose;

private:
  void Release();

  int holds_ = 0;
  bool pending_ = false;
};

} // namespace vorlix
