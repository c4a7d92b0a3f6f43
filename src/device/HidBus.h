#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlix {

// What the device link needs of the system's HID class driver. Handles are small non-negative
// integers; -1 means absent or failed. Report lengths count the report-id byte.
class HidBus {
public:
  static constexpr int kNoHandle = -1;

  virtual ~HidBus() = default;

  // Device paths of the present HID interfaces, in enumeration order.
  virtual std::vector<std::string> ListInterfaces() = 0;
  // Opens an interface for shared reading and writing; a handle or -1.
  virtual int Open(const std::string& path) = 0;
  virtual void Close(int handle) = 0;
  // Whether Open would succeed. A bus that can tell without opening (and so without waking a
  // sleeping device) says so cheaply; otherwise this opens and closes at once.
  virtual bool CanOpen(const std::string& path) {
    const int handle = Open(path);
    if (handle == kNoHandle) return false;
    Close(handle);
    return true;
  }

  // Whether an interface of that device is present that this user may not open: the mouse is
  // plugged in, but its access rights keep us out. A bus without such a notion says no.
  virtual bool AccessDenied(std::uint16_t vendorId, std::uint16_t productId) {
    (void)vendorId;
    (void)productId;
    return false;
  }

  // One writer at a time per mouse: a write sequence holds this lock on one of the mouse's handles
  // from its first report to its last, so two programs (or the window and vorlixctl) never mix
  // their reports. False when another holder has it; a bus without such a notion always grants it.
  virtual bool TryLockWriter(int handle) {
    (void)handle;
    return true;
  }
  virtual void UnlockWriter(int handle) { (void)handle; }

  // The stamp the last writer left on the mouse behind `handle`, read while holding its writer
  // lock: every writer (the window, vorlixctl, any other) sets a new one before it writes, so a
  // writer that finds one it did not leave knows the mouse was written behind its back. nullopt
  // when none can be read; a bus without such a notion never has one, so its writers always
  // write everything.
  virtual std::optional<std::uint64_t> ReadWriterStamp(int handle) {
    (void)handle;
    return std::nullopt;
  }
  // Leaves `stamp` on the mouse behind `handle`; false when it could not be kept.
  virtual bool WriteWriterStamp(int handle, std::uint64_t stamp) {
    (void)handle;
    (void)stamp;
    return false;
  }

  // Which device is behind `handle` now: the same text for as long as the same device stays
  // plugged in, another after a replug or for another device, empty when the handle no longer
  // reaches a device. The default tells only whether the handle still answers.
  virtual std::string Identity(int handle) {
    Attributes attributes;
    return GetAttributes(handle, attributes) ? "device" : "";
  }

  struct Attributes {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
  };
  struct Capabilities {
    int inputReportByteLength = 0;
    int outputReportByteLength = 0;
    int featureReportByteLength = 0;
  };
  virtual bool GetAttributes(int handle, Attributes& out) = 0;
  virtual bool GetCapabilities(int handle, Capabilities& out) = 0;

  // Feature transfers move exactly buffer.size() bytes (the caller passes featureReportLength).
  virtual bool SetFeature(int handle, std::span<const std::uint8_t> buffer) = 0;
  // Reads into the same buffer; buffer[0] selects the report id.
  virtual bool GetFeature(int handle, std::span<std::uint8_t> buffer) = 0;
  // Output and input reports of the given byte count; `transferred` gets what moved.
  virtual bool Write(int handle, std::span<const std::uint8_t> buffer, std::size_t& transferred) = 0;
  virtual bool Read(int handle, std::span<std::uint8_t> buffer, std::size_t& transferred) = 0;
};

} // namespace vorlix
