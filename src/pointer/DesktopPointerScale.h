#pragma once

#include "pointer/PointerAcceleration.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The page's four pointer settings as the desktops of Linux hold them. Every value arrives as the
// System page remembers it (speed 1..20 with 10 the neutral speed, precision as SPI_SETMOUSE's
// acceleration, double-click time in milliseconds, wheel lines with -1 for one screen at a time);
// a value no slider chose (0) and a value a desktop has no counterpart for give no value, and the
// desktop keeps its own.
namespace desktop_scale {

// libinput's speed, -1..1 with 0 its default: the page's neutral speed 10 is libinput's default
// and each step of the page is a tenth, so 5 slows the pointer to -0.5 and 20 is libinput's fastest.
// GNOME's "speed", Plasma's "PointerAcceleration" and X11's "libinput Accel Speed" all take it.
std::optional<double> LibinputSpeed(int mouseSpeed);

// The inverse: libinput's speed as a MouseSensitivity, 0..20.
double SpeedFromLibinput(double libinputSpeed);

// libinput's two profiles: precision on is the adaptive one, off the flat one (a constant factor).
enum class AccelProfile { kFlat, kAdaptive };
AccelProfile ProfileFor(int acceleration);
// GNOME's "accel-profile" nick.
std::string_view GnomeProfile(AccelProfile profile);
// Plasma's "PointerAccelerationProfile": libinput's profile bit (flat 1, adaptive 2).
int PlasmaProfile(AccelProfile profile);
// X11's "libinput Accel Profile Enabled": one byte per profile the driver knows (adaptive, flat,
// and with newer drivers custom); only the chosen one is 1. A device with two takes the first two.
std::array<unsigned char, 3> LibinputProfileBytes(AccelProfile profile);

// The X server's own acceleration for a device libinput does not drive: "Device Accel Constant
// Deceleration" divides all motion, so speeds below 10 slow the pointer by 10 / speed; from 10 up
// it stays 1 and the core pointer control (PointerAccelerationFor) speeds it up.
std::optional<double> ConstantDeceleration(int mouseSpeed);

// Milliseconds, for GNOME's "double-click" and Plasma's "DoubleClickInterval".
std::optional<int> DoubleClickTime(int milliseconds);

// Plasma's "WheelScrollLines"; Plasma has no whole-screen scrolling, so -1 gives no value.
std::optional<int> WheelLines(int lines);

// A real number as Plasma writes it into its files: three decimals and a point, whatever the locale.
std::string PlasmaReal(double value);

} // namespace desktop_scale

// What a desktop holds, in the page's scales (as the writers above take them); a value the desktop
// has no counterpart for, or could not be read, is absent. Values are not rounded to the page's
// steps: a desktop speed between two positions stays between them here.
struct PointerValues {
  std::optional<double> speed;        // MouseSensitivity, 1..20 with 10 the neutral speed
  std::optional<bool> precision;      // acceleration on
  std::optional<int> doubleClickTime; // milliseconds
  std::optional<int> wheelLines;      // -1: one screen at a time
  friend bool operator==(const PointerValues&, const PointerValues&) = default;
};

// The desktops the program writes pointer settings to, and the settings each takes.
enum class PointerSetting { kSpeed, kPrecision, kDoubleClick, kWheelLines };
inline constexpr int kPointerSettingCount = 4;

struct PointerDesktop {
  std::string name; // "" when no desktop takes the settings
  std::array<bool, kPointerSettingCount> takes{};
  bool Takes(PointerSetting setting) const { return takes[static_cast<std::size_t>(setting)]; }
  friend bool operator==(const PointerDesktop&, const PointerDesktop&) = default;
};

// The System page's line about where Apply writes: the desktop and the settings it takes.
std::string PointerDesktopHint(const PointerDesktop& desktop);

} // namespace vorlix
