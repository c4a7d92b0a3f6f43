#include "device/DeviceLink.h"

#include "device/DeviceProtocol.h"
#include "device/HidDiscovery.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vorlix {

namespace {

// Modes in the order Apply writes them, by selected mode: the selected one goes last so the
// mouse ends up switched to it.
constexpr std::array<std::array<int, kModeCount>, kModeCount> kWriteOrder{{
    {2, 3, 4, 5, 1},
    {1, 3, 4, 5, 2},
    {1, 2, 4, 5, 3},
    {1, 2, 3, 5, 4},
    {1, 2, 3, 4, 5},
}};

bool IsValidMode(int mode) { return mode >= 1 && mode <= kModeCount; }

// "Mode 1", "Mode 1 and Mode 3", "Mode 1, Mode 2 and Mode 3".
std::string ModeList(const std::vector<int>& modes) {
  std::string text;
  for (std::size_t k = 0; k < modes.size(); ++k) {
    if (k > 0) text += k + 1 == modes.size() ? " and " : ", ";
    text += "Mode " + std::to_string(modes[k]);
  }
  return text;
}

} // namespace

DeviceLink::DeviceLink(HidBus& bus, Host& host) : bus_(bus), host_(host) {}

DeviceLink::~DeviceLink() { DropDeviceHandles(); }

int DeviceLink::CountHidInterfaces() { return vorlix::CountHidInterfaces(bus_); }

bool DeviceLink::OpenDevice(std::uint32_t vendorId, std::uint32_t productId) {
  // Whatever is found is a new connection: the mouse may have been written by another program or
  // be another mouse.
  ForgetMouse();
  return vorlix::OpenDevice(bus_, vendorId, productId, handles, featureReportLength);
}

void DeviceLink::ForgetMouse() {
  mouseKnown_ = false;
  knownSlots_ = {};
  ++connection_;
}

void DeviceLink::DisableDeviceControls() {
  ForgetMouse();
  firmwareVersionText.clear();
  if (onDisableDeviceControls) onDisableDeviceControls();
}

void DeviceLink::EnableDeviceControls() {
  if (onEnableDeviceControls) onEnableDeviceControls();
  // A search during Apply must not open Apply, Save, Default and Exit to a second run.
  if (applyRunning_ && onCommandLabelsEnabled) onCommandLabelsEnabled(false);
}

void DeviceLink::DropDeviceHandles() {
  // The lock goes with its handle; the sequence holding it still runs to its end here.
  if (lockedHandle_ != HidBus::kNoHandle) bus_.UnlockWriter(lockedHandle_);
  lockedHandle_ = HidBus::kNoHandle;
  std::array<int, 3> held{handles.commandHandle, handles.writeHandle, handles.readHandle};
  std::sort(held.begin(), held.end());
  const auto end = std::unique(held.begin(), held.end());
  for (auto it = held.begin(); it != end; ++it) {
    if (*it != HidBus::kNoHandle) bus_.Close(*it);
  }
  handles = DeviceHandles{};
  ForgetMouse();
}

void DeviceLink::DetectHIDDeviceCounterTimer() {
  if (watchBusy) return;
  watchBusy = true;

  // An interface being added or removed during the tick makes the paired counts disagree; such
  // a change is taken up by a later tick.
  int agreeingPasses = 0;
  int currentCount = 0;
  for (int pass = 0; pass < kWatchPasses; ++pass) {
    const int first = CountHidInterfaces();
    const int second = CountHidInterfaces();
    if (first == second) ++agreeingPasses;
    currentCount = first;
  }

  if (currentCount != lastHidCount && agreeingPasses >= kWatchAgreeingPassesNeeded) {
    DisableDeviceControls();
    DropDeviceHandles();
    for (const auto& id : DeviceIdTable) {
      if (id.vendorId == 0 || id.productId == 0) continue;
      if (OpenDevice(id.vendorId, id.productId)) {
        btnGetFWVersionClick();
        EnableDeviceControls();
        break;
      }
    }
    lastHidCount = currentCount;
  }
  // The count only sees interfaces this user may open, so a mouse kept out by its rights never
  // changes it: look for one on every tick until it has been reported.
  const bool denied =
      handles.commandHandle == HidBus::kNoHandle && !accessDeniedReported && MouseAccessDenied();
  if (denied) accessDeniedReported = true;
  watchBusy = false;
  if (denied && onAccessDenied) onAccessDenied();
}

