#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vorlix::test {

// A scratch folder laid out like the parts of sysfs and /dev that HidrawBus reads, so tests and
// benchmarks never depend on the machine's devices. Each node gets a class entry linking to its
// HID device folder (uevent with HID_ID, report_descriptor) and a plain file standing in for its
// /dev node; plain files take no hidraw ioctls, so opening one fails past the open itself.
class HidrawFixture {
public:
  HidrawFixture();
  ~HidrawFixture();
  HidrawFixture(const HidrawFixture&) = delete;
  HidrawFixture& operator=(const HidrawFixture&) = delete;

  std::filesystem::path ClassDir() const { return root_ / "sys" / "class" / "hidraw"; }
  std::filesystem::path DeviceDir() const { return root_ / "dev"; }
  std::filesystem::path DeviceNode(int number) const;

  // Adds (or, for a number in use, re-plugs as a new device) hidrawN with the given ids and
  // report descriptor, and its /dev stand-in.
  void AddNode(int number, std::uint16_t vendorId, std::uint16_t productId,
               const std::vector<std::uint8_t>& descriptor);
  // Changes the descriptor sysfs shows for the device now holding hidrawN, as no real device does.
  void RewriteDescriptor(int number, const std::vector<std::uint8_t>& descriptor);
  // The node's /dev stand-in goes away while sysfs still lists it.
  void RemoveDeviceNode(int number);
  // The node vanishes from sysfs and /dev.
  void RemoveNode(int number);

private:
  std::filesystem::path root_;
  int deviceInstances_ = 0;
};

} // namespace vorlix::test
