#pragma once

#include <cstdint>

namespace vorlix {

// The panels of the function menu: the main panel and its eight category sub-panels.
enum class KeyMenuPanel : std::uint8_t {
  gbMenu,
  gbbasekeys,
  gbgaming,
  gboffice,
  gbmedia,
  gbie,
  gbwin8,
  gbos,
  gbother,
};

} // namespace vorlix
