#pragma once

#include "buttons/FunctionMenu.h"
#include "config/SettingKey.h"
#include "form/Page.h"

namespace vorlix {

// The Keys page: the twelve button labels and the function menu that assigns their functions.
class KeysPage : public Page {
public:
  KeysPage(FormContext context, FunctionMenu& menu);

  // Its keys of the settings files, in file order.
  SettingKeys SettingsKeys();

  // A click on the page's background, or on an empty area of a menu: cancels the button selection
  // and closes the menus.
  void page_MseKeysClick();
  // No button label highlighted.
  void ResetKeyHighlights();
  void HideKeyMenus() { menu_.HideKeyMenus(); }
  void ClearKeyTargets();

private:
  FunctionMenu& menu_;
};

} // namespace vorlix
