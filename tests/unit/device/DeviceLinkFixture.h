#pragma once

#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "device/DeviceLink.h"
#include "device/DeviceProtocol.h"
#include "device/VirtualMouse.h"
#include "support/FakeHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vorlix::test {

using Transfer = VirtualMouse::Transfer;
using Kind = VirtualMouse::TransferKind;
using TransferLog = std::vector<Transfer>;

// Builds the reports the link is expected to move, for comparison with the mouse's log.
Transfer CommandTo(int handle, std::uint8_t code, bool accepted = true);
Transfer FeatureAnswerFrom(int handle, std::uint8_t code, std::uint8_t version);
Transfer DataTo(int handle, std::span<const std::uint8_t> payload, bool accepted = true);
// A payload of 64 bytes each equal to `fill`, with `first` in byte 0.
ModeImage ImageOf(std::uint8_t first, std::uint8_t fill);

void PrintTo(const Transfer& transfer, std::ostream* os);

// A VirtualMouse on a FakeHost with the link searching for it; every shell event is recorded.
class DeviceLinkTest : public ::testing::Test {
protected:
  DeviceLinkTest();

  // Runs one watch tick that finds the mouse, then forgets what it logged and paused.
  void Connect();
  void ForgetHistory();

  // The two reports of writing mode `mode` with `image`, and the four of macro slot `slot`.
  void ExpectModeWrite(TransferLog& log, int mode, const ModeImage& image) const;
  void ExpectMacroWrite(TransferLog& log, int slot, const MacroImage& image) const;
  // The two reports of reading mode `mode` back while the mouse holds `held`.
  void ExpectModeRead(TransferLog& log, int mode, const ModeImage& held) const;

  VirtualMouse mouse;
  FakeHost host;
  DeviceLink link{mouse, host};
  // "disable", "enable", "ver:<caption>", "labels:on"/"labels:off", "apply-failed", "access-denied"
  std::vector<std::string> events;
};

} // namespace vorlix::test
