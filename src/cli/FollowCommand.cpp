#include "cli/FollowCommand.h"

#include "apply/MouseService.h"
#include "cli/CtlTool.h"
#include "follow/ApplicationRules.h"
#include "follow/Follower.h"
#include "platform/linux/FollowLoop.h"
#include "platform/linux/Session.h"

#include <system_error>

namespace vorlix {

int RunFollow(const std::filesystem::path& dir, HidBus& bus, Host& host,
              const std::optional<std::filesystem::path>& virtualMouseFile, std::ostream& log,
              std::ostream& err) {
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    err << "vorlixctl: " << dir.string() << ": no such folder\n";
    return CtlTool::kBadFile;
  }
  // The folder is looked up once: a relative one must not move with a later change of directory.
  const std::filesystem::path folder = std::filesystem::absolute(dir, error);
  ServiceFollowedMouse mouse(bus, host, WorkingFolder(FolderLayout::Of(folder)));
  FollowLoop loop(log);
  const FollowLoop::Watched watched{CtlTool::SettingsFolder(folder) / ApplicationRules::kFileName,
                                    virtualMouseFile.value_or(std::filesystem::path())};
  Follower follower(watched.rulesFile, mouse, loop, log);
  return loop.Run(follower, Session::Current(""), watched);
}

} // namespace vorlix
