#include "platform/linux/pointer/LinuxSystemSettings.h"

#include "config/IniFile.h"
#include "form/UserError.h"
#include "platform/linux/session/Environment.h"

#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>

namespace vorlix {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolder = "vorlix-driver";
constexpr std::string_view kFileName = "pointer.ini";

std::string_view SectionOf(SystemSettings::Store store) {
  return store == SystemSettings::Store::kMouse ? LinuxSystemSettings::kMouseSection
                                                : LinuxSystemSettings::kDesktopSection;
}

bool MouseSpeedIsSet(int speed) { return speed >= 1 && speed <= 20; }

} // namespace

LinuxSystemSettings::LinuxSystemSettings(fs::path storePath, Desktops desktops, Log log)
    : storePath_(std::move(storePath)), desktops_(std::move(desktops)), failing_(desktops_.size(), false),
      log_(std::move(log)) {}

fs::path LinuxSystemSettings::DefaultStorePath() {
  const fs::path config = ConfigHome();
  return config.empty() ? fs::path() : config / kFolder / kFileName;
}

std::optional<LinuxSystemSettings::Record> LinuxSystemSettings::OpenRecord() const {
  if (storePath_.empty()) return std::nullopt;
  std::error_code error;
  fs::create_directories(storePath_.parent_path(), error);
  if (error) return std::nullopt;
  Record record{IniFile(storePath_), {}};
  IniFile& file = record.file;
  // A store its owner made read-only is not ours to replace, although its folder would let us.
  if (file.Unreadable() || (file.Existed() && ::access(storePath_.c_str(), W_OK) != 0)) return std::nullopt;
  record.before = file.ToText();
  // Both sections exist from first use; one lost from the file comes back.
  for (std::string_view section : {kMouseSection, kDesktopSection}) {
    if (!file.SectionExists(section)) file.SetText(file.ToText() + "[" + std::string(section) + "]\r\n");
  }
  return record;
}

bool LinuxSystemSettings::SaveRecord(const Record& record) {
  // Every start loads a mode, which records the same values again; a write waits for the disk.
  if (record.file.Existed() && record.file.ToText() == record.before) return true;
  try {
    record.file.Save();
  } catch (const UserError&) {
    return false;
  }
  return true;
}

bool LinuxSystemSettings::WriteValues(Store store, const Values& values) {
  std::optional<Record> opened;
  if (!held_) {
    opened = OpenRecord();
    if (!opened) return false;
  }
  Record& record = held_ ? *held_ : *opened;
  for (const auto& [name, value] : values) record.file.WriteString(SectionOf(store), name, value);
  if (!holding_) return SaveRecord(record);
  if (!held_) held_ = std::move(opened);
  return true;
}

void LinuxSystemSettings::HoldWrites() { holding_ = true; }

void LinuxSystemSettings::ReleaseWrites() {
  holding_ = false;
  const std::optional<Record> held = std::exchange(held_, std::nullopt);
  if (held && !SaveRecord(*held) && log_) log_("Pointer settings: cannot write " + storePath_.string());
}

void LinuxSystemSettings::SetMouseSpeed(int speed) {
  if (!MouseSpeedIsSet(speed)) return;
  WriteValues(Store::kMouse, {{"MouseSensitivity", std::to_string(speed)}});
  ForEachDesktop(
      [speed](DesktopPointer& desktop, std::string& error) { return desktop.SetMouseSpeed(speed, error); });
}

void LinuxSystemSettings::SetMouseParams(int threshold1, int threshold2, int acceleration) {
  WriteValues(Store::kMouse, {{"MouseSpeed", std::to_string(acceleration)},
                              {"MouseThreshold1", std::to_string(threshold1)},
                              {"MouseThreshold2", std::to_string(threshold2)}});
  ForEachDesktop([&](DesktopPointer& desktop, std::string& error) {
    return desktop.SetMouseParams(threshold1, threshold2, acceleration, error);
  });
}

void LinuxSystemSettings::SetDoubleClickTime(int milliseconds) {
  if (milliseconds <= 0) return;
  WriteValues(Store::kMouse, {{"DoubleClickSpeed", std::to_string(milliseconds)}});
  ForEachDesktop([milliseconds](DesktopPointer& desktop, std::string& error) {
    return desktop.SetDoubleClickTime(milliseconds, error);
  });
}

void LinuxSystemSettings::SetWheelScrollLines(int lines) {
  if (lines == 0) return;
  WriteValues(Store::kDesktop, {{"WheelScrollLines", std::to_string(lines)}});
  ForEachDesktop([lines](DesktopPointer& desktop, std::string& error) {
    return desktop.SetWheelScrollLines(lines, error);
  });
}

PointerValues LinuxSystemSettings::ReadDesktop() {
  PointerValues all;
  for (const auto& desktop : desktops_) {
    const PointerValues one = desktop->Read();
    if (!all.speed) all.speed = one.speed;
    if (!all.precision) all.precision = one.precision;
    if (!all.doubleClickTime) all.doubleClickTime = one.doubleClickTime;
    if (!all.wheelLines) all.wheelLines = one.wheelLines;
  }
  return all;
}

PointerDesktop LinuxSystemSettings::Desktop() const {
  PointerDesktop all;
  for (const auto& desktop : desktops_) {
    const PointerDesktop one = desktop->Describe();
    if (!all.name.empty()) all.name += " and ";
    all.name += one.name;
    for (std::size_t i = 0; i < all.takes.size(); ++i) all.takes[i] = all.takes[i] || one.takes[i];
  }
  return all;
}

void LinuxSystemSettings::ForEachDesktop(const std::function<bool(DesktopPointer&, std::string&)>& set) {
  for (std::size_t i = 0; i < desktops_.size(); ++i) {
    std::string error;
    const bool done = set(*desktops_[i], error);
    if (!done && !failing_[i] && log_)
      log_("Pointer settings: " + desktops_[i]->Describe().name + " skipped: " + error);
    failing_[i] = !done;
  }
}

} // namespace vorlix
