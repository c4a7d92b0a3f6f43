#include "app/ui/WindowSystem.h"

#include <QGuiApplication>

namespace vorlix {

WindowSystem WindowSystem::For(const Session& session) {
  const bool wayland = session.QtOnWayland();
  return {.perPixelAlpha = wayland, .placesWindows = wayland};
}

WindowSystem WindowSystem::Current() {
  return For(Session::Current(QGuiApplication::platformName().toStdString()));
}

} // namespace vorlix
