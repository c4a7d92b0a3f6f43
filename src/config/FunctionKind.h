#pragma once

#include <cstdint>

namespace vorlix {

// Byte 0 of a ButtonSlot: how the mouse reads the slot's two codes.
enum class FunctionKind : std::uint8_t {
  MouseButton = 1,    // code1: button bit (1 left, 2 right, 4 middle, 8 back, 16 forward)
  Tilt = 2,           // code1: horizontal step as a signed byte
  KeyCombo = 3,       // code1: modifier bits, code2: keyboard usage (0 = modifier alone)
  Consumer = 4,       // code1/code2: high/low byte of a consumer usage
  MultiClick = 5,     // code1: number of left clicks
  KeyOff = 6,         //
  ModeSwitch = 7,     //
  DeviceFunction = 8, // code1: 1 DPI up, 2 DPI down, 3 DPI, 4 breathing light switch
  Macro = 9,          // code1: the slot of the macro the button's caption names
};

} // namespace vorlix
