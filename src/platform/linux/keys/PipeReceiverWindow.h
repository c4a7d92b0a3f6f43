#pragma once

#include "input/ReceiverWindow.h"

#include <memory>

namespace vorlix {

// The watcher library's receiver on this platform: a pipe whose write end is the handle given to
// the library, which writes one record per message into it. The event loop waits on ReadFd() and
// calls DispatchPending() when it is readable. The window system has no handles of other windows
// here, so shell messages name no title and no window is the program's own.
class PipeReceiverWindow final : public ReceiverWindow {
public:
  // nullptr when no pipe can be made.
  static std::unique_ptr<PipeReceiverWindow> Create(Procedure procedure);
  ~PipeReceiverWindow() override;
  PipeReceiverWindow(const PipeReceiverWindow&) = delete;
  PipeReceiverWindow& operator=(const PipeReceiverWindow&) = delete;

  std::int32_t Handle() const override { return writeFd_; }
  std::string WindowText(std::int32_t) const override { return {}; }
  std::int32_t ApplicationWindow() const override { return 0; }

  int ReadFd() const { return readFd_; }
  // Hands every complete message that waits to the procedure, in order; stops at once when the
  // procedure destroys this window.
  void DispatchPending();

private:
  PipeReceiverWindow(int readFd, int writeFd, Procedure procedure);

  int readFd_;
  int writeFd_;
  Procedure procedure_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace vorlix
