#include "app/ui/PngDecoder.h"

#include "form/FileAccess.h"

#include <bit>
#include <new>

#if defined(VORLIX_HAVE_LIBPNG)
#include <png.h>
#endif

namespace vorlix {

#if defined(VORLIX_HAVE_LIBPNG)

namespace {

// Frees libpng's reading state on every way out.
class PngRead {
public:
  PngRead() { image.version = PNG_IMAGE_VERSION; }
  ~PngRead() { png_image_free(&image); }
  PngRead(const PngRead&) = delete;
  PngRead& operator=(const PngRead&) = delete;

  png_image image{};
};

} // namespace

std::optional<DecodedPng> DecodePngBytes(std::string_view bytes, std::size_t maxBytes) {
  PngRead png;
  // Reads the chunks before the pixel data only; nothing of the picture's size is taken yet.
  if (png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()) == 0) return std::nullopt;
  const png_uint_32 width = png.image.width;
  const png_uint_32 height = png.image.height;
  constexpr auto kSide = static_cast<png_uint_32>(kPictureSideLimit);
  if (width == 0 || height == 0 || width > kSide || height > kSide || PictureBytes(width, height) > maxBytes)
    return std::nullopt;
  // 8-bit output, laid out in memory as QImage's ARGB32 words.
  png.image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  DecodedPng decoded;
  decoded.width = static_cast<int>(width);
  decoded.height = static_cast<int>(height);
  decoded.pixels.reset(new (std::nothrow) std::uint32_t[std::size_t{width} * height]);
  if (!decoded.pixels) return std::nullopt;
  if (png_image_finish_read(&png.image, nullptr, decoded.pixels.get(), static_cast<png_int_32>(width * 4),
                            nullptr) == 0)
    return std::nullopt;
  // Premultiplied here, on the worker, as the window system draws pictures: handed over as they
  // are, they need no second copy converted on the start-up's own thread.
  std::uint32_t* const end = decoded.pixels.get() + std::size_t{width} * height;
  for (std::uint32_t* pixel = decoded.pixels.get(); pixel != end; ++pixel) {
    const std::uint32_t alpha = *pixel >> 24;
    if (alpha == 0xff) continue;
    const auto scaled = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
    *pixel = (alpha << 24) | (scaled((*pixel >> 16) & 0xff) << 16) | (scaled((*pixel >> 8) & 0xff) << 8) |
             scaled(*pixel & 0xff);
  }
  return decoded;
}

#else

std::optional<DecodedPng> DecodePngBytes(std::string_view, std::size_t) { return std::nullopt; }

#endif

std::optional<DecodedPng> DecodePng(const std::string& file, std::size_t maxBytes) {
  const FileRead read = ReadRegularFile(file, kPictureFileCap);
  if (read.status != ReadStatus::kOk) return std::nullopt;
  return DecodePngBytes(read.bytes, maxBytes);
}

} // namespace vorlix
