#include "platform/linux/X11DevicePointer.h"

#include <algorithm>

namespace vorlix {

X11DevicePointer::X11DevicePointer(std::unique_ptr<PointerDeviceProperties> devices)
    : devices_(std::move(devices)) {}

PointerDesktop X11DevicePointer::Describe() const { return {"X11", {true, true, false, false}}; }

bool X11DevicePointer::SetMouseSpeed(int speed, std::string& error) {
  if (!desktop_scale::LibinputSpeed(speed)) return true;
  speed_ = speed;
  return Push(true, false, error);
}

bool X11DevicePointer::SetMouseParams(int threshold1, int, int acceleration, std::string& error) {
  threshold1_ = threshold1;
  acceleration_ = acceleration;
  return Push(false, true, error);
}

bool X11DevicePointer::Push(bool speedChanged, bool precisionChanged, std::string& error) {
  const auto pointers = devices_->SlavePointers();
  if (!pointers) {
    error = "no X display";
    return false;
  }
  bool done = true;
  bool serverAcceleration = false;
  const auto refused = [&](int device, std::string_view property) {
    if (done) error = "\"" + devices_->DeviceName(device) + "\" refused \"" + std::string(property) + "\"";
    done = false;
  };
  for (const int device : *pointers) {
    if (devices_->Floats(device, kLibinputSpeed)) {
      if (speedChanged && !devices_->SetFloats(device, kLibinputSpeed,
                                               {static_cast<float>(*desktop_scale::LibinputSpeed(speed_))}))
        refused(device, kLibinputSpeed);
      if (const auto old = devices_->Bytes(device, kLibinputProfile);
          precisionChanged && old && old->size() >= 2) {
        const auto bytes = desktop_scale::LibinputProfileBytes(desktop_scale::ProfileFor(acceleration_));
        std::vector<unsigned char> items(old->size(), 0);
        std::copy_n(bytes.begin(), std::min(items.size(), bytes.size()), items.begin());
        if (!devices_->SetBytes(device, kLibinputProfile, items)) refused(device, kLibinputProfile);
      }
      continue;
    }
    serverAcceleration = true;
    const auto deceleration = desktop_scale::ConstantDeceleration(speed_);
    if (speedChanged && deceleration && devices_->Floats(device, kDeceleration) &&
        !devices_->SetFloats(device, kDeceleration, {static_cast<float>(*deceleration)}))
      refused(device, kDeceleration);
  }
  if (serverAcceleration &&
      !devices_->SetCoreControl(PointerAccelerationFor(speed_, threshold1_, acceleration_))) {
    if (done) error = "the core pointer control was refused";
    done = false;
  }
  return done;
}

} // namespace vorlix
