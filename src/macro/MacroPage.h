#pragma once

#include "config/SettingKey.h"
#include "form/Page.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The Macro page: the macro list, the content editor and the repeat settings.
class MacroPage : public Page {
public:
  explicit MacroPage(FormContext context);

  // Its keys of the settings files, in file order.
  SettingKeys SettingsKeys();

  int macroCount = 0;    // entries of macro_list
  bool cycleMax = false; // lbl_cycle_max: loop the macro
  bool cycle = false;    // lbl_cycle: repeat a number of times

  // Toggle "Looping": on turns Cycles off and disables the count.
  void lbl_cycle_maxClick();
  // Toggle "Cycles(1-9)": enables the count; on turns Looping off.
  void lbl_cycleClick();

  // Names of the macro files in `macroDir`, appended to `names`.
  void ListMacroFiles(const std::string& macroDir, std::vector<std::string>& names);
  // mmo_macro_list and the numbered macro_list, macroCount and lbl_new.
  void FillMacroList(const std::vector<std::string>& names);

private:
  void SetCheckBox(std::string_view box, bool checked);
};

} // namespace vorlix
