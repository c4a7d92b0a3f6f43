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

DeviceLinkTest::DeviceLinkTest() {
  link.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};
  link.onDisableDeviceControls = [this] { events.push_back("disable"); };
  link.onEnableDeviceControls = [this] { events.push_back("enable"); };
  link.onVersionLabel = [this](const std::string& caption) { events.push_back("ver:" + caption); };
  link.onCommandLabelsEnabled = [this](bool on) { events.push_back(on ? "labels:on" : "labels:off"); };
  link.onApplyFailed = [this] { events.push_back("apply-failed"); };
  link.onAccessDenied = [this] { events.push_back("access-denied"); };
}

void DeviceLinkTest::Connect() {
  link.DetectHIDDeviceCounterTimer();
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
