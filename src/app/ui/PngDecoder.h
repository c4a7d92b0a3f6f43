#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// Skin pictures come from the working folder and are not trusted: no real skin is near this
// size, and a picture with a longer side counts as missing.
inline constexpr int kPictureSideLimit = 4096;

// The bytes a picture takes once decoded: four per pixel, as the window system holds it.
inline constexpr std::size_t PictureBytes(std::size_t width, std::size_t height) {
  return width * height * 4;
}

// A decoded picture in the memory layout of QImage's premultiplied ARGB32 words, held outside Qt.
struct DecodedPng {
  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint32_t[]> pixels; // width * height words, rows without padding

  std::size_t Bytes() const {
    return PictureBytes(static_cast<std::size_t>(width), static_cast<std::size_t>(height));
  }
};

// Decodes PNG bytes straight with libpng, using nothing of Qt, so it may run on a worker thread
// before the application object exists. The header is read first: a side over
// kPictureSideLimit, or pixels that would take more than `maxBytes`, are refused before any
// pixel memory is taken. Nothing when refused, when the bytes do not decode, or when the
// program was built without libpng.
std::optional<DecodedPng> DecodePngBytes(std::string_view bytes, std::size_t maxBytes);

// The same for a file, read only when it is a regular file, not a link, under the picture cap.
std::optional<DecodedPng> DecodePng(const std::string& file, std::size_t maxBytes);

} // namespace vorlix
