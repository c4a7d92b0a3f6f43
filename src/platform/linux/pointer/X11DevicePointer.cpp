#include "platform/linux/pointer/X11DevicePointer.h"

#include <algorithm>
#include <cmath>

namespace vorlix {

namespace {
// The first item of a property, when it has one.
template <typename Item> std::optional<Item> First(const std::optional<std::vector<Item>>& items) {
  if (!items || items->empty()) return std::nullopt;
  return items->front();
}
} // namespace

X11DevicePointer::X11DevicePointer(std::unique_ptr<PointerDeviceProperties> devices)
    : devices_(std::move(devices)) {}

PointerDesktop X11DevicePointer::Describe() const { return {"X11", {true, true, false, false}}; }

bool X11DevicePointer::IsTouchpad(int device) {
  return devices_->Bytes(device, kLibinputTapping) || devices_->DeviceType(device) == kTouchpadType;
}

std::optional<std::vector<int>> X11DevicePointer::Mice() {
  const auto pointers = devices_->SlavePointers();
  if (!pointers) return std::nullopt;
  std::vector<int> mice, replayers;
  for (const int device : *pointers) {
    if (IsTouchpad(device) ||
        (!devices_->Floats(device, kLibinputSpeed) && !devices_->Floats(device, kDeceleration)))
      continue;
    (devices_->Bytes(device, kXTestDevice) ? replayers : mice).push_back(device);
  }
  return mice.empty() ? replayers : mice;
}

PointerValues X11DevicePointer::Read() {
  const PointerDeviceProperties::Held connection(*devices_);
  const auto mice = Mice();
  if (!mice || mice->empty()) return {};
  const int mouse = mice->front();
  PointerValues values;
  if (const auto speed = First(devices_->Floats(mouse, kLibinputSpeed))) {
    if (std::isfinite(*speed)) values.speed = desktop_scale::SpeedFromLibinput(*speed);
    // The first of the profiles is the adaptive one, libinput's acceleration.
    if (const auto adaptive = First(devices_->Bytes(mouse, kLibinputProfile)))
      values.precision = *adaptive != 0;
    return values;
  }
  const auto core = devices_->CoreControl();
  if (!core) return values;
  values.speed = MouseSpeedOf(*core, First(devices_->Floats(mouse, kDeceleration)).value_or(1.0f));
  values.precision = SplitPointerAcceleration(*core).precision;
  return values;
}

bool X11DevicePointer::SetMouseSpeed(int speed, std::string& error) {
  const auto libinputSpeed = desktop_scale::LibinputSpeed(speed);
  const auto deceleration = desktop_scale::ConstantDeceleration(speed);
  if (!libinputSpeed || !deceleration) return true;
  return Change(
      [&](int device) {
        return devices_->SetFloats(device, kLibinputSpeed, {static_cast<float>(*libinputSpeed)})
                   ? ""
                   : kLibinputSpeed;
      },
      [&](int device) {
        return devices_->SetFloats(device, kDeceleration, {static_cast<float>(*deceleration)})
                   ? ""
                   : kDeceleration;
      },
      [&](const PointerAcceleration& held) { return WithMouseSpeed(held, speed); }, error);
}

bool X11DevicePointer::SetMouseParams(int threshold1, int, int acceleration, std::string& error) {
  const auto chosen = desktop_scale::LibinputProfileBytes(desktop_scale::ProfileFor(acceleration));
  return Change(
      [&](int device) -> std::string_view {
        const auto old = devices_->Bytes(device, kLibinputProfile);
        if (!old || old->size() < 2) return "";
        std::vector<unsigned char> items(old->size(), 0);
        std::copy_n(chosen.begin(), std::min(items.size(), chosen.size()), items.begin());
        return items == *old || devices_->SetBytes(device, kLibinputProfile, items) ? "" : kLibinputProfile;
      },
      [](int) { return ""; },
      [&](const PointerAcceleration& held) { return WithPrecision(held, threshold1, acceleration); }, error);
}

bool X11DevicePointer::Change(const DeviceChange& libinput, const DeviceChange& server,
                              const std::function<PointerAcceleration(const PointerAcceleration&)>& core,
                              std::string& error) {
  const PointerDeviceProperties::Held connection(*devices_);
  const auto mice = Mice();
  if (!mice) {
    error = "no X display";
    return false;
  }
  bool done = true;
  const auto fail = [&](std::string reason) {
    if (done) error = std::move(reason);
    done = false;
  };
  bool serverAcceleration = false;
  for (const int device : *mice) {
    const bool driven = devices_->Floats(device, kLibinputSpeed).has_value();
    serverAcceleration = serverAcceleration || !driven;
    if (const auto refused = (driven ? libinput : server)(device); !refused.empty())
      fail("\"" + devices_->DeviceName(device) + "\" refused \"" + std::string(refused) + "\"");
  }
  if (!serverAcceleration) return done;
  const auto held = devices_->CoreControl();
  if (!held) {
    fail("the core pointer control could not be read");
  } else if (const auto next = core(*held); next != *held && !devices_->SetCoreControl(next)) {
    fail("the core pointer control was refused");
  }
  return done;
}

} // namespace vorlix
