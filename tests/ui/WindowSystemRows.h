#pragma once

#include "app/ui/WindowSystem.h"

#include <QtTest>

namespace vorlix::test {

// The two ways a shaped window is shown: X11 cuts it to its outline, Wayland blends it by alpha
// and places it itself. Rows of a bool column "perPixelAlpha"; WindowSystemOf turns it back.
inline void AddWindowSystemRows() {
  QTest::addColumn<bool>("perPixelAlpha");
  QTest::newRow("X11: the shape") << false;
  QTest::newRow("Wayland: alpha") << true;
}

inline WindowSystem WindowSystemOf(bool perPixelAlpha) {
  return {.perPixelAlpha = perPixelAlpha, .placesWindows = perPixelAlpha};
}

} // namespace vorlix::test
