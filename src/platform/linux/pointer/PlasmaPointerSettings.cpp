#include "platform/linux/pointer/PlasmaPointerSettings.h"

#include "device/DeviceProtocol.h"
#include "form/FileAccess.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace vorlix {

namespace {

using Device = KWinInputDevices::Device;

const KConfigText::Group kMouseGroup{"Mouse"};
const KConfigText::Group kGlobalsGroup{"KDE"};

KConfigText::Group MouseGroup(const Device& mouse) {
  return {"Libinput", std::to_string(mouse.vendor), std::to_string(mouse.product), mouse.name};
}

// The mouse whose values the page shows: ours where it is plugged in, else the first.
const Device* ShownMouse(const std::vector<Device>& mice) {
  const auto ours = std::find_if(mice.begin(), mice.end(), [](const Device& mouse) {
    return mouse.vendor == protocol::kVendorId && mouse.product == protocol::kProductId;
  });
  if (ours != mice.end()) return &*ours;
  return mice.empty() ? nullptr : &mice.front();
}

std::optional<double> SpeedOf(std::optional<double> libinputSpeed) {
  if (!libinputSpeed) return std::nullopt;
  return desktop_scale::SpeedFromLibinput(*libinputSpeed);
}

std::optional<bool> PrecisionOfProfile(std::optional<int> profile) {
  using desktop_scale::AccelProfile;
  using desktop_scale::PlasmaProfile;
  if (profile == PlasmaProfile(AccelProfile::kAdaptive)) return true;
  if (profile == PlasmaProfile(AccelProfile::kFlat)) return false;
  return std::nullopt;
}

} // namespace

PlasmaPointerSettings::PlasmaPointerSettings(std::filesystem::path configDir, Session session,
                                             Services services)
    : configDir_(std::move(configDir)), session_(session), services_(std::move(services)) {}

PointerDesktop PlasmaPointerSettings::Describe() const {
  return {session_ == Session::kWayland ? "Plasma (Wayland)" : "Plasma (X11)", {true, true, true, true}};
}

PointerValues PlasmaPointerSettings::Read() {
  PointerValues values;
  std::string ignored;
  if (session_ == Session::kWayland) {
    ReadWaylandMouse(values);
  } else if (const auto input = Load(kInputFile, ignored)) {
    // A key the file lacks leaves the value to the X server's devices.
    const KConfigText text(*input);
    values.speed = SpeedOf(text.Real(kMouseGroup, "XLbInptPointerAcceleration"));
    if (const auto flat = text.Flag(kMouseGroup, "XLbInptAccelProfileFlat")) values.precision = !*flat;
  }
  if (const auto globals = Load(kGlobalsFile, ignored)) {
    // KConfig gives its default for a value that is missing or no number.
    const KConfigText text(*globals);
    values.doubleClickTime =
        text.Integer(kGlobalsGroup, "DoubleClickInterval").value_or(kDefaultDoubleClickInterval);
    values.wheelLines = text.Integer(kGlobalsGroup, "WheelScrollLines").value_or(kDefaultWheelScrollLines);
  }
  return values;
}

void PlasmaPointerSettings::ReadWaylandMouse(PointerValues& values) {
  std::string error;
  if (services_.kwin) {
    if (const auto mice = services_.kwin->Mice(error)) {
      const Device* mouse = ShownMouse(*mice);
      if (mouse == nullptr) return;
      values.speed = SpeedOf(services_.kwin->Acceleration(mouse->sysName, error));
      if (const auto flat = services_.kwin->FlatProfile(mouse->sysName, error)) values.precision = !*flat;
      return;
    }
  }
  // Without KWin, what it would take at the next login.
  const auto mice = services_.mice.Mice();
  const Device* mouse = ShownMouse(mice);
  const auto input = Load(kInputFile, error);
  if (mouse == nullptr || !input) return;
  const KConfigText text(*input);
  values.speed = SpeedOf(text.Real(MouseGroup(*mouse), "PointerAcceleration"));
  values.precision = PrecisionOfProfile(text.Integer(MouseGroup(*mouse), "PointerAccelerationProfile"));
}

bool PlasmaPointerSettings::SetMouseSpeed(int speed, std::string& error) {
  const auto value = desktop_scale::LibinputSpeed(speed);
  if (!value) return true;
  if (session_ == Session::kX11)
    return Write(kInputFile, {{kMouseGroup, "XLbInptPointerAcceleration", desktop_scale::PlasmaReal(*value)}},
                 error) != Written::kFailed;
  return ForEachMouse(
      "PointerAcceleration", desktop_scale::PlasmaReal(*value),
      [&](const std::string& sysName, std::string& why) {
        return services_.kwin->SetAcceleration(sysName, *value, why);
      },
      error);
}

