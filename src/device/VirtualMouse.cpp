#include "device/VirtualMouse.h"

#include "device/DeviceProtocol.h"
#include "form/FileAccess.h"
#include "form/UserError.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>
#include <tuple>

namespace vorlix {

namespace {

constexpr const char* kDeviceSection = "Device";
constexpr const char* kFirmwareVersionKey = "FirmwareVersion";
// "mode,offset,value": the wrong byte the mouse keeps, so a script can plant it in the file.
constexpr const char* kWrongByteKey = "KeepWrongByte";
constexpr const char* kPresentKey = "Present";
constexpr const char* kModeWritesKey = "ModeWrites";
constexpr const char* kWriterStampKey = "WriterStamp";
constexpr const char* kActiveModeKey = "ActiveMode";

// A stamp is any 64-bit number in decimal; anything else is no stamp.
std::optional<std::uint64_t> ParseStamp(const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::array<unsigned, kModeCount> ParseModeWrites(const std::string& text) {
  std::array<unsigned, kModeCount> counts{};
  unsigned values[kModeCount] = {};
  char end = 0;
  if (std::sscanf(text.c_str(), "%u,%u,%u,%u,%u%c", &values[0], &values[1], &values[2], &values[3],
                  &values[4], &end) == kModeCount)
    std::copy(std::begin(values), std::end(values), counts.begin());
  return counts;
}

std::optional<VirtualMouse::WrongByte> ParseWrongByte(const std::string& text) {
  int mode = 0;
  int offset = 0;
  int value = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d%c", &mode, &offset, &value, &end) != 3) return std::nullopt;
  if (mode < 1 || mode > kModeCount || offset < 0 || offset >= static_cast<int>(sizeof(ModeImage)) ||
      value < 0 || value > 0xFF)
    return std::nullopt;
  return VirtualMouse::WrongByte{mode, static_cast<std::size_t>(offset), static_cast<std::uint8_t>(value)};
}
constexpr int kMouseInputLength = 5; // the plain mouse interface: buttons, x, y, wheel

std::string ModeSection(int mode) { return "Mode" + std::to_string(mode); }
std::string MacroSection(int slot) { return "Macro" + std::to_string(slot); }
std::string DataKey(std::size_t index) { return "Data" + std::to_string(index); }

void AppendSection(std::string& text, const std::string& section, std::span<const std::uint8_t> bytes) {
  text += "[" + section + "]\r\n";
  for (std::size_t i = 0; i < bytes.size(); ++i) text += DataKey(i) + "=" + std::to_string(bytes[i]) + "\r\n";
}

void ReadSection(const IniFile& file, const std::string& section, std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto value = file.ReadInteger(section, DataKey(i), bytes[i]);
    // Values a byte cannot hold are not the mouse's: keep what was there.
    if (value >= 0 && value <= 0xFF) bytes[i] = static_cast<std::uint8_t>(value);
  }
}

} // namespace

std::vector<VirtualMouse::Interface> VirtualMouse::MouseInterfaces() {
  const std::string prefix = "virtual-mouse:4321:6789:";
  return {
      {prefix + "0", protocol::kVendorId, protocol::kProductId, kMouseInputLength, 0, 0, true},
      {prefix + "1", protocol::kVendorId, protocol::kProductId, 0, 0, protocol::kCommandReportSize, true},
      {prefix + "2", protocol::kVendorId, protocol::kProductId, protocol::kDataReportSize,
       protocol::kDataReportSize, 0, true},
  };
}

VirtualMouse::Interface VirtualMouse::UnrelatedInterface(int number) {
  return {"virtual-other:" + std::to_string(number), 0x1111, 0x2222, 8, 0, 0, true};
}

VirtualMouse::VirtualMouse() : interfaces(MouseInterfaces()) {}

VirtualMouse::VirtualMouse(std::filesystem::path persistenceFile)
    : interfaces(MouseInterfaces()), file_(IniFile(std::move(persistenceFile))) {
  Load();
}

std::string VirtualMouse::FileProblem() const {
  if (!file_) return {};
  if (file_->Unreadable()) return file_->Path().string() + ": " + file_->UnreadableReason();
  std::error_code error;
  const std::filesystem::path folder =
      file_->Path().has_parent_path() ? file_->Path().parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, error)) return folder.string() + ": no such folder";
  return {};
}

VirtualMouse::~VirtualMouse() { UnlockFolder(lockFile_); }

bool VirtualMouse::TryLockWriter(int handle) {
  if (Live(handle) == nullptr || writerLocked_) return false;
  if (file_) {
    const auto& path = file_->Path();
    lockFile_ = TryLockFolder(path.has_parent_path() ? path.parent_path().string() : std::string("."));
    if (lockFile_ < 0) return false;
    file_ = IniFile(file_->Path());
    Load();
  }
  writerLocked_ = true;
  return true;
}

