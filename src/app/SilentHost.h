#pragma once

#include "form/Host.h"

namespace vorlix {

// A host for work done on the side of a handler (judging what the mouse holds after every edit):
// it tells the time but lets no message run, waits for nothing and shows nothing, so that work
// never re-enters the window's handlers.
class SilentHost : public Host {
public:
  explicit SilentHost(Host& host) : host_(host) {}

  std::uint32_t TickCount() override { return host_.TickCount(); }
  void Pause(int /*milliseconds*/) override {}
  void Sleep(int /*milliseconds*/) override {}
  void ProcessMessages() override {}
  void ShowBusyWindow() override {}
  void HideBusyWindow() override {}
  void ShowMessage(const std::string& /*text*/) override {}
  // Left as the window system would leave it: no answer.
  void ShowModal(Dialog& /*dialog*/) override {}
  std::optional<std::string> ChooseOpenFile(const std::string& /*title*/, const std::string& /*filter*/,
                                            const std::string& /*folder*/) override {
    return std::nullopt;
  }

private:
  Host& host_;
};

} // namespace vorlix
