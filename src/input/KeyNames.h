#pragma once

#include "input/TKeyboardHookKey.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

// The member a virtual-key code (0-255) records as; every other code gives kh_None.
TKeyboardHookKey VkToHookKey(int vk);

// The name written into macro lines ("A", "Page Up", "0 (numeric pad)", "Volume_Up").
std::string_view HookKeyName(TKeyboardHookKey key);

// The device key code sent to the mouse: a Keyboard/Keypad usage, a modifier bit, or 0 for keys
// the mouse cannot play.
std::uint8_t HookKeyToUsage(TKeyboardHookKey key);

// The upper-case name the system watcher prints in its diagnostics: the character the US layout
// gives for the key, else a digit, letter, F-key, numeric-pad or table name, else
// "undefined 0x" and the code in four or more hex digits.
std::string WatchKeyName(int vk);

} // namespace vorlix
