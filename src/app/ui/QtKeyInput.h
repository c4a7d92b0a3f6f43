#pragma once

#include "form/Host.h"
#include "input/DynamicLibrary.h"
#include "input/KeySource.h"
#include "input/ReceiverWindow.h"
#include "platform/linux/session/Session.h"

#include <filesystem>
#include <functional>
#include <memory>

class QObject;
class QSocketNotifier;

namespace vorlix {

class DlLibrary;
class WindowKeySource;
class XInputKeySource;

// The platform side of key capture in the Qt program: the X server's key events and the watcher
// library's receiver windows, each pumped from the Qt event loop when its descriptor is readable,
// and the watcher library loaded from the executable's folder. Every callback the event loop makes
// here passes the handler boundary of `host`, as a window's handlers do: a recording that stops
// with an error shows it instead of ending the program. Give Source(), Library() and
// ReceiverWindows() to KeyCapture; this object must outlive it. Where the session's keys cannot be
// heard (`session` says so: Wayland, XWayland included; or no raw key events) the keys typed into
// the program's own windows are used.
class QtKeyInput final : public KeySource {
public:
  QtKeyInput(const std::filesystem::path& programDir, Host& host, const Session& session);
  ~QtKeyInput() override;
  QtKeyInput(const QtKeyInput&) = delete;
  QtKeyInput& operator=(const QtKeyInput&) = delete;

  // The X key source, watched by the event loop once it started; the in-window source when it
  // cannot start or the session's keys cannot be heard.
  bool Start(Handler handler) override;
  void CatchUp() override;
  bool NamesKeys() const override { return InWindow(); }

  // True when the keys come from our own windows (decided by Start).
  bool InWindow() const { return window_ != nullptr; }
  // While `recording` is true, every key event of the application is taken before any control or
  // shortcut sees it (Space must not press the focused control): it goes to the in-window source,
  // or nowhere when the session's keys are heard already. Needs a QCoreApplication; once, after Start.
  void TakeWindowKeys(std::function<bool()> recording);

  KeySource& Source() { return *this; }
  DynamicLibrary& Library();
  // Receiver windows whose messages the event loop dispatches (nullptr when no pipe can be had).
  ReceiverWindowFactory ReceiverWindows();

private:
  Host& host_;
  bool sessionKeys_;
  std::unique_ptr<XInputKeySource> source_;
  std::unique_ptr<WindowKeySource> window_;
  std::unique_ptr<QObject> filter_;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::unique_ptr<DlLibrary> library_;
};

} // namespace vorlix
