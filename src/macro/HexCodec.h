#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {

inline constexpr std::string_view kNotHexStringError = "Error: not a Hex String";

// Value of a string of hex digits, either case; the empty string gives 0. Longer strings than
// eight digits wrap around modulo 2^32 (callers only ever pass pairs). Throws UserError with
// kNotHexStringError on any other character.
std::uint32_t HexStrToInt(std::string_view digits);

// Every byte as two upper-case hex digits, high digit first.
std::string BytesToHexText(std::string_view bytes);

// Reads the text in pairs of characters from the start, each pair one byte; a single character
// left at the end is ignored. Throws UserError with kNotHexStringError on a bad pair.
std::string HexTextToBytes(std::string_view hex);

} // namespace vorlix
