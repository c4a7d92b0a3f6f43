#pragma once

#include "follow/FocusSource.h"
#include "platform/linux/focus/FocusReport.h"
#include "platform/linux/focus/GlibSourceId.h"

#include <filesystem>

namespace vorlix {

// Where no focus can be had: the names of every program running, read from /proc once a second
// and reported when the set changes. The first report comes from the first turn of the loop.
class RunningProgramsSource final : public FocusSource {
public:
  explicit RunningProgramsSource(std::filesystem::path proc = "/proc") : proc_(std::move(proc)) {}

  FocusKind Kind() const override { return FocusKind::kRunningPrograms; }
  bool Start(Changed changed, std::string& error) override;

private:
  static gboolean OnTick(gpointer self);

  std::filesystem::path proc_;
  FocusReport report_;
  GlibSourceId first_;
  GlibSourceId timer_;
};

} // namespace vorlix
