#pragma once

#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "device/ApplySequence.h"
#include "device/ConnectionWatch.h"
#include "device/DeviceLink.h"
#include "device/DeviceProtocol.h"
#include "device/MouseRecord.h"
#include "device/VirtualMouse.h"
#include "support/FakeHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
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

// The request an Apply of `images` sends: every stored image, the selected mode, `slots`.
ApplyRequest RequestOf(const ModeImages& images, std::optional<MacroSlots> slots = MacroSlots{});

// One writer on a bus, as one program has it: its host, link, record, watch and sequences, the
// watch searching for the mouse.
struct Writer {
  explicit Writer(HidBus& bus);

  FakeHost host;
  DeviceLink link;
  MouseRecord record;
  ConnectionWatch watch{link, record};
  ApplySequence sequence{link, record};
};

// A VirtualMouse and one writer on it; what each tick tells is recorded.
class DeviceLinkTest : public ::testing::Test {
protected:
  // One watch tick; its result goes to `events`.
  ConnectionWatch::Tick Tick();
  // Runs one watch tick that finds the mouse, then forgets what it logged and paused.
  void Connect();
  void ForgetHistory();
  // Apply of `images` with `slots` and the pointer hook.
  ApplyReport Apply(const ModeImages& images);

  // The two reports of writing mode `mode` with `image`, and the four of macro slot `slot`.
  void ExpectModeWrite(TransferLog& log, int mode, const ModeImage& image) const;
  void ExpectMacroWrite(TransferLog& log, int slot, const MacroImage& image) const;
  // The two reports of reading mode `mode` back while the mouse holds `held`.
  void ExpectModeRead(TransferLog& log, int mode, const ModeImage& held) const;

  VirtualMouse mouse;
  Writer writer{mouse};
  FakeHost& host = writer.host;
  DeviceLink& link = writer.link;
  MouseRecord& record = writer.record;
  ConnectionWatch& watch = writer.watch;
  ApplySequence& sequence = writer.sequence;
  // What Apply() sends as macro slots (nullopt: left), and runs as the pointer settings.
  std::optional<MacroSlots> slots = MacroSlots{};
  std::function<void()> pointer;
  bool full = false;
  bool readModesFirst = false;
  // "disable", "ver:<caption>", "enable", "access-denied"
  std::vector<std::string> events;
};

} // namespace vorlix::test
