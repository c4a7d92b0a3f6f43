#include "app/ui/ProgramRun.h"
#include "device/VirtualMouse.h"
#include "platform/linux/process/ChildFollowService.h"

#include <cstdio>
#include <filesystem>
#include <string>

// The same program on the emulated mouse; what it is sent is kept in virtual-mouse.ini in the
// working directory, so a later run finds it again. With no user systemd to rely on, the follower
// on that mouse is a child of the window: vorlixctl beside the program, on the same file and folder.
int main(int argc, char** argv) {
  return vorlix::RunProgram(
      argc, argv,
      [](const std::filesystem::path& workDir) {
        return std::make_unique<vorlix::VirtualMouse>(workDir / vorlix::VirtualMouse::kPersistenceFileName);
      },
      [](const std::filesystem::path& workDir, const std::filesystem::path& programDir) {
        return std::make_unique<vorlix::ChildFollowService>(
            std::vector<std::string>{(programDir / "vorlixctl").string(), "--virtual",
                                     (workDir / vorlix::VirtualMouse::kPersistenceFileName).string(),
                                     "follow", workDir.string()},
            [](const std::string& line) {
              std::fprintf(stderr, "vorlix: %s\n", line.c_str());
              std::fflush(stderr);
            });
      });
}
