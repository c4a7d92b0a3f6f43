#include "buttons/KeysPage.h"

#include "buttons/LeftKeyWarning.h"
#include "buttons/MacroPicker.h"
#include "config/MacroImage.h"
#include "form/WindowLayout.h"

#include <cstddef>
#include <string_view>
#include <utility>

namespace vorlix {

namespace {

using enum ControlKind;

// Design captions (Key9: the start-menu key, Key11 and Key12: tilt left and right) until a mode's
// settings file replaces them; disabled until the mouse is connected. A long macro name ends in "…"
// and shows whole under the pointer.
constexpr int kKeyPixels = 16;
constexpr Colour kKeyText = 0xFFFFFF;
constexpr Colour kTiltText = 0x00FFFF; // yellow
constexpr Colour kTeal = FunctionMenu::kTeal;
constexpr int kTiltKeyFirst = 11;

// The button labels at their places on the page (page pixels); the first six from the shared
// layout, which the page background draws its slots around. Key7, Key8, Key10, Key11 and Key12 are
// hidden, Key9 lies beyond the page's visible width: their slots are still loaded, saved and sent
// as they are (ButtonShown).
constexpr ControlRow kControls[] = {
    {.name = "page_MseKeys", .kind = kPage, .place = layout::kPage},
    {.name = "img_page1", .kind = kPicture, .parent = "page_MseKeys", .place = layout::kPageBackground},
    // clang-format off
    {.name = "Key1", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[0], .caption = "Left Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key2", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[1], .caption = "Right Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key3", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[2], .caption = "Middle Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key4", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[3], .caption = "Back Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key5", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[4], .caption = "Forward Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key6", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[5], .caption = "DPI", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key7", .kind = kLabel, .parent = "page_MseKeys", .place = {128, 222, 154, 22}, .caption = "Double Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .visible = false, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key8", .kind = kLabel, .parent = "page_MseKeys", .place = {128, 250, 154, 22}, .caption = "IE", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .visible = false, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key9", .kind = kLabel, .parent = "page_MseKeys", .place = {471, 126, 154, 22}, .caption = "开始菜单键", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key10", .kind = kLabel, .parent = "page_MseKeys", .place = {128, 278, 154, 22}, .caption = "Mode Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .elide = true, .visible = false, .enabled = false, .fontColour = kKeyText, .fillColour = kTeal},
    {.name = "Key11", .kind = kLabel, .parent = "page_MseKeys", .place = {471, 164, 240, 24}, .caption = "左摆", .centred = true, .elide = true, .visible = false, .enabled = false, .fontColour = kTiltText, .fillColour = kTeal},
    {.name = "Key12", .kind = kLabel, .parent = "page_MseKeys", .place = {495, 210, 240, 24}, .caption = "右摆", .centred = true, .elide = true, .visible = false, .enabled = false, .fontColour = kTiltText, .fillColour = kTeal},
    // clang-format on
    {.name = "img_keys", .kind = kPicture, .parent = "page_MseKeys", .visible = false},
};

} // namespace

KeysPage::KeysPage(FormContext context, FunctionMenu& menu, ModeImages& images)
    : Page(context), menu_(menu), images_(images) {
  AddControls(kControls);
  // The page and its background; the menus' empty areas close them too.
  for (std::string_view control : {std::string_view("page_MseKeys"), std::string_view("img_page1")})
    Bind(control, ControlEvent::kClick, [this] { page_MseKeysClick(); });
  for (std::string_view panel : FunctionMenu::kPanels)
    Bind(panel, ControlEvent::kClick, [this] { page_MseKeysClick(); });
  for (int button = 1; button <= kButtonCount; ++button)
    Bind(kKeyLabels.at(static_cast<std::size_t>(button - 1)), ControlEvent::kClick,
         [this, button] { KeyClick(button); });
  // The rows are the function menu's; what a click on one does is the assignment's.
  for (const CatalogueFunction& function : FunctionCatalogue()) {
    if (function.kind == FunctionKind::Macro)
      Bind(function.labelName, ControlEvent::kClick, [this] { lbl_gaming_kbd_maroClick(); });
    else
      Bind(function.labelName, ControlEvent::kClick, [this, function] { FunctionLabelClick(function); });
  }
}

void KeysPage::KeyClick(int button) {
  const ControlState& page = controls["page_MseKeys"];
  const std::string_view label = kKeyLabels.at(static_cast<std::size_t>(button - 1));
  const ControlState& key = controls[label];
  const bool tilt = button >= kTiltKeyFirst;
  ClearKeyTargets();
  KeyTargets.at(static_cast<std::size_t>(button - 1)) = 1;
  menu_.ShowBeside({page.left + key.left, page.top + key.top, key.width, key.height});
  // A row highlighted when the menu last closed is not under the pointer any more.
  menu_.ResetRowHighlights();
  if (tilt) return;
  ResetKeyHighlights();
  FunctionMenu::Highlight(controls, label, true);
}

void KeysPage::FunctionLabelClick(const CatalogueFunction& function) {
  pendingKind = static_cast<int>(function.kind);
  pendingCode1 = function.code1;
  pendingCode2 = function.code2;
  pendingCaption = controls[function.labelName].caption;
  AssignKeyFunction(pendingKind, pendingCode1, pendingCode2, pendingCaption);
}

void KeysPage::lbl_msekey_leftClick() { FunctionLabelClick(FunctionCatalogue().front()); }

void KeysPage::lbl_gaming_kbd_maroClick() {
  HideKeyMenus();
  std::vector<std::string> names = macroNames ? macroNames() : std::vector<std::string>{};
  // A macro past the last slot never reaches the mouse; its index would name no slot.
  if (names.size() > static_cast<std::size_t>(kMacroSlotCount)) names.resize(kMacroSlotCount);
  MacroPicker picker(skins, host, std::move(names), [this](int index, const std::string& name) {
    pendingKind = static_cast<int>(FunctionKind::Macro);
    pendingCode1 = index;
    pendingCode2 = 0;
    pendingCaption = name;
    AssignKeyFunction(pendingKind, pendingCode1, pendingCode2, pendingCaption);
  });
  host.ShowModal(picker);
}

void KeysPage::AssignKeyFunction(int kind, int code1, int code2, std::string caption) {
  if (const auto target = Target()) {
    controls.SetCaption(kKeyLabels.at(static_cast<std::size_t>(*target - 1)), caption);
    const std::size_t slot = modebyte::ButtonSlot(*target);
    images_.working[slot] = static_cast<std::uint8_t>(kind);
    images_.working[slot + 1] = static_cast<std::uint8_t>(code1);
    images_.working[slot + 2] = static_cast<std::uint8_t>(code2);
  }
  if (!warned_ && !LeftKeyRuleHolds()) {
    warned_ = true;
    struct Unwarn {
      bool& warned;
      ~Unwarn() { warned = false; }
    } unwarn{warned_};
    LeftKeyWarning warning(skins, host);
    host.ShowModal(warning);
    // Commits and closes on its own.
    lbl_msekey_leftClick();
    return;
  }
  images_.CommitModeImage();
  page_MseKeysClick();
}

bool KeysPage::LeftKeyRuleHolds() const {
  const CatalogueFunction& left = FunctionCatalogue().front();
  for (int button = 1; button <= 3; ++button) {
    const std::size_t slot = modebyte::ButtonSlot(button);
    if (images_.working[slot] == static_cast<std::uint8_t>(left.kind) &&
        images_.working[slot + 1] == left.code1 && images_.working[slot + 2] == left.code2)
      return true;
  }
  return false;
}

ButtonCaptions KeysPage::Captions() const {
  ButtonCaptions captions;
  for (std::size_t i = 0; i < kKeyLabels.size(); ++i) captions[i] = controls[kKeyLabels[i]].caption;
  return captions;
}

void KeysPage::SetCaptions(const ButtonCaptions& captions) {
  for (std::size_t i = 0; i < kKeyLabels.size(); ++i) controls.SetCaption(kKeyLabels[i], captions[i]);
}

std::optional<int> KeysPage::Target() const {
  for (std::size_t i = 0; i < KeyTargets.size(); ++i)
    if (KeyTargets[i] != 0) return static_cast<int>(i) + 1;
  return std::nullopt;
}

bool KeysPage::MenuKeyDown(MenuKey key) {
  if (!controls["gbMenu"].visible) return false;
  struct KeyAction {
    MenuKey key;
    void (*run)(KeysPage& page);
  };
  static constexpr KeyAction kActions[] = {
      {MenuKey::kUp, [](KeysPage& page) { page.menu_.MoveKeyRow(-1); }},
      {MenuKey::kDown, [](KeysPage& page) { page.menu_.MoveKeyRow(1); }},
      {MenuKey::kRight, [](KeysPage& page) { page.menu_.EnterSubPanel(); }},
      {MenuKey::kLeft, [](KeysPage& page) { page.menu_.LeaveSubPanel(); }},
      {MenuKey::kReturn, [](KeysPage& page) { page.MenuReturn(); }},
      {MenuKey::kEscape, [](KeysPage& page) { page.page_MseKeysClick(); }},
  };
  for (const KeyAction& action : kActions)
    if (action.key == key) action.run(*this);
  return true;
}

void KeysPage::MenuReturn() {
  if (menu_.EnterSubPanel()) return;
  // Through the row's own click binding, so the "Macro" row opens the picker here too.
  if (const std::string_view label = menu_.KeyRowLabel(); !label.empty())
    bindings.Dispatch(label, ControlEvent::kClick);
}

void KeysPage::page_MseKeysClick() {
  ResetKeyHighlights();
  HideKeyMenus();
  ClearKeyTargets();
  controls.SetVisible("img_keys", false);
  host.ProcessMessages();
}

void KeysPage::ResetKeyHighlights() {
  for (std::string_view key : kKeyLabels) controls.SetTransparent(key, true);
}

// Key1..Key12: the labels' captions. Loading sets the caption only; the slot bytes come from the
// image file.
SettingKeys KeysPage::SettingsKeys() {
  SettingKeys keys;
  for (std::string_view label : kKeyLabels)
    keys.push_back({label,
                    [this, label](IniFile& file, std::string_view section) {
                      file.WriteString(section, label, controls[label].caption);
                    },
                    [this, label](const IniFile& file, std::string_view section) {
                      controls.SetCaption(label, file.ReadString(section, label, ""));
                    }});
  return keys;
}

} // namespace vorlix
