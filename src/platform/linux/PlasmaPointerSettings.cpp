#include "platform/linux/PlasmaPointerSettings.h"

#include "form/FileAccess.h"

#include <cstring>
#include <system_error>

namespace vorlix {

namespace {
const KConfigText::Group kMouseGroup{"Mouse"};
const KConfigText::Group kGlobalsGroup{"KDE"};
} // namespace

PlasmaPointerSettings::PlasmaPointerSettings(std::filesystem::path configDir, Session session,
                                             std::unique_ptr<KWinInputDevices> kwin)
    : configDir_(std::move(configDir)), session_(session), kwin_(std::move(kwin)) {}

PointerDesktop PlasmaPointerSettings::Describe() const {
  return {session_ == Session::kWayland ? "Plasma (Wayland)" : "Plasma (X11)", {true, true, true, true}};
}

bool PlasmaPointerSettings::SetMouseSpeed(int speed, std::string& error) {
  const auto value = desktop_scale::LibinputSpeed(speed);
  if (!value) return true;
  if (session_ == Session::kX11)
    return Write(kInputFile, {{kMouseGroup, "XLbInptPointerAcceleration", desktop_scale::PlasmaReal(*value)}},
                 error);
  return ForEachMouse(
      "PointerAcceleration", desktop_scale::PlasmaReal(*value),
      [&](const std::string& sysName, std::string& why) {
        return kwin_->SetAcceleration(sysName, *value, why);
      },
      error);
}

bool PlasmaPointerSettings::SetMouseParams(int, int, int acceleration, std::string& error) {
  const auto profile = desktop_scale::ProfileFor(acceleration);
  const bool flat = profile == desktop_scale::AccelProfile::kFlat;
  if (session_ == Session::kX11)
    return Write(kInputFile, {{kMouseGroup, "X11LibInputXAccelProfileFlat", flat ? "true" : "false"}}, error);
  return ForEachMouse(
      "PointerAccelerationProfile", std::to_string(desktop_scale::PlasmaProfile(profile)),
      [&](const std::string& sysName, std::string& why) { return kwin_->SetFlatProfile(sysName, flat, why); },
      error);
}

bool PlasmaPointerSettings::SetDoubleClickTime(int milliseconds, std::string& error) {
  const auto value = desktop_scale::DoubleClickTime(milliseconds);
  if (!value) return true;
  return Write(kGlobalsFile, {{kGlobalsGroup, "DoubleClickInterval", std::to_string(*value)}}, error);
}

bool PlasmaPointerSettings::SetWheelScrollLines(int lines, std::string& error) {
  const auto value = desktop_scale::WheelLines(lines);
  if (!value) return true;
  return Write(kGlobalsFile, {{kGlobalsGroup, "WheelScrollLines", std::to_string(*value)}}, error);
}

bool PlasmaPointerSettings::ForEachMouse(std::string_view key, const std::string& value,
                                         const std::function<bool(const std::string&, std::string&)>& live,
                                         std::string& error) {
  if (kwin_ == nullptr) {
    error = "no KWin to list the mice";
    return false;
  }
  const auto mice = kwin_->Mice(error);
  if (!mice) return false;
  std::vector<Entry> entries;
  for (const auto& mouse : *mice)
    entries.push_back({{"Libinput", std::to_string(mouse.vendor), std::to_string(mouse.product), mouse.name},
                       std::string(key),
                       value});
  if (!entries.empty() && !Write(kInputFile, entries, error)) return false;
  bool done = true;
  for (const auto& mouse : *mice) {
    std::string why;
    if (live(mouse.sysName, why)) continue;
    if (done) error = why;
    done = false;
  }
  return done;
}

bool PlasmaPointerSettings::Write(std::string_view file, const std::vector<Entry>& entries,
                                  std::string& error) const {
  const std::filesystem::path path = configDir_ / file;
  const FileRead read = ReadRegularFile(path.string(), kSettingsFileCap);
  if (read.status != ReadStatus::kOk && read.status != ReadStatus::kMissing) {
    error = path.string() + " cannot be read";
    return false;
  }
  KConfigText text(read.bytes);
  for (const Entry& entry : entries) text.Set(entry.group, entry.key, entry.value);
  if (read.status == ReadStatus::kOk && text.Text() == read.bytes) return true;
  std::error_code ignored;
  std::filesystem::create_directories(configDir_, ignored);
  const FileWrite written = WriteFileAtomically(path.string(), text.Text());
  if (written.status == WriteStatus::kOk) return true;
  error = path.string() + " cannot be written" +
          (written.error != 0 ? std::string(": ") + std::strerror(written.error) : "");
  return false;
}

} // namespace vorlix
