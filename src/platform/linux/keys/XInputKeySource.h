#pragma once

#include "input/KeySource.h"
#include "watchlib/HeldKeys.h"

#include <memory>

namespace vorlix {

class RawKeyConnection;

// Key events of the whole X server from its raw key events (XInput 2.2), on a connection of our
// own, with the virtual-key codes of our US-layout table. The event loop waits on ConnectionFd()
// and calls DeliverPending() when it is readable.
class XInputKeySource final : public KeySource {
public:
  XInputKeySource();
  ~XInputKeySource() override;
  XInputKeySource(const XInputKeySource&) = delete;
  XInputKeySource& operator=(const XInputKeySource&) = delete;

  // False without a display the environment names or without XInput 2.2.
  bool Start(Handler handler) override;
  // A round trip to the server first: every event it sent before is then read and handed over.
  void CatchUp() override;

  // Readable when events wait; -1 before a successful Start.
  int ConnectionFd() const;
  // Hands over every event already received, without waiting for more.
  void DeliverPending();

private:
  std::unique_ptr<RawKeyConnection> connection_;
  Handler handler_;
  HeldKeys held_;
};

} // namespace vorlix
