#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlix {

// The sixteen 48-bit round keys of one DES key, each in the low 48 bits.
using DesRoundKeys = std::array<std::uint64_t, 16>;

constexpr std::size_t kDesBlockSize = 8;
constexpr std::size_t kDesKeySize = 8;

// The standard key schedule (PC-1, the left shifts, PC-2); the parity bits are ignored.
DesRoundKeys DesKeySchedule(std::span<const std::uint8_t, kDesKeySize> key);

// Enciphers (or, with decipher set, deciphers) one 64-bit block, bit 1 being the most significant
// bit of the first byte.
std::uint64_t DesCipherBlock(std::uint64_t block, const DesRoundKeys& roundKeys, bool decipher);

} // namespace vorlix
