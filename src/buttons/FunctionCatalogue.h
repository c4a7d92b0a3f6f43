#pragma once

#include "buttons/KeyMenuPanel.h"
#include "config/FunctionKind.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vorlix {

// One assignable function: the menu label that offers it, the caption it writes onto the button
// (exact, trailing blanks included) and the three bytes of its ButtonSlot.
struct CatalogueFunction {
  std::string_view labelName;
  std::string_view caption;
  FunctionKind kind;
  std::uint8_t code1;
  std::uint8_t code2;
  KeyMenuPanel panel; // gbMenu for the two functions that are rows of the main panel
  int row;            // 0-based row within the panel, the position its slider takes
};

constexpr std::size_t kFunctionCount = 57;

// All functions, panel by panel in menu order, rows in order within each panel.
std::span<const CatalogueFunction, kFunctionCount> FunctionCatalogue();

// The row of a function label ("lbl_office_copy"); nullopt for any other name.
std::optional<CatalogueFunction> FindCatalogueFunction(std::string_view labelName);

} // namespace vorlix
