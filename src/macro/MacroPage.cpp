#include "macro/MacroPage.h"

#include "form/WindowLayout.h"

namespace vorlix {

namespace {

using enum ControlKind;

constexpr ControlRow kControls[] = {
    {.name = "page_Macro", .kind = kPage, .place = layout::kPage, .visible = false},
    {.name = "img_page3", .kind = kPicture, .parent = "page_Macro", .place = layout::kPageBackground},
    {.name = "img_load", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_new", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_save", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_delete", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_cancel", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_REC", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_MseLeft", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_MseRight", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_MseMid", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_delkey", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_delay_i", .kind = kPicture, .parent = "page_Macro"},
    {.name = "img_delay_d", .kind = kPicture, .parent = "page_Macro"},
    {.name = "lbl_new", .kind = kLabel, .parent = "page_Macro", .caption = "New"},
};

} // namespace

MacroPage::MacroPage(FormContext context) : Page(context) { AddControls(kControls); }

void MacroPage::ListMacroFiles(const std::string& /*macroDir*/, std::vector<std::string>& /*names*/) {}

void MacroPage::FillMacroList(const std::vector<std::string>& /*names*/) {}

SettingKeys MacroPage::SettingsKeys() { return {}; }

} // namespace vorlix
