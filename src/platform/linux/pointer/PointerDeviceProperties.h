#pragma once

#include "pointer/PointerAcceleration.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The X server's pointer devices as XInput2 shows them: the slave pointers, their properties, and
// the core pointer control. Each call stands alone; false when the server could not be reached or
// refused the request.
class PointerDeviceProperties {
public:
  virtual ~PointerDeviceProperties() = default;

  // The ids of every slave pointer; nullopt when there is no server to ask.
  virtual std::optional<std::vector<int>> SlavePointers() = 0;
  // The device's name, for the log.
  virtual std::string DeviceName(int device) = 0;
  // The device's type as its driver names it ("MOUSE", "TOUCHPAD"...); "" when it names none.
  virtual std::string DeviceType(int device) = 0;
  // The property's 8-bit items, or its 32-bit float items; nullopt when the device lacks it.
  virtual std::optional<std::vector<unsigned char>> Bytes(int device, std::string_view property) = 0;
  virtual std::optional<std::vector<float>> Floats(int device, std::string_view property) = 0;
  virtual bool SetBytes(int device, std::string_view property, const std::vector<unsigned char>& items) = 0;
  virtual bool SetFloats(int device, std::string_view property, const std::vector<float>& items) = 0;
  // The core pointer control as the server holds it; nullopt when it could not be read.
  virtual std::optional<PointerAcceleration> CoreControl() = 0;
  virtual bool SetCoreControl(const PointerAcceleration& acceleration) = 0;
  // Between KeepConnection(true) and KeepConnection(false) the calls may share one connection, so
  // reading a mouse's settings costs one connection to the server, not one per property.
  virtual void KeepConnection(bool) {}

  // Holds the connection for its own lifetime.
  class Held {
  public:
    explicit Held(PointerDeviceProperties& devices) : devices_(devices) { devices_.KeepConnection(true); }
    ~Held() { devices_.KeepConnection(false); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

  private:
    PointerDeviceProperties& devices_;
  };
};

} // namespace vorlix