bool DeviceLink::MouseAccessDenied() {
  return std::any_of(DeviceIdTable.begin(), DeviceIdTable.end(), [this](const DeviceId& id) {
    return id.vendorId != 0 && id.productId != 0 && id.vendorId <= 0xFFFF && id.productId <= 0xFFFF &&
           bus_.AccessDenied(static_cast<std::uint16_t>(id.vendorId),
                             static_cast<std::uint16_t>(id.productId));
  });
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

bool DeviceLink::RunWriteStep(const std::string& name, const std::function<void()>& step) {
  const bool failedBefore = transferFailed;
  transferFailed = false;
  step();
  const bool ok = !transferFailed;
  transferFailed = transferFailed || failedBefore;
  if (onWriteStep) onWriteStep(name, ok);
  return ok;
}

void DeviceLink::WriteMode(int mode, const ModeImage& image) {
  if (!IsValidMode(mode)) return;
  RunWriteStep("mode " + std::to_string(mode), [&] {
    SendCommand(protocol::WriteModeCode(mode));
    WriteData(image);
    EndWriteStep();
  });
}

void DeviceLink::ReadMode(int mode, ModeImage& image) {
  if (!IsValidMode(mode)) return;
  SendCommand(protocol::ReadModeCode(mode));
  ReadAnswer(image);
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

void DeviceLink::WriteMacroSlot(int slot, const MacroImage& image) {
  if (slot < 0 || slot >= kMacroSlotCount) return;
  const std::span<const std::uint8_t> bytes(image);
  const unsigned connection = connection_;
  const bool ok = RunWriteStep("macro slot " + std::to_string(slot), [&] {
    for (int half = 0; half < kMacroHalves; ++half) {
      SendCommand(protocol::MacroHalfCode(half, slot));
      WriteData(bytes.subspan(static_cast<std::size_t>(half) * kMacroHalfSize, kMacroHalfSize));
      EndWriteStep();
    }
  });
  // Known only when both halves reached the mouse this step started on.
  if (connection != connection_) return;
  knownSlots_.at(static_cast<std::size_t>(slot)) = ok && CanWrite() ? std::optional(image) : std::nullopt;
}

void DeviceLink::btnGetFWVersionClick() {
  if (handles.commandHandle == HidBus::kNoHandle) return;
  firmwareVersionText.clear();
  std::vector<std::uint8_t> report(
      static_cast<std::size_t>(std::max(protocol::kCommandReportSize, featureReportLength)), 0);
  report[protocol::kCommandCode] = protocol::kQueryFirmwareVersion;
  if (!QueryFeature(handles.commandHandle, report)) {
    transferFailed = true;
    return;
  }
  firmwareVersion = report[protocol::kFirmwareVersionByte];
  firmwareVersionText = kVersionPrefix + std::to_string(firmwareVersion);
  if (onVersionLabel) onVersionLabel(firmwareVersionText);
}

bool DeviceLink::ApplyClick(const ModeImages& images) {
  // Handlers run between the steps; one of them (the product label runs Default, which runs
  // Apply) must not start a second sequence inside this one.
  if (applyRunning_) return false;
  if (!LockWriter()) {
    if (onBusy) onBusy();
    return false;
  }
  applyRunning_ = true;
  if (onCommandLabelsEnabled) onCommandLabelsEnabled(false);
  transferFailed = false;
  if (compareModes == ModeComparison::kNever) ForgetMouse();
  const bool compare = compareModes == ModeComparison::kAlways || mouseKnown_;
  const unsigned connection = connection_;
  std::optional<Verification> verification;
  try {
    host_.ShowBusyWindow();
    host_.ProcessMessages();

    // What was sent, as sent: an edit made between the steps must not read as the mouse's fault.
    std::vector<std::pair<int, ModeImage>> written;
    for (int mode : ModesToWrite(images, compare)) {
      written.emplace_back(mode, images.Stored(mode));
      WriteMode(mode, written.back().second);
      if (transferFailed) break;
    }
    // Without a mouse nothing was sent, so there is nothing to prove.
    if (!transferFailed && CanWrite() && !written.empty()) verification = VerifyModes(written);
    if (!transferFailed && writeMacroSlots) WriteChangedMacroSlots();
    if (!transferFailed && ApplyPointerSettings) ApplyPointerSettings();
  } catch (...) {
    // A macro or settings file error leaves no half state behind; the caller shows its text.
    ForgetMouse();
    FinishApply();
    throw;
  }
  FinishApply();
  if (transferFailed) {
    ForgetMouse();
    if (onApplyFailed) onApplyFailed();
    return false;
  }
  if (verification && onVerified) onVerified(*verification);
  const bool clean = !verification || verification->Clean();
  // Known only when it all reached the mouse that was open when Apply started.
  if (clean && CanWrite() && connection == connection_)
    mouseKnown_ = true;
  else
    ForgetMouse();
  return clean;
}

std::vector<int> DeviceLink::ModesToWrite(const ModeImages& images, bool compare) {
  std::vector<int> modes;
  const auto selected = images.SelectedMode();
  if (!selected) return modes;
  // Reads move no settings, so they need none of the pauses of a write step, and no handler runs
  // between them.
  bool trusted = compare;
  for (int mode : kWriteOrder.at(static_cast<std::size_t>(*selected - 1))) {
    if (mode != *selected && trusted) {
      const auto held = ReadBack(mode);
      // After a failed read the mouse may still hold its answer, which the next read would take
      // for the next mode's: the rest are written without asking.
      trusted = held.has_value();
      if (held && *held == images.Stored(mode)) {
        if (onModeSkipped) onModeSkipped(mode);
        continue;
      }
    }
    modes.push_back(mode);
  }
  return modes;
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

void DeviceLink::WriteChangedMacroSlots() {
  const auto slots = CompileMacros ? CompileMacros() : std::array<MacroImage, kMacroSlotCount>{};
  host_.ShowBusyWindow();
  host_.ProcessMessages();
  for (int slot = 0; slot < kMacroSlotCount && !transferFailed; ++slot) {
    const auto& image = slots[static_cast<std::size_t>(slot)];
    if (knownSlots_[static_cast<std::size_t>(slot)] != image) WriteMacroSlot(slot, image);
  }
}

DeviceLink::Verification DeviceLink::VerifyModes(const std::vector<std::pair<int, ModeImage>>& sent) {
  Verification result;
  bool inStep = true;
  for (const auto& [mode, image] : sent) {
    // After a failed read the mouse may still hold its answer, which the next read would take
    // for the next mode's: nothing read after it can be trusted.
    if (!inStep) {
      result.unverified.push_back(mode);
      continue;
    }
    const auto held = ReadBack(mode);
    inStep = held.has_value();
    if (!held)
      result.unverified.push_back(mode);
    else if (*held != image)
      result.differing.push_back(mode);
  }
  return result;
}

std::string DeviceLink::VerificationMessage(const Verification& result) {
  std::string text;
  if (!result.differing.empty())
    text = "The mouse holds different settings for " + ModeList(result.differing) +
           " than were sent. Press Apply again; if it stays, the mouse may not support one of the values.";
  if (!result.unverified.empty()) {
    if (!text.empty()) text += ' ';
    text += "The settings of " + ModeList(result.unverified) +
            " could not be read back from the mouse, so they could not be verified.";
  }
  return text;
}

void DeviceLink::FinishApply() {
  applyRunning_ = false;
  UnlockWriter();
  host_.HideBusyWindow();
  if (onCommandLabelsEnabled) onCommandLabelsEnabled(true);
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
  if (lockedHandle_ != HidBus::kNoHandle && !bus_.TryLockWriter(lockedHandle_)) return false;
  writerLocked_ = true;
  return true;
}

void DeviceLink::UnlockWriter() {
  if (!writerLocked_) return;
  writerLocked_ = false;
  if (lockedHandle_ != HidBus::kNoHandle) bus_.UnlockWriter(lockedHandle_);
  lockedHandle_ = HidBus::kNoHandle;
}

void DeviceLink::RunLocked(const std::function<void()>& step) {
  if (!LockWriter()) {
    if (onBusy) onBusy();
    return;
  }
  step();
  UnlockWriter();
}

void DeviceLink::btnWriteModeClick(int mode, const ModeImages& images) {
  if (IsValidMode(mode)) RunLocked([&] { WriteMode(mode, images.Stored(mode)); });
}

void DeviceLink::btnReadModeClick(int mode, ModeImages& images) {
  if (IsValidMode(mode)) RunLocked([&] { ReadMode(mode, images.Stored(mode)); });
}

void DeviceLink::TntButtonClick(int button, const MacroImage& slotImage) {
  RunLocked([&] { WriteMacroSlot(button - 1, slotImage); });
}

} // namespace vorlix
