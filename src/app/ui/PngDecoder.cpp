#include "app/ui/PngDecoder.h"

#include <cstdlib>
#include <limits>

#if defined(VORLIX_HAVE_LIBPNG)
#include <png.h>
#endif

namespace vorlix {

QImage DecodedPng::TakeImage() {
  std::uint32_t* data = pixels.release();
  return QImage(
      reinterpret_cast<uchar*>(data), width, height, width * 4, QImage::Format_ARGB32,
      [](void* owned) { delete[] static_cast<std::uint32_t*>(owned); }, data);
}

std::optional<DecodedPng> DecodePng(const std::string& file) {
#if defined(VORLIX_HAVE_LIBPNG)
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, file.c_str()) == 0) return std::nullopt;
    // 8-bit output keeps straight alpha, laid out in memory as QImage's ARGB32 words.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  png.format = PNG_FORMAT_BGRA;
#else
  png.format = PNG_FORMAT_ARGB;
#endif
  constexpr std::uint32_t kLargest = 16384; // far beyond any skin; keeps the sizes in int
  if (png.width == 0 || png.height == 0 || png.width > kLargest || png.height > kLargest) {
    png_image_free(&png);
    return std::nullopt;
  }
  DecodedPng decoded;
  decoded.width = static_cast<int>(png.width);
  decoded.height = static_cast<int>(png.height);
  decoded.pixels.reset(new (std::nothrow) std::uint32_t[std::size_t{png.width} * png.height]);
  if (!decoded.pixels) {
    png_image_free(&png);
    return std::nullopt;
  }
  if (png_image_finish_read(&png, nullptr, decoded.pixels.get(), static_cast<png_int_32>(png.width * 4),
                            nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  return decoded;
#else
  (void)file;
  return std::nullopt;
#endif
}

} // namespace vorlix
