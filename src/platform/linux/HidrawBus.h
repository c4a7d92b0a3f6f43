#pragma once

#include "device/HidBus.h"
#include "platform/linux/HidDescriptorParser.h"

#include <filesystem>
#include <map>
#include <optional>

namespace vorlix {

// HidBus over the kernel's hidraw nodes: one node per HID interface, listed from sysfs, driven by
// read/write and the hidraw ioctls. Handles are the nodes' file descriptors; only those this bus
// opened are accepted, so a stray handle never reaches some other file.
//
// Every report the caller sees or passes starts with the report-id byte (0 without numbered
// reports), as on a HID class driver. hidraw already takes byte 0 as the report id on write and on
// both feature ioctls (the USB driver drops a 0 id from the wire and counts it in the result); only
// read() leaves the id out for unnumbered input reports, so Read puts it back.
class HidrawBus final : public HidBus {
public:
  // How long Read waits for an input report before it fails. The mouse answers a read request
  // within a few USB frames, and even the slowest interrupt endpoint polls every 255 ms; a second
  // is far beyond that yet short enough that a silent device only stalls the window briefly.
  static constexpr int kReadTimeoutMilliseconds = 1000;

  explicit HidrawBus(std::filesystem::path classDir = "/sys/class/hidraw",
                     std::filesystem::path deviceDir = "/dev");
  ~HidrawBus() override;
  HidrawBus(const HidrawBus&) = delete;
  HidrawBus& operator=(const HidrawBus&) = delete;

  // deviceDir/hidrawN for every hidrawN in classDir, by ascending N.
  std::vector<std::string> ListInterfaces() override;
  // -1 unless the path opens for reading and writing and is a hidraw node.
  int Open(const std::string& path) override;
  void Close(int handle) override;

  bool GetAttributes(int handle, Attributes& out) override;
  // Fails when the report descriptor could not be read at Open.
  bool GetCapabilities(int handle, Capabilities& out) override;

  bool SetFeature(int handle, std::span<const std::uint8_t> buffer) override;
  bool GetFeature(int handle, std::span<std::uint8_t> buffer) override;
  bool Write(int handle, std::span<const std::uint8_t> buffer, std::size_t& transferred) override;
  // Waits at most kReadTimeoutMilliseconds; a time-out is a failed read.
  bool Read(int handle, std::span<std::uint8_t> buffer, std::size_t& transferred) override;

private:
  // What Open learned of a node; it does not change while the node is open.
  struct OpenInterface {
    Attributes attributes;
    std::optional<HidDescriptorParser::Layout> layout;
  };

  const OpenInterface* Find(int handle) const;

  std::filesystem::path classDir_;
  std::filesystem::path deviceDir_;
  std::map<int, OpenInterface> open_;
};

} // namespace vorlix
