#include "app/ui/ProgramRun.h"
#include "platform/linux/HidrawBus.h"

// The driver on the real mouse, through the kernel's hidraw interfaces.
int main(int argc, char** argv) {
  return vorlix::RunProgram(
      argc, argv, [](const std::filesystem::path&) { return std::make_unique<vorlix::HidrawBus>(); });
}
