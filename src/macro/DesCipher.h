#pragma once

#include <string>
#include <string_view>

namespace vorlix {

inline constexpr std::string_view kLastCharNullError = "Error: the last char is NULL char.";

// DES in ECB mode over byte strings, as macro files store their lines. The key string is padded
// with zero bytes to 8, or cut to its first 8. Round keys are computed per call, so calls share
// no state and may run concurrently.

// Zero-pads text to whole blocks and enciphers it. Throws UserError with kLastCharNullError when
// text ends in a zero byte, because deciphering would strip it.
std::string DesEncryptString(std::string_view text, std::string_view key);

// Deciphers the whole blocks of data (a shorter tail is ignored) and strips trailing zero bytes.
std::string DesDecryptString(std::string_view data, std::string_view key);

// DesEncryptString written as upper-case hex text, two digits per byte.
std::string DesEncryptHex(std::string_view text, std::string_view key);

// Hex text (either case, a lone last character ignored) deciphered to plain text. Throws UserError
// with "Error: not a Hex String" on a bad pair.
std::string DesDecryptHex(std::string_view hex, std::string_view key);

} // namespace vorlix
