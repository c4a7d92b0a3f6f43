#include "platform/linux/keys/PipeReceiverWindow.h"

#include "watchlib/watchdll.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vorlix {

namespace {

// 0 clears the library's receiver, so the write end must never be descriptor 0.
constexpr int kLowestHandle = 3;

} // namespace

std::unique_ptr<PipeReceiverWindow> PipeReceiverWindow::Create(Procedure procedure) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
  const int writeFd = fcntl(fds[1], F_DUPFD_CLOEXEC, kLowestHandle);
  close(fds[1]);
  if (writeFd < 0) {
    close(fds[0]);
    return nullptr;
  }
  return std::unique_ptr<PipeReceiverWindow>(new PipeReceiverWindow(fds[0], writeFd, std::move(procedure)));
}

PipeReceiverWindow::PipeReceiverWindow(int readFd, int writeFd, Procedure procedure)
    : readFd_(readFd), writeFd_(writeFd), procedure_(std::move(procedure)) {}

PipeReceiverWindow::~PipeReceiverWindow() {
  *alive_ = false;
  close(readFd_);
  close(writeFd_);
}

void PipeReceiverWindow::DispatchPending() {
  std::vector<WatchMessage> messages;
  WatchMessageRecord record;
  for (;;) {
    const ssize_t got = read(readFd_, &record, sizeof record);
    if (got < 0 && errno == EINTR) continue;
    // Records are written whole and are below the pipe's atomic size, so a short read does not
    // happen; anything else means the pipe is empty.
    if (got != static_cast<ssize_t>(sizeof record)) break;
    messages.push_back({std::string(record.name, strnlen(record.name, sizeof record.name)), record.wParam,
                        record.lParam, record.time, record.dropped});
  }
  // The procedure may destroy this window: from then on only locals are touched.
  const std::shared_ptr<bool> alive = alive_;
  const Procedure procedure = procedure_;
  for (const WatchMessage& message : messages) {
    if (!*alive) return;
    procedure(message);
  }
}

} // namespace vorlix
