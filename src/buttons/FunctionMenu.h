#pragma once

#include "buttons/FunctionCatalogue.h"
#include "buttons/KeyMenuPanel.h"
#include "form/Page.h"

#include <array>
#include <optional>
#include <string_view>

namespace vorlix {

// The function menu of the Keys page: the main panel with its eight category rows and two function
// rows, and the eight category sub-panels with the function rows. Each panel has its background
// picture, a number label before each row and a slider at its right edge that mirrors the row under
// the pointer. The panels are children of the window, not of the page: their places are window
// coordinates and a sub-panel reaches past the page's right edge. Registered after every page, so
// an open menu lies above them all. The function rows' clicks are the button assignment's.
class FunctionMenu : public Page {
public:
  static constexpr std::array<std::string_view, 9> kPanels{
      "gbMenu", "gbbasekeys", "gbgaming", "gboffice", "gbmedia", "gbie", "gbwin8", "gbos", "gbother"};
  static constexpr int kCategoryCount = 8;
  // clTeal: the fill a highlighted row or button label shows behind its text.
  static constexpr Colour kTeal = 0x808000;

  explicit FunctionMenu(FormContext context);

  static std::string_view PanelName(KeyMenuPanel panel) {
    return kPanels.at(static_cast<std::size_t>(panel));
  }
  static std::string_view SliderName(KeyMenuPanel panel);
  // The category label of main-panel row `row` (0..7) and the sub-panel it opens.
  static std::string_view CategoryLabel(int row);
  static KeyMenuPanel CategoryPanel(int row);

  // Makes `label` opaque with the teal fill, or transparent again.
  static void Highlight(ControlTable& controls, std::string_view label, bool on);

  // Closes the menu and its sub-menus.
  void HideKeyMenus();
  // Shows the main panel alone beside the key label at `key` (window pixels), as MenuPlace says.
  void ShowBeside(Place key);
  // Where the main panel opens for the key label at `key`, window pixels: beside the label, never
  // over it nor over Save, Apply, Exit and Default, and inside the window's outline. Right of a
  // label the window has no room for it, so it opens on the left.
  static Place MenuPlace(Place key);
  // Where the sub-panel of category `row` (0..7) opens for the menu at `menu`: level with the row,
  // on the side away from the key label at `key` where the window has room, inside the outline.
  static Place SubPanelPlace(Place menu, Place key, int row);

  // lbl_basekeysMouseEnter .. lbl_otherMouseEnter, row = 0..7: that category's sub-panel opens at
  // its marker, and only it.
  void CategoryMouseEnter(int row);
  // The category stays highlighted while its sub-panel is open: the pointer went into it.
  void CategoryMouseLeave(int row);
  // lbl_modeMouseEnter and lbl_keyoffMouseEnter: every sub-panel closes.
  void DirectRowMouseEnter(std::string_view label);
  // The shared leave handler of the two direct rows.
  void lbl_modeMouseLeave(std::string_view label);
  // Entering a sub-panel's function row highlights it and moves its panel's slider to it.
  void FunctionRowMouseEnter(const CatalogueFunction& function);
  // The shared leave handler of every function row of the sub-panels.
  void lbl_msekey_leftMouseLeave(std::string_view label);

  // No category label highlighted (lbl_mode and lbl_keyoff are not categories).
  void ResetCategoryHighlights();
  // No row of any panel highlighted.
  void ResetRowHighlights();
  // The sub-panel shown, if any.
  std::optional<std::string_view> OpenSubPanel() const;

  // The row the keyboard is on: the pointer entering a row puts it there too, so keys go on from
  // where the pointer left off. Row -1: none yet (the menu was just opened).
  struct KeyCursor {
    KeyMenuPanel panel = KeyMenuPanel::gbMenu;
    int row = -1;
  };
  KeyCursor Cursor() const { return cursor_; }
  // Up and Down: the next row of the panel the keyboard is in, highlighted as a hover does it.
  void MoveKeyRow(int step);
  // Right, or Return on a category: that category's sub-panel, on its first row. False on any
  // other row.
  bool EnterSubPanel();
  // Left: back to the category row whose sub-panel the keyboard was in. False in the main panel.
  bool LeaveSubPanel();
  // The label of the row the keyboard is on; empty for none.
  std::string_view KeyRowLabel() const;
  // Whether that row is a category of the main panel.
  bool KeyOnCategory() const;

private:
  KeyCursor cursor_;
  // The key label the menu was opened for, window pixels.
  Place key_;
};

} // namespace vorlix
