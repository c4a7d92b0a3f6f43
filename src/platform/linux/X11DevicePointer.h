#pragma once

#include "platform/linux/DesktopPointer.h"
#include "platform/linux/PointerDeviceProperties.h"

#include <memory>
#include <string_view>

namespace vorlix {

// Speed and precision on every slave pointer of the X server, live for the session. A device the
// libinput driver runs takes "libinput Accel Speed" and "libinput Accel Profile Enabled" (the
// driver ignores the core pointer control); any other device takes the server's own acceleration:
// "Device Accel Constant Deceleration" slows it below the neutral speed and the core pointer
// control speeds it up above it and carries precision. Double-click time and wheel lines belong
// to each toolkit, not to the server: left alone.
class X11DevicePointer : public DesktopPointer {
public:
  static constexpr std::string_view kLibinputSpeed = "libinput Accel Speed";
  static constexpr std::string_view kLibinputProfile = "libinput Accel Profile Enabled";
  static constexpr std::string_view kDeceleration = "Device Accel Constant Deceleration";

  explicit X11DevicePointer(std::unique_ptr<PointerDeviceProperties> devices);

  PointerDesktop Describe() const override;
  bool SetMouseSpeed(int speed, std::string& error) override;
  bool SetMouseParams(int threshold1, int threshold2, int acceleration, std::string& error) override;
  bool SetDoubleClickTime(int, std::string&) override { return true; }
  bool SetWheelScrollLines(int, std::string&) override { return true; }

private:
  // Writes speed and precision as last given to every slave pointer.
  bool Push(bool speedChanged, bool precisionChanged, std::string& error);

  std::unique_ptr<PointerDeviceProperties> devices_;
  // The core control takes speed and precision in one request; each call pushes both, the other
  // as last given (until then: the neutral speed, no acceleration).
  int speed_ = 0;
  int threshold1_ = 0;
  int acceleration_ = 0;
};

} // namespace vorlix
