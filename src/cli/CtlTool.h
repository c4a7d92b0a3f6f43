#pragma once

#include "apply/MouseService.h"
#include "cli/CtlArguments.h"
#include "device/HidBus.h"
#include "form/Host.h"

#include <array>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlix {

// vorlixctl's commands: each is parsed, run by the mouse service every writer of the mouse goes
// through, and printed: progress on `out`, one line per error on `err`, and an exit status telling
// what went wrong.
class CtlTool {
public:
  enum ExitStatus : int {
    kOk = 0,
    kTransferFailed = 1,
    kUsage = 2,
    kNoMouse = 3,
    kNoPermission = 4,
    kBadFile = 5,
    kBusy = 6,
    kDiffers = 7,
  };
  static constexpr const char* kMacrosLeftAlone = MouseService::kMacrosLeftAlone;
  static constexpr const char* kVersionText = "vorlixctl " VORLIX_VERSION;

  CtlTool(HidBus& bus, Host& host, std::ostream& out, std::ostream& err);

  // Why the bus itself refuses, if it can tell (a virtual mouse's file); empty when it does not.
  std::function<std::string()> busProblem;
  // Why the bus cannot be used at all (a virtual mouse's file that cannot be read); empty when it
  // can. A command that needs the mouse then ends with kBadFile before it starts.
  std::string busUnusable;

  int Run(const CtlArguments& arguments);

  int List();
  int ReadModes(const std::filesystem::path& dir);
  // Writes only the modes the mouse holds differently (and the selected one), or all with `full`.
  int Apply(const std::filesystem::path& dir, bool clearMacros = false, bool full = false);
  int Verify(const std::filesystem::path& dir);
  // Makes mode 1..5 the one the mouse plays, with the macro slots its buttons need, then selects it
  // in the folder's GM.ini.
  int SelectMode(const std::filesystem::path& dir, int mode);
  // `follow` runs on the platform's event loop, which vorlixctl's main brings: it gets the folder.
  std::function<int(const std::filesystem::path& dir)> follow;

  // Where a folder given on the command line keeps its settings files (GM.ini, the rules).
  static std::filesystem::path SettingsFolder(const std::filesystem::path& dir);

private:
  int Fail(int status, const std::string& text);
  // Prints the outcome's progress and its error; returns its exit status.
  int Print(const MouseService::Outcome& outcome);
  // The command's folder must be there: "<dir>: no such folder" otherwise.
  bool FolderMissing(const std::filesystem::path& dir);

  OwnMouse mouse_;
  Host& host_;
  std::ostream& out_;
  std::ostream& err_;
};

} // namespace vorlix
