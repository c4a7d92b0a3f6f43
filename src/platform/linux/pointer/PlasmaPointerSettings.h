#pragma once

#include "platform/linux/pointer/DesktopPointer.h"
#include "platform/linux/pointer/KConfigText.h"
#include "platform/linux/pointer/KGlobalSettingsNotice.h"
#include "platform/linux/pointer/KWinInputDevices.h"
#include "platform/linux/pointer/SysfsInputMice.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlix {

// Plasma's own mouse settings, where its mouse settings page keeps them:
// - on Wayland KWin's input devices, which save kcminputrc themselves; only when KWin does not
//   answer, kcminputrc's group of each mouse, [Libinput][vendor][product][name], with
//   "PointerAcceleration" and "PointerAccelerationProfile" (the mice as the kernel lists them);
// - on X11 kcminputrc's [Mouse] "XLbInptPointerAcceleration" and "XLbInptAccelProfileFlat" for the
//   next session (the server's devices take them now: X11DevicePointer, stacked beside this one);
// - kdeglobals [KDE] "DoubleClickInterval" and "WheelScrollLines", then Plasma's change notice so
//   that running programs read them again.
// Each setter changes its own keys only; each file keeps every other byte and is replaced
// atomically. Numbers are written and read in C notation whatever the locale.
class PlasmaPointerSettings : public DesktopPointer {
public:
  enum class Session { kWayland, kX11 };
  using Log = std::function<void(const std::string& line)>;
  static constexpr std::string_view kInputFile = "kcminputrc";
  static constexpr std::string_view kGlobalsFile = "kdeglobals";
  // What Plasma takes when kdeglobals holds no value.
  static constexpr int kDefaultDoubleClickInterval = 400;
  static constexpr int kDefaultWheelScrollLines = 3;

  struct Services {
    std::unique_ptr<KWinInputDevices> kwin; // Wayland only; null elsewhere
    SysfsInputMice mice;                    // the mice when KWin does not answer
    std::unique_ptr<KGlobalSettingsNotice> notice;
    Log log; // why the file was written instead of KWin, or running programs were not told
  };

  PlasmaPointerSettings(std::filesystem::path configDir, Session session, Services services);

  PointerDesktop Describe() const override;
  // Speed and precision of our mouse where KWin or the file has it (else of the first mouse);
  // double-click and wheel lines from kdeglobals, Plasma's defaults when it has none.
  PointerValues Read() override;
  bool SetMouseSpeed(int speed, std::string& error) override;
  bool SetMouseParams(int threshold1, int threshold2, int acceleration, std::string& error) override;
  bool SetDoubleClickTime(int milliseconds, std::string& error) override;
  bool SetWheelScrollLines(int lines, std::string& error) override;

private:
  struct Entry {
    KConfigText::Group group;
    std::string key;
    std::string value;
  };
  enum class Written { kFailed, kUnchanged, kReplaced };
  // The file's text; nullopt, with `error`, when it exists but cannot be read. A missing file is empty.
  std::optional<std::string> Load(std::string_view file, std::string& error) const;
  // Sets the entries in one file and replaces it; kFailed, with `error`, when it cannot be read or
  // written (it is then left as it was).
  Written Write(std::string_view file, const std::vector<Entry>& entries, std::string& error) const;
  bool WriteGlobals(std::string_view key, int value, std::string& error);
  // `live` on each mouse KWin lists; when KWin does not answer, `key` set to `value` in the group of
  // each mouse the kernel lists.
  bool ForEachMouse(std::string_view key, const std::string& value,
                    const std::function<bool(const std::string& sysName, std::string& error)>& live,
                    std::string& error);
  void ReadWaylandMouse(PointerValues& values);
  void Say(const std::string& line) const;

  std::filesystem::path configDir_;
  Session session_;
  Services services_;
  bool fileInsteadOfKWin_ = false; // said once until KWin answers again
};

} // namespace vorlix
