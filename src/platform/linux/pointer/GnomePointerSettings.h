#pragma once

#include "platform/linux/pointer/DesktopPointer.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorlix {

// GNOME's own mouse settings, through GSettings (GIO, the backend the session uses): "speed",
// "accel-profile" and "double-click" of org.gnome.desktop.peripherals.mouse. The desktop applies
// and keeps them exactly as when its own mouse settings change them. GNOME has no wheel lines. Each
// setter writes its own key only.
class GnomePointerSettings : public DesktopPointer {
public:
  static constexpr std::string_view kSchema = "org.gnome.desktop.peripherals.mouse";

  // Null, with `error` saying why, when the schema or one of its keys is not installed.
  static std::unique_ptr<GnomePointerSettings> Open(std::string& error);
  ~GnomePointerSettings() override;

  PointerDesktop Describe() const override;
  PointerValues Read() override;
  bool SetMouseSpeed(int speed, std::string& error) override;
  bool SetMouseParams(int threshold1, int threshold2, int acceleration, std::string& error) override;
  bool SetDoubleClickTime(int milliseconds, std::string& error) override;
  bool SetWheelScrollLines(int, std::string&) override { return true; }

private:
  struct Handle;
  explicit GnomePointerSettings(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

} // namespace vorlix
