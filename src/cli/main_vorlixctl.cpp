#include "cli/ConsoleHost.h"
#include "cli/CtlArguments.h"
#include "cli/CtlTool.h"
#include "cli/FollowCommand.h"
#include "config/AppPaths.h"
#include "config/FileSetReplacement.h"
#include "device/VirtualMouse.h"
#include "platform/linux/hid/HidrawBus.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// vorlixctl: the mouse's modes and macros from the command line, on the real mouse or on a
// virtual one kept in a file.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = vorlix::CtlArguments::Parse(
      args, vorlix::CtlArguments::DefaultFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::cerr << "vorlixctl: " << *problem << " (see vorlixctl --help)\n";
    return vorlix::CtlTool::kUsage;
  }
  const auto& arguments = std::get<vorlix::CtlArguments>(parsed);
  // A save or Default the window did not finish is finished or undone before anything is read.
  for (const std::string& line :
       vorlix::FileSetReplacement::Recover(vorlix::AppPaths::SettingsFolders(arguments.folder)))
    std::cerr << "vorlixctl: " << line << '\n';

  vorlix::ConsoleHost host(std::cerr);
  std::unique_ptr<vorlix::HidBus> bus;
  vorlix::VirtualMouse* virtualMouse = nullptr;
  if (arguments.virtualFile) {
    auto mouse = std::make_unique<vorlix::VirtualMouse>(*arguments.virtualFile);
    virtualMouse = mouse.get();
    bus = std::move(mouse);
  } else {
    bus = std::make_unique<vorlix::HidrawBus>();
  }
  vorlix::CtlTool tool(*bus, host, std::cout, std::cerr);
  if (virtualMouse != nullptr) {
    tool.busProblem = [virtualMouse] { return virtualMouse->FileError(); };
    tool.busUnusable = virtualMouse->FileProblem();
  }
  tool.follow = [&](const std::filesystem::path& dir) {
    return vorlix::RunFollow(dir, *bus, host, arguments.virtualFile, std::cout, std::cerr);
  };
  return tool.Run(arguments);
}
