#include "cli/ConsoleHost.h"

#include <chrono>
#include <thread>

namespace vorlix {

std::uint32_t ConsoleHost::TickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void ConsoleHost::Pause(int milliseconds) { Sleep(milliseconds); }

void ConsoleHost::Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ConsoleHost::ShowMessage(const std::string& text) { err_ << "vorlixctl: " << text << '\n'; }

// Nothing here asks a question; a dialog ends as if the window system had closed it.
void ConsoleHost::ShowModal(Dialog&) {}

std::optional<std::string> ConsoleHost::ChooseOpenFile(const std::string&, const std::string&,
                                                       const std::string&) {
  return std::nullopt;
}

} // namespace vorlix
