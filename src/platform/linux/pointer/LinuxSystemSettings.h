#pragma once

#include "config/IniFile.h"
#include "platform/linux/pointer/DesktopPointer.h"
#include "pointer/SystemSettings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The desktop's pointer settings on Linux: a per-user INI file with the sections
// "Control Panel\Mouse" and "Control Panel\Desktop" as the program's record, and the desktops of
// the session (see DesktopPointer), several where they stack, as the running desktop.
//
// The record is created with both sections on first use, so opening a section never fails for
// want of it; a record that cannot be read or written counts as one that cannot be opened. Each
// write that changes the record replaces the file atomically; one that changes nothing leaves it, and
// writes made under a Hold replace it once at most. Only the
// four desktop calls reach the desktops, so the writers that run while a mode loads change nothing but the
// record.
//
// Every value is recorded under the name the registry writers use; a value no slider chose since
// start (speed or double-click time 0, wheel lines 0) is neither recorded nor pushed, so the
// desktop keeps what it had. A desktop that fails is skipped for that value with one line in the
// log, and logs again only after it worked once more.
class LinuxSystemSettings : public SystemSettings {
public:
  using Desktops = std::vector<std::unique_ptr<DesktopPointer>>;
  using Log = std::function<void(const std::string& line)>;

  static constexpr std::string_view kMouseSection = "Control Panel\\Mouse";
  static constexpr std::string_view kDesktopSection = "Control Panel\\Desktop";

  // An empty `storePath` is a record that can never be opened.
  LinuxSystemSettings(std::filesystem::path storePath, Desktops desktops, Log log);

  // $XDG_CONFIG_HOME/vorlix-driver/pointer.ini, with ~/.config when XDG_CONFIG_HOME is unset or
  // not absolute; empty when no home is known.
  static std::filesystem::path DefaultStorePath();

  bool WriteValues(Store store, const Values& values) override;
  void SetMouseSpeed(int speed) override;
  void SetMouseParams(int threshold1, int threshold2, int acceleration) override;
  void SetDoubleClickTime(int milliseconds) override;
  void SetWheelScrollLines(int lines) override;
  // Each value from the first desktop that holds it.
  PointerValues ReadDesktop() override;
  // The desktops' names joined, and every setting one of them takes.
  PointerDesktop Desktop() const override;

protected:
  void HoldWrites() override;
  // A held record that cannot be written then is logged: its writes were already reported done.
  void ReleaseWrites() override;

private:
  // The record as read, with both sections, and its text before any write.
  struct Record {
    IniFile file;
    std::string before;
  };
  std::optional<Record> OpenRecord() const;
  static bool SaveRecord(const Record& record);
  // Runs `set` on every desktop and logs a failure once.
  void ForEachDesktop(const std::function<bool(DesktopPointer&, std::string&)>& set);

  std::filesystem::path storePath_;
  Desktops desktops_;
  std::vector<bool> failing_;
  Log log_;
  bool holding_ = false;
  std::optional<Record> held_;
};

} // namespace vorlix
