#include "platform/linux/focus/FocusSources.h"

#include "platform/linux/focus/KWinScriptSource.h"
#include "platform/linux/focus/RunningProgramsSource.h"
#include "platform/linux/focus/X11ActiveWindowSource.h"

#include <vector>

namespace vorlix {

FocusKind FocusKindFor(const Session& session) {
  if (session.plasma && (session.wayland || session.xDisplay)) return FocusKind::kKWinScript;
  if (session.X11()) return FocusKind::kActiveWindow;
  return FocusKind::kRunningPrograms;
}

namespace {

std::unique_ptr<FocusSource> MakeSourceOfKind(FocusKind kind) {
  switch (kind) {
  case FocusKind::kKWinScript:
    return std::make_unique<KWinScriptSource>();
  case FocusKind::kActiveWindow:
    return std::make_unique<X11ActiveWindowSource>();
  case FocusKind::kRunningPrograms:
    break;
  }
  return std::make_unique<RunningProgramsSource>();
}

} // namespace

std::unique_ptr<FocusSource> MakeFocusSource(const Session& session) {
  return MakeSourceOfKind(FocusKindFor(session));
}

std::unique_ptr<FocusSource> StartFocusSource(const Session& session, FocusSource::Changed changed,
                                              const std::function<void(const std::string&)>& log) {
  // Plasma on X11 with another window manager than KWin still has the window manager's word.
  std::vector<FocusKind> kinds{FocusKindFor(session)};
  if (session.X11() && kinds.front() != FocusKind::kActiveWindow) kinds.push_back(FocusKind::kActiveWindow);
  for (const FocusKind kind : kinds) {
    std::unique_ptr<FocusSource> source = MakeSourceOfKind(kind);
    std::string error;
    if (source->Start(changed, error)) return source;
    if (log) log("cannot follow " + std::string(DescribeFocusKind(kind)) + ": " + error);
  }
  if (log) log("rules follow the programs running instead");
  auto source = std::make_unique<RunningProgramsSource>();
  std::string error;
  source->Start(std::move(changed), error);
  return source;
}

} // namespace vorlix
