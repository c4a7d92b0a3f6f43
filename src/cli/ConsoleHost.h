#pragma once

#include "form/Host.h"

#include <ostream>

namespace vorlix {

// Host for a program without a window: real time and real pauses, no messages to handle, no busy
// window; a message goes to the error stream as one line and a dialog cannot be shown.
class ConsoleHost : public Host {
public:
  explicit ConsoleHost(std::ostream& err) : err_(err) {}

  std::uint32_t TickCount() override;
  void Pause(int milliseconds) override;
  void Sleep(int milliseconds) override;
  void ProcessMessages() override {}
  void ShowBusyWindow() override {}
  void HideBusyWindow() override {}
  void ShowMessage(const std::string& text) override;
  void ShowModal(Dialog& dialog) override;
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter,
                                            const std::string& folder) override;

private:
  std::ostream& err_;
};

} // namespace vorlix
