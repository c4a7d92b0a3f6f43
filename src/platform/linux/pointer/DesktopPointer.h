#pragma once

#include "pointer/DesktopPointerScale.h"

#include <string>

namespace vorlix {

// One desktop's own pointer settings (GNOME's, Plasma's, the X server's devices'), fed the values
// the System page pushes on Apply, in the page's scales (see desktop_scale). A value the desktop
// has no counterpart for, or that no slider chose, is left alone and counts as done.
class DesktopPointer {
public:
  virtual ~DesktopPointer() = default;

  // What the page names: the desktop and the settings it takes.
  virtual PointerDesktop Describe() const = 0;

  // The values the desktop holds now, for the page to show at start-up. Apply then calls only the
  // setters of the values the user changed, so a setter must leave every other value as it is.
  virtual PointerValues Read() { return {}; }

  // False when the desktop could not be reached or refused; `error` then says why, in one line.
  virtual bool SetMouseSpeed(int speed, std::string& error) = 0;
  virtual bool SetMouseParams(int threshold1, int threshold2, int acceleration, std::string& error) = 0;
  virtual bool SetDoubleClickTime(int milliseconds, std::string& error) = 0;
  virtual bool SetWheelScrollLines(int lines, std::string& error) = 0;
};

} // namespace vorlix
