#include "platform/linux/HidDescriptorParser.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Any bytes may come back from a device as its report descriptor; the lengths must stay in range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto layout = vorlix::HidDescriptorParser::Parse(std::span<const std::uint8_t>(data, size));
  for (const int length :
       {layout.capabilities.inputReportByteLength, layout.capabilities.outputReportByteLength,
        layout.capabilities.featureReportByteLength}) {
    // A report holds at least one data byte after its id byte.
    if (length < 0 || length == 1 || length > vorlix::HidDescriptorParser::kMaxReportByteLength) {
      __builtin_trap();
    }
  }
  return 0;
}