void VirtualMouse::UnlockWriter(int /*handle*/) {
  writerLocked_ = false;
  UnlockFolder(lockFile_);
  lockFile_ = -1;
}

void VirtualMouse::KeepWrongByte(std::optional<WrongByte> wrong) {
  wrongByte_ = wrong;
  Persist();
}

void VirtualMouse::SetMode(int mode, const ModeImage& image) {
  modes_.at(static_cast<std::size_t>(mode - 1)) = image;
  Persist();
}

void VirtualMouse::SetFirmwareVersion(std::uint8_t version) {
  firmwareVersion_ = version;
  Persist();
}

void VirtualMouse::FailTransfer(int nth) {
  if (nth > 0) failAt_.push_back(transferCount_ + static_cast<std::size_t>(nth));
}

void VirtualMouse::Unplug() {
  plugged_ = false;
  for (auto& [handle, open] : handles_) {
    if (const auto* interface = Find(open.path); interface == nullptr || IsMouse(*interface))
      open.alive = false;
  }
}

void VirtualMouse::Replug() {
  if (!plugged_) ++plugCount_;
  plugged_ = true;
}

std::optional<std::uint64_t> VirtualMouse::ReadWriterStamp(int handle) {
  if (Live(handle) == nullptr) return std::nullopt;
  return writerStamp_;
}

bool VirtualMouse::WriteWriterStamp(int handle, std::uint64_t stamp) {
  if (Live(handle) == nullptr) return false;
  const auto before = writerStamp_;
  writerStamp_ = stamp;
  if (Persist()) return true;
  writerStamp_ = before;
  return false;
}

std::string VirtualMouse::Identity(int handle) {
  if (Live(handle) == nullptr) return {};
  return "virtual-mouse#" + std::to_string(plugCount_);
}

const VirtualMouse::Interface* VirtualMouse::Find(const std::string& path) const {
  const auto it = std::find_if(interfaces.begin(), interfaces.end(),
                               [&](const Interface& interface) { return interface.path == path; });
  if (it == interfaces.end()) return nullptr;
  if (!plugged_ && IsMouse(*it)) return nullptr;
  return &*it;
}

const VirtualMouse::Interface* VirtualMouse::Live(int handle) const {
  const auto it = handles_.find(handle);
  if (it == handles_.end() || !it->second.alive) return nullptr;
  return Find(it->second.path);
}

bool VirtualMouse::IsMouse(const Interface& interface) const {
  return interface.vendorId == protocol::kVendorId && interface.productId == protocol::kProductId;
}

void VirtualMouse::FollowPresence() {
  if (!file_) return;
  const IniFile file(file_->Path());
  // A file being replaced or gone for a moment says nothing about the mouse.
  if (file.Unreadable() || !file.Existed()) return;
  const bool present = file.ReadInteger(kDeviceSection, kPresentKey, 1) != 0;
  if (present == filePresent_) return;
  filePresent_ = present;
  if (present)
    Replug();
  else
    Unplug();
}

std::vector<std::string> VirtualMouse::ListInterfaces() {
  if (onListInterfaces) onListInterfaces();
  FollowPresence();
  std::vector<std::string> paths;
  paths.reserve(interfaces.size());
  for (const auto& interface : interfaces) {
    if (plugged_ || !IsMouse(interface)) paths.push_back(interface.path);
  }
  return paths;
}

bool VirtualMouse::AccessDenied(std::uint16_t vendorId, std::uint16_t productId) {
  return std::any_of(interfaces.begin(), interfaces.end(), [&](const Interface& interface) {
    return interface.vendorId == vendorId && interface.productId == productId && !interface.openable &&
           (plugged_ || !IsMouse(interface));
  });
}

int VirtualMouse::Open(const std::string& path) {
  ++openCalls_;
  const auto* interface = Find(path);
  if (interface == nullptr || !interface->openable) return kNoHandle;
  // Handle numbers are never reused, so a stale handle can never reach a newer interface.
  const int handle = nextHandle_++;
  handles_.emplace(handle, OpenHandle{path, true});
  return handle;
}

void VirtualMouse::Close(int handle) { handles_.erase(handle); }

bool VirtualMouse::GetAttributes(int handle, Attributes& out) {
  const auto* interface = Live(handle);
  if (interface == nullptr) return false;
  out = {interface->vendorId, interface->productId};
  return true;
}

bool VirtualMouse::GetCapabilities(int handle, Capabilities& out) {
  const auto* interface = Live(handle);
  if (interface == nullptr) return false;
  out = {interface->inputReportByteLength, interface->outputReportByteLength,
         interface->featureReportByteLength};
  return true;
}

