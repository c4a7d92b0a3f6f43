#include "cli/CtlFollowedMouse.h"

#include <string>
#include <string_view>
#include <utility>

namespace vorlix {

namespace {

// The error lines of a command as one line, without the program's name in front of each.
std::string OneLine(const std::string& errors) {
  constexpr std::string_view kPrefix = "vorlixctl: ";
  std::string line;
  std::istringstream in(errors);
  for (std::string text; std::getline(in, text);) {
    if (text.starts_with(kPrefix)) text.erase(0, kPrefix.size());
    // The log line goes on after it.
    if (text.ends_with('.')) text.pop_back();
    if (!text.empty()) line += (line.empty() ? "" : "; ") + text;
  }
  return line;
}

} // namespace

CtlFollowedMouse::CtlFollowedMouse(HidBus& bus, Host& host, std::filesystem::path dir)
    : dir_(std::move(dir)), tool_(bus, host, out_, err_) {}

FollowedMouse::Outcome CtlFollowedMouse::SelectMode(int mode) {
  out_.str("");
  err_.str("");
  const int status = tool_.SelectMode(dir_, mode);
  Outcome outcome{Result::kFailed, OneLine(err_.str())};
  switch (status) {
  case CtlTool::kOk:
    outcome.result = Result::kSwitched;
    break;
  case CtlTool::kBusy:
    outcome.result = Result::kBusy;
    break;
  // A mouse this user may not open yet is waited for too: its rights come a moment after it.
  case CtlTool::kNoMouse:
  case CtlTool::kNoPermission:
    outcome.result = Result::kNoMouse;
    break;
  default:
    break;
  }
  return outcome;
}

} // namespace vorlix
