#include "config/LedPage.h"

#include "form/WindowLayout.h"

namespace vorlix {

namespace {

using enum ControlKind;

constexpr ControlRow kControls[] = {
    {.name = "page_BreathLED", .kind = kPage, .place = layout::kPage, .visible = false},
    {.name = "img_page4", .kind = kPicture, .parent = "page_BreathLED", .place = layout::kPageBackground},
    {.name = "btn_LEDOpen", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDClose", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDBre1", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDBre2", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDBre3", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDBre4", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDBre5", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDBre6", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDcolor1", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDcolor2", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDcolor3", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDcolor4", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDcolor5", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDcolor6", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDcolor7", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_LEDcolor8", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_Motor1", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_Motor2", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_Motor3", .kind = kPicture, .parent = "page_BreathLED"},
    {.name = "btn_Motor4", .kind = kPicture, .parent = "page_BreathLED"},
};

} // namespace

LedPage::LedPage(FormContext context, ModeImages& images) : Page(context), images_(images) {
  AddControls(kControls);
}

SettingKeys LedPage::SettingsKeys() { return {}; }

} // namespace vorlix
