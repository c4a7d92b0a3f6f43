// Arbitrary bytes as a settings file: parse, read, write, serialise and parse again. Besides
// crashes, hangs and bad memory access it checks that a written value reads back and that
// serialising is stable.
#include "config/IniFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vorlix::IniFile;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto file = IniFile::FromText(text);

  (void)file.ReadString("GM", "Mode1", "");
  (void)file.ReadInteger("Mode1_data", "Data7", 0);
  (void)file.ReadBool("GM", "CycleFlag", false);
  (void)IniFile::ParseInteger(text.substr(0, 64));

  // A key named by the input itself, which may be no storable name at all.
  const std::string key(text.substr(0, std::min<std::size_t>(size, 8)));
  try {
    file.WriteInteger("Mode1_data", key, 1);
    Check(file.ReadInteger("Mode1_data", key, 0) == 1);
  } catch (const std::invalid_argument&) {
  }

  const std::string value(text.substr(size / 2, 64));
  file.WriteString("GM", "Mode1", value);
  std::string expected = value;
  std::replace(expected.begin(), expected.end(), '\r', ' ');
  std::replace(expected.begin(), expected.end(), '\n', ' ');
  Check(file.ReadString("GM", "Mode1", "?") == expected);

  const std::string once = file.ToText();
  const auto reparsed = IniFile::FromText(once);
  Check(reparsed.ReadString("GM", "Mode1", "?") == expected);
  Check(reparsed.ToText() == once);
  return 0;
}
