#pragma once

#include "cli/CtlArguments.h"
#include "config/ModeImage.h"
#include "device/DeviceLink.h"
#include "device/HidBus.h"
#include "form/Host.h"

#include <array>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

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
  };
  static constexpr const char* kVersionText = "vorlixctl " VORLIX_VERSION;

  CtlTool(HidBus& bus, Host& host, std::ostream& out, std::ostream& err);

  // Why the bus itself refuses, if it can tell (a virtual mouse's file); empty when it does not.
  std::function<std::string()> busProblem;

  int Run(const CtlArguments& arguments);

  int List();
  int ReadModes(const std::filesystem::path& dir);
  int Apply(const std::filesystem::path& dir);

private:
  // Opens the mouse; kOk, or the status of the error it has reported.
  int Connect();
  int Fail(int status, const std::string& text);
  int TransferFailed(const std::string& step);

  DeviceLink link_;
  Host& host_;
  std::ostream& out_;
  std::ostream& err_;
};

} // namespace vorlix
