#pragma once

#include "device/HidBus.h"
#include "platform/linux/hid/HidDescriptorParser.h"
#include "platform/linux/hid/WriterStampFile.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vorlix {

// HidBus over the kernel's hidraw nodes, listed from sysfs and driven by read/write and the hidraw
// ioctls. As a HID class driver does, it presents one interface per top-level collection of a node,
// each with its own collection's report lengths; all interfaces of a node open the node itself.
// Handles are the nodes' file descriptors; only those this bus opened are accepted, so a stray
// handle never reaches some other file.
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
  // Separates a node's path from the number (1, 2, ...) of one of its several collections.
  static constexpr char kCollectionSeparator = '#';

  // classDir holds the hidrawN entries of sysfs, deviceDir their device nodes; the writer stamps
  // live in stampFolder (the user's runtime folder unless told).
  explicit HidrawBus(std::filesystem::path classDir = "/sys/class/hidraw",
                     std::filesystem::path deviceDir = "/dev",
                     std::filesystem::path stampFolder = WriterStampFile::RuntimeFolder());
  ~HidrawBus() override;
  HidrawBus(const HidrawBus&) = delete;
  HidrawBus& operator=(const HidrawBus&) = delete;

  // For every hidrawN in classDir, by ascending N: deviceDir/hidrawN when its descriptor has one
  // top-level collection (or cannot be read), else deviceDir/hidrawN#1, #2, ... one per collection.
  std::vector<std::string> ListInterfaces() override;
  // Whether this user may open the interface's node for reading and writing, from its access
  // rights: opens nothing, so a sleeping device stays asleep.
  bool CanOpen(const std::string& path) override;
  // From sysfs and the nodes' access rights; opens nothing.
  bool AccessDenied(std::uint16_t vendorId, std::uint16_t productId) override;
  // -1 unless the path is a listed interface whose node opens for reading and writing and is a
  // hidraw node of the device sysfs lists for it.
  int Open(const std::string& path) override;
  void Close(int handle) override;
  // An advisory lock (flock) on the node itself, not on a file of this user's: every account that
  // may open the mouse (two users at one seat, a script run with sudo) meets the same lock, and it
  // goes with the open node when a writer dies.
  bool TryLockWriter(int handle) override;
  void UnlockWriter(int handle) override;
  // In a file of the user's runtime folder named after the device's identity.
  std::optional<std::uint64_t> ReadWriterStamp(int handle) override;
  bool WriteWriterStamp(int handle, std::uint64_t stamp) override;
  // The HID device's name in sysfs ("0003:4321:6789.000A"): the kernel numbers every device anew
  // when it is plugged in. Empty once the device behind the handle is gone.
  std::string Identity(int handle) override;

  bool GetAttributes(int handle, Attributes& out) override;
  // Fails when the node's report descriptor could not be read.
  bool GetCapabilities(int handle, Capabilities& out) override;

  bool SetFeature(int handle, std::span<const std::uint8_t> buffer) override;
  bool GetFeature(int handle, std::span<std::uint8_t> buffer) override;
  bool Write(int handle, std::span<const std::uint8_t> buffer, std::size_t& transferred) override;
  // Waits at most kReadTimeoutMilliseconds; a time-out is a failed read.
  bool Read(int handle, std::span<std::uint8_t> buffer, std::size_t& transferred) override;

private:
  // What sysfs says of a node; read once for each device that comes to hold the node's number.
  struct Node {
    std::uint64_t entryInode = 0;         // of the class entry: sysfs makes a new one for every device
    std::optional<Attributes> attributes; // from the device's HID_ID
    std::optional<HidDescriptorParser::Layout> layout;
  };
  // What Open learned of an interface; it does not change while the handle is open.
  struct OpenInterface {
    Attributes attributes;
    std::optional<Capabilities> capabilities;
    bool numberedInputReports = false;
    std::string identity;
  };

  // The node of that number as sysfs shows it now; nullptr when sysfs lists no such node.
  const Node* Refresh(unsigned number);
  // The node whose class entry has that inode, its files read only when the inode is new.
  const Node& Load(unsigned number, std::uint64_t inode);
  std::string NodePath(unsigned number) const;
  static std::size_t CollectionCount(const Node& node);
  // The node an interface path belongs to and the index of its collection.
  struct Location {
    unsigned number = 0;
    const Node* node = nullptr;
    std::size_t collection = 0;
  };
  // `refresh` looks at sysfs again even for a node already known.
  std::optional<Location> Locate(const std::string& path, bool refresh);
  const OpenInterface* Find(int handle) const;

  std::filesystem::path classDir_;
  std::string devicePrefix_; // the device folder with a trailing separator
  std::map<unsigned, Node> nodes_;
  std::map<int, OpenInterface> open_;
  WriterStampFile stamps_;
};

} // namespace vorlix
