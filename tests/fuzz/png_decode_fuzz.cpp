// Skin pictures come from the working folder and may hold anything: the decoder must refuse or
// decode them, never crash, and never hand back more pixels than its limits allow.
#include "app/ui/PngDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kBudget = 16u << 20; // the main window's picture cache
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = vorlix::DecodePngBytes(bytes, kBudget);
  if (!decoded) return 0;
  if (decoded->width <= 0 || decoded->height <= 0 || decoded->width > vorlix::kPictureSideLimit ||
      decoded->height > vorlix::kPictureSideLimit || decoded->Bytes() > kBudget)
    __builtin_trap();
  // Every pixel was written: reading the last one finds a short buffer under the sanitizer.
  volatile std::uint32_t last = decoded->pixels[decoded->Bytes() / 4 - 1];
  (void)last;
  return 0;
}
