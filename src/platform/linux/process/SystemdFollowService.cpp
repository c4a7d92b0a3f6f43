#include "platform/linux/process/SystemdFollowService.h"

#include "platform/linux/process/ChildProcess.h"

namespace vorlix {

namespace {

// The first line of `text` without its blanks at the end: systemctl's reason.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t')) line.pop_back();
  return line;
}

} // namespace

std::string SystemdFollowService::Run(const char* verb) const {
  const std::vector<std::string> argv{systemctl_, "--user", verb, "--now", kUnit};
  std::string command = "systemctl";
  for (std::size_t i = 1; i < argv.size(); ++i) command += " " + argv[i];
  ChildProcess child;
  if (!child.Start(argv, true)) return command + " could not be run: " + child.Error();
  if (!child.WaitFor(timeout_)) {
    child.Stop(std::chrono::milliseconds(1000));
    const auto ms = timeout_.count();
    return command + " did not finish within " +
           (ms % 1000 == 0 ? std::to_string(ms / 1000) + " seconds" : std::to_string(ms) + " ms");
  }
  if (child.ExitStatus() == 0) return {};
  const std::string reason = FirstLine(child.Output());
  return command + " failed (status " + std::to_string(child.ExitStatus()) + ")" +
         (reason.empty() ? std::string() : ": " + reason);
}

} // namespace vorlix
