#pragma once

#include "input/DynamicLibrary.h"
#include "input/KeySource.h"
#include "input/ReceiverWindow.h"

#include <filesystem>
#include <memory>

class QSocketNotifier;

namespace vorlix {

class DlLibrary;
class XInputKeySource;

// The platform side of key capture in the Qt program: the X server's key events and the watcher
// library's receiver windows, each pumped from the Qt event loop when its descriptor is readable,
// and the watcher library loaded from the executable's folder. Give Source(), Library() and
// ReceiverWindows() to KeyCapture; this object must outlive it.
class QtKeyInput final : public KeySource {
public:
  explicit QtKeyInput(const std::filesystem::path& programDir);
  ~QtKeyInput() override;
  QtKeyInput(const QtKeyInput&) = delete;
  QtKeyInput& operator=(const QtKeyInput&) = delete;

  // The X key source, watched by the event loop once it started.
  bool Start(Handler handler) override;
  void CatchUp() override;

  KeySource& Source() { return *this; }
  DynamicLibrary& Library();
  // Receiver windows whose messages the event loop dispatches (nullptr when no pipe can be had).
  static ReceiverWindowFactory ReceiverWindows();

private:
  std::unique_ptr<XInputKeySource> source_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<DlLibrary> library_;
};

} // namespace vorlix
