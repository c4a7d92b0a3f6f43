#include "pointer/DesktopPointerScale.h"

#include <algorithm>
#include <charconv>

namespace vorlix {

namespace desktop_scale {

namespace {
constexpr int kNeutralSpeed = 10;
constexpr int kMaximumSpeed = 20;
bool SpeedIsSet(int mouseSpeed) { return mouseSpeed >= 1 && mouseSpeed <= kMaximumSpeed; }
} // namespace

std::optional<double> LibinputSpeed(int mouseSpeed) {
  if (!SpeedIsSet(mouseSpeed)) return std::nullopt;
  return static_cast<double>(mouseSpeed - kNeutralSpeed) / kNeutralSpeed;
}

double SpeedFromLibinput(double libinputSpeed) {
  return kNeutralSpeed + std::clamp(libinputSpeed, -1.0, 1.0) * kNeutralSpeed;
}

AccelProfile ProfileFor(int acceleration) {
  return acceleration != 0 ? AccelProfile::kAdaptive : AccelProfile::kFlat;
}

std::string_view GnomeProfile(AccelProfile profile) {
  return profile == AccelProfile::kAdaptive ? "adaptive" : "flat";
}

int PlasmaProfile(AccelProfile profile) { return profile == AccelProfile::kAdaptive ? 2 : 1; }

std::array<unsigned char, 3> LibinputProfileBytes(AccelProfile profile) {
  if (profile == AccelProfile::kAdaptive) return {1, 0, 0};
  return {0, 1, 0};
}

std::optional<double> ConstantDeceleration(int mouseSpeed) {
  if (!SpeedIsSet(mouseSpeed)) return std::nullopt;
  return std::max(1.0, static_cast<double>(kNeutralSpeed) / mouseSpeed);
}

std::optional<int> DoubleClickTime(int milliseconds) {
  return milliseconds > 0 ? std::optional(milliseconds) : std::nullopt;
}

std::optional<int> WheelLines(int lines) { return lines > 0 ? std::optional(lines) : std::nullopt; }

std::string PlasmaReal(double value) {
  // Never through the C locale: a comma locale's "0,600" is no number to KConfig.
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  const std::string_view real(text, static_cast<std::size_t>(written.ptr - text));
  // "-0.000" reads back as 0 but is not what Plasma writes for it.
  if (real == "-0.000") return "0.000";
  return std::string(real);
}

} // namespace desktop_scale

std::string PointerDesktopHint(const PointerDesktop& desktop) {
  constexpr std::array<std::string_view, kPointerSettingCount> kNames{"speed", "precision", "double-click",
                                                                      "wheel lines"};
  std::string taken;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (!desktop.takes[i]) continue;
    if (!taken.empty()) taken += ", ";
    taken += kNames[i];
  }
  if (desktop.name.empty() || taken.empty()) return "No desktop takes these settings: Apply only keeps them";
  return "Apply sets " + desktop.name + ": " + taken;
}

} // namespace vorlix
