#include "platform/linux/focus/RunningProgramsSource.h"

#include "platform/linux/process/RunningPrograms.h"

namespace vorlix {

bool RunningProgramsSource::Start(Changed changed, std::string&) {
  report_ = FocusReport(std::move(changed));
  first_.Reset(g_idle_add(
      [](gpointer self) -> gboolean {
        static_cast<RunningProgramsSource*>(self)->first_.Forget();
        OnTick(self);
        return G_SOURCE_REMOVE;
      },
      this));
  // Whole seconds let GLib batch this wake-up with others'.
  timer_.Reset(g_timeout_add_seconds(1, &RunningProgramsSource::OnTick, this));
  return true;
}

gboolean RunningProgramsSource::OnTick(gpointer self) {
  auto* source = static_cast<RunningProgramsSource*>(self);
  source->report_.Send(RunningProgramNames(source->proc_));
  return G_SOURCE_CONTINUE;
}

} // namespace vorlix
