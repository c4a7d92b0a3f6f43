#include "platform/linux/X11PointerControl.h"

#include <X11/Xlib.h>

namespace vorlix {

namespace {

// Xlib's own error handler ends the process; a refused request only makes the push fail.
bool requestRefused = false;
int NoteError(Display*, XErrorEvent*) {
  requestRefused = true;
  return 0;
}

} // namespace

bool PushPointerAcceleration(const PointerAcceleration& acceleration) {
  // XOpenDisplay(nullptr) returns at once without a DISPLAY; an unreachable one fails its connect.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  requestRefused = false;
  const auto previous = XSetErrorHandler(NoteError);
  XChangePointerControl(display, True, True, acceleration.numerator, acceleration.denominator,
                        acceleration.threshold);
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return !requestRefused;
}

} // namespace vorlix
