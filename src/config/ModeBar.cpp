#include "config/ModeBar.h"

#include "config/NameDialog.h"
#include "form/WindowLayout.h"

#include <algorithm>
#include <cstddef>

namespace vorlix {

namespace {

using enum ControlKind;

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kMenuFill = 0x2A231E;
constexpr int kNamePixels = 13;
constexpr Place kMenuItemPlace{0, 0, 112, 26};
// The menu's items one below the other.
constexpr Place MenuItem(int row) {
  return {kMenuItemPlace.left, row * kMenuItemPlace.height, kMenuItemPlace.width, kMenuItemPlace.height};
}
constexpr Place kMenuPlace{0, 0, kMenuItemPlace.width, 2 * kMenuItemPlace.height};

constexpr Place Tile(int mode) {
  return {layout::kModeFirst.left + (mode - 1) * layout::kModeStep, layout::kModeFirst.top,
          layout::kModeFirst.width, layout::kModeFirst.height};
}
constexpr Place kTileInside{0, 0, layout::kModeFirst.width, layout::kModeFirst.height};
// The name sits above the tile's selection bar.
constexpr Place kNameInside{0, 0, layout::kModeFirst.width, layout::kModeFirst.height - 6};

struct ModeControls {
  std::string_view panel;
  std::string_view picture;
  std::string_view radio;
};
constexpr std::array<ModeControls, kModeCount> kModes{{
    {"pnl_mode1", "img_mode1", "rb7_1"},
    {"pnl_mode2", "img_mode2", "rb7_2"},
    {"pnl_mode3", "img_mode3", "rb7_3"},
    {"pnl_mode4", "img_mode4", "rb7_4"},
    {"pnl_mode5", "img_mode5", "rb7_5"},
}};

constexpr std::string_view kTileHint =
    "Click to edit this mode; right-click to rename it or choose the applications that play it";

constexpr ControlRow TilePanel(int mode) {
  return {.name = kModes[static_cast<std::size_t>(mode - 1)].panel,
          .kind = kPanel,
          .place = Tile(mode),
          .enabled = false,
          .hint = kTileHint,
          .role = AccessRole::kRadioButton,
          .stateOf = kModes[static_cast<std::size_t>(mode - 1)].radio,
          .labelledBy = ModeBar::kNameLabels[static_cast<std::size_t>(mode - 1)]};
}
constexpr ControlRow TilePicture(int mode) {
  return {.name = kModes[static_cast<std::size_t>(mode - 1)].picture,
          .kind = kPicture,
          .parent = kModes[static_cast<std::size_t>(mode - 1)].panel,
          .place = kTileInside,
          .enabled = false};
}
constexpr ControlRow NameLabel(int mode, std::string_view caption) {
  return {.name = ModeBar::kNameLabels[static_cast<std::size_t>(mode - 1)],
          .kind = kLabel,
          .parent = kModes[static_cast<std::size_t>(mode - 1)].panel,
          .place = kNameInside,
          .caption = caption,
          .fontPixels = kNamePixels,
          .bold = true,
          .centred = true,
          // One line above the tile's bar; a longer name ends in "…" and shows whole in the hint.
          .elide = true,
          .enabled = false,
          .fontColour = kWhite,
          .hint = kTileHint};
}
constexpr ControlRow Radio(int mode) {
  return {.name = kModes[static_cast<std::size_t>(mode - 1)].radio, .kind = kOption, .parent = "gbMode"};
}

constexpr ControlRow MenuItemRow(std::string_view name, int row, std::string_view caption) {
  return {.name = name,
          .kind = kLabel,
          .parent = "ModeMenu",
          .place = MenuItem(row),
          .caption = caption,
          .fontPixels = kNamePixels,
          .centred = true,
          .transparent = false,
          .fontColour = kWhite,
          .fillColour = kMenuFill};
}

// Panel, picture, then name, so the name lies above the picture. Disabled until the mouse is found.
constexpr ControlRow kControls[] = {
    TilePanel(1),
    TilePicture(1),
    NameLabel(1, "Mode1"),
    TilePanel(2),
    TilePicture(2),
    NameLabel(2, "Mode2"),
    TilePanel(3),
    TilePicture(3),
    NameLabel(3, "Mode3"),
    TilePanel(4),
    TilePicture(4),
    NameLabel(4, "Mode4"),
    TilePanel(5),
    TilePicture(5),
    NameLabel(5, "Mode5"),
    // The hidden radios of the selection, in their group box.
    {.name = "gbMode", .kind = kPanel, .caption = "Mode", .visible = false},
    Radio(1),
    Radio(2),
    Radio(3),
    Radio(4),
    Radio(5),
    // The popup menu, placed beside the tile it opens on.
    {.name = "ModeMenu", .kind = kPanel, .place = kMenuPlace, .visible = false},
    // "Save As Name" stays just above the tile, where it has always been.
    MenuItemRow("MenuApplications", 0, ModeBar::kApplicationsItem),
    MenuItemRow("MenuName", 1, "Save As Name"),
};

const ModeControls& Row(int mode) { return kModes.at(static_cast<std::size_t>(mode - 1)); }
std::string_view NameOf(int mode) { return ModeBar::kNameLabels.at(static_cast<std::size_t>(mode - 1)); }

// GM.ini keys of the mode names, in file order.
constexpr std::array<std::string_view, kModeCount> kNameKeys{"Mode1", "Mode2", "Mode3", "Mode4", "Mode5"};
constexpr std::string_view kSelectedKey = "cbMode";

} // namespace

ModeBar::ModeBar(FormContext context, ModeImages& images) : Page(context), images_(images) {
  AddControls(kControls);
  using enum ControlEvent;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const ModeControls& row = Row(mode);
    for (std::string_view control : {row.panel, NameOf(mode), row.picture}) {
      Bind(control, kClick, [this, mode] { pnl_modeClick(mode); });
      Bind(control, kRightClick, [this, mode] { ModeMenuPopup(mode); });
    }
    for (std::string_view control : {row.panel, NameOf(mode)}) {
      Bind(control, kMouseEnter, [this, mode] { pnl_modeMouseEnter(mode); });
      Bind(control, kMouseLeave, [this, mode] { pnl_modeMouseLeave(mode); });
    }
  }
  Bind("MenuName", kClick, [this] { MenuNameClick(); });
  Bind("MenuApplications", kClick, [this] { MenuApplicationsClick(); });
  // The pointer leaving the menu closes it; going from one item to the next stays inside it.
  Bind("ModeMenu", kMouseLeave, [this] { HideModeMenu(); });
}

