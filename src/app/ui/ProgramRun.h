#pragma once

#include "device/HidBus.h"
#include "follow/FollowService.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace vorlix {

// The program's start: one instance per user, then the main and busy windows on the HID bus the
// executable chose, and the event loop until the main window closes. The bus is made only once
// this process is known to be the one that runs, and is given the working folder. A start that
// cannot go on says why and ends with a non-zero status. The follower is started and stopped by what
// `makeFollowService` makes, given the working folder and the executable's folder.
int RunProgram(int argc, char** argv,
               const std::function<std::unique_ptr<HidBus>(const std::filesystem::path& workDir)>& makeBus,
               const std::function<std::unique_ptr<FollowService>(const std::filesystem::path& workDir,
                                                                  const std::filesystem::path& programDir)>&
                   makeFollowService);

} // namespace vorlix