bool PlasmaPointerSettings::SetMouseParams(int, int, int acceleration, std::string& error) {
  const auto profile = desktop_scale::ProfileFor(acceleration);
  const bool flat = profile == desktop_scale::AccelProfile::kFlat;
  // XLbInptAccelProfileFlat is the user's choice; Plasma rewrites X11LibInputXAccelProfileFlat from
  // the server at each login.
  if (session_ == Session::kX11)
    return Write(kInputFile, {{kMouseGroup, "XLbInptAccelProfileFlat", flat ? "true" : "false"}}, error) !=
           Written::kFailed;
  return ForEachMouse(
      "PointerAccelerationProfile", std::to_string(desktop_scale::PlasmaProfile(profile)),
      [&](const std::string& sysName, std::string& why) {
        return services_.kwin->SetFlatProfile(sysName, flat, why);
      },
      error);
}

bool PlasmaPointerSettings::SetDoubleClickTime(int milliseconds, std::string& error) {
  const auto value = desktop_scale::DoubleClickTime(milliseconds);
  return !value || WriteGlobals("DoubleClickInterval", *value, error);
}

bool PlasmaPointerSettings::SetWheelScrollLines(int lines, std::string& error) {
  const auto value = desktop_scale::WheelLines(lines);
  return !value || WriteGlobals("WheelScrollLines", *value, error);
}

bool PlasmaPointerSettings::WriteGlobals(std::string_view key, int value, std::string& error) {
  const Written written =
      Write(kGlobalsFile, {{kGlobalsGroup, std::string(key), std::to_string(value)}}, error);
  if (written == Written::kFailed) return false;
  std::string why;
  if (written == Written::kReplaced && services_.notice && !services_.notice->MouseChanged(why))
    Say("Pointer settings: running programs were not told of the new " + std::string(key) + ": " + why);
  return true;
}

bool PlasmaPointerSettings::ForEachMouse(std::string_view key, const std::string& value,
                                         const std::function<bool(const std::string&, std::string&)>& live,
                                         std::string& error) {
  // KWin saves kcminputrc itself when it takes a value: a second writer would only race it.
  std::string kwinError = "no KWin";
  if (services_.kwin) {
    if (const auto mice = services_.kwin->Mice(kwinError)) {
      fileInsteadOfKWin_ = false;
      bool done = true;
      for (const auto& mouse : *mice) {
        std::string why;
        if (live(mouse.sysName, why)) continue;
        if (done) error = why;
        done = false;
      }
      return done;
    }
  }
  const auto mice = services_.mice.Mice();
  if (mice.empty()) {
    error = kwinError + ", and " + services_.mice.Root().string() + " lists no mouse";
    return false;
  }
  std::vector<Entry> entries;
  for (const auto& mouse : mice) entries.push_back({MouseGroup(mouse), std::string(key), value});
  if (Write(kInputFile, entries, error) == Written::kFailed) return false;
  if (!fileInsteadOfKWin_)
    Say("Pointer settings: " + Describe().name + ": " + kwinError + "; " + std::string(kInputFile) +
        " written for the next login instead");
  fileInsteadOfKWin_ = true;
  return true;
}

void PlasmaPointerSettings::Say(const std::string& line) const {
  if (services_.log) services_.log(line);
}

std::optional<std::string> PlasmaPointerSettings::Load(std::string_view file, std::string& error) const {
  const std::filesystem::path path = configDir_ / file;
  FileRead read = ReadRegularFile(path.string(), kSettingsFileCap);
  if (read.status == ReadStatus::kMissing) return std::string();
  if (read.status == ReadStatus::kOk) return std::move(read.bytes);
  error = path.string() + " cannot be read";
  return std::nullopt;
}

PlasmaPointerSettings::Written PlasmaPointerSettings::Write(std::string_view file,
                                                            const std::vector<Entry>& entries,
                                                            std::string& error) const {
  const auto before = Load(file, error);
  if (!before) return Written::kFailed;
  KConfigText text(*before);
  for (const Entry& entry : entries) text.Set(entry.group, entry.key, entry.value);
  if (text.Text() == *before) return Written::kUnchanged;
  const std::filesystem::path path = configDir_ / file;
  std::error_code ignored;
  std::filesystem::create_directories(configDir_, ignored);
  const FileWrite written = WriteFileAtomically(path.string(), text.Text());
  if (written.status == WriteStatus::kOk) return Written::kReplaced;
  error = path.string() + " cannot be written" +
          (written.error != 0 ? std::string(": ") + std::strerror(written.error) : "");
  return Written::kFailed;
}

} // namespace vorlix
