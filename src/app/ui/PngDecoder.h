#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorlix {

// A decoded picture in QImage's ARGB32 layout, held outside Qt.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint32_t[]> pixels; // width * height words, rows without padding

  // Hands the pixels to a QImage without copying them.
  QImage TakeImage();
};

// Decodes a PNG file straight with libpng, using nothing of Qt, so it may run on a worker thread
// before the application object exists: the big base picture then decodes while the
// application starts. Nothing when the file cannot be read or decoded, or when the program was
// built without libpng.
std::optional<DecodedPng> DecodePng(const std::string& file);

} // namespace vorlix
