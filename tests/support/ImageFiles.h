#pragma once

#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "config/ModeImage.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace vorlix::test {

// The text of mode `mode`'s image file holding `image`, every key there.
inline std::string ImageFileText(int mode, const ModeImage& image) {
  IniFile file = IniFile::FromText("");
  ModeDataFile::Write(file, ModeDataFile::Section(mode), image);
  return file.ToText();
}

// The five image files in `dataDir`, each holding `image` with its own mode's number in byte 0: a
// folder whose modes can all be sent, as a new bundle's are.
inline void WriteImageFiles(const std::filesystem::path& dataDir, ModeImage image = {}) {
  std::filesystem::create_directories(dataDir);
  for (int mode = 1; mode <= kModeCount; ++mode) {
    image[modebyte::kModeNumber] = static_cast<std::uint8_t>(mode);
    std::ofstream(dataDir / ModeDataFile::FileName(mode), std::ios::binary) << ImageFileText(mode, image);
  }
}

} // namespace vorlix::test
