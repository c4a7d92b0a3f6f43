#pragma once

#include "pointer/SystemSettings.h"

#include <map>
#include <string>

namespace vorlix {

// Pointer settings kept in memory only: for a desktop that has no place to keep them.
class MemorySystemSettings : public SystemSettings {
public:
  bool WriteValues(Store store, const Values& values) override {
    for (const auto& [name, value] : values) stores[store][name] = value;
    return true;
  }
  void SetMouseSpeed(int) override {}
  void SetMouseParams(int, int, int) override {}
  void SetDoubleClickTime(int) override {}
  void SetWheelScrollLines(int) override {}

  std::map<Store, std::map<std::string, std::string>> stores;
};

} // namespace vorlix
