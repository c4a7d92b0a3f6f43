#pragma once

#include "device/HidBus.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vorlix {

// Reads a HID report descriptor the way the system's HID layer sizes reports: for each top-level
// collection and report type the longest report, counting the report-id byte. hidraw gives us only
// the descriptor, while the device link expects the lengths a HID class driver announces for each
// top-level collection it presents as an interface of its own.
class HidDescriptorParser {
public:
  // Report lengths never exceed this: the class driver announces them as 16-bit values.
  static constexpr int kMaxReportByteLength = 0xFFFF;

  struct Layout {
    // One entry per top-level collection, in descriptor order, never none: the longest report of
    // each type declared inside it plus one for the report-id byte (also without report ids), 0
    // when it declares no data of that type. Fields outside every collection count towards the
    // collection before them, or the first one.
    std::vector<HidBus::Capabilities> collections;
    // Input reports carry a report id of their own, so hidraw hands them over with the id byte.
    bool numberedInputReports = false;
  };

  // Never fails: malformed or truncated input yields what the well-formed items before it declare.
  // Work is linear in the descriptor's length.
  static Layout Parse(std::span<const std::uint8_t> descriptor);
};

} // namespace vorlix
