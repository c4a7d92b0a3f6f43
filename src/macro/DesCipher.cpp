#include "macro/DesCipher.h"

#include "form/UserError.h"
#include "macro/DesBlock.h"
#include "macro/HexCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vorlix {

namespace {

DesRoundKeys RoundKeysOf(std::string_view key) {
  std::array<std::uint8_t, kDesKeySize> keyBytes{};
  const std::size_t used = std::min(key.size(), keyBytes.size());
  for (std::size_t i = 0; i < used; ++i) keyBytes[i] = static_cast<std::uint8_t>(key[i]);
  return DesKeySchedule(keyBytes);
}

// Runs whole 8-byte blocks of input through DES; a shorter tail is dropped.
std::string CipherBlocks(std::string_view input, const DesRoundKeys& roundKeys, bool decipher) {
  std::string output;
  output.reserve(input.size() - input.size() % kDesBlockSize);
  for (std::size_t start = 0; start + kDesBlockSize <= input.size(); start += kDesBlockSize) {
    std::uint64_t block = 0;
    for (std::size_t i = 0; i < kDesBlockSize; ++i)
      block = (block << 8) | static_cast<unsigned char>(input[start + i]);
    block = DesCipherBlock(block, roundKeys, decipher);
    for (std::size_t i = 0; i < kDesBlockSize; ++i)
      output += static_cast<char>((block >> (8 * (kDesBlockSize - 1 - i))) & 0xFFU);
  }
  return output;
}

} // namespace

std::string DesEncryptString(std::string_view text, std::string_view key) {
  if (!text.empty() && text.back() == '\0') throw UserError(std::string(kLastCharNullError));
  const DesRoundKeys roundKeys = RoundKeysOf(key);
  std::string padded(text);
  padded.resize((text.size() + kDesBlockSize - 1) / kDesBlockSize * kDesBlockSize, '\0');
  return CipherBlocks(padded, roundKeys, false);
}

std::string DesDecryptString(std::string_view data, std::string_view key) {
  std::string plain = CipherBlocks(data, RoundKeysOf(key), true);
  plain.erase(plain.find_last_not_of('\0') + 1); // npos + 1 == 0 empties an all-zero result
  return plain;
}

std::string DesEncryptHex(std::string_view text, std::string_view key) {
  return BytesToHexText(DesEncryptString(text, key));
}

std::string DesDecryptHex(std::string_view hex, std::string_view key) {
  return DesDecryptString(HexTextToBytes(hex), key);
}

} // namespace vorlix
