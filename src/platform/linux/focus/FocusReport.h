#pragma once

#include "follow/FocusSource.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// What a focus source tells its listener: the names without empty ones and repeats, and only when
// they differ from the last report (another window of the same program is the same application).
class FocusReport {
public:
  explicit FocusReport(FocusSource::Changed changed = {}) : changed_(std::move(changed)) {}

  void Send(std::vector<std::string> names);

private:
  FocusSource::Changed changed_;
  std::optional<std::vector<std::string>> last_;
};

} // namespace vorlix
