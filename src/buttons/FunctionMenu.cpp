#include "buttons/FunctionMenu.h"

#include "form/WindowLayout.h"

#include <algorithm>
#include <string>

namespace vorlix {

namespace {

using enum ControlKind;
using enum KeyMenuPanel;

constexpr Colour kWhite = 0xFFFFFF;
// The window's face runs wider than the rows were drawn for; at 12 pixels the longest captions
// ("Gaming Configuration") stay clear of their markers and "10" of its row.
constexpr int kRowPixels = 12;

struct PanelRow {
  KeyMenuPanel panel;
  std::string_view picture;
  std::string_view slider;
  int rows;
  int width;
  int height;
  int sliderLeft;
};

// In the order of FunctionMenu::kPanels; each panel is as large as its background picture.
constexpr std::array<PanelRow, 9> kPanelRows{{
    {gbMenu, "img_gbMenu", "TB_menu", 10, 217, 250, 185},
    {gbbasekeys, "img_gbbasekeys", "TB_basekeys", 7, 187, 178, 152},
    {gbgaming, "img_gbgaming", "TB_gaming", 5, 187, 129, 152},
    {gboffice, "img_gboffice", "TB_office", 9, 187, 226, 152},
    {gbmedia, "img_gbmedia", "TB_media", 8, 187, 202, 152},
    {gbie, "img_gbie", "TB_ie", 7, 187, 178, 152},
    {gbwin8, "img_gbwin8", "TB_win8", 8, 187, 202, 152},
    {gbos, "img_gbos", "TB_os", 7, 187, 178, 152},
    {gbother, "img_gbother", "TB_other", 4, 187, 106, 152},
}};

struct CategoryRow {
  std::string_view label;
  std::string_view caption;
  KeyMenuPanel panel;
  std::string_view marker; // its top is where the sub-panel's top edge goes
};

// Main-panel rows 0..7; rows 8 and 9 are the functions "Mode Switch" and "Key Off".
constexpr std::array<CategoryRow, FunctionMenu::kCategoryCount> kCategories{{
    {"lbl_basekeys", "Mouse Keys", gbbasekeys, "lbl_extend1"},
    {"lbl_gaming", "Gaming Configuration", gbgaming, "lbl_extend2"},
    {"lbl_office", "Office Command", gboffice, "lbl_extend3"},
    {"lbl_media", "Multimedia Command", gbmedia, "lbl_extend4"},
    {"lbl_ie", "WWW Command", gbie, "lbl_extend5"},
    {"lbl_win8", "Windows8 Command", gbwin8, "lbl_extend6"},
    {"lbl_os", "OS Command", gbos, "lbl_extend7"},
    {"lbl_other", "Other Command", gbother, "lbl_extend8"},
}};
// The sub-menu marker stands clear of the longest caption ("Gaming Configuration"), between the
// category's highlight and the slider.
constexpr Place kMarker{164, 0, 18, layout::kMenuRowHeight};
constexpr int kMarkerPixels = 16;

constexpr int kRowLeft = 22;
constexpr int kCategoryWidth = 138;
// Between the menu and its key label or the commands.
constexpr int kMenuGap = 4;
constexpr int kFunctionWidth = 123;
constexpr Place kKeyOff{30, 0, 145, layout::kMenuRowHeight};
constexpr int kNumberLeft = 8;
constexpr int kNumberWidth = 14;

constexpr ControlRow RowLabel(std::string_view name, std::string_view parent, Place place,
                              std::string_view caption) {
  return {.name = name,
          .kind = kLabel,
          .parent = parent,
          .place = place,
          .caption = caption,
          .fontPixels = kRowPixels,
          .fontColour = kWhite,
          .fillColour = FunctionMenu::kTeal,
          // The open menu answers the arrows; Tab does not walk its rows.
          .role = AccessRole::kMenuItem};
}

constexpr Place RowPlace(int row, int left, int width) {
  return {left, layout::MenuRowTop(row), width, layout::kMenuRowHeight};
}

const PanelRow& RowOf(KeyMenuPanel panel) { return kPanelRows.at(static_cast<std::size_t>(panel)); }

} // namespace

FunctionMenu::FunctionMenu(FormContext context) : Page(context) {
  for (const PanelRow& panel : kPanelRows) {
    const std::string_view name = PanelName(panel.panel);
    const Place whole{0, 0, panel.width, panel.height};
    controls.Add(MakeControl({.name = name, .kind = kPanel, .place = whole, .visible = false}));
    // Disabled, so a click beside the rows reaches the panel, which closes the menu.
    controls.Add(MakeControl(
        {.name = panel.picture, .kind = kPicture, .parent = name, .place = whole, .enabled = false}));
    for (int row = 0; row < panel.rows; ++row) {
      const std::string number = "lbl_" + std::string(name) + "_no" + std::to_string(row + 1);
      const std::string caption = std::to_string(row + 1);
      controls.Add(MakeControl({.name = number,
                                .kind = kLabel,
                                .parent = name,
                                .place = RowPlace(row, kNumberLeft, kNumberWidth),
                                .caption = caption,
                                .fontPixels = kRowPixels,
                                .fontColour = kWhite}));
    }
    if (panel.panel == gbMenu)
      for (int row = 0; row < kCategoryCount; ++row) {
        const CategoryRow& category = kCategories.at(static_cast<std::size_t>(row));
        controls.Add(MakeControl(
            RowLabel(category.label, name, RowPlace(row, kRowLeft, kCategoryWidth), category.caption)));
        Bind(category.label, ControlEvent::kMouseEnter, [this, row] { CategoryMouseEnter(row); });
        Bind(category.label, ControlEvent::kMouseLeave, [this, row] { CategoryMouseLeave(row); });
      }
    for (const CatalogueFunction& function : FunctionCatalogue()) {
      if (function.panel != panel.panel) continue;
      const bool direct = function.panel == gbMenu;
      const Place place = !direct ? RowPlace(function.row, kRowLeft, kFunctionWidth)
                          : function.labelName == "lbl_keyoff"
                              ? RowPlace(function.row, kKeyOff.left, kKeyOff.width)
                              : RowPlace(function.row, kRowLeft, kCategoryWidth);
      controls.Add(MakeControl(RowLabel(function.labelName, name, place, function.caption)));
      const std::string_view label = function.labelName;
      if (direct) {
        Bind(label, ControlEvent::kMouseEnter, [this, label] { DirectRowMouseEnter(label); });
        Bind(label, ControlEvent::kMouseLeave, [this, label] { lbl_modeMouseLeave(label); });
      } else {
        Bind(label, ControlEvent::kMouseEnter, [this, function] { FunctionRowMouseEnter(function); });
        Bind(label, ControlEvent::kMouseLeave, [this, label] { lbl_msekey_leftMouseLeave(label); });
      }
    }
    controls.Add(MakeControl({.name = panel.slider,
                              .kind = kTrackBar,
                              .parent = name,
                              .place = {panel.sliderLeft, 0, layout::kMenuSliderWidth, panel.height},
                              .minimum = 0,
                              .maximum = panel.rows - 1}));
    if (panel.panel == gbMenu)
      for (int row = 0; row < kCategoryCount; ++row)
        controls.Add(
            MakeControl({.name = kCategories.at(static_cast<std::size_t>(row)).marker,
                         .kind = kLabel,
                         .parent = name,
                         .place = {kMarker.left, layout::MenuRowTop(row), kMarker.width, kMarker.height},
                         .caption = "\u203A",
                         .fontPixels = kMarkerPixels,
                         .bold = true,
                         .centred = true,
                         .fontColour = kWhite}));
  }
}

std::string_view FunctionMenu::SliderName(KeyMenuPanel panel) { return RowOf(panel).slider; }

std::string_view FunctionMenu::CategoryLabel(int row) {
  return kCategories.at(static_cast<std::size_t>(row)).label;
}

KeyMenuPanel FunctionMenu::CategoryPanel(int row) {
  return kCategories.at(static_cast<std::size_t>(row)).panel;
}

void FunctionMenu::Highlight(ControlTable& controls, std::string_view label, bool on) {
  if (on) controls.SetFillColour(label, kTeal);
  controls.SetTransparent(label, !on);
}

void FunctionMenu::HideKeyMenus() {
  for (std::string_view panel : kPanels) controls.SetVisible(panel, false);
}

namespace {

bool Overlap(Place a, Place b) {
  return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
}

// Lifted clear of Save, Apply, Exit and Default, which the lower labels' menus would reach.
Place ClearOfCommands(Place panel) {
  for (const Place command : layout::kCommands)
    if (Overlap(panel, command))
      panel.top = std::max(layout::kFrame.top, command.top - kMenuGap - panel.height);
  return panel;
}

} // namespace

Place FunctionMenu::MenuPlace(Place key) {
  const Place frame = layout::kFrame;
  const PanelRow& main = RowOf(gbMenu);
  Place menu{key.left - kMenuGap - main.width, key.top, main.width, main.height};
  // A label too near the left edge has the menu on its right.
  if (menu.left < frame.left) menu.left = key.Right() + kMenuGap;
  menu.left = std::clamp(menu.left, frame.left, frame.Right() - menu.width);
  menu.top = std::clamp(menu.top, frame.top, frame.Bottom() - menu.height);
  return ClearOfCommands(menu);
}

Place FunctionMenu::SubPanelPlace(Place menu, Place key, int row) {
  const Place frame = layout::kFrame;
  const PanelRow& sub = RowOf(CategoryPanel(row));
  // Left: over the main panel's number column, so the pointer goes from the category straight in;
  // right: from the marker, as the pictures were drawn for.
  const int leftSide = menu.left + kRowLeft - sub.width;
  const int rightSide = menu.left + kMarker.left + kMarker.width / 2;
  const bool keyOnRight = key.left >= menu.Right();
  int left = keyOnRight ? leftSide : rightSide;
  if (left < frame.left || left + sub.width > frame.Right()) left = keyOnRight ? rightSide : leftSide;
  left = std::clamp(left, frame.left, frame.Right() - sub.width);
  const int top = std::clamp(menu.top + layout::MenuRowTop(row), frame.top, frame.Bottom() - sub.height);
  return ClearOfCommands({left, top, sub.width, sub.height});
}

void FunctionMenu::ShowBeside(Place key) {
  cursor_ = {};
  key_ = key;
  const Place menu = MenuPlace(key);
  controls.SetLeft("gbMenu", menu.left);
  controls.SetTop("gbMenu", menu.top);
  HideKeyMenus();
  controls.SetVisible("gbMenu", true);
}

void FunctionMenu::CategoryMouseEnter(int row) {
  const CategoryRow& category = kCategories.at(static_cast<std::size_t>(row));
  const std::string_view panel = PanelName(category.panel);
  ResetCategoryHighlights();
  const ControlState& menu = controls["gbMenu"];
  const Place place = SubPanelPlace({menu.left, menu.top, menu.width, menu.height}, key_, row);
  controls.SetLeft(panel, place.left);
  controls.SetTop(panel, place.top);
  Highlight(controls, category.label, true);
  controls.SetVisible("gbMenu", true);
  for (const CategoryRow& other : kCategories)
    controls.SetVisible(PanelName(other.panel), other.panel == category.panel);
  controls.SetPosition("TB_menu", row);
  cursor_ = {gbMenu, row};
}

void FunctionMenu::CategoryMouseLeave(int row) {
  const CategoryRow& category = kCategories.at(static_cast<std::size_t>(row));
  Highlight(controls, category.label, controls[PanelName(category.panel)].visible);
}

void FunctionMenu::DirectRowMouseEnter(std::string_view label) {
  ResetCategoryHighlights();
  Highlight(controls, label, true);
  controls.SetVisible("gbMenu", true);
  for (const CategoryRow& category : kCategories) controls.SetVisible(PanelName(category.panel), false);
  if (const auto function = FindCatalogueFunction(label)) {
    controls.SetPosition("TB_menu", function->row);
    cursor_ = {gbMenu, function->row};
  }
}

void FunctionMenu::lbl_modeMouseLeave(std::string_view label) { Highlight(controls, label, false); }

void FunctionMenu::FunctionRowMouseEnter(const CatalogueFunction& function) {
  Highlight(controls, function.labelName, true);
  controls.SetPosition(SliderName(function.panel), function.row);
  cursor_ = {function.panel, function.row};
}

void FunctionMenu::lbl_msekey_leftMouseLeave(std::string_view label) { Highlight(controls, label, false); }

void FunctionMenu::ResetCategoryHighlights() {
  for (const CategoryRow& category : kCategories) Highlight(controls, category.label, false);
}

void FunctionMenu::ResetRowHighlights() {
  ResetCategoryHighlights();
  for (const CatalogueFunction& function : FunctionCatalogue())
    Highlight(controls, function.labelName, false);
}

std::optional<std::string_view> FunctionMenu::OpenSubPanel() const {
  for (const CategoryRow& category : kCategories)
    if (controls[PanelName(category.panel)].visible) return PanelName(category.panel);
  return std::nullopt;
}

std::string_view FunctionMenu::KeyRowLabel() const {
  if (cursor_.row < 0) return {};
  if (KeyOnCategory()) return CategoryLabel(cursor_.row);
  for (const CatalogueFunction& function : FunctionCatalogue())
    if (function.panel == cursor_.panel && function.row == cursor_.row) return function.labelName;
  return {};
}

bool FunctionMenu::KeyOnCategory() const {
  return cursor_.panel == gbMenu && cursor_.row >= 0 && cursor_.row < kCategoryCount;
}

// The keys move the highlight through the same enter and leave handlers the pointer runs.
void FunctionMenu::MoveKeyRow(int step) {
  const int rows = RowOf(cursor_.panel).rows;
  const std::string_view old = KeyRowLabel();
  if (!old.empty()) bindings.Dispatch(old, ControlEvent::kMouseLeave);
  cursor_.row = cursor_.row < 0 ? (step > 0 ? 0 : rows - 1) : ((cursor_.row + step) % rows + rows) % rows;
  bindings.Dispatch(KeyRowLabel(), ControlEvent::kMouseEnter);
}

bool FunctionMenu::EnterSubPanel() {
  if (!KeyOnCategory()) return false;
  const int row = cursor_.row;
  // Shown as the pointer shows it, in case the pointer has since opened another.
  CategoryMouseEnter(row);
  cursor_ = {CategoryPanel(row), -1};
  MoveKeyRow(1);
  return true;
}

bool FunctionMenu::LeaveSubPanel() {
  if (cursor_.panel == gbMenu) return false;
  const std::string_view old = KeyRowLabel();
  if (!old.empty()) bindings.Dispatch(old, ControlEvent::kMouseLeave);
  for (int row = 0; row < kCategoryCount; ++row)
    if (CategoryPanel(row) == cursor_.panel) CategoryMouseEnter(row);
  return true;
}

} // namespace vorlix
