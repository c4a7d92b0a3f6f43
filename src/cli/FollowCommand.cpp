#include "cli/FollowCommand.h"

#include "apply/MouseService.h"
#include "cli/CtlTool.h"
#include "follow/ApplicationRules.h"
#include "follow/Follower.h"
#include "platform/linux/process/FollowLoop.h"
#include "platform/linux/process/FollowerLock.h"
#include "platform/linux/session/Session.h"

#include <system_error>

namespace vorlix {

int RunFollow(const std::filesystem::path& dir, HidBus& bus, Host& host,
              const std::optional<std::filesystem::path>& virtualMouseFile, std::ostream& log,
              std::ostream& err) {
  // One follower per user and mouse: taken before anything else, and held until the end.
  FollowerLock lock(virtualMouseFile.value_or(std::filesystem::path()));
  switch (lock.Take(FollowerLock::ThisProcess())) {
  case FollowerLock::State::kTaken:
    break;
  case FollowerLock::State::kHeldElsewhere:
    err << "vorlixctl: another follower follows this mouse already"
        << (lock.Holder().empty() ? std::string() : ": " + lock.Holder()) << " (lock file " << lock.Path()
        << ")\n";
    return FollowerLock::kFollowedAlready;
  case FollowerLock::State::kFailed:
    err << "vorlixctl: " << lock.Error() << "\n";
    return CtlTool::kBadFile;
  }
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
