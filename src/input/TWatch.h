#pragma once

#include "form/Host.h"
#include "input/DynamicLibrary.h"
#include "input/ReceiverWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vorlix {

class TKeyboardHook;
class TWatch;

enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// The shift state of a mouse event; the watcher reports only double clicks in it.
struct TShiftState {
  bool ssDouble = false;
  friend bool operator==(const TShiftState&, const TShiftState&) = default;
};

using TShellEvent = std::function<void(TWatch& sender, std::int32_t handle, const std::string& appName)>;
using TKeyNativeEvent = std::function<void(TWatch& sender, std::int32_t wParam, std::int32_t lParam)>;
using TMouseEvent = std::function<void(TWatch& sender, TMouseButton button, TShiftState shift, std::int32_t x,
                                       std::int32_t y)>;
using TMouseMoveEvent =
    std::function<void(TWatch& sender, TShiftState shift, std::int32_t x, std::int32_t y)>;

// System-wide key, mouse and shell events from the external watcher library, which is loaded by
// name at the first BeginWatching and let go when nothing is watched any more. A library that is
// missing or unusable is reported once and disables the component for the rest of the run; the
// program goes on without it.
class TWatch {
public:
  // The watcher library's file, looked for next to the executable.
  static constexpr const char* kLibraryFileName = "watchdll.so";
  // The kind of watching the program uses: key events.
  static constexpr std::int32_t kWatchKeys = 1;

  TWatch(Host& host, DynamicLibrary& library, ReceiverWindowFactory makeReceiverWindow);
  ~TWatch();
  TWatch(const TWatch&) = delete;
  TWatch& operator=(const TWatch&) = delete;

  bool NotifyOwnEvents = false;
  bool RepeatedEvents = false;
  TShellEvent OnActivateShellWindow;
  TShellEvent OnWindowActivated;
  TShellEvent OnWindowCreated;
  TShellEvent OnWindowDestroyed;
  TKeyNativeEvent OnKeyNative;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;

  // True when the library watches now; false when it is missing, unusable or cannot watch (no
  // display the library can reach), and then EndWatching lets it go.
  bool BeginWatching(std::int32_t kind);
  void EndWatching(std::int32_t kind);

  // Of the message being reported: when it happened (the server's milliseconds, the time the
  // hook's event of the same keystroke has) and how many messages the library lost before it.
  std::uint32_t MessageTime() const { return messageTime_; }
  std::uint32_t DroppedBefore() const { return droppedBefore_; }

  // Before each key event, `hook` handles the keystrokes it has been sent already, so the hook's
  // event of a keystroke always comes before ours.
  void DispatchAfter(TKeyboardHook& hook) { hook_ = &hook; }

  bool Disabled() const { return disabled_; }
  bool LibraryLoaded() const { return libraryLoaded_; }

private:
  struct EntryPoints;

  void LoadWatchLibrary();
  void UnloadWatchLibrary();
  void WindowProc(const WatchMessage& message);
  void ShellEvent(const WatchMessage& message);
  void MouseEvent(const WatchMessage& message);
  void Fail(const std::string& text);

  Host& host_;
  DynamicLibrary& library_;
  ReceiverWindowFactory makeReceiverWindow_;
  TKeyboardHook* hook_ = nullptr;
  std::unique_ptr<EntryPoints> entry_;
  std::unique_ptr<ReceiverWindow> window_;
  // Messages of a window destroyed meanwhile are dropped, as the window system drops them.
  std::uint32_t windowGeneration_ = 0;
  bool libraryLoaded_ = false;
  bool disabled_ = false;
  std::string lastActivatedTitle_;
  std::uint32_t messageTime_ = 0;
  std::uint32_t droppedBefore_ = 0;
};

} // namespace vorlix
