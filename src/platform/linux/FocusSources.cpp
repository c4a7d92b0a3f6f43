#include "platform/linux/FocusSources.h"

namespace vorlix {

FocusKind FocusKindFor(const Session& session) {
  if (session.plasma && (session.wayland || session.xDisplay)) return FocusKind::kKWinScript;
  if (session.X11()) return FocusKind::kActiveWindow;
  return FocusKind::kRunningPrograms;
}

std::unique_ptr<FocusSource> MakeFocusSource(const Session&) {
  return nullptr; // the desktops' sources come next
}

} // namespace vorlix
