#pragma once

#include "pointer/SystemSettings.h"

#include <map>
#include <string>
#include <vector>

namespace vorlix::test {

// Pointer settings in memory, with every call recorded in order. `storeOpens` false makes both
// stores refuse to open, as a store that cannot be opened does.
class RecordingSystemSettings : public SystemSettings {
public:
  bool WriteValues(Store store, const Values& values) override;
  void SetMouseSpeed(int speed) override;
  void SetMouseParams(int threshold1, int threshold2, int acceleration) override;
  void SetDoubleClickTime(int milliseconds) override;
  void SetWheelScrollLines(int lines) override;
  PointerValues ReadDesktop() override { return desktopValues; }
  PointerDesktop Desktop() const override { return desktop; }
  void HoldWrites() override {
    held_ = true;
    ++holds;
  }
  void ReleaseWrites() override { held_ = false; }

  // The store's current text of `name`, "" when never written.
  std::string Value(Store store, const std::string& name) const;

  bool storeOpens = true;
  PointerDesktop desktop;      // what Desktop() reports
  PointerValues desktopValues; // what the running desktop holds
  std::map<Store, std::map<std::string, std::string>> stores;
  // Every accepted write, in order, and whether a Hold was gathering it.
  struct Write {
    Store store;
    Values values;
    bool held = false;
  };
  std::vector<Write> writes;
  int holds = 0; // Holds begun
  // Every call to the running desktop, as "SetMouseSpeed 14", "SetMouseParams 6 10 1", ...
  std::vector<std::string> desktopCalls;

private:
  bool held_ = false;
};

} // namespace vorlix::test
