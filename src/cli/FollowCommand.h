#pragma once

#include "device/HidBus.h"
#include "form/Host.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace vorlix {

// vorlixctl follow: the follower for the folder `dir` on `bus` (the virtual mouse of
// `virtualMouseFile` when given), logging on `log`, until TERM or INT.
int RunFollow(const std::filesystem::path& dir, HidBus& bus, Host& host,
              const std::optional<std::filesystem::path>& virtualMouseFile, std::ostream& log,
              std::ostream& err);

} // namespace vorlix
