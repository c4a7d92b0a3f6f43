#include "config/ModeDataFile.h"

#include "form/UserError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vorlix {

namespace {

// "Data0".."Data63", made once: a mode switch reads five files of 64 keys.
const std::array<std::string, 64>& KeyNames() {
  static const std::array<std::string, 64> names = [] {
    std::array<std::string, 64> made;
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = "Data" + std::to_string(i);
    return made;
  }();
  return names;
}

} // namespace

std::string ModeDataFile::FileName(int mode) { return Section(mode) + ".ini"; }

std::string ModeDataFile::Section(int mode) { return "Mode" + std::to_string(mode) + "_data"; }

void ModeDataFile::Read(const IniFile& file, std::string_view section, ModeImage& image) {
  const auto& keys = KeyNames();
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(file.ReadInteger(section, keys[i], 0)) & 0xFFu);
}

std::optional<std::string> ModeDataFile::ReadStrict(const IniFile& file, std::string_view section,
                                                    ModeImage& image) {
  const auto& keys = KeyNames();
  ModeImage read{};
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!file.ValueExists(section, keys[i]))
      return "key " + keys[i] + " is missing from [" + std::string(section) + "]";
    const std::string text = file.ReadString(section, keys[i], "");
    const auto value = IniFile::ParseInteger(text);
    if (!value || *value < 0 || *value > 0xFF)
      return "key " + keys[i] + " holds '" + ShownInMessage(text) + "', not a byte (0 to 255)";
    read[i] = static_cast<std::uint8_t>(*value);
  }
  image = read;
  return std::nullopt;
}

ModeDataFile::Reading ModeDataFile::ReadFile(const std::filesystem::path& path, int mode) {
  return Read(IniFile(path), mode);
}

ModeDataFile::Reading ModeDataFile::Read(const IniFile& file, int mode) {
  if (file.Unreadable()) return {std::nullopt, file.UnreadableReason()};
  if (!file.Existed()) return {std::nullopt, "no such file"};
  ModeImage image{};
  if (auto problem = ReadStrict(file, Section(mode), image)) return {std::nullopt, std::move(*problem)};
  return {image, {}};
}

void ModeDataFile::Write(IniFile& file, std::string_view section, const ModeImage& image) {
  const auto& keys = KeyNames();
  for (std::size_t i = 0; i < image.size(); ++i) file.WriteInteger(section, keys[i], image[i]);
}

} // namespace vorlix