void ModeBar::pnl_modeClick(int mode) {
  HideModeMenu();
  if (onModeChanging && !onModeChanging()) return;
  if (onLeavingMode) onLeavingMode();
  ResetModeBar();
  LoadPicture(Row(mode).picture, kSelected);
  controls.SetChecked(Row(mode).radio, true);
  images_.SelectMode(mode);
  if (onModeSelected) onModeSelected(mode);
}

void ModeBar::pnl_modeMouseEnter(int mode) { LoadPicture(Row(mode).picture, kHover); }

void ModeBar::pnl_modeMouseLeave(int mode) {
  LoadPicture(Row(mode).picture, images_.ModeFlags(mode) != 0 ? kSelected : kNormal);
}

void ModeBar::ResetModeBar() {
  for (const ModeControls& row : kModes) {
    LoadPicture(row.picture, kNormal);
    controls.SetChecked(row.radio, false);
  }
  images_.SelectMode(0);
}

void ModeBar::ModeMenuPopup(int mode) {
  // Its items act on the selected mode: another tile is selected first, as its click does.
  if (images_.FlaggedMode() != mode) pnl_modeClick(mode);
  // Kept as it was (changes the user would not drop): no menu for a mode not being edited.
  if (images_.FlaggedMode() != mode) return;
  const Place tile = Tile(mode);
  // Above the tile, inside the left panel.
  const int left = std::min(tile.left, layout::kLeftPanel.Right() - kMenuPlace.width);
  controls.SetLeft("ModeMenu", left);
  controls.SetTop("ModeMenu", tile.top - kMenuPlace.height - 2);
  controls.SetVisible("ModeMenu", true);
}

void ModeBar::HideModeMenu() { controls.SetVisible("ModeMenu", false); }

void ModeBar::MenuNameClick() {
  HideModeMenu();
  NameDialog dialog(skins, host, controls, images_);
  host.ShowModal(dialog);
}

void ModeBar::MenuApplicationsClick() {
  HideModeMenu();
  if (const auto mode = images_.FlaggedMode(); mode && onApplications) onApplications(*mode);
}

std::string ModeBar::ModeName(int mode) const { return controls[NameOf(mode)].caption; }

std::optional<int> ModeBar::SelectedModeIn(const IniFile& file, std::string_view section, int absentIndex) {
  const int index = file.ReadInteger(section, kSelectedKey, absentIndex);
  if (index < 0 || index >= kModeCount) return std::nullopt;
  return index + 1;
}

SettingKeys ModeBar::SettingsKeys() {
  SettingKeys keys;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const std::string_view key = kNameKeys[static_cast<std::size_t>(mode - 1)];
    keys.push_back({key,
                    [this, mode, key](IniFile& file, std::string_view section) {
                      file.WriteString(section, key, ModeName(mode));
                    },
                    [this, mode, key](const IniFile& file, std::string_view section) {
                      controls.SetCaption(NameOf(mode), file.ReadString(section, key, ""));
                    }});
  }
  keys.push_back({kSelectedKey,
                  [this](IniFile& file, std::string_view section) {
                    std::optional<int> mode = savedMode ? savedMode() : std::nullopt;
                    if (!mode) mode = images_.SelectedMode();
                    if (mode) file.WriteInteger(section, kSelectedKey, *mode - 1);
                  },
                  [this](const IniFile& file, std::string_view section) {
                    // An index outside the bar selects nothing and runs no click.
                    if (const auto mode = SelectedModeIn(file, section))
                      pnl_modeClick(*mode);
                    else
                      ResetModeBar();
                  }});
  return keys;
}

} // namespace vorlix
