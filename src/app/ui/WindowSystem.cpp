#include "app/ui/WindowSystem.h"

#include <QGuiApplication>

namespace vorlix {

WindowSystem WindowSystem::ForPlatform(QStringView platformName) {
  // "wayland", "wayland-egl", "wayland-brcm": Qt's Wayland plugins all start so.
  const bool wayland = platformName.startsWith(u"wayland");
  return {.perPixelAlpha = wayland, .placesWindows = wayland};
}

WindowSystem WindowSystem::Current() { return ForPlatform(QGuiApplication::platformName()); }

} // namespace vorlix
