#include "app/ui/ProgramRun.h"
#include "platform/linux/hid/HidrawBus.h"
#include "platform/linux/process/SystemdFollowService.h"

// The driver on the real mouse, through the kernel's hidraw interfaces; the follower is the
// package's systemd user unit.
int main(int argc, char** argv) {
  return vorlix::RunProgram(
      argc, argv, [](const std::filesystem::path&) { return std::make_unique<vorlix::HidrawBus>(); },
      [](const std::filesystem::path&, const std::filesystem::path&) {
        return std::make_unique<vorlix::SystemdFollowService>();
      });
}
