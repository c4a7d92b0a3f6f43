// Macro files come from disk and may hold anything: deciphering must never crash, whatever the
// text and key. A UserError ("Error: not a Hex String") is a normal outcome.
#include "form/UserError.h"
#include "macro/DesCipher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // First byte: key length; then the key; the rest is the hex text.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const std::size_t keyLength =
      std::min<std::size_t>(static_cast<unsigned char>(input[0]) % 16, input.size() - 1);
  const std::string_view key = input.substr(1, keyLength);
  const std::string_view hex = input.substr(1 + keyLength);
  try {
    const std::string plain = vorlix::DesDecryptHex(hex, key);
    if (plain.size() > hex.size() / 2) __builtin_trap();
    if (!plain.empty() && plain.back() == '\0') __builtin_trap();
    // Whatever deciphered must encipher and decipher back to itself.
    if (vorlix::DesDecryptHex(vorlix::DesEncryptHex(plain, key), key) != plain) __builtin_trap();
  } catch (const vorlix::UserError&) {
  }
  return 0;
}
