#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vorlix {

// Device image of one macro slot: repeat byte, step count, steps. It travels as two halves.
using MacroImage = std::array<std::uint8_t, 128>;
constexpr int kMacroSlotCount = 10;
constexpr int kMacroHalves = 2;
constexpr std::size_t kMacroHalfSize = 64;
// The ten slots as the mouse holds them.
using MacroSlots = std::array<MacroImage, kMacroSlotCount>;

} // namespace vorlix
