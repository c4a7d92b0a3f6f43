#include "buttons/FunctionCatalogue.h"

#include <algorithm>
#include <array>

namespace vorlix {

namespace {

using enum FunctionKind;
using enum KeyMenuPanel;

// The macro row's code1 is the macro's index, filled in by the macro picker.
constexpr std::array<CatalogueFunction, kFunctionCount> kCatalogue{{
    {"lbl_msekey_left", "Left Key", MouseButton, 1, 0, gbbasekeys, 0},
    {"lbl_msekey_mid", "Middle Key", MouseButton, 4, 0, gbbasekeys, 1},
    {"lbl_msekey_right", "Right Key", MouseButton, 2, 0, gbbasekeys, 2},
    {"lbl_msekey_back", "Back Key", MouseButton, 8, 0, gbbasekeys, 3},
    {"lbl_msekey_forward", "Forward Key", MouseButton, 16, 0, gbbasekeys, 4},
    {"lbl_msekey_ltilt", "Tilt Left", Tilt, 1, 0, gbbasekeys, 5},
    {"lbl_msekey_rtilt", "Tilt Right", Tilt, 255, 0, gbbasekeys, 6},

    {"lbl_gaming_double", "Double Left Click", MultiClick, 2, 0, gbgaming, 0},
    {"lbl_gaming_three", "Three Left Click", MultiClick, 3, 0, gbgaming, 1},
    {"lbl_gaming_four", "Four Left Click", MultiClick, 4, 0, gbgaming, 2},
    {"lbl_gaming_five", "Five Left Click", MultiClick, 5, 0, gbgaming, 3},
    {"lbl_gaming_kbd_maro", "Macro", Macro, 0, 0, gbgaming, 4},

    {"lbl_office_copy", "Copy", KeyCombo, 1, 6, gboffice, 0},
    {"lbl_office_paste", "Paste", KeyCombo, 1, 25, gboffice, 1},
    {"lbl_office_cut", "Cut", KeyCombo, 1, 27, gboffice, 2},
    {"lbl_office_all", "Select All", KeyCombo, 1, 4, gboffice, 3},
    {"lbl_office_find", "Find", KeyCombo, 1, 9, gboffice, 4},
    {"lbl_office_new", "New", KeyCombo, 1, 17, gboffice, 5},
    {"lbl_office_print", "Print", KeyCombo, 1, 19, gboffice, 6},
    {"lbl_office_save", "Save", KeyCombo, 1, 22, gboffice, 7},
    {"lbl_office_email", "E-mail", Consumer, 1, 138, gboffice, 8},

    {"lbl_media_player", "Player", Consumer, 1, 131, gbmedia, 0},
    {"lbl_media_playpause", "Play/Pause", Consumer, 0, 205, gbmedia, 1},
    {"lbl_media_stop", "Stop", Consumer, 0, 183, gbmedia, 2},
    {"lbl_media_vold", "Volume + ", Consumer, 0, 233, gbmedia, 3},
    {"lbl_media_voli", "Volume - ", Consumer, 0, 234, gbmedia, 4},
    {"lbl_media_previous", "Previous Track", Consumer, 0, 182, gbmedia, 5},
    {"lbl_media_next", "Next Track  ", Consumer, 0, 181, gbmedia, 6},
    {"lbl_media_mute", "Mute", Consumer, 0, 226, gbmedia, 7},

    {"lbl_ie_home", "WWW Home", Consumer, 2, 35, gbie, 0},
    {"lbl_ie_search", "WWW Search", Consumer, 2, 33, gbie, 1},
    {"lbl_ie_back", "WWW Back", Consumer, 2, 36, gbie, 2},
    {"lbl_ie_forward", "WWW Forward", Consumer, 2, 37, gbie, 3},
    {"lbl_ie_stop", "WWW Stop", Consumer, 0, 183, gbie, 4},
    {"lbl_ie_refresh", "WWW Refresh", Consumer, 2, 39, gbie, 5},
    {"lbl_ie_favorites", "WWW Favorites", Consumer, 2, 42, gbie, 6},

    {"lbl_win8_search", "Search", KeyCombo, 8, 20, gbwin8, 0},
    {"lbl_win8_share", "Share", KeyCombo, 8, 11, gbwin8, 1},
    {"lbl_win8_device", "Device", KeyCombo, 8, 14, gbwin8, 2},
    {"lbl_win8_setting", "Install", KeyCombo, 8, 12, gbwin8, 3},
    {"lbl_win8_return", "Return Process", KeyCombo, 9, 42, gbwin8, 4},
    {"lbl_win8_bill", "Process List View", KeyCombo, 9, 43, gbwin8, 5},
    {"lbl_win8_partition", "Page Segmentation", KeyCombo, 8, 55, gbwin8, 6},
    {"lbl_win8_app", "Application Menu", KeyCombo, 8, 29, gbwin8, 7},

    {"lbl_os_switch", "Switch Win", KeyCombo, 4, 43, gbos, 0},
    {"lbl_os_close", "Close Win", KeyCombo, 4, 61, gbos, 1},
    {"lbl_os_explorer", "Explorer", KeyCombo, 8, 8, gbos, 2},
    {"lbl_os_run", "Run", KeyCombo, 8, 21, gbos, 3},
    {"lbl_os_desktop", "Desktop", KeyCombo, 8, 7, gbos, 4},
    {"lbl_os_lock", "Lock PC", KeyCombo, 5, 76, gbos, 5},
    {"lbl_os_win", "Windows", KeyCombo, 8, 0, gbos, 6},

    {"lbl_other_dpid", "DPI+", DeviceFunction, 1, 0, gbother, 0},
    {"lbl_other_dpii", "DPI-", DeviceFunction, 2, 0, gbother, 1},
    {"lbl_other_dpi", "DPI", DeviceFunction, 3, 0, gbother, 2},
    {"lbl_other_breath", "Breathe LED Switch", DeviceFunction, 4, 0, gbother, 3},

    {"lbl_mode", "Mode Switch", ModeSwitch, 0, 0, gbMenu, 8},
    {"lbl_keyoff", "Key Off", KeyOff, 0, 0, gbMenu, 9},
}};

// The table is hand-written data; these checks catch a duplicated or misplaced row at build time.
constexpr bool LabelNamesAreUnique() {
  for (std::size_t i = 0; i < kCatalogue.size(); ++i)
    for (std::size_t j = i + 1; j < kCatalogue.size(); ++j)
      if (kCatalogue[i].labelName == kCatalogue[j].labelName) return false;
  return true;
}
static_assert(LabelNamesAreUnique());

constexpr bool RowsFollowEachOtherWithinPanels() {
  for (std::size_t i = 1; i < kCatalogue.size(); ++i) {
    const auto& previous = kCatalogue[i - 1];
    const auto& row = kCatalogue[i];
    if (row.panel == previous.panel ? row.row != previous.row + 1 : row.row != 0 && row.panel != gbMenu)
      return false;
  }
  return true;
}
static_assert(RowsFollowEachOtherWithinPanels());

} // namespace

std::span<const CatalogueFunction, kFunctionCount> FunctionCatalogue() { return kCatalogue; }

std::optional<CatalogueFunction> FindCatalogueFunction(std::string_view labelName) {
  const auto* found = std::ranges::find(kCatalogue, labelName, &CatalogueFunction::labelName);
  if (found == kCatalogue.end()) return std::nullopt;
  return *found;
}

} // namespace vorlix
