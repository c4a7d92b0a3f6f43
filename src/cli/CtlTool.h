#pragma once

#include "apply/CompileAndApply.h"
#include "cli/CtlArguments.h"
#include "config/IniFile.h"
#include "config/ModeImage.h"
#include "device/ApplySequence.h"
#include "device/DeviceLink.h"
#include "device/HidBus.h"
#include "device/MouseRecord.h"
#include "follow/FollowedMouse.h"
#include "form/Host.h"

#include <array>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlix {

// vorlixctl's commands on a HID bus, through the same device link and files as the window:
// progress on `out`, one line per error on `err`, and an exit status telling what went wrong.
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
  static constexpr const char* kMacrosLeftAlone =
      "no Macro folder: the mouse's macro slots are left as they are (--clear-macros writes them empty)";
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
  // Makes mode 1..5 the one the mouse plays: writes only that mode, as Apply sends it when it is
  // the selected one, reads it back, and then selects it in the folder's GM.ini.
  int SelectMode(const std::filesystem::path& dir, int mode);
  // Since this tool's last write: whether the same mouse still holds the stamp it left then.
  FollowedMouse::Since SinceLastWrite();
  // `follow` runs on the platform's event loop, which vorlixctl's main brings: it gets the folder.
  std::function<int(const std::filesystem::path& dir)> follow;

  // Where a folder given on the command line keeps its settings files (GM.ini, the rules).
  static std::filesystem::path SettingsFolder(const std::filesystem::path& dir);

private:
  // Opens the mouse; kOk, or the status of the error it has reported.
  int Connect();
  int Fail(int status, const std::string& text);
  // Replaces the five image files with `images`: all of them, or none when one cannot be written.
  int ReplaceAll(std::vector<IniFile>& files, const std::array<ModeImage, kModeCount>& images);
  int TransferFailed(const std::string& step);
  // Opens the mouse and checks it has the interface `needed` names; kOk or the reported status.
  int ConnectWith(int DeviceHandles::*role, const char* missing);
  // Opens the mouse and reads its five modes under the writer lock; a failed read ends with its
  // step and `failureNote`. Without a note each read is told on `out`.
  int ReadAllModes(std::array<ModeImage, kModeCount>& images, const std::string& failureNote);
  // Sends a prepared request to the mouse, telling each step on `out`; kOk or the reported status.
  int Send(const ApplyRequest& request);

  DeviceLink link_;
  // A run of its own starts knowing nothing of the mouse.
  MouseRecord record_;
  ApplySequence sequence_{link_, record_};
  CompileAndApply compileAndApply_;
  Host& host_;
  std::ostream& out_;
  std::ostream& err_;
};

} // namespace vorlix
