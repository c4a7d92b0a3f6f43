#include "platform/linux/hid/HidDescriptorParser.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Any bytes may come back from a device as its report descriptor; there is always a collection,
// at most one per byte, and the lengths must stay in range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto layout = vorlix::HidDescriptorParser::Parse(std::span<const std::uint8_t>(data, size));
  if (layout.collections.empty() || layout.collections.size() > size + 1) __builtin_trap();
  for (const auto& caps : layout.collections) {
    for (const int length :
         {caps.inputReportByteLength, caps.outputReportByteLength, caps.featureReportByteLength}) {
      // A report holds at least one data byte after its id byte.
      if (length < 0 || length == 1 || length > vorlix::HidDescriptorParser::kMaxReportByteLength) {
        __builtin_trap();
      }
    }
  }
  return 0;
}
