#pragma once

#include "platform/linux/PointerAcceleration.h"
#include "pointer/SystemSettings.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace vorlix {

// The desktop's pointer settings on Linux: a per-user INI file with the sections
// "Control Panel\Mouse" and "Control Panel\Desktop" as the store, and the X server's core pointer
// control as the running desktop.
//
// The store is created with both sections on first use, so opening a section never fails for want
// of it; a store that cannot be read or written counts as one that cannot be opened. Each write
// replaces the file atomically.
//
// Of the four desktop values only the pointer speed and precision have an X counterpart (the
// core pointer acceleration, see PointerAccelerationFor); double-click time and wheel lines belong
// to each toolkit and are only recorded. Every value is recorded in the store under the name the
// registry writers use; a value no slider chose since start (speed or double-click time 0, wheel
// lines 0) is neither recorded nor pushed, so the desktop keeps what it had.
class LinuxSystemSettings : public SystemSettings {
public:
  // False when there was no display to reach.
  using PushAcceleration = std::function<bool(const PointerAcceleration&)>;

  static constexpr std::string_view kMouseSection = "Control Panel\\Mouse";
  static constexpr std::string_view kDesktopSection = "Control Panel\\Desktop";

  // An empty `storePath` is a store that can never be opened.
  LinuxSystemSettings(std::filesystem::path storePath, PushAcceleration push);

  // $XDG_CONFIG_HOME/vorlix-driver/pointer.ini, with ~/.config when XDG_CONFIG_HOME is unset or
  // not absolute; empty when no home is known.
  static std::filesystem::path DefaultStorePath();

  bool WriteValues(Store store, const Values& values) override;
  void SetMouseSpeed(int speed) override;
  void SetMouseParams(int threshold1, int threshold2, int acceleration) override;
  void SetDoubleClickTime(int milliseconds) override;
  void SetWheelScrollLines(int lines) override;

private:
  void Push();

  std::filesystem::path storePath_;
  PushAcceleration push_;
  // The X control takes speed and precision in one request; each call pushes both, the other as
  // last given (until then: unchanged speed, no acceleration).
  int speed_ = 10;
  int threshold1_ = 0;
  int acceleration_ = 0;
};

} // namespace vorlix
