#include "app/ui/ProgramRun.h"
#include "device/VirtualMouse.h"

#include <filesystem>

// The same program on the emulated mouse; what it is sent is kept in virtual-mouse.ini in the
// working directory, so a later run finds it again.
int main(int argc, char** argv) {
  return vorlix::RunProgram(argc, argv, [](const std::filesystem::path& workDir) {
    return std::make_unique<vorlix::VirtualMouse>(workDir / vorlix::VirtualMouse::kPersistenceFileName);
  });
}
