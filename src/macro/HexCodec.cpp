#include "macro/HexCodec.h"

#include "form/UserError.h"

#include <array>
#include <optional>

namespace vorlix {

namespace {

constexpr std::string_view kUpperDigits = "0123456789ABCDEF";

constexpr std::optional<std::uint32_t> DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
  return std::nullopt;
}

} // namespace

std::uint32_t HexStrToInt(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) {
    const auto digit = DigitValue(c);
    if (!digit) throw UserError(std::string(kNotHexStringError));
    value = value * 16U + *digit; // unsigned, so overlong strings wrap instead of overflowing
  }
  return value;
}

std::string BytesToHexText(std::string_view bytes) {
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kUpperDigits[byte >> 4];
    hex += kUpperDigits[byte & 0x0F];
  }
  return hex;
}

std::string HexTextToBytes(std::string_view hex) {
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (std::size_t pos = 0; pos + 1 < hex.size(); pos += 2)
    bytes += static_cast<char>(HexStrToInt(hex.substr(pos, 2)) & 0xFFU);
  return bytes;
}

} // namespace vorlix
