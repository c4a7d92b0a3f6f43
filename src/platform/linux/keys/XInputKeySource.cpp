#include "platform/linux/keys/XInputKeySource.h"

#include "watchlib/EvdevKeys.h"
#include "watchlib/RawKeyConnection.h"

namespace vorlix {

XInputKeySource::XInputKeySource() = default;
XInputKeySource::~XInputKeySource() = default;

bool XInputKeySource::Start(Handler handler) {
  connection_ = RawKeyConnection::Open();
  if (!connection_) return false;
  handler_ = std::move(handler);
  return true;
}

void XInputKeySource::CatchUp() {
  if (!connection_) return;
  connection_->Sync();
  DeliverPending();
}

int XInputKeySource::ConnectionFd() const { return connection_ ? connection_->Fd() : -1; }

void XInputKeySource::DeliverPending() {
  if (!connection_) return;
  connection_->ReadPending([this](int xKeycode, bool down, std::uint32_t time) {
    handler_({EvdevKey(xKeycode - kXKeycodeOffset).vk, down, time, held_.Keystroke(xKeycode, down),
              static_cast<std::uint16_t>(xKeycode)});
  });
}

} // namespace vorlix
