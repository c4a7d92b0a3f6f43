#pragma once

#include "support/FileBytes.h"

#include <filesystem>
#include <string>

namespace vorlix::test {

// An event device as the kernel lists it below /sys/class/input: <root>/<sysName>/device with its
// name, ids (hexadecimal, as sysfs shows them) and the relative-axis and key bitmaps.
inline void AddInputDevice(const std::filesystem::path& root, const std::string& sysName,
                           const std::string& name, const std::string& vendor, const std::string& product,
                           const std::string& rel, const std::string& keys) {
  const auto device = root / sysName / "device";
  std::filesystem::create_directories(device / "id");
  std::filesystem::create_directories(device / "capabilities");
  WriteBytes(device / "name", name + "\n");
  WriteBytes(device / "id" / "vendor", vendor + "\n");
  WriteBytes(device / "id" / "product", product + "\n");
  WriteBytes(device / "capabilities" / "rel", rel + "\n");
  WriteBytes(device / "capabilities" / "key", keys + "\n");
}

// Bitmaps of real devices: a mouse's X, Y and wheel and its five buttons; a touchpad that also
// reports relative motion (as PS/2 ones do), told by its finger tool; a keyboard's no motion.
inline constexpr const char* kMouseRel = "143";
inline constexpr const char* kMouseKeys = "1f0000 0 0 0 0";
inline constexpr const char* kTouchpadKeys = "e520 10000 0 0 0 0";
inline constexpr const char* kKeyboardRel = "0";

// The machine's two mice and a touchpad: a USB Gaming Mouse (1241/63015) as event5 and ours as
// event7.
inline void AddUsualInputDevices(const std::filesystem::path& root) {
  AddInputDevice(root, "event5", "USB Gaming Mouse", "04d9", "f627", kMouseRel, kMouseKeys);
  AddInputDevice(root, "event6", "SynPS/2 Synaptics TouchPad", "0002", "0007", "3", kTouchpadKeys);
  AddInputDevice(root, "event7", "Vorlix", "4321", "6789", kMouseRel, kMouseKeys);
}

} // namespace vorlix::test
