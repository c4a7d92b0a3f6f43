#pragma once

#include "platform/linux/DesktopPointer.h"
#include "platform/linux/KConfigText.h"
#include "platform/linux/KWinInputDevices.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace vorlix {

// Plasma's own mouse settings, written as its mouse settings page writes them:
// - kcminputrc: on Wayland one group per mouse, [Libinput][vendor][product][name], with
//   "PointerAcceleration" and "PointerAccelerationProfile" (the mice as KWin lists them); on X11
//   the [Mouse] keys "XLbInptPointerAcceleration" and "X11LibInputXAccelProfileFlat";
// - kdeglobals [KDE]: "DoubleClickInterval" and "WheelScrollLines".
// On Wayland KWin takes speed and precision at once through its input devices; on X11 the server's
// devices do (X11DevicePointer, stacked beside this one), and the files hold them for the next
// session. Each file keeps every other group and key byte for byte and is replaced atomically.
class PlasmaPointerSettings : public DesktopPointer {
public:
  enum class Session { kWayland, kX11 };
  static constexpr std::string_view kInputFile = "kcminputrc";
  static constexpr std::string_view kGlobalsFile = "kdeglobals";

  // `kwin` is used on Wayland only and may be null elsewhere.
  PlasmaPointerSettings(std::filesystem::path configDir, Session session,
                        std::unique_ptr<KWinInputDevices> kwin);

  PointerDesktop Describe() const override;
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
  // Sets the entries in one file and replaces it; false, with `error`, when it cannot be read or
  // written (it is then left as it was).
  bool Write(std::string_view file, const std::vector<Entry>& entries, std::string& error) const;
  // The mice's groups in kcminputrc, each with `key` set to `value`, then `live` on each mouse.
  bool ForEachMouse(std::string_view key, const std::string& value,
                    const std::function<bool(const std::string& sysName, std::string& error)>& live,
                    std::string& error);

  std::filesystem::path configDir_;
  Session session_;
  std::unique_ptr<KWinInputDevices> kwin_;
};

} // namespace vorlix
