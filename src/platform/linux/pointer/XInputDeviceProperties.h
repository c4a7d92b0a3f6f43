#pragma once

#include "platform/linux/pointer/PointerDeviceProperties.h"

#include <memory>
#include <optional>

namespace vorlix {

// PointerDeviceProperties of the X server the environment names, each call on a connection of its
// own (so a server that went away only fails the call, and Xlib never ends the process), or the
// calls of a held span on one. Without a display named, or with one that cannot be reached, every
// call fails at once.
class XInputDeviceProperties : public PointerDeviceProperties {
public:
  class Connection;

  XInputDeviceProperties();
  ~XInputDeviceProperties() override;
  void KeepConnection(bool keep) override;
  std::optional<std::vector<int>> SlavePointers() override;
  std::string DeviceName(int device) override;
  std::string DeviceType(int device) override;
  std::optional<std::vector<unsigned char>> Bytes(int device, std::string_view property) override;
  std::optional<std::vector<float>> Floats(int device, std::string_view property) override;
  bool SetBytes(int device, std::string_view property, const std::vector<unsigned char>& items) override;
  bool SetFloats(int device, std::string_view property, const std::vector<float>& items) override;
  std::optional<PointerAcceleration> CoreControl() override;
  bool SetCoreControl(const PointerAcceleration& acceleration) override;

private:
  // The held connection, else `own` opened for one call.
  const Connection& Use(std::optional<Connection>& own) const;

  std::unique_ptr<Connection> held_;
};

} // namespace vorlix
