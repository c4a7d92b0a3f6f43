#include "platform/linux/pointer/SessionPointerDesktops.h"

#include "platform/linux/pointer/GnomePointerSettings.h"
#include "platform/linux/pointer/KGlobalSettingsDBus.h"
#include "platform/linux/pointer/KWinDBusDevices.h"
#include "platform/linux/pointer/PlasmaPointerSettings.h"
#include "platform/linux/pointer/X11DevicePointer.h"
#include "platform/linux/pointer/XInputDeviceProperties.h"
#include "platform/linux/session/Environment.h"

#include <filesystem>

namespace vorlix {

LinuxSystemSettings::Desktops SessionPointerDesktops(const Session& session,
                                                     const LinuxSystemSettings::Log& log) {
  LinuxSystemSettings::Desktops desktops;
  bool x11 = session.X11PointerDevices();
  if (session.gnome) {
    std::string error;
    if (auto gnome = GnomePointerSettings::Open(error)) {
      desktops.push_back(std::move(gnome));
    } else {
      log("Pointer settings: GNOME skipped: " + error);
      // Without GNOME's settings an X11 session still has the server's devices.
      x11 = session.X11();
    }
  }
  if (session.plasma) {
    const std::filesystem::path config = ConfigHome();
    if (config.empty()) {
      log("Pointer settings: Plasma skipped: no home folder");
    } else {
      const auto kind =
          session.wayland ? PlasmaPointerSettings::Session::kWayland : PlasmaPointerSettings::Session::kX11;
      PlasmaPointerSettings::Services services{
          session.wayland ? std::make_unique<KWinDBusDevices>(QDBusConnection::sessionBus()) : nullptr,
          SysfsInputMice(), std::make_unique<KGlobalSettingsDBus>(QDBusConnection::sessionBus()), log};
      desktops.push_back(std::make_unique<PlasmaPointerSettings>(config, kind, std::move(services)));
    }
  }
  if (x11) {
    auto devices = std::make_unique<XInputDeviceProperties>();
    if (devices->SlavePointers())
      desktops.push_back(std::make_unique<X11DevicePointer>(std::move(devices)));
    else
      log("Pointer settings: X11 skipped: no X display with XInput 2");
  }
  return desktops;
}

} // namespace vorlix
