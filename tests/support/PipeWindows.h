#pragma once

#include "platform/linux/keys/PipeReceiverWindow.h"

namespace vorlix::test {

// Real pipe receiver windows for the watcher; `last` points at the latest one made, so a test can
// write into it and dispatch it by hand.
inline ReceiverWindowFactory PipeWindows(PipeReceiverWindow*& last) {
  return [&last](ReceiverWindow::Procedure procedure) -> std::unique_ptr<ReceiverWindow> {
    auto made = PipeReceiverWindow::Create(std::move(procedure));
    last = made.get();
    return made;
  };
}

} // namespace vorlix::test
