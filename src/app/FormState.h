#pragma once

#include <cstdint>
#include <string>

namespace vorlix {

// Window-level properties of the main window, as its creation sequence sets them. Colours are
// 0x00BBGGRR values, so 0x000080 is maroon.
struct FormState {
  std::string caption;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::uint32_t colour = 0;
  bool transparentColor = false;
  std::uint32_t transparentColorValue = 0;
  bool doubleBuffered = false;
  bool borderless = false;
  bool borderIcons = true;
  bool keyPreview = false;
};

} // namespace vorlix
