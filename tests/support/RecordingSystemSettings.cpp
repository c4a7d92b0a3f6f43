#include "support/RecordingSystemSettings.h"

namespace vorlix::test {

bool RecordingSystemSettings::WriteValues(Store store, const Values& values) {
  if (!storeOpens) return false;
  for (const auto& [name, value] : values) stores[store][name] = value;
  writes.push_back({store, values, held_});
  return true;
}

void RecordingSystemSettings::SetMouseSpeed(int speed) {
  desktopCalls.push_back("SetMouseSpeed " + std::to_string(speed));
}

void RecordingSystemSettings::SetMouseParams(int threshold1, int threshold2, int acceleration) {
  desktopCalls.push_back("SetMouseParams " + std::to_string(threshold1) + " " + std::to_string(threshold2) +
                         " " + std::to_string(acceleration));
}

void RecordingSystemSettings::SetDoubleClickTime(int milliseconds) {
  desktopCalls.push_back("SetDoubleClickTime " + std::to_string(milliseconds));
}

void RecordingSystemSettings::SetWheelScrollLines(int lines) {
  desktopCalls.push_back("SetWheelScrollLines " + std::to_string(lines));
}

std::string RecordingSystemSettings::Value(Store store, const std::string& name) const {
  const auto s = stores.find(store);
  if (s == stores.end()) return {};
  const auto v = s->second.find(name);
  return v == s->second.end() ? std::string() : v->second;
}

} // namespace vorlix::test
