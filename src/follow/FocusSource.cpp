#include "follow/FocusSource.h"

namespace vorlix {

std::string_view DescribeFocusKind(FocusKind kind) {
  switch (kind) {
  case FocusKind::kActiveWindow:
    return "the window in front (X11)";
  case FocusKind::kKWinScript:
    return "the window in front (KWin)";
  case FocusKind::kRunningPrograms:
    return "the programs running";
  }
  return "the programs running";
}

} // namespace vorlix
