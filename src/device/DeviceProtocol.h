#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlix {

// The mouse's two-report protocol: a 9-byte feature report announces what follows, a 65-byte
// output or input report carries 64 data bytes. Report lengths count the report-id byte.
namespace protocol {
constexpr std::uint16_t kVendorId = 0x4321;
constexpr std::uint16_t kProductId = 0x6789;

constexpr int kCommandReportSize = 9;
constexpr int kDataReportSize = 65;
constexpr std::size_t kDataBytes = 64; // payload of one DataReport

// Byte positions of the CommandReport.
constexpr std::size_t kReportId = 0;
constexpr std::size_t kCommandCode = 1;
constexpr std::size_t kFirmwareVersionByte = 2; // in the answer to kQueryFirmwareVersion
// The payload of a DataReport starts after the report id.
constexpr std::size_t kDataOffset = 1;

// Command codes.
constexpr std::uint8_t kWriteModeBase = 0x00;        // + mode 1..5
constexpr std::uint8_t kReadModeBase = 0x80;         // + mode 1..5
constexpr std::uint8_t kWriteMacroFirstHalf = 0x20;  // + slot 0..9
constexpr std::uint8_t kWriteMacroSecondHalf = 0x30; // + slot 0..9
constexpr std::uint8_t kQueryFirmwareVersion = 0xC0;

constexpr std::uint8_t WriteModeCode(int mode) { return static_cast<std::uint8_t>(kWriteModeBase + mode); }
constexpr std::uint8_t ReadModeCode(int mode) { return static_cast<std::uint8_t>(kReadModeBase + mode); }
constexpr std::uint8_t MacroHalfCode(int half, int slot) {
  return static_cast<std::uint8_t>((half == 0 ? kWriteMacroFirstHalf : kWriteMacroSecondHalf) + slot);
}
} // namespace protocol

} // namespace vorlix
