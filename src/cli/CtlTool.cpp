#include "cli/CtlTool.h"

#include "device/DeviceProtocol.h"

#include <cstdio>
#include <system_error>

namespace vorlix {

namespace {

// "0x" and `digits` hexadecimal digits: four for an id, two for a byte.
std::string Hex(unsigned value, int digits = 4) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*x", digits, value);
  return text;
}

int ExitStatusOf(MouseService::Status status) {
  using enum MouseService::Status;
  switch (status) {
  case kOk:
    return CtlTool::kOk;
  case kTransferFailed:
    return CtlTool::kTransferFailed;
  case kNoMouse:
    return CtlTool::kNoMouse;
  case kNoPermission:
    return CtlTool::kNoPermission;
  case kBadFile:
    return CtlTool::kBadFile;
  case kBusy:
    return CtlTool::kBusy;
  case kDiffers:
    return CtlTool::kDiffers;
  }
  return CtlTool::kTransferFailed;
}

} // namespace

CtlTool::CtlTool(HidBus& bus, Host& host, std::ostream& out, std::ostream& err)
    : mouse_(bus, host), host_(host), out_(out), err_(err) {}

int CtlTool::Run(const CtlArguments& arguments) {
  using enum CtlArguments::Command;
  switch (arguments.command) {
  case kHelp:
    out_ << CtlArguments::Manual().HelpText();
    return kOk;
  case kVersion:
    out_ << kVersionText << '\n';
    return kOk;
  case kList:
  case kReadModes:
  case kApply:
  case kVerify:
  case kSelectMode:
  case kFollow:
    break;
  }
  if (!busUnusable.empty()) return Fail(kBadFile, busUnusable);
  switch (arguments.command) {
  case kReadModes:
    return ReadModes(arguments.folder);
  case kApply:
    return Apply(arguments.folder, arguments.clearMacros, arguments.full);
  case kVerify:
    return Verify(arguments.folder);
  case kSelectMode:
    return SelectMode(arguments.folder, arguments.mode);
  case kFollow:
    return follow ? follow(arguments.folder) : Fail(kUsage, "follow needs vorlixctl's event loop");
  default:
    return List();
  }
  return kUsage;
}

int CtlTool::Fail(int status, const std::string& text) {
  err_ << "vorlixctl: " << text << '\n';
  return status;
}

bool CtlTool::FolderMissing(const std::filesystem::path& dir) {
  std::error_code error;
  if (std::filesystem::is_directory(dir, error)) return false;
  Fail(kBadFile, dir.string() + ": no such folder");
  return true;
}

int CtlTool::Print(const MouseService::Outcome& outcome) {
  for (const std::string& line : outcome.progress) out_ << line << '\n';
  if (outcome.status == MouseService::Status::kOk) return kOk;
  std::string text = outcome.error;
  if (outcome.status == MouseService::Status::kTransferFailed && text.starts_with("transfer failed") &&
      busProblem) {
    if (const std::string problem = busProblem(); !problem.empty()) text += " (" + problem + ")";
  }
  return Fail(ExitStatusOf(outcome.status), text);
}

int CtlTool::List() {
  const MouseService::Listing listing = mouse_.service.List();
  // Without the mouse there is nothing to list; a failed firmware query still shows the interfaces.
  if (listing.outcome.status != MouseService::Status::kOk &&
      listing.outcome.status != MouseService::Status::kTransferFailed)
    return Print(listing.outcome);
  out_ << "mouse " << Hex(protocol::kVendorId) << ":" << Hex(protocol::kProductId) << '\n';
  for (const DeviceInterface& row : listing.interfaces) {
    std::string roles;
    for (const auto& [held, name] :
         {std::pair{row.roles.command, "command"}, std::pair{row.roles.write, "write"},
          std::pair{row.roles.read, "read"}}) {
      if (held) roles += roles.empty() ? name : std::string(",") + name;
    }
    out_ << "  " << row.path << "  roles: " << (roles.empty() ? "none" : roles) << "  report lengths: input "
         << row.caps.inputReportByteLength << ", output " << row.caps.outputReportByteLength << ", feature "
         << row.caps.featureReportByteLength << '\n';
  }
  if (listing.outcome.status != MouseService::Status::kOk) return Print(listing.outcome);
  out_ << "firmware version " << listing.firmwareVersion << '\n';
  return kOk;
}

int CtlTool::ReadModes(const std::filesystem::path& dir) {
  if (FolderMissing(dir)) return kBadFile;
  return Print(mouse_.service.ReadModes(WorkingFolder(FolderLayout::Of(dir))));
}

int CtlTool::Apply(const std::filesystem::path& dir, bool clearMacros, bool full) {
  if (FolderMissing(dir)) return kBadFile;
  // A run of its own knows nothing of what earlier ones wrote: the modes are read first.
  return Print(mouse_.service.Apply(
      WorkingFolder(FolderLayout::Of(dir)), host_,
      {.everyMode = true, .clearMacros = clearMacros, .full = full, .readModesFirst = true}));
}

int CtlTool::SelectMode(const std::filesystem::path& dir, int mode) {
  if (mode < 1 || mode > kModeCount) return Fail(kUsage, "no mode " + std::to_string(mode) + ": give 1 to 5");
  if (FolderMissing(dir)) return kBadFile;
  return Print(mouse_.service.SelectMode(WorkingFolder(FolderLayout::Of(dir)), host_, mode));
}

int CtlTool::Verify(const std::filesystem::path& dir) {
  if (FolderMissing(dir)) return kBadFile;
  MouseService::Outcome outcome = mouse_.service.Verify(WorkingFolder(FolderLayout::Of(dir)), host_);
  if (outcome.status == MouseService::Status::kDiffers) outcome.error += " from " + dir.string();
  const int status = Print(outcome);
  if (status == kOk) out_ << "the mouse holds the five modes of " << dir.string() << '\n';
  return status;
}

std::filesystem::path CtlTool::SettingsFolder(const std::filesystem::path& dir) {
  return FolderLayout::Of(dir).settings;
}

} // namespace vorlix
