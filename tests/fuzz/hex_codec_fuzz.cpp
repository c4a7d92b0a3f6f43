// Hex text read from macro files may hold anything: the codec must refuse it with a UserError or
// read it, never crash, and writing what it read must give the same digits back.
#include "form/UserError.h"
#include "macro/HexCodec.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    (void)vorlix::HexStrToInt(input);
  } catch (const vorlix::UserError&) {
  }
  try {
    const std::string bytes = vorlix::HexTextToBytes(input);
    if (bytes.size() != input.size() / 2) __builtin_trap();
    std::string upper(input.substr(0, bytes.size() * 2));
    std::ranges::transform(upper, upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    if (vorlix::BytesToHexText(bytes) != upper) __builtin_trap();
  } catch (const vorlix::UserError&) {
  }
  return 0;
}
