#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// How the follower learns which application is in front.
enum class FocusKind {
  kActiveWindow,    // an X11 window manager's _NET_ACTIVE_WINDOW
  kKWinScript,      // KWin reports each activation through a script of ours (Plasma, X11 and Wayland)
  kRunningPrograms, // no focus to be had: a rule holds while a program of that name runs
};

// For the log and the window: "the window in front (X11)".
std::string_view DescribeFocusKind(FocusKind kind);

// One desktop's way of telling the application in front. Sources attach to the thread's default
// GLib main context, which the caller runs; nothing here blocks.
class FocusSource {
public:
  // The names the application in front is known by (WM_CLASS class and instance, Wayland app id,
  // executable's base name), empty names left out; none when nothing is in front or it cannot be
  // told. A running-programs source gives the names of every program running.
  using Changed = std::function<void(const std::vector<std::string>& names)>;

  virtual ~FocusSource() = default;
  virtual FocusKind Kind() const = 0;
  // Starts reporting: `changed` runs once soon with what is in front now, then after each change.
  // False with `error` set when the source cannot start; nothing is left attached then.
  virtual bool Start(Changed changed, std::string& error) = 0;
};

} // namespace vorlix
