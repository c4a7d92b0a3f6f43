#pragma once

#include "buttons/FunctionCatalogue.h"
#include "buttons/FunctionMenu.h"
#include "buttons/MenuKey.h"
#include "config/ButtonCaptions.h"
#include "config/ModeImage.h"
#include "config/SettingKey.h"
#include "form/Page.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The Keys page: the twelve button labels and the function menu that assigns their functions.
// AssignKeyFunction is the one writer of the button slots (bytes 8..43) of the working image.
class KeysPage : public Page {
public:
  static constexpr std::array<std::string_view, kButtonCount> kKeyLabels = kButtonLabels;

  KeysPage(FormContext context, FunctionMenu& menu, ModeImages& images);

  // Its keys of the settings files, in file order.
  SettingKeys SettingsKeys();

  // Key1Click..Key12Click, button = 1..12: opens the function menu for that button.
  void KeyClick(int button);
  // The click of every function row but "Macro" (lbl_msekey_leftClick .. lbl_keyoffClick): the
  // row's bytes and the label's current caption become the pending assignment, then assigned.
  void FunctionLabelClick(const CatalogueFunction& function);
  void lbl_msekey_leftClick();
  // The "Macro" row: the menus close, the target stays, and the macro picker opens.
  void lbl_gaming_kbd_maroClick();

  // Writes the function into the target button's slot and caption, keeps one "Left Key" among the
  // first three buttons, commits the image and closes the menus. Only the low byte of each value
  // is stored.
  void AssignKeyFunction(int kind, int code1, int code2, std::string caption);

  // A key pressed while the menu is open: arrows move the highlight and go in and out of the
  // sub-panels, Return chooses the highlighted row as its click does, Escape closes the menu.
  // False, the key left to others, while the menu is closed.
  bool MenuKeyDown(MenuKey key);

  // A click on the page's background, or on an empty area of a menu: cancels the button selection
  // and closes the menus.
  void page_MseKeysClick();
  // No button label highlighted.
  void ResetKeyHighlights();
  void HideKeyMenus() { menu_.HideKeyMenus(); }
  void ClearKeyTargets() { KeyTargets.fill(0); }
  // The twelve button captions, and setting them (as a settings file load does: slots untouched).
  ButtonCaptions Captions() const;
  void SetCaptions(const ButtonCaptions& captions);
  // The button the menu is open for: the first set flag of KeyTargets, 1..12.
  std::optional<int> Target() const;

  // One flag per button: the one the function menu was opened for. At most one is set.
  std::array<std::uint8_t, kButtonCount> KeyTargets{};
  // The last function chosen, as the menu rows and the macro picker set it.
  int pendingKind = 0;
  int pendingCode1 = 0;
  int pendingCode2 = 0;
  std::string pendingCaption;

  // The macro names in the order of the device's macro slots, for the macro picker, which offers
  // only those that have a slot.
  std::function<std::vector<std::string>()> macroNames;

private:
  // Return: a category row opens its sub-panel, a function row is clicked.
  void MenuReturn();

  // At least one of Key1..Key3 carries the Left Key function in the working image: its bytes, not
  // its caption, which a macro of that name would share.
  bool LeftKeyRuleHolds() const;

  FunctionMenu& menu_;
  ModeImages& images_;
  // Set while the warning of one user action is being answered: the Left Key reassignment that
  // follows it never warns again, so a rule that cannot be met (no "Left Key" on Key1..Key3 after
  // a damaged settings file) ends after one warning instead of looping.
  bool warned_ = false;
};

} // namespace vorlix
