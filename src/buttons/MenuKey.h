#pragma once

#include <cstdint>

namespace vorlix {

// The keys the open function menu answers.
enum class MenuKey : std::uint8_t {
  kUp,     // the row above, wrapping round
  kDown,   // the row below, wrapping round
  kRight,  // into the highlighted category's sub-panel
  kLeft,   // back to the main panel
  kReturn, // choose the highlighted row, as a click does
  kEscape, // close the menu
};

} // namespace vorlix