VirtualMouse::Transfer& VirtualMouse::Record(TransferKind kind, int handle,
                                             std::span<const std::uint8_t> bytes) {
  ++transferCount_;
  // The program runs on this mouse for hours: keep the recent history, not all of it.
  if (log_.size() >= kLogLimit) log_.erase(log_.begin(), log_.begin() + kLogLimit / 2);
  log_.push_back({kind, handle, {bytes.begin(), bytes.end()}, true});
  return log_.back();
}

bool VirtualMouse::Faulted() {
  const auto it = std::find(failAt_.begin(), failAt_.end(), transferCount_);
  if (it == failAt_.end()) return false;
  failAt_.erase(it);
  return true;
}

bool VirtualMouse::SetFeature(int handle, std::span<const std::uint8_t> buffer) {
  auto& entry = Record(TransferKind::FeatureSet, handle, buffer);
  const auto* interface = Live(handle);
  if (Faulted() || interface == nullptr || interface->featureReportByteLength == 0 ||
      buffer.size() != static_cast<std::size_t>(interface->featureReportByteLength)) {
    entry.accepted = false;
    return false;
  }
  if (IsMouse(*interface) && buffer.size() > protocol::kCommandCode) {
    featureAnswer_.assign(buffer.begin(), buffer.end());
    Interpret(buffer[protocol::kCommandCode]);
  }
  return true;
}

bool VirtualMouse::GetFeature(int handle, std::span<std::uint8_t> buffer) {
  auto& entry = Record(TransferKind::FeatureGet, handle, {});
  const auto* interface = Live(handle);
  if (Faulted() || interface == nullptr || interface->featureReportByteLength == 0 ||
      buffer.size() != static_cast<std::size_t>(interface->featureReportByteLength)) {
    entry.accepted = false;
    return false;
  }
  std::fill(buffer.begin(), buffer.end(), 0);
  std::copy_n(featureAnswer_.begin(), std::min(featureAnswer_.size(), buffer.size()), buffer.begin());
  entry.bytes.assign(buffer.begin(), buffer.end());
  return true;
}

bool VirtualMouse::Write(int handle, std::span<const std::uint8_t> buffer, std::size_t& transferred) {
  transferred = 0;
  auto& entry = Record(TransferKind::Write, handle, buffer);
  const auto* interface = Live(handle);
  if (Faulted() || interface == nullptr || interface->outputReportByteLength == 0 ||
      buffer.size() != static_cast<std::size_t>(interface->outputReportByteLength)) {
    entry.accepted = false;
    return false;
  }
  if (shortWrite_) {
    transferred = std::min(*shortWrite_, buffer.size());
    shortWrite_.reset();
    pending_.reset();
    return true;
  }
  if (IsMouse(*interface) && buffer.size() == protocol::kDataReportSize && pending_) {
    if (!Store(buffer.subspan(protocol::kDataOffset))) {
      entry.accepted = false;
      return false;
    }
  }
  transferred = buffer.size();
  return true;
}

bool VirtualMouse::Read(int handle, std::span<std::uint8_t> buffer, std::size_t& transferred) {
  transferred = 0;
  auto& entry = Record(TransferKind::Read, handle, {});
  const auto* interface = Live(handle);
  // A real read of an empty queue would wait for ever; the emulator refuses it instead.
  if (Faulted() || interface == nullptr || interface->inputReportByteLength == 0 || !IsMouse(*interface) ||
      buffer.size() < static_cast<std::size_t>(interface->inputReportByteLength) || inputQueue_.empty()) {
    entry.accepted = false;
    return false;
  }
  auto report = std::move(inputQueue_.front());
  inputQueue_.pop_front();
  report.resize(static_cast<std::size_t>(interface->inputReportByteLength), 0);
  if (shortRead_) {
    report.resize(std::min(*shortRead_, report.size()));
    shortRead_.reset();
  }
  std::copy(report.begin(), report.end(), buffer.begin());
  transferred = report.size();
  entry.bytes = std::move(report);
  return true;
}

void VirtualMouse::Interpret(std::uint8_t code) {
  using protocol::kQueryFirmwareVersion;
  pending_.reset();
  if (code >= protocol::WriteModeCode(1) && code <= protocol::WriteModeCode(kModeCount)) {
    pending_ = PendingWrite{PendingWrite::Target::Mode, code - protocol::kWriteModeBase};
  } else if (code >= protocol::MacroHalfCode(0, 0) && code < protocol::MacroHalfCode(0, kMacroSlotCount)) {
    pending_ = PendingWrite{PendingWrite::Target::MacroFirstHalf, code - protocol::kWriteMacroFirstHalf};
  } else if (code >= protocol::MacroHalfCode(1, 0) && code < protocol::MacroHalfCode(1, kMacroSlotCount)) {
    pending_ = PendingWrite{PendingWrite::Target::MacroSecondHalf, code - protocol::kWriteMacroSecondHalf};
  } else if (code >= protocol::ReadModeCode(1) && code <= protocol::ReadModeCode(kModeCount)) {
    const auto& image = Mode(code - protocol::kReadModeBase);
    std::vector<std::uint8_t> report(protocol::kDataReportSize, 0);
    std::copy(image.begin(), image.end(), report.begin() + protocol::kDataOffset);
    inputQueue_.push_back(std::move(report));
  } else if (code == kQueryFirmwareVersion && featureAnswer_.size() > protocol::kFirmwareVersionByte) {
    featureAnswer_[protocol::kFirmwareVersionByte] = firmwareVersion_;
  }
}

