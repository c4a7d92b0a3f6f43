#pragma once

#include "config/ModeImage.h"
#include "config/SettingKey.h"
#include "form/Page.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The mode bar below the mouse: five mode tiles with their names, which select the mode being
// edited, and the small menu that renames the selected mode.
class ModeBar : public Page {
public:
  // Name labels of modes 1..5.
  static constexpr std::array<std::string_view, kModeCount> kNameLabels{"MouseMode", "Win8Mode", "GameMode",
                                                                        "MediaMode", "OfficeMode"};
  static constexpr std::string_view kNormal = "mode_base_1";
  static constexpr std::string_view kHover = "mode_base_2";
  static constexpr std::string_view kSelected = "mode_base_3";
  static constexpr std::string_view kApplicationsItem = "Applications\u2026";

  ModeBar(FormContext context, ModeImages& images);

  // Its keys of GM.ini (the mode names and the selected mode), in file order.
  SettingKeys SettingsKeys();
  // The selected mode as `section` of GM.ini keeps it ("cbMode", 0 for mode 1): 1..5, nothing for a
  // value outside the bar. A missing key counts as `absentIndex`, which the window reads as mode 1.
  static std::optional<int> SelectedModeIn(const IniFile& file, std::string_view section,
                                           int absentIndex = 0);

  // pnl_mode1Click..pnl_mode5Click: selects `mode` (1..5); also the click of its name and picture.
  void pnl_modeClick(int mode);
  void pnl_modeMouseEnter(int mode);
  void pnl_modeMouseLeave(int mode);
  // Every picture normal, no radio checked, no flag set.
  void ResetModeBar();

  // A right click on a mode selects it as a click does, then offers ModeMenu beside it, whose
  // items act on the selected mode; no menu when the selection was refused.
  void ModeMenuPopup(int mode);
  void HideModeMenu();
  // "Save As Name": the name dialog for the selected mode.
  void MenuNameClick();
  // "Applications…": the rules of the selected mode, through onApplications.
  void MenuApplicationsClick();

  std::string ModeName(int mode) const;

  // Run before a selection changes anything; false leaves the bar as it is.
  std::function<bool()> onModeChanging;
  // Run first on every selection: the Keys page's menus close and its targets clear.
  std::function<void()> onLeavingMode;
  // Run last on every selection, with the mode selected: the window loads it when it may.
  std::function<void(int mode)> onModeSelected;
  // Opens the dialog of the applications that play `mode`; the window owns the rules and the
  // follower, which this bar knows nothing of.
  std::function<void(int mode)> onApplications;
  // The mode GM.ini's cbMode keeps, when it is not the selected one (another program switched the
  // mouse to it); nothing: the selected mode.
  std::function<std::optional<int>()> savedMode;

private:
  ModeImages& images_;
};

} // namespace vorlix
