#pragma once

#include "platform/linux/pointer/DesktopPointer.h"
#include "platform/linux/pointer/PointerDeviceProperties.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace vorlix {

// Speed and precision on the X server's mice, live for the session. A device the libinput driver
// runs takes "libinput Accel Speed" and "libinput Accel Profile Enabled" (the driver ignores the
// core pointer control); a device the server's own acceleration drives takes "Device Accel Constant
// Deceleration", which slows it below the neutral speed, and the core pointer control, which
// speeds it up above it and carries precision. Each setter changes only its own part of the
// control and keeps the other as the server holds it. Touchpads keep their own settings, as the
// desktops' mouse pages leave them. Double-click time and wheel lines belong to each toolkit, not
// to the server: left alone.
class X11DevicePointer : public DesktopPointer {
public:
  static constexpr std::string_view kLibinputSpeed = "libinput Accel Speed";
  static constexpr std::string_view kLibinputProfile = "libinput Accel Profile Enabled";
  static constexpr std::string_view kDeceleration = "Device Accel Constant Deceleration";
  // Only the libinput driver's touchpads can tap; other drivers name the device's type.
  static constexpr std::string_view kLibinputTapping = "libinput Tapping Enabled";
  static constexpr std::string_view kTouchpadType = "TOUCHPAD";
  static constexpr std::string_view kXTestDevice = "XTEST Device";

  explicit X11DevicePointer(std::unique_ptr<PointerDeviceProperties> devices);

  PointerDesktop Describe() const override;
  // What the first mouse holds.
  PointerValues Read() override;
  bool SetMouseSpeed(int speed, std::string& error) override;
  bool SetMouseParams(int threshold1, int threshold2, int acceleration, std::string& error) override;
  bool SetDoubleClickTime(int, std::string&) override { return true; }
  bool SetWheelScrollLines(int, std::string&) override { return true; }

private:
  // A change to one device: the property it refused, or "".
  using DeviceChange = std::function<std::string_view(int device)>;

  // The slave pointers with a speed to set, in the server's order: not the touchpads, nor the
  // XTEST devices (which only replay what programs send) unless no other is left. nullopt when
  // there is no server to ask.
  std::optional<std::vector<int>> Mice();
  bool IsTouchpad(int device);
  // Runs `libinput` on each libinput mouse and `server` on each other one; when there was any
  // other, the core control becomes `core` of the control the server holds.
  bool Change(const DeviceChange& libinput, const DeviceChange& server,
              const std::function<PointerAcceleration(const PointerAcceleration&)>& core, std::string& error);

  std::unique_ptr<PointerDeviceProperties> devices_;
};

} // namespace vorlix
