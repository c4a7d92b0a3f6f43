#pragma once

#include "config/IniFile.h"
#include "config/ModeImage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The image file of one mode (ModeN_data.ini in the data folder): one section named like the file,
// keys Data0..Data63, one per byte, in byte order.
class ModeDataFile {
public:
  // "Mode1_data.ini" for mode 1.
  static std::string FileName(int mode);
  // "Mode1_data" for mode 1.
  static std::string Section(int mode);

  // Reads every byte as an integer with default 0 and keeps its low 8 bits, as the device does, so
  // 256 reads as 0 and -1 as 255.
  static void Read(const IniFile& file, std::string_view section, ModeImage& image);
  // Reads every byte only when every key is there and holds a value 0 to 255; otherwise leaves
  // the image as it was and says which key is wrong ("key Data17 is missing from [Mode2_data]",
  // "key Data5 holds '300', not a byte (0 to 255)"). For tools that must not send guesses.
  static std::optional<std::string> ReadStrict(const IniFile& file, std::string_view section,
                                               ModeImage& image);
  // What reading mode `mode`'s image file at `path` gave: the file's 64 bytes (byte 0 as the file
  // holds it), or why there are none.
  struct Reading {
    std::optional<ModeImage> image;
    std::string problem; // "no such file", "it is a link", "key Data19 is missing from [Mode2_data]"
  };
  // The one reader of image files for everything that sends them: whole (ReadStrict) or not at
  // all, so a file cut short, missing or not a file is never taken for zeros or for another mode.
  static Reading ReadFile(const std::filesystem::path& path, int mode);
  // The same, from the image file read already.
  static Reading Read(const IniFile& file, int mode);
  // Writes the 64 bytes as decimal text in byte order.
  static void Write(IniFile& file, std::string_view section, const ModeImage& image);
};

} // namespace vorlix
