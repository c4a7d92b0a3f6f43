#pragma once

#include "form/Page.h"

#include <array>
#include <string_view>

namespace vorlix {

// The function menu of the Keys page: the main panel and its eight category sub-panels with their
// background pictures. They are children of the window, not of the page: their places are window
// coordinates and a sub-panel reaches past the page's right edge. Registered after every page, so
// an open menu lies above them all.
class FunctionMenu : public Page {
public:
  static constexpr std::array<std::string_view, 9> kPanels{
      "gbMenu", "gbbasekeys", "gbgaming", "gboffice", "gbmedia", "gbie", "gbwin8", "gbos", "gbother"};

  explicit FunctionMenu(FormContext context);

  // Closes the menu and its sub-menus.
  void HideKeyMenus();
};

} // namespace vorlix
