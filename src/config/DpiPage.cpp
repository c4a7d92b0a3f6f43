#include "config/DpiPage.h"

#include "form/WindowLayout.h"

namespace vorlix {

namespace {

using enum ControlKind;

constexpr ControlRow kControls[] = {
    {.name = "page_About", .kind = kPage, .place = layout::kPage, .visible = false},
    {.name = "img_page5", .kind = kPicture, .parent = "page_About", .place = layout::kPageBackground},
    {.name = "btn_125hz", .kind = kPicture, .parent = "page_About"},
    {.name = "btn_250hz", .kind = kPicture, .parent = "page_About"},
    {.name = "btn_500hz", .kind = kPicture, .parent = "page_About"},
    {.name = "btn_1000hz", .kind = kPicture, .parent = "page_About"},
};

} // namespace

DpiPage::DpiPage(FormContext context, ModeImages& images) : Page(context), images_(images) {
  AddControls(kControls);
}

SettingKeys DpiPage::SettingsKeys() { return {}; }

} // namespace vorlix
