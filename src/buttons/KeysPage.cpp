#include "buttons/KeysPage.h"

#include "form/WindowLayout.h"

#include <array>
#include <string_view>

namespace vorlix {

namespace {

using enum ControlKind;

constexpr std::array<std::string_view, 12> kKeyLabels{"Key1", "Key2", "Key3", "Key4",  "Key5",  "Key6",
                                                      "Key7", "Key8", "Key9", "Key10", "Key11", "Key12"};

// The button labels are placed with their menus; until then they hold the device-control state and
// their design captions (Key9: the start-menu key, Key11 and Key12: tilt left and right).
constexpr int kKeyPixels = 16;
constexpr Colour kTiltText = 0x00FFFF; // yellow

// The button labels at their places on the page (page pixels); the first six from the shared
// layout, which the page background draws its slots around. Key7, Key8, Key10, Key11 and Key12 are
// hidden, Key9 lies beyond the page's visible width: their slots are still loaded, saved and sent.
constexpr ControlRow kControls[] = {
    {.name = "page_MseKeys", .kind = kPage, .place = layout::kPage},
    {.name = "img_page1", .kind = kPicture, .parent = "page_MseKeys", .place = layout::kPageBackground},
    // clang-format off
    {.name = "Key1", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[0], .caption = "Left Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .enabled = false},
    {.name = "Key2", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[1], .caption = "Right Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .enabled = false},
    {.name = "Key3", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[2], .caption = "Middle Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .enabled = false},
    {.name = "Key4", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[3], .caption = "Back Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .enabled = false},
    {.name = "Key5", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[4], .caption = "Forward Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .enabled = false},
    {.name = "Key6", .kind = kLabel, .parent = "page_MseKeys", .place = layout::kKeyLabels[5], .caption = "DPI", .fontPixels = kKeyPixels, .bold = true, .centred = true, .enabled = false},
    {.name = "Key7", .kind = kLabel, .parent = "page_MseKeys", .place = {128, 222, 154, 22}, .caption = "Double Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .visible = false, .enabled = false},
    {.name = "Key8", .kind = kLabel, .parent = "page_MseKeys", .place = {128, 250, 154, 22}, .caption = "IE", .fontPixels = kKeyPixels, .bold = true, .centred = true, .visible = false, .enabled = false},
    {.name = "Key9", .kind = kLabel, .parent = "page_MseKeys", .place = {471, 126, 154, 22}, .caption = "开始菜单键", .fontPixels = kKeyPixels, .bold = true, .centred = true, .enabled = false},
    {.name = "Key10", .kind = kLabel, .parent = "page_MseKeys", .place = {128, 278, 154, 22}, .caption = "Mode Key", .fontPixels = kKeyPixels, .bold = true, .centred = true, .visible = false, .enabled = false},
    {.name = "Key11", .kind = kLabel, .parent = "page_MseKeys", .place = {471, 164, 240, 24}, .caption = "左摆", .centred = true, .visible = false, .enabled = false, .fontColour = kTiltText},
    {.name = "Key12", .kind = kLabel, .parent = "page_MseKeys", .place = {495, 210, 240, 24}, .caption = "右摆", .centred = true, .visible = false, .enabled = false, .fontColour = kTiltText},
    // clang-format on
    {.name = "img_keys", .kind = kPicture, .parent = "page_MseKeys", .visible = false},
};

} // namespace

KeysPage::KeysPage(FormContext context, FunctionMenu& menu) : Page(context), menu_(menu) {
  AddControls(kControls);
  // The page and its background; the menus' empty areas close them too.
  for (std::string_view control : {std::string_view("page_MseKeys"), std::string_view("img_page1")})
    Bind(control, ControlEvent::kClick, [this] { page_MseKeysClick(); });
  for (std::string_view panel : FunctionMenu::kPanels)
    Bind(panel, ControlEvent::kClick, [this] { page_MseKeysClick(); });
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

// The button targets live with the button assignment.
void KeysPage::ClearKeyTargets() {}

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
