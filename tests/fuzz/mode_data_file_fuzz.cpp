// Arbitrary bytes as an image file, read strictly as vorlixctl reads what it sends to the mouse:
// either a problem naming the key and the image untouched, or a whole image that writes and reads
// back the same.
#include "config/IniFile.h"
#include "config/ModeDataFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorlix;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const IniFile file = IniFile::FromText(text);
  const std::string section = ModeDataFile::Section(3);
  ModeImage image{};
  image.fill(0x5A);
  const auto problem = ModeDataFile::ReadStrict(file, section, image);
  if (problem) {
    Check(problem->starts_with("key Data"));
    Check(problem->find_first_of("\r\n") == std::string::npos);
    for (std::uint8_t byte : image) Check(byte == 0x5A);
    return 0;
  }
  IniFile written = IniFile::FromText("");
  ModeDataFile::Write(written, section, image);
  ModeImage again{};
  Check(!ModeDataFile::ReadStrict(IniFile::FromText(written.ToText()), section, again));
  Check(again == image);
  return 0;
}
