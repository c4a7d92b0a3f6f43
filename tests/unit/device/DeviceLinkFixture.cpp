#include "DeviceLinkFixture.h"

#include <algorithm>
#include <ostream>

namespace vorlix::test {

Transfer CommandTo(int handle, std::uint8_t code, bool accepted) {
  std::vector<std::uint8_t> bytes(protocol::kCommandReportSize, 0);
  bytes[protocol::kCommandCode] = code;
  return {Kind::FeatureSet, handle, bytes, accepted};
}

Transfer FeatureAnswerFrom(int handle, std::uint8_t code, std::uint8_t version) {
  std::vector<std::uint8_t> bytes(protocol::kCommandReportSize, 0);
  bytes[protocol::kCommandCode] = code;
  bytes[protocol::kFirmwareVersionByte] = version;
  return {Kind::FeatureGet, handle, bytes, true};
}

Transfer DataTo(int handle, std::span<const std::uint8_t> payload, bool accepted) {
  std::vector<std::uint8_t> bytes(protocol::kDataReportSize, 0);
  std::copy(payload.begin(), payload.end(), bytes.begin() + protocol::kDataOffset);
  return {Kind::Write, handle, bytes, accepted};
}

ModeImage ImageOf(std::uint8_t first, std::uint8_t fill) {
  ModeImage image;
  image.fill(fill);
  image[0] = first;
  return image;
}

void PrintTo(const Transfer& transfer, std::ostream* os) {
  static constexpr const char* kNames[] = {"feature-set", "feature-get", "write", "read"};
  *os << kNames[static_cast<int>(transfer.kind)] << " h" << transfer.handle
      << (transfer.accepted ? "" : " FAILED") << " [";
  for (std::size_t i = 0; i < transfer.bytes.size() && i < 4; ++i)
    *os << (i ? " " : "") << int(transfer.bytes[i]);
  *os << (transfer.bytes.size() > 4 ? " ...]" : "]");
}

ApplyRequest RequestOf(const ModeImages& images, std::optional<MacroSlots> slots) {
  ApplyRequest request;
  for (int mode = 1; mode <= kModeCount; ++mode) request.modes[mode - 1] = images.Stored(mode);
  request.selectedMode = images.SelectedMode().value_or(0);
  request.macroSlots = std::move(slots);
  return request;
}

Writer::Writer(HidBus& bus) : link(bus, host) {
  watch.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};
}

ConnectionWatch::Tick DeviceLinkTest::Tick() {
  const auto tick = watch.DetectHIDDeviceCounterTimer();
  if (tick.searched) events.push_back("disable");
  if (tick.found && !link.firmwareVersionText.empty()) events.push_back("ver:" + link.firmwareVersionText);
  if (tick.found) events.push_back("enable");
  if (tick.accessDenied) events.push_back("access-denied");
  return tick;
}

ApplyReport DeviceLinkTest::Apply(const ModeImages& images) {
  ApplyRequest request = RequestOf(images, slots);
  request.applyPointerSettings = pointer;
  request.full = full;
  request.readModesFirst = readModesFirst;
  return sequence.Run(request);
}

void DeviceLinkTest::Connect() {
  Tick();
  ASSERT_NE(link.handles.commandHandle, -1);
  ForgetHistory();
}

void DeviceLinkTest::ForgetHistory() {
  mouse.ClearLog();
  host.pauses.clear();
  host.sleeps.clear();
  events.clear();
}

void DeviceLinkTest::ExpectModeWrite(TransferLog& log, int mode, const ModeImage& image) const {
  log.push_back(CommandTo(link.handles.commandHandle, protocol::WriteModeCode(mode)));
  log.push_back(DataTo(link.handles.writeHandle, image));
}

void DeviceLinkTest::ExpectModeRead(TransferLog& log, int mode, const ModeImage& held) const {
  log.push_back(CommandTo(link.handles.commandHandle, protocol::ReadModeCode(mode)));
  std::vector<std::uint8_t> bytes(protocol::kDataReportSize, 0);
  std::copy(held.begin(), held.end(), bytes.begin() + protocol::kDataOffset);
  log.push_back({Kind::Read, link.handles.readHandle, bytes, true});
}

void DeviceLinkTest::ExpectMacroWrite(TransferLog& log, int slot, const MacroImage& image) const {
  const std::span<const std::uint8_t> bytes(image);
  for (int half = 0; half < kMacroHalves; ++half) {
    log.push_back(CommandTo(link.handles.commandHandle, protocol::MacroHalfCode(half, slot)));
    log.push_back(DataTo(link.handles.writeHandle, bytes.subspan(half * kMacroHalfSize, kMacroHalfSize)));
  }
}

} // namespace vorlix::test
