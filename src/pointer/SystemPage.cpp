#include "pointer/SystemPage.h"

#include "form/WindowLayout.h"

namespace vorlix {

namespace {

using enum ControlKind;

constexpr ControlRow kControls[] = {
    {.name = "page_MseAdv", .kind = kPage, .place = layout::kPage, .visible = false},
    {.name = "img_page2", .kind = kPicture, .parent = "page_MseAdv", .place = layout::kPageBackground},
};

} // namespace

SystemPage::SystemPage(FormContext context, SystemSettings& system) : Page(context), system_(system) {
  AddControls(kControls);
}

SettingKeys SystemPage::SettingsKeys() { return {}; }

} // namespace vorlix
