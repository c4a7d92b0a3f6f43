#include "device/DeviceLink.h"

#include "device/DeviceProtocol.h"
#include "device/HidDiscovery.h"

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace vorlix {

namespace {

bool IsValidMode(int mode) { return mode >= 1 && mode <= kModeCount; }

// A fresh stamp: random, so writers that never met (or a stamp store that was emptied) do not
// hand out the same numbers.
std::uint64_t RandomStamp() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

DeviceLink::DeviceLink(HidBus& bus, Host& host) : bus_(bus), host_(host) {}

DeviceLink::~DeviceLink() { DropDeviceHandles(); }

int DeviceLink::CountHidInterfaces() { return vorlix::CountHidInterfaces(bus_); }

bool DeviceLink::OpenDevice(std::uint32_t vendorId, std::uint32_t productId) {
  ++connection_;
  const bool found = vorlix::OpenDevice(bus_, vendorId, productId, handles, featureReportLength);
  identity_ = found ? bus_.Identity(handles.commandHandle) : std::string();
  return found;
}

void DeviceLink::DropDeviceHandles() {
  // The lock goes with its handle: a sequence that held it finds its connection ended.
  if (lockedHandle_ != HidBus::kNoHandle) bus_.UnlockWriter(lockedHandle_);
  lockedHandle_ = HidBus::kNoHandle;
  std::array<int, 3> held{handles.commandHandle, handles.writeHandle, handles.readHandle};
  std::sort(held.begin(), held.end());
  const auto end = std::unique(held.begin(), held.end());
  for (auto it = held.begin(); it != end; ++it) {
    if (*it != HidBus::kNoHandle) bus_.Close(*it);
  }
  handles = DeviceHandles{};
  identity_.clear();
  ++connection_;
}

bool DeviceLink::SameMouse() {
  return HoldsMouse() && !identity_.empty() && bus_.Identity(handles.commandHandle) == identity_;
}

bool DeviceLink::SendFeature(int handle, std::span<const std::uint8_t> buffer) {
  if (handle == HidBus::kNoHandle) return false;
  const int length = featureReportLength;
  if (length <= 0 || static_cast<std::size_t>(length) > buffer.size()) return false;
  if (!bus_.SetFeature(handle, buffer.first(static_cast<std::size_t>(length)))) return false;
  host_.Sleep(kTransferPauseMs);
  return true;
}

bool DeviceLink::QueryFeature(int handle, std::span<std::uint8_t> buffer) {
  // SendFeature checked the length against the buffer, and nothing ran since.
  if (!SendFeature(handle, buffer)) return false;
  return bus_.GetFeature(handle, buffer.first(static_cast<std::size_t>(featureReportLength)));
}

bool DeviceLink::WriteReport(int handle, std::span<const std::uint8_t> buffer, std::size_t& bytesWritten) {
  bytesWritten = 0;
  if (handle == HidBus::kNoHandle) return false;
  if (!bus_.Write(handle, buffer, bytesWritten)) return false;
  host_.Sleep(kTransferPauseMs);
  return true;
}

bool DeviceLink::ReadReport(int handle, std::span<std::uint8_t> buffer, std::size_t& bytesRead) {
  bytesRead = 0;
  if (handle == HidBus::kNoHandle) return false;
  if (!bus_.Read(handle, buffer, bytesRead)) return false;
  host_.Sleep(kTransferPauseMs);
  return true;
}

void DeviceLink::SendCommand(std::uint8_t code) {
  if (handles.commandHandle == HidBus::kNoHandle) return;
  // At least a CommandReport, longer when the mouse announced a longer feature report.
  std::vector<std::uint8_t> report(
      static_cast<std::size_t>(std::max(protocol::kCommandReportSize, featureReportLength)), 0);
  report[protocol::kCommandCode] = code;
  if (!SendFeature(handles.commandHandle, report)) transferFailed = true;
}

void DeviceLink::WriteData(std::span<const std::uint8_t> payload) {
  if (handles.writeHandle == HidBus::kNoHandle) return;
  std::array<std::uint8_t, protocol::kDataReportSize> report{};
  std::copy_n(payload.begin(), std::min(payload.size(), protocol::kDataBytes),
              report.begin() + protocol::kDataOffset);
  std::size_t written = 0;
  // A report the mouse got only part of did not take either.
  if (!WriteReport(handles.writeHandle, report, written) || written != report.size()) transferFailed = true;
}

void DeviceLink::EndWriteStep() {
  host_.ShowBusyWindow();
  host_.Pause(kStepPauseMs);
  host_.ProcessMessages();
}

template <class Step> bool DeviceLink::RunStep(Step step) {
  const bool failedBefore = transferFailed;
  transferFailed = false;
  step();
  const bool ok = !transferFailed;
  transferFailed = transferFailed || failedBefore;
  return ok;
}

bool DeviceLink::WriteMode(int mode, const ModeImage& image) {
  if (!IsValidMode(mode)) return false;
  return RunStep([&] {
    SendCommand(protocol::WriteModeCode(mode));
    WriteData(image);
    EndWriteStep();
  });
}

bool DeviceLink::ReadMode(int mode, ModeImage& image) {
  if (!IsValidMode(mode)) return false;
  return RunStep([&] {
    SendCommand(protocol::ReadModeCode(mode));
    ReadAnswer(image);
  });
}

void DeviceLink::ReadAnswer(ModeImage& image) {
  if (handles.readHandle == HidBus::kNoHandle) return;
  std::array<std::uint8_t, protocol::kDataReportSize> report{};
  std::size_t read = 0;
  // A short report would leave bytes of nothing in the image: keep the image as it was.
  if (!ReadReport(handles.readHandle, report, read) || read != report.size()) {
    transferFailed = true;
    return;
  }
  std::copy_n(report.begin() + protocol::kDataOffset, image.size(), image.begin());
}

bool DeviceLink::WriteMacroSlot(int slot, const MacroImage& image) {
  if (slot < 0 || slot >= kMacroSlotCount) return false;
  const std::span<const std::uint8_t> bytes(image);
  const unsigned connection = connection_;
  return RunStep([&] {
    for (int half = 0; half < kMacroHalves; ++half) {
      // The watch may have dropped the handles (and found the mouse again) in the pause after the
      // first half: the second is not written to a mouse this step no longer holds.
      if (connection != connection_) {
        transferFailed = true;
        return;
      }
      SendCommand(protocol::MacroHalfCode(half, slot));
      WriteData(bytes.subspan(static_cast<std::size_t>(half) * kMacroHalfSize, kMacroHalfSize));
      EndWriteStep();
    }
  });
}

bool DeviceLink::btnGetFWVersionClick() {
  if (handles.commandHandle == HidBus::kNoHandle) return false;
  firmwareVersionText.clear();
  std::vector<std::uint8_t> report(
      static_cast<std::size_t>(std::max(protocol::kCommandReportSize, featureReportLength)), 0);
  report[protocol::kCommandCode] = protocol::kQueryFirmwareVersion;
  if (!QueryFeature(handles.commandHandle, report)) {
    transferFailed = true;
    return false;
  }
  firmwareVersion = report[protocol::kFirmwareVersionByte];
  firmwareVersionText = kVersionPrefix + std::to_string(firmwareVersion);
  return true;
}

std::optional<ModeImage> DeviceLink::ReadBack(int mode) {
  if (handles.readHandle == HidBus::kNoHandle) return std::nullopt;
  const bool failedBefore = transferFailed;
  transferFailed = false;
  ModeImage held{};
  ReadMode(mode, held);
  // Every image carries its mode's number: another number is the answer to an earlier read that
  // failed, left waiting. This read's own answer follows it; when none comes, the mouse itself
  // holds the other number and its answer stands.
  if (!transferFailed && held[modebyte::kModeNumber] != mode) {
    ModeImage next{};
    ReadAnswer(next);
    if (!transferFailed) held = next;
    transferFailed = false;
  }
  const bool ok = !transferFailed;
  // A read that failed leaves the written settings standing: it is no failure of the writes.
  transferFailed = failedBefore;
  if (!ok) return std::nullopt;
  return held;
}

bool DeviceLink::LockWriter() {
  if (writerLocked_) return false;
  // The command interface when there is one: every writer picks the same one, so they all meet
  // on the same lock.
  lockedHandle_ = HidBus::kNoHandle;
  for (int handle : {handles.commandHandle, handles.writeHandle, handles.readHandle}) {
    if (handle != HidBus::kNoHandle) {
      lockedHandle_ = handle;
      break;
    }
  }
  if (lockedHandle_ != HidBus::kNoHandle && !bus_.TryLockWriter(lockedHandle_)) {
    lockedHandle_ = HidBus::kNoHandle;
    return false;
  }
  writerLocked_ = true;
  return true;
}

void DeviceLink::UnlockWriter() {
  if (!writerLocked_) return;
  writerLocked_ = false;
  if (lockedHandle_ != HidBus::kNoHandle) bus_.UnlockWriter(lockedHandle_);
  lockedHandle_ = HidBus::kNoHandle;
}

std::optional<std::uint64_t> DeviceLink::FoundStamp() {
  if (!writerLocked_ || lockedHandle_ == HidBus::kNoHandle) return std::nullopt;
  return bus_.ReadWriterStamp(lockedHandle_);
}

DeviceLink::StampChange DeviceLink::AdvanceStamp() {
  StampChange change;
  if (!writerLocked_ || lockedHandle_ == HidBus::kNoHandle) return change;
  change.found = bus_.ReadWriterStamp(lockedHandle_);
  // Random, plus a count of this link's own, so two stamps in a row never match.
  std::uint64_t stamp = RandomStamp() + ++stampsLeft_;
  if (change.found && stamp == *change.found) ++stamp;
  if (bus_.WriteWriterStamp(lockedHandle_, stamp)) change.left = stamp;
  return change;
}

} // namespace vorlix