bool VirtualMouse::Store(std::span<const std::uint8_t> payload) {
  const auto before = std::make_tuple(modes_, macros_, modeWrites_, activeMode_);
  const auto target = pending_->target;
  const auto index = static_cast<std::size_t>(pending_->index);
  std::span<std::uint8_t> destination =
      target == PendingWrite::Target::Mode
          ? std::span<std::uint8_t>(modes_.at(index - 1))
          : std::span<std::uint8_t>(macros_.at(index))
                .subspan(target == PendingWrite::Target::MacroFirstHalf ? 0 : kMacroHalfSize, kMacroHalfSize);
  std::copy_n(payload.begin(), destination.size(), destination.begin());
  if (target == PendingWrite::Target::Mode && wrongByte_ && wrongByte_->mode == pending_->index &&
      wrongByte_->offset < destination.size())
    destination[wrongByte_->offset] = wrongByte_->value;
  if (target == PendingWrite::Target::Mode) {
    ++modeWrites_.at(index - 1);
    // The mouse plays the mode written last.
    activeMode_ = pending_->index;
  }
  pending_.reset();
  if (Persist()) return true;
  // Not kept on disk means not taken: the mouse holds what it held before.
  std::tie(modes_, macros_, modeWrites_, activeMode_) = before;
  return false;
}

void VirtualMouse::Load() {
  if (!file_ || !file_->Existed()) return;
  const IniFile& file = *file_;
  for (int mode = 1; mode <= kModeCount; ++mode) ReadSection(file, ModeSection(mode), modes_[mode - 1]);
  for (int slot = 0; slot < kMacroSlotCount; ++slot) ReadSection(file, MacroSection(slot), macros_[slot]);
  const auto version = file.ReadInteger(kDeviceSection, kFirmwareVersionKey, firmwareVersion_);
  if (version >= 0 && version <= 0xFF) firmwareVersion_ = static_cast<std::uint8_t>(version);
  wrongByte_ = ParseWrongByte(file.ReadString(kDeviceSection, kWrongByteKey, ""));
  modeWrites_ = ParseModeWrites(file.ReadString(kDeviceSection, kModeWritesKey, ""));
  writerStamp_ = ParseStamp(file.ReadString(kDeviceSection, kWriterStampKey, ""));
  const auto active = file.ReadInteger(kDeviceSection, kActiveModeKey, 0);
  activeMode_ = active >= 1 && active <= kModeCount ? std::optional<int>(active) : std::nullopt;
}

bool VirtualMouse::Persist() {
  if (!file_) return true;
  std::string text;
  text.reserve(12 * 1024);
  for (int mode = 1; mode <= kModeCount; ++mode) AppendSection(text, ModeSection(mode), modes_[mode - 1]);
  for (int slot = 0; slot < kMacroSlotCount; ++slot) AppendSection(text, MacroSection(slot), macros_[slot]);
  text += std::string("[") + kDeviceSection + "]\r\n" + kFirmwareVersionKey + "=" +
          std::to_string(firmwareVersion_) + "\r\n";
  if (wrongByte_)
    text += std::string(kWrongByteKey) + "=" + std::to_string(wrongByte_->mode) + "," +
            std::to_string(wrongByte_->offset) + "," + std::to_string(wrongByte_->value) + "\r\n";
  text += std::string(kModeWritesKey) + "=";
  for (int mode = 1; mode <= kModeCount; ++mode)
    text += std::to_string(modeWrites_[mode - 1]) + (mode < kModeCount ? "," : "\r\n");
  if (writerStamp_) text += std::string(kWriterStampKey) + "=" + std::to_string(*writerStamp_) + "\r\n";
  if (activeMode_) text += std::string(kActiveModeKey) + "=" + std::to_string(*activeMode_) + "\r\n";
  // Written back as read, so saving what the mouse took does not plug it in again.
  if (!filePresent_) text += std::string(kPresentKey) + "=0\r\n";
  try {
    file_->SetText(text);
    file_->Save();
  } catch (const UserError& error) {
    fileError_ = error.what();
    return false;
  }
  fileError_.clear();
  return true;
}

} // namespace vorlix
