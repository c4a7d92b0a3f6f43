#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// KWin's input devices on the session bus (service org.kde.KWin, the manager at
// /org/kde/KWin/InputDevice, each device at /org/kde/KWin/InputDevice/<sysName> with the interface
// org.kde.KWin.InputDevice). Every call gives up within a second.
class KWinInputDevices {
public:
  struct Device {
    std::string sysName; // "event5"
    unsigned vendor = 0;
    unsigned product = 0;
    std::string name;
    friend bool operator==(const Device&, const Device&) = default;
  };

  virtual ~KWinInputDevices() = default;

  // The mice: pointers that are not touchpads. Nullopt, with `error`, when KWin did not answer.
  virtual std::optional<std::vector<Device>> Mice(std::string& error) = 0;
  // A mouse's "pointerAcceleration" (-1..1) and "pointerAccelerationProfileFlat" now; nullopt, with
  // `error`, when KWin did not answer.
  virtual std::optional<double> Acceleration(const std::string& sysName, std::string& error) = 0;
  virtual std::optional<bool> FlatProfile(const std::string& sysName, std::string& error) = 0;
  // "pointerAcceleration", -1..1.
  virtual bool SetAcceleration(const std::string& sysName, double value, std::string& error) = 0;
  // "pointerAccelerationProfileFlat" or "pointerAccelerationProfileAdaptive" set true.
  virtual bool SetFlatProfile(const std::string& sysName, bool flat, std::string& error) = 0;
};

} // namespace vorlix
