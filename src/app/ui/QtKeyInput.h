#pragma once

#include "form/Host.h"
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
// and the watcher library loaded from the executable's folder. Every callback the event loop makes
// here passes the handler boundary of `host`, as a window's handlers do: a recording that stops
// with an error shows it instead of ending the program. Give Source(), Library() and
// ReceiverWindows() to KeyCapture; this object must outlive it.
class QtKeyInput final : public KeySource {
public:
  QtKeyInput(const std::filesystem::path& programDir, Host& host);
  ~QtKeyInput() override;
  QtKeyInput(const QtKeyInput&) = delete;
  QtKeyInput& operator=(const QtKeyInput&) = delete;

  // The X key source, watched by the event loop once it started.
  bool Start(Handler handler) override;
  void CatchUp() override;

  KeySource& Source() { return *this; }
  DynamicLibrary& Library();
  // Receiver windows whose messages the event loop dispatches (nullptr when no pipe can be had).
  ReceiverWindowFactory ReceiverWindows();

private:
  Host& host_;
  std::unique_ptr<XInputKeySource> source_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<DlLibrary> library_;
};

} // namespace vorlix
